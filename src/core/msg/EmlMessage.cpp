// .eml reading and writing with GMime.
#include "msg/EmlMessage.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "msg/CodePages.h"
#include "msg/GObjectPtr.h"
#include "msg/HeaderText.h"
#include "msg/MimeEncoding.h"
#include "msg/MimeStructureScan.h"
#include "platform/FileUtils.h"

namespace brevora {

namespace {

constexpr int kMaxMimeDepth = 32;
constexpr int kMaxEmbeddingDepth = 8;
constexpr std::size_t kMaxRecipients = 10000;

void EnsureGMimeInitialized() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

std::string Lower(std::string_view text) { return LowerAscii(text); }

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
  if (type == "text/calendar") return ".ics";
  if (type == "text/vcard" || type == "text/x-vcard") return ".vcf";
  return ".dat";
}

// Text subtypes that show the message's text in another form, as multipart/alternative
// offers them beside its plain and HTML text.
bool IsTextRendering(const std::string& subtype) {
  static const char* const kRenderings[] = {"plain", "html", "enriched", "richtext", "watch-html",
                                            "x-watch-html", "x-amp-html", "markdown"};
  return std::any_of(std::begin(kRenderings), std::end(kRenderings), [&](const char* s) { return subtype == s; });
}

// Parsing failures a reader reports instead of leaving parts or addresses out.
struct ReadLimits {
  std::string error;
  void Fail(std::string reason) {
    if (error.empty()) error = std::move(reason);
  }
};

void AddAddresses(InternetAddressList* list, RecipientKind kind, std::vector<MsgRecipient>& out,
                  ReadLimits& limits, int depth = 0) {
  if (!list) return;
  if (depth > 2) return limits.Fail("its address groups are nested too deeply");
  int count = internet_address_list_length(list);
  for (int i = 0; i < count; ++i) {
    if (out.size() >= kMaxRecipients)
      return limits.Fail("the message has more than " + std::to_string(kMaxRecipients) + " recipients");
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      AddAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), kind, out, limits,
                   depth + 1);
    } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
      out.push_back({OneLineHeaderText(OrEmpty(internet_address_get_name(address))),
                     OneLineHeaderText(OrEmpty(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)))),
                     kind});
    }
  }
}

// A MIME entity with at least one header is a message, even when that header is only its
// Content-Type (GMime keeps that one on the body part, not on the message).
bool HasAnyHeader(GMimeMessage* message) {
  if (g_mime_header_list_get_count(g_mime_object_get_header_list(GMIME_OBJECT(message))) > 0) return true;
  GMimeObject* body = g_mime_message_get_mime_part(message);
  return body && g_mime_header_list_get_count(g_mime_object_get_header_list(body)) > 0;
}

// Lower-cased content ids that an HTML text names as "cid:...", collected in one pass.
std::unordered_set<std::string> CidReferences(std::string_view html) {
  std::unordered_set<std::string> ids;
  for (std::size_t at = 0; at + 4 < html.size(); ++at) {
    if ((html[at] | 0x20) != 'c' || (html[at + 1] | 0x20) != 'i' || (html[at + 2] | 0x20) != 'd' ||
        html[at + 3] != ':')
      continue;
    std::size_t end = at + 4;
    while (end < html.size() && !std::strchr("\"' <>)\t\r\n", html[end])) ++end;
    ids.insert(Lower(html.substr(at + 4, end - at - 4)));
    at = end - 1;
  }
  return ids;
}

bool IsAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// Replaces every attribute value of html that is exactly location (inside quotes or as a bare
// value) by "cid:" + id. Returns whether any was replaced.
bool LinkLocation(std::string& html, const std::string& location, const std::string& id) {
  bool replaced = false;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = html.find(location); at != std::string::npos; at = html.find(location, at + 1)) {
    if (at == 0 || at < from) continue;
    char before = html[at - 1];
    std::size_t endAt = at + location.size();
    char after = endAt < html.size() ? html[endAt] : '\0';
    bool quoted = (before == '"' || before == '\'') && after == before;
    bool bare = before == '=' && (after == ' ' || after == '>' || after == '\t' || after == '\r' || after == '\n');
    if (!quoted && !bare) continue;
    out.append(html, from, at - from);
    out += "cid:" + id;
    from = endAt;
    replaced = true;
  }
  if (!replaced) return false;
  out.append(html, from, std::string::npos);
  html = std::move(out);
  return true;
}

// Text as an ASCII HTML fragment: markup characters and everything beyond ASCII as character
// references, so that it fits an HTML document in any ASCII-compatible charset.
std::string PreformattedHtml(const std::string& utf8) {
  std::string out = "<pre>";
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    if (cp == '<') out += "&lt;";
    else if (cp == '>') out += "&gt;";
    else if (cp == '&') out += "&amp;";
    else if (cp == '\r') continue;
    else if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
  }
  return out + "</pre>";
}

MsgMessage ConvertMessage(GMimeMessage* message, int depth, ReadLimits& limits, std::string_view rawBytes = {});

class BodyCollector {
 public:
  BodyCollector(MsgMessage& message, int depth, ReadLimits& limits)
      : message_(message), depth_(depth), limits_(limits) {}

  void Walk(GMimeObject* object, int level, bool inAlternative) {
    if (!limits_.error.empty()) return;
    if (level > kMaxMimeDepth) return limits_.Fail("its MIME parts are nested too deeply");
    if (++parts_ > kMaxMimeParts)
      return limits_.Fail("the message has more than " + std::to_string(kMaxMimeParts) + " MIME parts");
    if (GMIME_IS_MULTIPART(object)) {
      GMimeMultipart* multipart = GMIME_MULTIPART(object);
      GMimeContentType* type = g_mime_object_get_content_type(object);
      bool alternative = type && Lower(OrEmpty(g_mime_content_type_get_media_subtype(type))) == "alternative";
      int count = g_mime_multipart_get_count(multipart);
      for (int i = 0; i < count; ++i) Walk(g_mime_multipart_get_part(multipart, i), level + 1, alternative);
      if (count == 0) KeepUnsplitContent(multipart);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
      AttachedMessage(object);
    } else if (GMIME_IS_PART(object)) {
      Leaf(GMIME_PART(object), inAlternative);
    }
  }

