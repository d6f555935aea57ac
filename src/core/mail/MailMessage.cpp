// GMime assembly of the newsletter e-mail.
#include "mail/MailMessage.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

#include "mail/MailText.h"
#include "msg/MimeEncoding.h"

namespace brevora {

namespace {

struct GObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

void InitGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// A leaf part holding bytes, written with the given transfer encoding.
void SetContent(GMimePart* part, const std::string& bytes, GMimeContentEncoding encoding) {
  GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GPtr<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, wrapper.get());
  g_mime_part_set_content_encoding(part, encoding);
}

GPtr<GMimeTextPart> TextPart(const char* subtype, const std::string& bytes, const char* charset) {
  GPtr<GMimeTextPart> part(g_mime_text_part_new_with_subtype(subtype));
  // Quoted-printable keeps the text readable (and the mail-merge placeholders findable) while
  // carrying every byte, the page's lone carriage returns included.
  SetContent(GMIME_PART(part.get()), bytes, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "charset", charset);
  return part;
}

GPtr<GMimePart> PicturePart(const MailPicture& picture) {
  const std::string::size_type slash = picture.mimeType.find('/');
  GPtr<GMimePart> part(g_mime_part_new_with_type(picture.mimeType.substr(0, slash).c_str(),
                                                 picture.mimeType.substr(slash + 1).c_str()));
  SetContent(part.get(), picture.bytes, GMIME_CONTENT_ENCODING_BASE64);
  g_mime_object_set_disposition(GMIME_OBJECT(part.get()), GMIME_DISPOSITION_INLINE);
  // Sets both the "filename" of the disposition and the "name" of the content type.
  g_mime_part_set_filename(part.get(), Windows1252ToUtf8(picture.fileName).c_str());
  g_mime_object_set_content_id(GMIME_OBJECT(part.get()), picture.contentId.c_str());
  return part;
}

// "=-" cannot occur in quoted-printable or base64 text, so a boundary that starts with it
// never collides with the content, random or not.
void SetBoundary(GMimeMultipart* multipart, const std::string& tag, const char* kind) {
  if (!tag.empty()) g_mime_multipart_set_boundary(multipart, ("=-" + tag + "-" + kind).c_str());
}

GDateTime* MessageDate(const std::optional<std::tm>& date) {
  if (!date) return g_date_time_new_now_local();
  return g_date_time_new_local(date->tm_year + 1900, date->tm_mon + 1, date->tm_mday, date->tm_hour, date->tm_min,
                               date->tm_sec);
}

// The HTML alone, or the HTML with its pictures as one multipart/related.
GPtr<GMimeObject> HtmlBody(const MailContent& content) {
  GPtr<GMimeTextPart> html = TextPart("html", content.html, "windows-1252");
  if (content.pictures.empty()) return GPtr<GMimeObject>(GMIME_OBJECT(html.release()));

  GPtr<GMimeMultipart> related(g_mime_multipart_new_with_subtype("related"));
  SetBoundary(related.get(), content.boundaryTag, "rel");
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(related.get()), "type", "text/html");
  g_mime_multipart_add(related.get(), GMIME_OBJECT(html.get()));
  for (const MailPicture& picture : content.pictures) {
    GPtr<GMimePart> part = PicturePart(picture);
    g_mime_multipart_add(related.get(), GMIME_OBJECT(part.get()));
  }
  return GPtr<GMimeObject>(GMIME_OBJECT(related.release()));
}

}  // namespace

std::string ComposeMailMessage(const MailContent& content) {
  InitGMime();

  GPtr<GMimeMultipart> alternative(g_mime_multipart_new_with_subtype("alternative"));
  SetBoundary(alternative.get(), content.boundaryTag, "alt");
  GPtr<GMimeTextPart> plain = TextPart("plain", Windows1252ToUtf8(content.plainText), "utf-8");
  g_mime_multipart_add(alternative.get(), GMIME_OBJECT(plain.get()));
  GPtr<GMimeObject> html = HtmlBody(content);
  g_mime_multipart_add(alternative.get(), html.get());

  GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
  if (content.draft) {
    // Mail programs refuse to open a message without a sender (RFC 5322 requires From).
    if (!content.from.empty()) g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, nullptr, content.from.c_str());
    SetMessageSubject(message.get(), Windows1252ToUtf8(content.subject));
    if (GDateTime* date = MessageDate(content.date)) {
      g_mime_message_set_date(message.get(), date);
      g_date_time_unref(date);
    }
    if (!content.messageId.empty()) g_mime_message_set_message_id(message.get(), content.messageId.c_str());
    // Mail programs that know this header open the file as a new message to be sent.
    g_mime_object_set_header(GMIME_OBJECT(message.get()), "X-Unsent", "1", nullptr);
  }
  g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(alternative.get()));

  GMimeFormatOptions* options = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  GPtr<GMimeStream> stream(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), options, stream.get());
  g_mime_format_options_free(options);

  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

}  // namespace brevora
