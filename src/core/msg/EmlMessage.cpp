// .eml reading and writing with GMime.
#include "msg/EmlMessage.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <system_error>

#include "msg/CodePages.h"
#include "msg/GObjectPtr.h"
#include "platform/FileUtils.h"

namespace brevora {

namespace {

constexpr int kMaxMimeDepth = 32;
constexpr int kMaxEmbeddingDepth = 8;
constexpr std::size_t kMaxParts = 4096;

void EnsureGMimeInitialized() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string OrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

std::string StripAngles(std::string id) {
  if (id.size() >= 2 && id.front() == '<' && id.back() == '>') return id.substr(1, id.size() - 2);
  return id;
}

// ---------------------------------------------------------------------------------------------
// Reading

std::string DecodedContent(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (!content) return {};
  GObjectPtr<GMimeStream> out(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(content, out.get());
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  if (!bytes || bytes->len == 0) return {};
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string ExtensionForMimeType(const std::string& mimeType) {
  std::string type = Lower(mimeType);
  if (type == "image/jpeg" || type == "image/jpg" || type == "image/pjpeg") return ".jpg";
  if (type == "image/png") return ".png";
  if (type == "image/gif") return ".gif";
  if (type == "text/plain") return ".txt";
  if (type == "text/html") return ".htm";
  if (type == "message/rfc822") return ".eml";
  return ".dat";
}

void AddAddresses(InternetAddressList* list, RecipientKind kind, std::vector<MsgRecipient>& out,
                  int depth = 0) {
  if (!list || depth > 2) return;
  int count = internet_address_list_length(list);
  for (int i = 0; i < count && out.size() < kMaxParts; ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      AddAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), kind, out, depth + 1);
    } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
      out.push_back({OrEmpty(internet_address_get_name(address)),
                     OrEmpty(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))), kind});
    }
  }
}

bool HasAnyMessageHeader(GMimeMessage* message) {
  for (const char* header :
       {"From", "To", "Subject", "Date", "MIME-Version", "Content-Type", "Message-ID", "Received"})
    if (g_mime_object_get_header(GMIME_OBJECT(message), header)) return true;
  return false;
}

MsgMessage ConvertMessage(GMimeMessage* message, int depth);

class BodyCollector {
 public:
  BodyCollector(MsgMessage& message, int depth) : message_(message), depth_(depth) {}

  void Walk(GMimeObject* object, int level, bool inAlternative) {
    if (level > kMaxMimeDepth || parts_ >= kMaxParts) return;
    ++parts_;
    if (GMIME_IS_MULTIPART(object)) {
      GMimeMultipart* multipart = GMIME_MULTIPART(object);
      GMimeContentType* type = g_mime_object_get_content_type(object);
      bool alternative = type && Lower(OrEmpty(g_mime_content_type_get_media_subtype(type))) == "alternative";
      int count = g_mime_multipart_get_count(multipart);
      for (int i = 0; i < count; ++i) Walk(g_mime_multipart_get_part(multipart, i), level + 1, alternative);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
      AttachedMessage(object);
    } else if (GMIME_IS_PART(object)) {
      Leaf(GMIME_PART(object), inAlternative);
    }
  }

  // Pictures that the HTML shows are inline parts of it, hidden from the attachment list.
  void MarkInlinePictures() {
    std::string html = Lower(message_.htmlBody);
    for (MsgAttachment& a : message_.attachments) {
      if (a.contentId.empty()) continue;
      if (html.find("cid:" + Lower(a.contentId)) == std::string::npos) continue;
      a.hidden = true;
      a.renderedInBody = true;
    }
  }

 private:
  void Leaf(GMimePart* part, bool inAlternative) {
    GMimeObject* object = GMIME_OBJECT(part);
    GMimeContentType* type = g_mime_object_get_content_type(object);
    std::string mediaType = type ? Lower(OrEmpty(g_mime_content_type_get_media_type(type))) : "text";
    std::string subtype = type ? Lower(OrEmpty(g_mime_content_type_get_media_subtype(type))) : "plain";
    std::string disposition = Lower(OrEmpty(g_mime_object_get_disposition(object)));
    std::string fileName = OrEmpty(g_mime_part_get_filename(part));
    std::string contentId = StripAngles(OrEmpty(g_mime_object_get_content_id(object)));
    bool isBody = mediaType == "text" && disposition != "attachment" && fileName.empty();
    std::string charset = OrEmpty(g_mime_object_get_content_type_parameter(object, "charset"));

    if (isBody && subtype == "plain" && !havePlain_) {
      havePlain_ = true;
      message_.plainBody = DecodeToUtf8(DecodedContent(part), charset.empty() ? "us-ascii" : charset).utf8;
      return;
    }
    if (isBody && subtype == "html" && !haveHtml_) {
      haveHtml_ = true;
      message_.htmlBody = DecodedContent(part);
      message_.htmlCharset = charset.empty() ? "us-ascii" : Lower(charset);
      return;
    }
    // Other renderings of the same text (text/watch-html, text/enriched...) are not attachments.
    if (isBody && inAlternative) return;

    MsgAttachment a;
    a.mimeType = mediaType + "/" + subtype;
    a.contentId = contentId;
    a.data = DecodedContent(part);
    a.longFileName = fileName.empty() ? NameFor(a.mimeType) : fileName;
    message_.attachments.push_back(std::move(a));
  }