  // Texts shown after the body (a mailing list's footer) join the body, in the plain text as
  // they are and in the HTML as preformatted text before its end.
  void JoinFollowingTexts() {
    for (const std::string& text : followingTexts_) {
      if (!message_.plainBody.empty() && message_.plainBody.back() != '\n') message_.plainBody += "\r\n";
      message_.plainBody += text;
      if (!message_.HasHtml()) continue;
      std::string fragment = PreformattedHtml(text);
      std::size_t end = Lower(message_.htmlBody).rfind("</body");
      message_.htmlBody.insert(end == std::string::npos ? message_.htmlBody.size() : end, fragment);
    }
  }

  // Pictures that the HTML names by their Content-Location (as web archives do) get a content
  // id, and the HTML names them by it, as by every other inline picture.
  void LinkLocatedPictures() {
    int number = 0;
    for (std::size_t i = 0; i < message_.attachments.size() && i < locations_.size(); ++i) {
      MsgAttachment& a = message_.attachments[i];
      const std::string& location = locations_[i];
      if (!a.contentId.empty() || location.empty() || !IsAsciiText(location) || !message_.HasHtml()) continue;
      std::string id = "location" + std::to_string(++number) + "." +
                       std::to_string(std::hash<std::string>{}(location) % 1000000007u) + "@mhtml.invalid";
      if (LinkLocation(message_.htmlBody, location, id)) a.contentId = id;
    }
  }

  // Pictures that the HTML shows are inline parts of it, hidden from the attachment list.
  void MarkInlinePictures() {
    std::unordered_set<std::string> referenced = CidReferences(message_.htmlBody);
    for (MsgAttachment& a : message_.attachments) {
      if (a.contentId.empty() || !referenced.count(Lower(a.contentId))) continue;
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
    std::string fileName = OneLineHeaderText(OrEmpty(g_mime_part_get_filename(part)));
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
    // Other renderings of the same text (text/watch-html, text/enriched...) are not attachments;
    // anything else an alternative offers (an invitation's text/calendar) is.
    if (isBody && inAlternative && IsTextRendering(subtype)) return;
    if (isBody && subtype == "plain") {
      followingTexts_.push_back(DecodeToUtf8(DecodedContent(part), charset.empty() ? "us-ascii" : charset).utf8);
      return;
    }

    MsgAttachment a;
    a.mimeType = mediaType + "/" + subtype;
    a.contentId = contentId;
    a.data = DecodedContent(part);
    a.longFileName = fileName.empty() ? NameFor(a.mimeType) : fileName;
    message_.attachments.push_back(std::move(a));
    locations_.resize(message_.attachments.size());
    locations_.back() = Trimmed(OrEmpty(g_mime_object_get_header(object, "Content-Location")));
  }

  // A multipart whose boundary never comes holds all its content before it: kept as text,
  // since it cannot be split into the parts it was meant to have.
  void KeepUnsplitContent(GMimeMultipart* multipart) {
    std::string text = OrEmpty(g_mime_multipart_get_prologue(multipart));
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
      return;
    MsgAttachment a;
    a.mimeType = "text/plain";
    a.data = std::move(text);
    a.longFileName = NameFor(a.mimeType);
    message_.attachments.push_back(std::move(a));
    locations_.resize(message_.attachments.size());
  }

  void AttachedMessage(GMimeObject* object) {
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (!inner) return;  // an empty message/rfc822 part holds nothing to keep
    if (depth_ + 1 > kMaxEmbeddingDepth) return limits_.Fail("its attached messages are nested too deeply");
    MsgAttachment a;
    a.mimeType = "message/rfc822";
    auto embedded = std::make_shared<MsgMessage>(ConvertMessage(inner, depth_ + 1, limits_));
    std::string fileName =
        OneLineHeaderText(OrEmpty(g_mime_object_get_content_disposition_parameter(object, "filename")));
    a.longFileName = !fileName.empty()            ? fileName
                     : !embedded->subject.empty() ? embedded->subject + ".eml"
                                                  : NameFor(a.mimeType);
    a.embeddedMessage = std::move(embedded);
    message_.attachments.push_back(std::move(a));
    locations_.resize(message_.attachments.size());
  }

  std::string NameFor(const std::string& mimeType) {
    if (mimeType == "text/calendar") return "invite.ics";  // as calendar programs name an invitation
    std::string stem = mimeType.rfind("image/", 0) == 0 ? "image" : "attachment";
    char number[16];
    std::snprintf(number, sizeof number, "%03zu", message_.attachments.size() + 1);
    return stem + number + ExtensionForMimeType(mimeType);
  }

  static std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
  }

