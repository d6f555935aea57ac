// Scratch folders, newsletters from block files and a GMime reader for the mail tests.
#include "MailTestSupport.h"

#include <gmime/gmime.h>
#include <stdlib.h>

#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace brevora::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "brevora-mail-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place in the string's own buffer, which is why pattern is a
  // mutable std::string. On failure it throws.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ignored);
}

std::string ReadBytes(const fs::path& file) {
  // Binary mode keeps CR LF pairs and high bytes exactly as written.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // Parent folders are created first, so a test can write into a folder that does not exist yet.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

ComposeInput MakeNewsletter(const fs::path& folder, const std::vector<BlockLines>& blocks) {
  const fs::path fixtures = fs::path(BREVORA_TEST_DATA) / "mail";
  ComposeInput input;
  NewsletterDesign& s = input.design;
  s.subject = "Newsletter";
  s.headerPicture = (fixtures / "header.jpg").string();
  s.headerPictureAlign = Alignment::FromText("center");
  s.headerLine = "Hallo $ANREDE $NAME";
  s.secondHeadline = "Neues aus der Werkstatt";
  s.dateText = "Datum:";
  s.newsSeparator = (fixtures / "separator.png").string();
  s.newsSeparatorAlign = Alignment::FromText("center");
  s.footerSeparator = (fixtures / "dot.gif").string();
  s.footerSeparatorAlign = Alignment::FromText("left");
  s.imprintText = "Beispiel GmbH";
  s.contactAddress = "info@example.com";
  s.homePage = "www.example.com";
  s.textColour.text = "#000000";
  s.linkColour.text = "#0000FF";
  s.backgroundColour.text = "#FFFFFF";
  input.tempDir = folder / "temp";
  // programDir is a string ending in "/", not a path.
  input.programDir = folder.string() + "/";
  input.newsletterDate = "11.04.2011";
  fs::create_directories(input.tempDir);
  std::vector<std::string> files;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockLines& b = blocks[i];
    files.push_back(b.headline + "\r\n" + b.picture + "\r\n" + b.linkText + "\r\n" + b.linkUrl + "\r\n" +
                           b.side + "\r\n" + b.text + "\r\n");
    // Captions are numbered from 1 and put two blanks after the colon, for example "Meldung1:
    // Eins".
    input.captions.push_back("Meldung" + std::to_string(i + 1) + ":  " + b.headline);
  }
  // The block files are handed over in caption order.
  SetBlockFiles(input, std::move(files));
  return input;
}

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Turns a null result from a GMime getter into an empty string.
std::string OrEmpty(const char* text) { return text ? text : ""; }

// Recursively copies a GMime part into a MailPart, with multiparts contributing their children in
// order.
MailPart ReadPart(GMimeObject* object) {
  MailPart part;
  GMimeContentType* type = g_mime_object_get_content_type(object);
  part.contentType = Lower(OrEmpty(g_mime_content_type_get_media_type(type)) + "/" +
                           OrEmpty(g_mime_content_type_get_media_subtype(type)));
  part.charset = Lower(OrEmpty(g_mime_content_type_get_parameter(type, "charset")));
  part.contentId = OrEmpty(g_mime_object_get_content_id(object));
  part.disposition = OrEmpty(g_mime_object_get_disposition(object));
  if (GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) {
      part.children.push_back(ReadPart(g_mime_multipart_get_part(multipart, i)));
    }
  } else if (GMIME_IS_PART(object)) {
    part.fileName = OrEmpty(g_mime_part_get_filename(GMIME_PART(object)));
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(object));
    GMimeStream* decoded = g_mime_stream_mem_new();
    // The data wrapper writes the content with its transfer encoding undone, so bytes holds the
    // original file bytes.
    g_mime_data_wrapper_write_to_stream(content, decoded);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(decoded));
    // The byte array belongs to the memory stream, so it is copied before the stream is released.
    part.bytes.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_object_unref(decoded);
  }
  return part;
}

}  // namespace

ParsedMail ParseMailFile(const fs::path& file) {
  static std::once_flag once;
  // GMime is initialised only once across all tests, and call_once makes that safe from several
  // threads.
  std::call_once(once, [] { g_mime_init(); });
  ParsedMail mail;
  GMimeStream* stream = g_mime_stream_file_open(file.c_str(), "rb", nullptr);
  // If the file cannot be opened, a ParsedMail with parsed false is returned.
  if (!stream) return mail;
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  if (message) {
    mail.parsed = true;
    mail.subject = OrEmpty(g_mime_message_get_subject(message));
    mail.unsentHeader = OrEmpty(g_mime_object_get_header(GMIME_OBJECT(message), "X-Unsent"));
    mail.date = OrEmpty(g_mime_object_get_header(GMIME_OBJECT(message), "Date"));
    mail.messageId = OrEmpty(g_mime_message_get_message_id(message));
    mail.from = OrEmpty(g_mime_object_get_header(GMIME_OBJECT(message), "From"));
    mail.body = ReadPart(g_mime_message_get_mime_part(message));
    g_object_unref(message);
  }
  // The message is released only when parsing built one, while the parser and stream are always
  // released.
  g_object_unref(parser);
  g_object_unref(stream);
  return mail;
}

std::vector<std::string> SrcValues(const std::string& html) {
  // Independent of the builder's own reader on purpose: a plain pattern over the whole text.
  static const std::regex src(R"re(\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re", std::regex::icase);
  std::vector<std::string> values;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), src); it != std::sregex_iterator(); ++it) {
    std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
    const auto first = value.find_first_not_of(" \t\r\n");
    const auto last = value.find_last_not_of(" \t\r\n");
    // A value made only of blanks becomes "", which callers treat as an empty reference.
    values.push_back(first == std::string::npos ? "" : value.substr(first, last - first + 1));
  }
  return values;
}

}  // namespace brevora::test