  void AttachedMessage(GMimeObject* object) {
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (!inner || depth_ + 1 > kMaxEmbeddingDepth) return;
    MsgAttachment a;
    a.mimeType = "message/rfc822";
    auto embedded = std::make_shared<MsgMessage>(ConvertMessage(inner, depth_ + 1));
    std::string fileName = OrEmpty(g_mime_object_get_content_disposition_parameter(object, "filename"));
    a.longFileName = !fileName.empty()            ? fileName
                     : !embedded->subject.empty() ? embedded->subject + ".eml"
                                                  : NameFor(a.mimeType);
    a.embeddedMessage = std::move(embedded);
    message_.attachments.push_back(std::move(a));
  }

  std::string NameFor(const std::string& mimeType) {
    std::string stem = mimeType.rfind("image/", 0) == 0 ? "image" : "attachment";
    char number[8];
    std::snprintf(number, sizeof number, "%03zu", message_.attachments.size() + 1);
    return stem + number + ExtensionForMimeType(mimeType);
  }

  MsgMessage& message_;
  int depth_;
  std::size_t parts_ = 0;
  bool havePlain_ = false;
  bool haveHtml_ = false;
};

// A received message keeps its Internet headers; a draft has none worth keeping.
std::string HeaderBlock(GMimeMessage* message) {
  GMimeFormatOptions* options = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  char* headers = g_mime_object_get_headers(GMIME_OBJECT(message), options);
  g_mime_format_options_free(options);
  std::string out = OrEmpty(headers);
  g_free(headers);
  return out;
}

MsgMessage ConvertMessage(GMimeMessage* message, int depth) {
  MsgMessage m;
  GMimeObject* object = GMIME_OBJECT(message);
  m.subject = OrEmpty(g_mime_message_get_subject(message));
  std::vector<MsgRecipient> from;
  AddAddresses(g_mime_message_get_from(message), RecipientKind::To, from);
  if (!from.empty()) {
    m.senderName = from.front().name;
    m.senderEmail = from.front().email;
  }
  AddAddresses(g_mime_message_get_to(message), RecipientKind::To, m.recipients);
  AddAddresses(g_mime_message_get_cc(message), RecipientKind::Cc, m.recipients);
  AddAddresses(g_mime_message_get_bcc(message), RecipientKind::Bcc, m.recipients);
  if (GDateTime* date = g_mime_message_get_date(message)) m.date = g_date_time_to_unix(date);
  std::string messageId = OrEmpty(g_mime_message_get_message_id(message));
  if (!messageId.empty()) m.messageId = "<" + messageId + ">";
  // Mail programs that know the header open such a message as a new one to be sent.
  std::string unsent = OrEmpty(g_mime_object_get_header(object, "X-Unsent"));
  m.unsent = unsent.find('1') != std::string::npos;
  if (!m.unsent) m.transportHeaders = HeaderBlock(message);

  BodyCollector collector(m, depth);
  if (GMimeObject* body = g_mime_message_get_mime_part(message)) collector.Walk(body, 0, false);
  collector.MarkInlinePictures();
  return m;
}

// ---------------------------------------------------------------------------------------------
// Writing

void SetContent(GMimePart* part, std::string_view bytes) {
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GObjectPtr<GMimeDataWrapper> wrapper(
      g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, wrapper.get());
}

GObjectPtr<GMimeObject> TextPart(const char* subtype, std::string_view bytes, const std::string& charset) {
  GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_text_part_new_with_subtype(subtype)));
  SetContent(GMIME_PART(part.get()), bytes);
  g_mime_object_set_content_type_parameter(part.get(), "charset", charset.c_str());
  g_mime_part_set_content_encoding(
      GMIME_PART(part.get()),
      g_mime_part_get_best_content_encoding(GMIME_PART(part.get()), GMIME_ENCODING_CONSTRAINT_7BIT));
  return part;
}

// Plain text goes out in the smallest charset that holds it, as mail programs do.
GObjectPtr<GMimeObject> PlainTextPart(const std::string& utf8) {
  bool ascii =
      std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return TextPart("plain", utf8, "us-ascii");
  std::optional<std::string> latin = EncodeFromUtf8(utf8, "iso-8859-1");
  if (latin && DecodeToUtf8(*latin, "iso-8859-1").utf8 == utf8)
    return TextPart("plain", *latin, "iso-8859-1");
  return TextPart("plain", utf8, "utf-8");
}