  MsgMessage& message_;
  int depth_;
  ReadLimits& limits_;
  std::size_t parts_ = 0;
  bool havePlain_ = false;
  bool haveHtml_ = false;
  std::vector<std::string> followingTexts_;
  std::vector<std::string> locations_;  // Content-Location of each attachment, "" when none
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

// The subject as mail readers show it. Decoded from the header's own text: GMime's ready
// value has lost the blanks at its end ("Re: " of an empty reply).
std::string SubjectOf(GMimeMessage* message) {
  GMimeHeader* header = g_mime_header_list_get_header(g_mime_object_get_header_list(GMIME_OBJECT(message)), "Subject");
  const char* raw = header ? g_mime_header_get_raw_value(header) : nullptr;
  if (!raw) return SubjectLine(OrEmpty(g_mime_message_get_subject(message)));
  std::string text = raw;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  char* decoded = g_mime_utils_header_decode_text(nullptr, text.c_str());
  std::string subject = SubjectLine(OrEmpty(decoded));
  g_free(decoded);
  return subject;
}

// High or low priority as mail programs mark it: Importance, X-Priority or Priority.
int ImportanceOf(GMimeObject* object) {
  std::string importance = Lower(OneLineHeaderText(OrEmpty(g_mime_object_get_header(object, "Importance"))));
  if (importance == "high") return 2;
  if (importance == "low") return 0;
  std::string priority = OneLineHeaderText(OrEmpty(g_mime_object_get_header(object, "X-Priority")));
  if (!priority.empty() && (priority[0] == '1' || priority[0] == '2')) return 2;
  if (!priority.empty() && (priority[0] == '4' || priority[0] == '5')) return 0;
  std::string urgency = Lower(OneLineHeaderText(OrEmpty(g_mime_object_get_header(object, "Priority"))));
  if (urgency == "urgent") return 2;
  if (urgency == "non-urgent") return 0;
  return 1;
}

// ----- Signed and encrypted messages

// The bytes of a message as GMime writes them (CR LF line ends).
std::string MessageBytes(GMimeObject* object) {
  GMimeFormatOptions* options = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  GObjectPtr<GMimeStream> out(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(object, options, out.get());
  g_mime_format_options_free(options);
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  return bytes ? std::string(reinterpret_cast<const char*>(bytes->data), bytes->len) : std::string();
}

// The body of a message as a MIME entity of its own: the Content-* fields of its header
// block as they stand, then its body byte for byte. Signed content must keep every byte.
std::string BodyEntity(std::string_view messageBytes) {
  std::size_t end = 0, at = 0;
  std::string headers;
  bool keep = false;
  while (at < messageBytes.size()) {
    end = messageBytes.find('\n', at);
    std::string_view line =
        messageBytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at + 1);
    at = end == std::string_view::npos ? messageBytes.size() : end + 1;
    std::string_view text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) break;  // the blank line that ends the headers
    if (text.front() != ' ' && text.front() != '\t') keep = Lower(text.substr(0, 8)) == "content-";
    if (keep) headers.append(text).append("\r\n");
  }
  return headers + "\r\n" + std::string(messageBytes.substr(at));
}

// Text with every line end as CR LF: the canonical form that signatures are made over.
std::string WithCrLf(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool IsPkcs7Mime(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  if (!type || !GMIME_IS_PART(object)) return false;
  std::string media = Lower(OrEmpty(g_mime_content_type_get_media_type(type)));
  std::string subtype = Lower(OrEmpty(g_mime_content_type_get_media_subtype(type)));
  if (media != "application") return false;
  if (subtype == "pkcs7-mime" || subtype == "x-pkcs7-mime") return true;
  std::string name = Lower(OrEmpty(g_mime_part_get_filename(GMIME_PART(object))));
  return subtype == "octet-stream" && name.size() > 4 && name.compare(name.size() - 4, 4, ".p7m") == 0;
}

// A signed or encrypted message kept as Outlook keeps it: a clear-signed one (S/MIME or
// PGP/MIME) with its texts read from the signed content and the whole multipart/signed entity
// as its one attachment; an encrypted or opaque-signed one with no text and the PKCS #7 data
// as "smime.p7m"; a PGP/MIME encrypted one with its entity as its one attachment. Returns
// false for any other message. rawBytes: the message as it was read.
bool ReadProtectedMessage(GMimeMessage* message, std::string_view rawBytes, int depth, ReadLimits& limits,
                          MsgMessage& m) {
  GMimeObject* body = g_mime_message_get_mime_part(message);
  MsgAttachment a;
  if (body && GMIME_IS_MULTIPART_SIGNED(body) && g_mime_multipart_get_count(GMIME_MULTIPART(body)) == 2) {
    m.messageClass = "IPM.Note.SMIME.MultipartSigned";
    BodyCollector collector(m, depth, limits);
    collector.Walk(g_mime_multipart_get_part(GMIME_MULTIPART(body), 0), 1, false);
    collector.JoinFollowingTexts();
    // The signed content is shown from the entity; its parts are no attachments of their own.
    m.attachments.clear();
    a.mimeType = "multipart/signed";
    a.longFileName = "smime.p7m";
    a.data = WithCrLf(BodyEntity(rawBytes.empty() ? MessageBytes(GMIME_OBJECT(message)) : rawBytes));
  } else if (body && GMIME_IS_MULTIPART_ENCRYPTED(body) && g_mime_multipart_get_count(GMIME_MULTIPART(body)) == 2) {
    // PGP/MIME has no Outlook form: an ordinary message whose one attachment is the entity.
    a.mimeType = "multipart/encrypted";
    a.longFileName = "encrypted.asc";
    a.data = WithCrLf(BodyEntity(rawBytes.empty() ? MessageBytes(GMIME_OBJECT(message)) : rawBytes));
  } else if (body && IsPkcs7Mime(body)) {
    m.messageClass = "IPM.Note.SMIME";
    a.mimeType = "application/pkcs7-mime";
    a.longFileName = "smime.p7m";
    a.data = DecodedContent(GMIME_PART(body));
  } else {
    return false;
  }
  m.attachments.push_back(std::move(a));
  return true;
}

MsgMessage ConvertMessage(GMimeMessage* message, int depth, ReadLimits& limits, std::string_view rawBytes) {
  MsgMessage m;
  GMimeObject* object = GMIME_OBJECT(message);
  m.subject = SubjectOf(message);
  std::vector<MsgRecipient> from;
  AddAddresses(g_mime_message_get_from(message), RecipientKind::To, from, limits);
  if (!from.empty()) {
    m.senderName = from.front().name;
    m.senderEmail = from.front().email;
  }
  AddAddresses(g_mime_message_get_to(message), RecipientKind::To, m.recipients, limits);
  AddAddresses(g_mime_message_get_cc(message), RecipientKind::Cc, m.recipients, limits);
  AddAddresses(g_mime_message_get_bcc(message), RecipientKind::Bcc, m.recipients, limits);
  if (GDateTime* date = g_mime_message_get_date(message)) m.date = g_date_time_to_unix(date);
  std::string messageId = AsUtf8(OrEmpty(g_mime_message_get_message_id(message)));
  if (!messageId.empty()) m.messageId = "<" + messageId + ">";
  // Mail programs that know the header open such a message as a new one to be sent.
  m.importance = ImportanceOf(object);
  std::string unsent = OrEmpty(g_mime_object_get_header(object, "X-Unsent"));
  m.unsent = unsent.find('1') != std::string::npos;
  if (!m.unsent) m.transportHeaders = AsUtf8(HeaderBlock(message));
  if (ReadProtectedMessage(message, rawBytes, depth, limits, m)) return m;

  BodyCollector collector(m, depth, limits);
  if (GMimeObject* body = g_mime_message_get_mime_part(message)) collector.Walk(body, 0, false);
  collector.JoinFollowingTexts();
  collector.LinkLocatedPictures();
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

bool HasByteAtOrAbove(std::string_view bytes, unsigned char lowest) {
  return std::any_of(bytes.begin(), bytes.end(), [&](char c) { return static_cast<unsigned char>(c) >= lowest; });
}

bool HasC1Byte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x80 && u <= 0x9F;
  });
}

