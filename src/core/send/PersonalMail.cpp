// Personal copies of the newsletter message, spliced from a body composed once.
#include "send/PersonalMail.h"

#include <gmime/gmime.h>

#include <cstdio>
#include <stdexcept>

#include "compose/TextConversion.h"
#include "mail/MailText.h"
#include "msg/MimeEncoding.h"
#include "platform/CodePage.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Stand-ins for the two texts while the body is composed once; letters only, so that the
// quoted-printable encoding leaves them whole.
constexpr std::string_view kTextMarker = "BrevoraPersonalTextBodyStandsHere";
constexpr std::string_view kHtmlMarker = "BrevoraPersonalHtmlBodyStandsHere";

// The full greeting line must be tried before kSalutation, which is its prefix. Otherwise "$ANREDE
// $NAME" would become two slots joined by a literal blank. For a recipient without a name that
// would leave a trailing blank after the greeting.
constexpr std::string_view kGreetingLine = "$ANREDE $NAME";
constexpr std::string_view kSalutation = "$ANREDE";
constexpr std::string_view kName = "$NAME";

struct GObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

// One GMime format option set with CR LF line ends; the static instances in EncodedText and Build
// live as long as the program.
struct FormatOptions {
  GMimeFormatOptions* options = g_mime_format_options_new();
  FormatOptions() { g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS); }
  ~FormatOptions() { g_mime_format_options_free(options); }
};

std::string BytesOf(GMimeStream* stream) {
  // The byte array belongs to the stream, so it is copied out before the caller's GPtr unrefs the
  // stream.
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// The content of a text part as the message composer writes it: quoted-printable, CR LF.
std::string EncodedText(const std::string& bytes) {
  static FormatOptions format;
  GPtr<GMimePart> part(g_mime_part_new_with_type("text", "plain"));
  GPtr<GMimeStream> content(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  // The source bytes are marked as unencoded. Setting quoted-printable on the part then makes the
  // write step encode them.
  GPtr<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(content.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part.get(), wrapper.get());
  g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  GPtr<GMimeStream> out(g_mime_stream_mem_new());
  // Only the part's content is written, without its own headers, because the composed shell
  // already holds the text part's headers.
  g_mime_object_write_content_to_stream(GMIME_OBJECT(part.get()), format.options, out.get());
  return BytesOf(out.get());
}

// Where a part that holds marker ends: at the line break before the next boundary line.
std::size_t PartEnd(const std::string& body, std::size_t markerAt) {
  // The search starts at the marker, so whatever the shell wrote between the marker and the
  // boundary line is dropped with it. Example: "…Marker=\r\n\r\n--b1" ends at the first "\r\n"
  // that is followed by "--".
  const std::size_t end = body.find("\r\n--", markerAt);
  if (end == std::string::npos) throw std::runtime_error("the composed message has no boundary after its text");
  return end;
}

// A header address: blanks, quotes, angle brackets and bytes beyond ASCII percent-encoded,
// so that the value stays one token between its angle brackets.
std::string HeaderUri(std::string_view link) {
  std::string out;
  for (char c : link) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '<' || c == '>' || c == '"') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  // Only text is lowered, so start must be passed in lower case.
  return text.size() >= start.size() && LowerAscii(text.substr(0, start.size())) == start;
}

}  // namespace

// Example: greeting "Hallo", name "Meier", no salutation: salutation "Hallo", greeting line "Hallo
// Meier". Without a name, name stays empty, so a lone "$NAME" is filled with nothing.
PersonalValues PersonalValuesOf(const Recipient& recipient, const std::string& greeting) {
  PersonalValues values;
  values.name = recipient.name;
  if (recipient.name.empty()) {
    values.greetingLine = greeting;
    values.salutation = greeting;
  } else {
    values.salutation = recipient.salutation.empty() ? greeting : recipient.salutation;
    values.greetingLine = values.salutation + " " + recipient.name;
  }
  return values;
}

std::string FillPlaceholders(std::string_view text, const PersonalValues& values) {
  // Same order as the cutting: the combined placeholder first, so the shorter "$ANREDE" doesn't
  // break it apart.
  std::string out = ReplaceAll(text, kGreetingLine, values.greetingLine);
  out = ReplaceAll(out, kSalutation, values.salutation);
  return ReplaceAll(out, kName, values.name);
}