GMimeMessage* BuildMessage(const MsgMessage& m, int depth);

// For attachments that came without a MIME type (Outlook often stores none).
std::string MimeTypeForFileName(const std::string& name) {
  std::string lower = Lower(name);
  std::size_t dot = lower.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : lower.substr(dot + 1);
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "gif") return "image/gif";
  if (ext == "txt") return "text/plain";
  if (ext == "htm" || ext == "html") return "text/html";
  if (ext == "pdf") return "application/pdf";
  if (ext == "eml") return "message/rfc822";
  return "application/octet-stream";
}

GObjectPtr<GMimeObject> AttachmentPart(const MsgAttachment& a, bool inlinePicture, int depth) {
  std::string name = a.PreferredName();
  if (a.embeddedMessage && depth < kMaxEmbeddingDepth) {
    GObjectPtr<GMimeMessage> inner(BuildMessage(*a.embeddedMessage, depth + 1));
    GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_message_part_new_with_message("rfc822", inner.get())));
    g_mime_object_set_disposition(part.get(), "attachment");
    // Outlook names an attached message by its subject alone.
    if (!name.empty() && Lower(name).find(".eml") == std::string::npos &&
        Lower(name).find(".msg") == std::string::npos)
      name += ".eml";
    if (!name.empty()) g_mime_object_set_content_disposition_parameter(part.get(), "filename", name.c_str());
    return part;
  }
  std::string type = a.mimeType.find('/') == std::string::npos ? MimeTypeForFileName(name) : a.mimeType;
  std::string mediaType = type.substr(0, type.find('/'));
  std::string subtype = type.substr(type.find('/') + 1);
  GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_part_new_with_type(mediaType.c_str(), subtype.c_str())));
  SetContent(GMIME_PART(part.get()), a.data);
  g_mime_object_set_disposition(part.get(), inlinePicture ? "inline" : "attachment");
  if (!name.empty()) g_mime_part_set_filename(GMIME_PART(part.get()), name.c_str());
  if (!a.contentId.empty()) g_mime_object_set_content_id(part.get(), a.contentId.c_str());
  g_mime_part_set_content_encoding(GMIME_PART(part.get()), GMIME_CONTENT_ENCODING_BASE64);
  return part;
}

GObjectPtr<GMimeObject> Multipart(const char* subtype, std::vector<GObjectPtr<GMimeObject>> parts) {
  GObjectPtr<GMimeObject> multipart(GMIME_OBJECT(g_mime_multipart_new_with_subtype(subtype)));
  for (auto& part : parts) g_mime_multipart_add(GMIME_MULTIPART(multipart.get()), part.get());
  return multipart;
}

bool IsInlinePicture(const MsgMessage& m, const MsgAttachment& a) {
  if (a.contentId.empty() || a.embeddedMessage) return false;
  return a.renderedInBody || a.hidden ||
         Lower(m.htmlBody).find("cid:" + Lower(a.contentId)) != std::string::npos;
}

GObjectPtr<GMimeObject> BodyStructure(const MsgMessage& m, int depth) {
  std::vector<GObjectPtr<GMimeObject>> inlines, attachments;
  for (const MsgAttachment& a : m.attachments) {
    bool inlinePicture = m.HasHtml() && IsInlinePicture(m, a);
    (inlinePicture ? inlines : attachments).push_back(AttachmentPart(a, inlinePicture, depth));
  }
  GObjectPtr<GMimeObject> html;
  if (m.HasHtml()) {
    html = TextPart("html", m.htmlBody, m.htmlCharset.empty() ? "utf-8" : m.htmlCharset);
    if (!inlines.empty()) {
      inlines.insert(inlines.begin(), std::move(html));
      html = Multipart("related", std::move(inlines));
      g_mime_object_set_content_type_parameter(html.get(), "type", "text/html");
    }
  }
  GObjectPtr<GMimeObject> content;
  if (!m.plainBody.empty() || !html) content = PlainTextPart(m.plainBody);
  if (html) {
    if (content) {
      std::vector<GObjectPtr<GMimeObject>> alternatives;
      alternatives.push_back(std::move(content));
      alternatives.push_back(std::move(html));
      content = Multipart("alternative", std::move(alternatives));
    } else {
      content = std::move(html);
    }
  }
  if (attachments.empty()) return content;
  attachments.insert(attachments.begin(), std::move(content));
  return Multipart("mixed", std::move(attachments));
}

void AddMailboxes(GMimeMessage* message, GMimeAddressType type, InternetAddressList* from) {
  if (!from || internet_address_list_length(from) == 0) return;
  internet_address_list_append(g_mime_message_get_addresses(message, type), from);
}