// The label that says what the bytes are in. Text labelled ISO-8859-1 or US-ASCII is read as
// Windows-1252 everywhere here (mail programs write it so); where it holds bytes that differ
// between the two, the label has to say Windows-1252, or strict readers show control
// characters. Likewise ISO-8859-9 for Windows-1254.
std::string HonestCharset(std::string_view bytes, const std::string& charset) {
  std::string lower = Lower(charset);
  if (lower.empty()) lower = "utf-8";
  if ((lower == "iso-8859-1" || lower == "latin1" || lower == "iso8859-1") && HasC1Byte(bytes))
    return "windows-1252";
  if ((lower == "us-ascii" || lower == "ascii") && HasByteAtOrAbove(bytes, 0x80)) return "windows-1252";
  if (lower == "iso-8859-9" && HasC1Byte(bytes)) return "windows-1254";
  return lower;
}

GObjectPtr<GMimeObject> TextPart(const char* subtype, std::string_view bytes, const std::string& charset) {
  GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_text_part_new_with_subtype(subtype)));
  SetContent(GMIME_PART(part.get()), bytes);
  g_mime_object_set_content_type_parameter(part.get(), "charset", HonestCharset(bytes, charset).c_str());
  GMimeContentEncoding encoding =
      g_mime_part_get_best_content_encoding(GMIME_PART(part.get()), GMIME_ENCODING_CONSTRAINT_7BIT);
  if (encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE) {
    // GMime's own encoder lets a line with an encoded blank at its end grow past 76.
    std::string encoded = QuotedPrintable(bytes);
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(encoded.data(), encoded.size()));
    GObjectPtr<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream.get(), encoding));
    g_mime_part_set_content(GMIME_PART(part.get()), wrapper.get());
  }
  g_mime_part_set_content_encoding(GMIME_PART(part.get()), encoding);
  return part;
}

// Plain text goes out in the smallest charset that holds it, as mail programs do, labelled
// with the charset its bytes are really in.
GObjectPtr<GMimeObject> PlainTextPart(const std::string& utf8) {
  if (!HasByteAtOrAbove(utf8, 0x80)) return TextPart("plain", utf8, "us-ascii");
  std::optional<std::string> windows = EncodeFromUtf8(utf8, "windows-1252");
  if (windows && DecodeToUtf8(*windows, "windows-1252").utf8 == utf8)
    return TextPart("plain", *windows, HasC1Byte(*windows) ? "windows-1252" : "iso-8859-1");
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

GObjectPtr<GMimeObject> ParseEntity(std::string_view bytes) {
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  return GObjectPtr<GMimeObject>(g_mime_parser_construct_part(parser.get(), nullptr));
}

// A signed message as Outlook keeps it: the whole multipart/signed entity (headers and body)
// stored as the bytes of one attachment; a PGP/MIME encrypted one (multipart/encrypted) is
// kept the same way. Parsed back into the multipart it is, GMime writes its parts as they
// were, so content and signature stay readable and the signature valid.
GObjectPtr<GMimeObject> SignedEntity(const MsgAttachment& a) {
  std::string type = Lower(a.mimeType);
  if (a.embeddedMessage || (type != "multipart/signed" && type != "multipart/encrypted")) return nullptr;
  GObjectPtr<GMimeObject> entity = ParseEntity(a.data);
  bool whole = entity && (type == "multipart/signed" ? GMIME_IS_MULTIPART_SIGNED(entity.get())
                                                      : GMIME_IS_MULTIPART_ENCRYPTED(entity.get()));
  if (!whole || g_mime_multipart_get_count(GMIME_MULTIPART(entity.get())) != 2) return nullptr;
  // The message has its own; the signature covers the inner parts only.
  g_mime_object_remove_header(entity.get(), "MIME-Version");
  return entity;
}

// An attached message stored as the bytes of an .eml file. A message/* part may only be
// written in 7bit or 8bit: it becomes a message part when the bytes hold a message, else an
// ordinary attachment.
GObjectPtr<GMimeObject> AttachedMailBytes(const MsgAttachment& a) {
  if (Lower(a.mimeType) != "message/rfc822" || a.data.find('\0') != std::string::npos) return nullptr;
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(a.data.data(), a.data.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GObjectPtr<GMimeMessage> inner(g_mime_parser_construct_message(parser.get(), nullptr));
  if (!inner || !HasAnyHeader(inner.get())) return nullptr;
  GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_message_part_new_with_message("rfc822", inner.get())));
  if (HasByteAtOrAbove(a.data, 0x80))
    g_mime_object_set_header(part.get(), "Content-Transfer-Encoding", "8bit", nullptr);
  return part;
}