std::string HtmlFromUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : Utf8ToCodePoints(text)) {
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\'': out += "&#39;"; continue;
      default: break;
    }
    // Characters the code page holds go out as their single byte. Control characters below 0x20,
    // and characters the code page lacks, become decimal references. Example: "→" (U+2192) becomes
    // "&#8594;".
    if (const std::optional<unsigned char> byte = Windows1252Byte(c); byte && c >= 0x20) {
      out += static_cast<char>(*byte);
    } else {
      out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
  }
  return out;
}

std::string DomainOf(std::string_view address) {
  const std::size_t at = address.rfind('@');
  if (at == std::string_view::npos || at + 1 >= address.size()) return "localhost";
  return std::string(address.substr(at + 1));
}

// Each "$" is tried against the three placeholders, and a "$" that starts none of them stays
// literal. Example: "Hallo $NAME, $5" gives pieces ["Hallo ", ", $5"] and fills [Name], always one
// piece more than fills.
PersonalMailBuilder::Cut PersonalMailBuilder::CutAtPlaceholders(std::string_view text) {
  Cut cut;
  cut.pieces.emplace_back();
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t dollar = text.find('$', i);
    if (dollar == std::string_view::npos) break;
    cut.pieces.back().append(text.substr(i, dollar - i));
    const std::string_view rest = text.substr(dollar);
    if (rest.substr(0, kGreetingLine.size()) == kGreetingLine) {
      cut.fills.push_back(Slot::GreetingLine);
      i = dollar + kGreetingLine.size();
    } else if (rest.substr(0, kSalutation.size()) == kSalutation) {
      cut.fills.push_back(Slot::Salutation);
      i = dollar + kSalutation.size();
    } else if (rest.substr(0, kName.size()) == kName) {
      cut.fills.push_back(Slot::Name);
      i = dollar + kName.size();
    } else {
      cut.pieces.back() += '$';
      i = dollar + 1;
      continue;
    }
    cut.pieces.emplace_back();
  }
  if (i < text.size()) cut.pieces.back().append(text.substr(i));
  return cut;
}

std::string PersonalMailBuilder::Join(const Cut& cut, const std::string& greetingLine, const std::string& salutation,
                                      const std::string& name) {
  std::size_t size = 0;
  for (const std::string& piece : cut.pieces) size += piece.size();
  std::string out;
  // The reserve is only an estimate: it counts 8 extra bytes per fill beyond the greeting line's
  // length, and the string grows when the values are longer.
  out.reserve(size + cut.fills.size() * (greetingLine.size() + 8));
  for (std::size_t k = 0; k < cut.pieces.size(); ++k) {
    out += cut.pieces[k];
    // The last piece has no fill after it.
    if (k < cut.fills.size()) {
      switch (cut.fills[k]) {
        case Slot::GreetingLine: out += greetingLine; break;
        case Slot::Salutation: out += salutation; break;
        case Slot::Name: out += name; break;
      }
    }
  }
  return out;
}

PersonalMailBuilder::PersonalMailBuilder(const MailContent& content, ListMailSettings settings)
    : settings_(std::move(settings)) {
  // Subject and plain text come in Windows-1252 and are cut as UTF-8. The HTML stays in the code
  // page, which is why Build escapes the values for it.
  subject_ = CutAtPlaceholders(Windows1252ToUtf8(content.subject));
  text_ = CutAtPlaceholders(Windows1252ToUtf8(content.plainText));
  html_ = CutAtPlaceholders(content.html);

  MailContent shell = content;
  shell.draft = false;
  shell.plainText = std::string(kTextMarker);
  shell.html = std::string(kHtmlMarker);
  // The shell is composed once, with the markers in place of the two texts, and then cut into
  // three fixed slices around them.
  const std::string body = ComposeMailMessage(shell);
  const std::size_t textAt = body.find(kTextMarker);
  const std::size_t htmlAt = body.find(kHtmlMarker);
  // The text part must come before the HTML part, because betweenParts_ runs from the end of the
  // text part to the HTML marker.
  if (textAt == std::string::npos || htmlAt == std::string::npos || htmlAt < textAt)
    throw std::runtime_error("the composed message does not hold its two texts where expected");
  const std::size_t textEnd = PartEnd(body, textAt);
  const std::size_t htmlEnd = PartEnd(body, htmlAt);
  beforeText_ = body.substr(0, textAt);
  betweenParts_ = body.substr(textEnd, htmlAt - textEnd);
  afterHtml_ = body.substr(htmlEnd);

  const std::string link = NormalizeHtmlLink(settings_.unsubscribe);
  // The length checks refuse a bare scheme such as "mailto:" alone. Only https gets the one-click
  // header, and any other scheme leaves listUnsubscribe_ empty, so no unsubscribe header is
  // written.
  if (StartsWithNoCase(link, "mailto:") && link.size() > 7) {
    listUnsubscribe_ = "<" + HeaderUri(link) + ">";
  } else if (StartsWithNoCase(link, "https://") && link.size() > 8) {
    listUnsubscribe_ = "<" + HeaderUri(link) + ">";
    oneClick_ = true;
  } else if (StartsWithNoCase(link, "http://") && link.size() > 7) {
    listUnsubscribe_ = "<" + HeaderUri(link) + ">";
  }
}