// From, To, Cc, Date and Message-ID as the message arrived, when it kept its headers.
bool CopyTransportHeaders(GMimeMessage* message, const std::string& headers) {
  std::string text = headers;
  if (text.find("\n\n") == std::string::npos && text.find("\r\n\r\n") == std::string::npos)
    text += "\r\n\r\n";
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GObjectPtr<GMimeMessage> original(g_mime_parser_construct_message(parser.get(), nullptr));
  if (!original || !g_mime_object_get_header(GMIME_OBJECT(original.get()), "From")) return false;
  AddMailboxes(message, GMIME_ADDRESS_TYPE_FROM, g_mime_message_get_from(original.get()));
  AddMailboxes(message, GMIME_ADDRESS_TYPE_TO, g_mime_message_get_to(original.get()));
  AddMailboxes(message, GMIME_ADDRESS_TYPE_CC, g_mime_message_get_cc(original.get()));
  if (GDateTime* date = g_mime_message_get_date(original.get())) g_mime_message_set_date(message, date);
  if (const char* id = g_mime_message_get_message_id(original.get()))
    g_mime_message_set_message_id(message, id);
  return true;
}

void SetHeadersFromProperties(GMimeMessage* message, const MsgMessage& m) {
  if (!m.senderEmail.empty() || !m.senderName.empty())
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_FROM, m.senderName.c_str(), m.senderEmail.c_str());
  for (const MsgRecipient& r : m.recipients) {
    GMimeAddressType type = r.kind == RecipientKind::Cc    ? GMIME_ADDRESS_TYPE_CC
                            : r.kind == RecipientKind::Bcc ? GMIME_ADDRESS_TYPE_BCC
                                                           : GMIME_ADDRESS_TYPE_TO;
    g_mime_message_add_mailbox(message, type, r.name.c_str(), r.email.c_str());
  }
  if (m.date) {
    GDateTime* date = g_date_time_new_from_unix_utc(*m.date);
    if (date) {
      g_mime_message_set_date(message, date);
      g_date_time_unref(date);
    }
  }
  std::string id = StripAngles(m.messageId);
  if (!id.empty()) g_mime_message_set_message_id(message, id.c_str());
}

GMimeMessage* BuildMessage(const MsgMessage& m, int depth) {
  GMimeMessage* message = g_mime_message_new(TRUE);
  if (m.transportHeaders.empty() || !CopyTransportHeaders(message, m.transportHeaders))
    SetHeadersFromProperties(message, m);
  g_mime_message_set_subject(message, m.subject.c_str(), "utf-8");
  if (m.unsent) g_mime_object_set_header(GMIME_OBJECT(message), "X-Unsent", "1", nullptr);
  GObjectPtr<GMimeObject> body = BodyStructure(m, depth);
  g_mime_message_set_mime_part(message, body.get());
  return message;
}

}  // namespace

EmlReadResult ReadEmlBytes(std::string_view bytes) {
  EmlReadResult result;
  if (bytes.size() > kMaxEmlFileBytes) {
    result.error = "the file is too large for an e-mail message";
    return result;
  }
  EnsureGMimeInitialized();
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
  if (!message || !HasAnyMessageHeader(message.get())) {
    result.error = "it is not an e-mail message (no message headers)";
    return result;
  }
  result.message = ConvertMessage(message.get(), 0);
  return result;
}

EmlReadResult ReadEmlMessage(const std::filesystem::path& path) {
  EmlReadResult result;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    result.error = "Cannot read " + path.string() + ": " + ec.message();
    return result;
  }
  if (size > kMaxEmlFileBytes) {
    result.error = "Cannot read " + path.string() + ": the file is too large for an e-mail message";
    return result;
  }
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) {
    result.error = "Cannot read " + path.string();
    return result;
  }
  result = ReadEmlBytes(*bytes);
  if (!result.error.empty()) result.error = "Cannot read " + path.string() + ": " + result.error;
  return result;
}

std::string BuildEmlBytes(const MsgMessage& message) {
  EnsureGMimeInitialized();
  GObjectPtr<GMimeMessage> mime(BuildMessage(message, 0));
  GMimeFormatOptions* options = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  GObjectPtr<GMimeStream> out(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(mime.get()), options, out.get());
  g_mime_format_options_free(options);
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  return bytes ? std::string(reinterpret_cast<const char*>(bytes->data), bytes->len) : std::string();
}

std::string WriteEmlMessage(const MsgMessage& message, const std::filesystem::path& path) {
  std::string bytes = BuildEmlBytes(message);
  if (bytes.empty()) return "Cannot write " + path.string() + ": the message came out empty";
  return WriteFileAtomically(path, bytes);
}

}  // namespace brevora