// Text of lines that a 7bit or 8bit part can carry: no NUL, no CR but before LF, no line
// longer than 998 bytes.
bool IsLineText(std::string_view bytes) {
  std::size_t lineLength = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\0' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) return false;
    lineLength = c == '\n' ? 0 : lineLength + 1;
    if (lineLength > 998) return false;
  }
  return true;
}

// Delivery reports, read receipts and the like (message/delivery-status...): header-like
// text that a message/* part may only carry in 7bit or 8bit.
GObjectPtr<GMimeObject> MessageReportPart(const MsgAttachment& a, const std::string& type, const std::string& name) {
  std::string subtype = type.substr(type.find('/') + 1);
  GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_part_new_with_type("message", subtype.c_str())));
  SetContent(GMIME_PART(part.get()), a.data);
  g_mime_object_set_disposition(part.get(), "attachment");
  if (!name.empty()) g_mime_object_set_content_disposition_parameter(part.get(), "filename", name.c_str());
  g_mime_part_set_content_encoding(GMIME_PART(part.get()), HasByteAtOrAbove(a.data, 0x80)
                                                               ? GMIME_CONTENT_ENCODING_8BIT
                                                               : GMIME_CONTENT_ENCODING_7BIT);
  return part;
}

GObjectPtr<GMimeObject> NamedPart(const MsgAttachment& a, bool inlinePicture, int depth);

// Calendar programs tell an invitation from a reply by the Content-Type's method, which the
// .msg does not keep: it is the calendar's own METHOD line.
void SetCalendarMethod(GMimeObject* part, std::string_view calendar) {
  for (std::size_t at = 0; at < calendar.size();) {
    std::size_t end = std::min(calendar.find('\n', at), calendar.size());
    std::string_view line = calendar.substr(at, end - at);
    at = end + 1;
    if (line.size() <= 7 || Lower(line.substr(0, 7)) != "method:") continue;
    std::string method(line.substr(7));
    while (!method.empty() && std::isspace(static_cast<unsigned char>(method.back()))) method.pop_back();
    auto token = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    if (!method.empty() && std::all_of(method.begin(), method.end(), token))
      g_mime_object_set_content_type_parameter(part, "method", method.c_str());
    return;
  }
}

GObjectPtr<GMimeObject> AttachmentPart(const MsgAttachment& a, bool inlinePicture, int depth) {
  GObjectPtr<GMimeObject> part = NamedPart(a, inlinePicture, depth);
  if (part && !GMIME_IS_MULTIPART(part.get())) EncodeLookAlikeFileNames(part.get());
  return part;
}

// The part of an attachment, its name set.
GObjectPtr<GMimeObject> NamedPart(const MsgAttachment& a, bool inlinePicture, int depth) {
  std::string name = OneLineHeaderText(a.PreferredName());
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
  if (GObjectPtr<GMimeObject> signedEntity = SignedEntity(a)) return signedEntity;
  if (GObjectPtr<GMimeObject> mail = AttachedMailBytes(a)) {
    g_mime_object_set_disposition(mail.get(), "attachment");
    if (!name.empty()) g_mime_object_set_content_disposition_parameter(mail.get(), "filename", name.c_str());
    return mail;
  }
  std::string type = Lower(a.mimeType);
  if (type.rfind("message/", 0) == 0 && type != "message/rfc822" && IsLineText(a.data))
    return MessageReportPart(a, type, name);
  if (type.find('/') == std::string::npos || type.rfind("message/", 0) == 0 || type.rfind("multipart/", 0) == 0)
    type = MimeTypeForFileName(name);
  if (type.rfind("message/", 0) == 0) type = "application/octet-stream";  // bytes that hold no message
  std::string mediaType = type.substr(0, type.find('/'));
  std::string subtype = type.substr(type.find('/') + 1);
  GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_part_new_with_type(mediaType.c_str(), subtype.c_str())));
  SetContent(GMIME_PART(part.get()), a.data);
  g_mime_object_set_disposition(part.get(), inlinePicture ? "inline" : "attachment");
  if (type == "text/calendar") SetCalendarMethod(part.get(), a.data);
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

bool IsInlinePicture(const MsgAttachment& a, const std::unordered_set<std::string>& referenced) {
  if (a.contentId.empty() || a.embeddedMessage) return false;
  return a.renderedInBody || a.hidden || referenced.count(Lower(a.contentId)) > 0;
}

// The PKCS #7 data of an encrypted or opaque-signed message, when the message is one.
const MsgAttachment* Pkcs7MessageAttachment(const MsgMessage& m) {
  if (Lower(m.messageClass) != "ipm.note.smime" || m.attachments.size() != 1) return nullptr;
  const MsgAttachment& a = m.attachments.front();
  std::string type = Lower(a.mimeType);
  std::string name = Lower(a.PreferredName());
  bool p7m = name.size() > 4 && name.compare(name.size() - 4, 4, ".p7m") == 0;
  if (a.embeddedMessage || a.data.empty() ||
      (type != "application/pkcs7-mime" && type != "application/x-pkcs7-mime" && !p7m))
    return nullptr;
  return &a;
}

// What the PKCS #7 data holds, as its content type names it: data signed in it, or encrypted.
const char* SmimeType(std::string_view der) {
  // The OID 1.2.840.113549.1.7.2 (signedData) follows the outer SEQUENCE's header.
  static const std::string_view kSignedData("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02", 11);
  std::size_t head = der.size() > 1 && (static_cast<unsigned char>(der[1]) & 0x80)
                         ? 2 + (static_cast<unsigned char>(der[1]) & 0x7F)
                         : 2;
  return der.substr(std::min(head, der.size()), kSignedData.size()) == kSignedData ? "signed-data" : "enveloped-data";
}