PersonalMailBuilder::~PersonalMailBuilder() = default;

std::string PersonalMailBuilder::Build(const Recipient& listed, const std::string& messageId,
                                       std::time_t date) const {
  static FormatOptions format;
  // The import cleans the fields already; a line break must not reach a header by any road.
  const Recipient recipient{CleanField(listed.address), CleanField(listed.salutation), CleanField(listed.name),
                            listed.line};
  const PersonalValues values = PersonalValuesOf(recipient, settings_.greeting);

  // Made without GMime's preset headers, so the header block holds only what is set below.
  GPtr<GMimeMessage> headers(g_mime_message_new(FALSE));
  GMimeMessage* message = headers.get();
  // The temporary GPtr drops its reference at the end of the statement, after the list has taken
  // its own.
  internet_address_list_add(g_mime_message_get_from(message),
                            GPtr<InternetAddress>(internet_address_mailbox_new(settings_.senderName.c_str(),
                                                                               settings_.senderAddress.c_str()))
                                .get());
  const std::string& toName = recipient.name;
  internet_address_list_add(
      g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO),
      GPtr<InternetAddress>(internet_address_mailbox_new(toName.c_str(), recipient.address.c_str())).get());
  SetMessageSubject(message, Join(subject_, values.greetingLine, values.salutation, values.name));
  EncodeLookAlikeNames(message);
  // The date is written in the local time zone; if GLib can't make the date-time, the Date header
  // is left out.
  if (GDateTime* when = g_date_time_new_from_unix_local(static_cast<gint64>(date))) {
    g_mime_message_set_date(message, when);
    g_date_time_unref(when);
  }
  g_mime_message_set_message_id(message, messageId.c_str());
  if (!listUnsubscribe_.empty()) {
    g_mime_object_set_header(GMIME_OBJECT(message), "List-Unsubscribe", listUnsubscribe_.c_str(), nullptr);
    if (oneClick_)
      g_mime_object_set_header(GMIME_OBJECT(message), "List-Unsubscribe-Post", "List-Unsubscribe=One-Click",
                               nullptr);
  }
  // Only the header block is turned into text here. The composed shell's slices, with the freshly
  // encoded texts, are appended after it.
  char* head = g_mime_header_list_to_string(g_mime_object_get_header_list(GMIME_OBJECT(message)), format.options);
  std::string out(head ? head : "");
  g_free(head);

  const std::string text = EncodedText(Join(text_, values.greetingLine, values.salutation, values.name));
  // The HTML slices hold Windows-1252 markup, so the UTF-8 values are escaped and converted before
  // they are joined in.
  const std::string html = EncodedText(
      Join(html_, HtmlFromUtf8(values.greetingLine), HtmlFromUtf8(values.salutation), HtmlFromUtf8(values.name)));
  out.reserve(out.size() + beforeText_.size() + text.size() + betweenParts_.size() + html.size() +
              afterHtml_.size());
  out += beforeText_;
  out += text;
  out += betweenParts_;
  out += html;
  out += afterHtml_;
  return out;
}

}  // namespace brevora