GObjectPtr<GMimeObject> Pkcs7Part(const MsgAttachment& a) {
  GObjectPtr<GMimeObject> part(GMIME_OBJECT(g_mime_part_new_with_type("application", "pkcs7-mime")));
  SetContent(GMIME_PART(part.get()), a.data);
  g_mime_object_set_content_type_parameter(part.get(), "smime-type", SmimeType(a.data));
  g_mime_object_set_content_type_parameter(part.get(), "name", "smime.p7m");
  g_mime_object_set_disposition(part.get(), "attachment");
  g_mime_object_set_content_disposition_parameter(part.get(), "filename", "smime.p7m");
  g_mime_part_set_content_encoding(GMIME_PART(part.get()), GMIME_CONTENT_ENCODING_BASE64);
  return part;
}

// The attachment that holds the whole signed message, when the message is one: Outlook saves
// a signed message with its text as a copy and the signed entity as its one attachment.
const MsgAttachment* SignedMessageAttachment(const MsgMessage& m) {
  const MsgAttachment* found = nullptr;
  for (const MsgAttachment& a : m.attachments) {
    std::string type = Lower(a.mimeType);
    if ((type != "multipart/signed" && type != "multipart/encrypted") || a.embeddedMessage) continue;
    if (found) return nullptr;
    found = &a;
  }
  bool smimeClass = Lower(m.messageClass).rfind("ipm.note.smime", 0) == 0;
  if (!found || (!smimeClass && m.attachments.size() != 1)) return nullptr;
  return SignedEntity(*found) ? found : nullptr;
}

GObjectPtr<GMimeObject> BodyStructure(const MsgMessage& m, int depth) {
  if (const MsgAttachment* pkcs7 = Pkcs7MessageAttachment(m)) return Pkcs7Part(*pkcs7);
  std::vector<GObjectPtr<GMimeObject>> inlines, attachments;
  const MsgAttachment* signedBody = SignedMessageAttachment(m);
  std::unordered_set<std::string> referenced = CidReferences(m.htmlBody);
  for (const MsgAttachment& a : m.attachments) {
    if (&a == signedBody) continue;
    bool inlinePicture = !signedBody && m.HasHtml() && IsInlinePicture(a, referenced);
    (inlinePicture ? inlines : attachments).push_back(AttachmentPart(a, inlinePicture, depth));
  }
  GObjectPtr<GMimeObject> content;
  if (signedBody) {
    // The texts of the message are copies of the signed content.
    content = SignedEntity(*signedBody);
  } else {
    GObjectPtr<GMimeObject> html;
    if (m.HasHtml()) {
      html = TextPart("html", m.htmlBody, m.htmlCharset.empty() ? "utf-8" : m.htmlCharset);
      if (!inlines.empty()) {
        inlines.insert(inlines.begin(), std::move(html));
        html = Multipart("related", std::move(inlines));
        g_mime_object_set_content_type_parameter(html.get(), "type", "text/html");
      }
    }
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
  }
  if (attachments.empty()) return content;
  attachments.insert(attachments.begin(), std::move(content));
  return Multipart("mixed", std::move(attachments));
}

// ----- Headers

bool IsAddressHeader(const std::string& lowerName) {
  static const char* const kNames[] = {"from",      "sender",        "reply-to",  "to",        "cc",
                                       "bcc",       "resent-from",   "resent-sender", "resent-to", "resent-cc",
                                       "resent-bcc", "return-receipt-to", "disposition-notification-to"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* name) { return lowerName == name; });
}

std::optional<GMimeAddressType> MessageAddressType(const std::string& lowerName) {
  if (lowerName == "from") return GMIME_ADDRESS_TYPE_FROM;
  if (lowerName == "sender") return GMIME_ADDRESS_TYPE_SENDER;
  if (lowerName == "reply-to") return GMIME_ADDRESS_TYPE_REPLY_TO;
  if (lowerName == "to") return GMIME_ADDRESS_TYPE_TO;
  if (lowerName == "cc") return GMIME_ADDRESS_TYPE_CC;
  if (lowerName == "bcc") return GMIME_ADDRESS_TYPE_BCC;
  return std::nullopt;
}

// Headers that describe the body, which the converter writes anew, and those it sets itself.
bool IsRewrittenHeader(const std::string& lowerName) {
  return lowerName.rfind("content-", 0) == 0 || lowerName == "mime-version" || lowerName == "subject" ||
         lowerName == "x-unsent";
}

// A header name as RFC 5322 allows it: printable ASCII without the colon.
bool IsFieldName(std::string_view name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F && c != ':'; });
}

// A raw header value that any reader takes as it stands: ASCII without controls, line breaks
// only as CR LF followed by a blank (folding).
bool IsCleanRawValue(std::string_view raw) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    auto c = static_cast<unsigned char>(raw[i]);
    if (c == '\r') {
      if (i + 2 >= raw.size() || raw[i + 1] != '\n' || (raw[i + 2] != ' ' && raw[i + 2] != '\t')) {
        // A line break at the very end is the header's own.
        if (!(i + 2 == raw.size() && raw[i + 1] == '\n')) return false;
      }
      ++i;
      continue;
    }
    if (c == '\n' || c >= 0x7F || (c < 0x20 && c != '\t')) return false;
  }
  return true;
}

// Every mailbox of an address list with a real address (groups may be empty).
bool HasOnlyRealMailboxes(InternetAddressList* list, int depth = 0) {
  if (!list || depth > 2) return false;
  for (int i = 0; i < internet_address_list_length(list); ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      if (!HasOnlyRealMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), depth + 1))
        return false;
    } else if (!IsMailboxAddress(OrEmpty(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))))) {
      return false;
    }
  }
  return internet_address_list_length(list) > 0;
}

// Makes every display name of list one line of text (a name may be an encoded word that
// hides a line break). Returns whether any changed.
bool CleanDisplayNames(InternetAddressList* list, int depth = 0) {
  bool changed = false;
  for (int i = 0; list && depth <= 2 && i < internet_address_list_length(list); ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    std::string name = OrEmpty(internet_address_get_name(address));
    std::string clean = OneLineHeaderText(name);
    if (clean != name) {
      internet_address_set_name(address, clean.empty() ? nullptr : clean.c_str());
      changed = true;
    }
    if (INTERNET_ADDRESS_IS_GROUP(address))
      changed |= CleanDisplayNames(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), depth + 1);
  }
  return changed;
}

// The address a header block gives a display name, for names stored without an address.
std::string AddressOfName(InternetAddressList* list, const std::string& name) {
  if (!list || name.empty()) return {};
  for (int i = 0; i < internet_address_list_length(list); ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (!INTERNET_ADDRESS_IS_MAILBOX(address)) continue;
    std::string addr = OrEmpty(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
    if (IsMailboxAddress(addr) && Lower(OneLineHeaderText(OrEmpty(internet_address_get_name(address)))) == Lower(name))
      return addr;
  }
  return {};
}

// The header block a received message arrived with, parsed; null when there is none.
GObjectPtr<GMimeMessage> ParseHeaderBlock(const std::string& headers) {
  if (headers.empty()) return nullptr;
  std::string text = headers;
  if (text.find("\n\n") == std::string::npos && text.find("\r\n\r\n") == std::string::npos) text += "\r\n\r\n";
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GObjectPtr<GMimeMessage> original(g_mime_parser_construct_message(parser.get(), nullptr));
  if (!original || g_mime_header_list_get_count(g_mime_object_get_header_list(GMIME_OBJECT(original.get()))) == 0)
    return nullptr;
  MakeHeadersReadable(GMIME_OBJECT(original.get()));
  return original;
}

// Copies the headers of the stored header block that still say something true about the
// message: trace, Reply-To, Sender, priority and the rest, raw where they are clean, re-encoded
// where not. Address, Date and Message-ID headers that a reader would refuse are left out
// (the message's own properties stand in for them).
void CopyStoredHeaders(GMimeMessage* message, GMimeMessage* original) {
  GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(original));
  int count = g_mime_header_list_get_count(headers);
  for (int i = 0; i < count; ++i) {
    GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
    std::string name = OrEmpty(g_mime_header_get_name(header));
    std::string lower = Lower(name);
    if (!IsFieldName(name) || IsRewrittenHeader(lower)) continue;
    std::string raw = OrEmpty(g_mime_header_get_raw_value(header));
    std::string value = OneLineHeaderText(OrEmpty(g_mime_header_get_value(header)));
    if (IsAddressHeader(lower)) {
      GObjectPtr<InternetAddressList> list(internet_address_list_parse(nullptr, raw.c_str()));
      if (!HasOnlyRealMailboxes(list.get())) continue;
      if (CleanDisplayNames(list.get())) raw.clear();
      // GMime keeps the addresses of these itself and writes their headers from its lists.
      if (std::optional<GMimeAddressType> type = MessageAddressType(lower)) {
        internet_address_list_append(g_mime_message_get_addresses(message, *type), list.get());
        continue;
      }
      if (raw.empty() || !IsCleanRawValue(raw)) {
        char* formatted = internet_address_list_to_string(list.get(), nullptr, FALSE);
        value = OrEmpty(formatted);
        g_free(formatted);
        raw.clear();
      }
    } else if (lower == "date") {
      GDateTime* date = g_mime_utils_header_decode_date(raw.c_str());
      if (!date) continue;
      g_date_time_unref(date);
    } else if (lower == "message-id") {
      // Only an id in its plain form "<local@domain>", which every reader parses.
      char* id = g_mime_utils_decode_message_id(raw.c_str());
      std::string decoded = OrEmpty(id);
      g_free(id);
      std::string trimmed = OneLineHeaderText(raw);
      if (!IsMailboxAddress(decoded) || trimmed != "<" + decoded + ">") continue;
    }
    if (!IsCleanRawValue(raw)) raw.clear();
    g_mime_object_append_header(GMIME_OBJECT(message), name.c_str(), value.c_str(), "utf-8");
    if (!raw.empty()) {
      GMimeHeaderList* added = g_mime_object_get_header_list(GMIME_OBJECT(message));
      g_mime_header_set_raw_value(g_mime_header_list_get_header_at(added, g_mime_header_list_get_count(added) - 1),
                                  raw.c_str());
    }
  }
}

// A mailbox with the address the file holds for it, or the name alone as an empty group
// ("Name: ;"), the form RFC 5322 readers accept for a name without an address.
void AddMailbox(GMimeMessage* message, GMimeAddressType type, const std::string& rawName, std::string address,
                GMimeMessage* original) {
  std::string name = OneLineHeaderText(rawName);
  address = OneLineHeaderText(address);
  if (!IsMailboxAddress(address) && original) {
    address = AddressOfName(g_mime_message_get_addresses(original, type), name);
    if (address.empty()) address = AddressOfName(g_mime_message_get_all_recipients(original), name);
  }
  if (!IsMailboxAddress(address) && IsMailboxAddress(name)) address = name;
  InternetAddressList* list = g_mime_message_get_addresses(message, type);
  if (IsMailboxAddress(address)) {
    GObjectPtr<InternetAddress> mailbox(
        internet_address_mailbox_new(name == address ? "" : name.c_str(), address.c_str()));
    internet_address_list_add(list, mailbox.get());
  } else if (!name.empty() || !address.empty()) {
    GObjectPtr<InternetAddress> group(internet_address_group_new((name.empty() ? address : name).c_str()));
    internet_address_list_add(list, group.get());
  }
}

void FillHeadersFromProperties(GMimeMessage* message, const MsgMessage& m, GMimeMessage* original) {
  GMimeObject* object = GMIME_OBJECT(message);
  if (!g_mime_object_get_header(object, "From") && (!m.senderEmail.empty() || !m.senderName.empty()))
    AddMailbox(message, GMIME_ADDRESS_TYPE_FROM, m.senderName, m.senderEmail, original);
  const std::pair<RecipientKind, GMimeAddressType> kinds[] = {{RecipientKind::To, GMIME_ADDRESS_TYPE_TO},
                                                               {RecipientKind::Cc, GMIME_ADDRESS_TYPE_CC},
                                                               {RecipientKind::Bcc, GMIME_ADDRESS_TYPE_BCC}};
  for (const auto& [kind, type] : kinds) {
    const char* header = type == GMIME_ADDRESS_TYPE_TO ? "To" : type == GMIME_ADDRESS_TYPE_CC ? "Cc" : "Bcc";
    if (g_mime_object_get_header(object, header)) continue;
    for (const MsgRecipient& r : m.recipients)
      if (r.kind == kind) AddMailbox(message, type, r.name, r.email, original);
  }
  if (!g_mime_message_get_date(message) && m.date) {
    GDateTime* date = g_date_time_new_from_unix_utc(*m.date);
    if (date) {
      g_mime_message_set_date(message, date);
      g_date_time_unref(date);
    }
  }
  if (m.importance != 1 && !g_mime_object_get_header(object, "Importance") &&
      !g_mime_object_get_header(object, "X-Priority")) {
    g_mime_object_append_header(object, "Importance", m.importance > 1 ? "high" : "low", nullptr);
    g_mime_object_append_header(object, "X-Priority", m.importance > 1 ? "1 (Highest)" : "5 (Lowest)", nullptr);
  }
  std::string id = StripAngles(OneLineHeaderText(m.messageId));
  if (!g_mime_object_get_header(object, "Message-ID") && !id.empty() && IsMailboxAddress(id))
    g_mime_message_set_message_id(message, id.c_str());
}

GMimeMessage* BuildMessage(const MsgMessage& m, int depth) {
  GMimeMessage* message = g_mime_message_new(TRUE);
  GObjectPtr<GMimeMessage> original = m.unsent ? nullptr : ParseHeaderBlock(m.transportHeaders);
  if (original) CopyStoredHeaders(message, original.get());
  FillHeadersFromProperties(message, m, original.get());
  SetMessageSubject(message, SubjectLine(m.subject));
  EncodeLookAlikeNames(message);
  if (m.unsent) g_mime_object_set_header(GMIME_OBJECT(message), "X-Unsent", "1", nullptr);
  GObjectPtr<GMimeObject> body = BodyStructure(m, depth);
  g_mime_message_set_mime_part(message, body.get());
  return message;
}

// Lines of white space before the headers, which some programs save and mail readers skip.
std::string_view WithoutLeadingBlankLines(std::string_view bytes) {
  std::size_t at = 0;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', at)) {
    std::string_view line = bytes.substr(at, end - at);
    if (!std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; })) break;
    at = end + 1;
  }
  return bytes.substr(at);
}

}  // namespace

EmlReadResult ReadEmlBytes(std::string_view bytes) {
  EmlReadResult result;
  if (bytes.size() > kMaxEmlFileBytes) {
    result.error = "the file is too large for an e-mail message";
    return result;
  }
  if (std::string refusal = MimeStructureRefusal(bytes); !refusal.empty()) {
    result.error = refusal;
    return result;
  }
  // A byte-order mark, as some programs save text files, would become part of the first
  // header's name.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = WithoutLeadingBlankLines(bytes);
  EnsureGMimeInitialized();
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
  if (!message || !HasAnyHeader(message.get())) {
    result.error = "it is not an e-mail message (no message headers)";
    return result;
  }
  MakeHeadersReadable(GMIME_OBJECT(message.get()));
  ReadLimits limits;
  result.message = ConvertMessage(message.get(), 0, limits, bytes);
  if (!limits.error.empty()) {
    result = EmlReadResult();
    result.error = limits.error;
  }
  return result;
}

EmlReadResult ReadEmlMessage(const std::filesystem::path& path) {
  EmlReadResult result;
  const LimitedRead read = ReadRegularFile(path, kMaxEmlFileBytes);
  if (!read) {
    result.error = "Cannot read " + path.string() + ": " +
                   (read.problem == ReadProblem::TooLarge ? "the file is too large for an e-mail message"
                                                          : ReadProblemText(read));
    return result;
  }
  result = ReadEmlBytes(read.bytes);
  if (!result.error.empty()) result.error = "Cannot read " + path.string() + ": " + result.error;
  return result;
}

std::string BuildEmlBytes(const MsgMessage& message) {
  EnsureGMimeInitialized();
  GObjectPtr<GMimeMessage> mime(BuildMessage(message, 0));
  std::string bytes = MessageBytes(GMIME_OBJECT(mime.get()));
  // A signed message gets its signed entity back byte for byte (GMime would write it anew),
  // under the message's own headers.
  const MsgAttachment* signedBody = SignedMessageAttachment(message);
  if (signedBody && message.attachments.size() == 1) {
    std::size_t end = bytes.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string headers, entity = WithCrLf(BodyEntity(signedBody->data));
      for (std::size_t at = 0, next; at < end + 2; at = next) {
        next = bytes.find("\r\n", at) + 2;
        std::size_t fieldEnd = next;
        while (fieldEnd < end + 2 && (bytes[fieldEnd] == ' ' || bytes[fieldEnd] == '\t'))
          fieldEnd = bytes.find("\r\n", fieldEnd) + 2;
        if (Lower(bytes.substr(at, 8)) != "content-") headers.append(bytes, at, fieldEnd - at);
        next = fieldEnd;
      }
      bytes = headers + entity;
    }
  }
  return bytes;
}

std::string WriteEmlMessage(const MsgMessage& message, const std::filesystem::path& path) {
  std::string bytes = BuildEmlBytes(message);
  if (bytes.empty()) return "Cannot write " + path.string() + ": the message came out empty";
  return FailureSentence(WriteFileAtomically(path, bytes));
}

}  // namespace brevora
