// RFC 2047 encoded words and quoted-printable text written and read the way mail readers
// expect them, where GMime's own handling differs.
#include "msg/MimeEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "msg/CodePages.h"

namespace brevora {

namespace {

// Payload characters of a Q-encoded word that need no encoding in any header position.
bool IsQSafe(unsigned char c) { return std::isalnum(c) || std::strchr("!*+-/", static_cast<char>(c)); }

// Writes '=' and two upper-case hex digits, so a space (0x20) gives "=20". Q-encoded words and
// quoted-printable text both use it.
void AppendHex(std::string& out, unsigned char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  out.push_back('=');
  out.push_back(kDigits[c >> 4]);
  out.push_back(kDigits[c & 0x0F]);
}

// True for anything like an encoded word, and for any byte outside printable ASCII, including tab
// and 8-bit bytes.
bool NeedsEncodedWords(std::string_view text) {
  return text.find("=?") != std::string_view::npos ||
         !std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool IsLinearBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bits that do not fill a whole byte are dropped, so "QQ==" gives 12 bits and one byte, 'A'. A
// character outside the base64 alphabet fails the whole word.
std::optional<std::string> DecodeBase64Word(std::string_view text) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                : c == '='             ? -2
                                       : -1;
    if (value == -1) return std::nullopt;
    if (value == -2) continue;  // padding ends this word only
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

// Never fails. '_' becomes a space, and "=XX" becomes its byte when HexByte accepts the two
// characters after it. Any other '=' is kept literally.
std::optional<std::string> DecodeQWord(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out.push_back(' ');
    } else if (const auto byte = text[i] == '=' ? HexByte(text, i + 1) : std::nullopt) {
      out.push_back(static_cast<char>(*byte));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

struct EncodedWord {
  std::size_t end = 0;  // one past the closing "?="
  std::string charset;  // lower case, without an RFC 2231 language
  std::string bytes;    // the decoded payload
};

// The encoded word "=?charset?B|Q?payload?=" that starts at raw[at], if one does.
std::optional<EncodedWord> EncodedWordAt(std::string_view raw, std::size_t at) {
  // The word needs a non-empty charset and a single B or Q letter followed by '?'. The size check
  // keeps raw[charsetEnd + 2] within range.
  if (raw.compare(at, 2, "=?") != 0) return std::nullopt;
  std::size_t charsetEnd = raw.find('?', at + 2);
  if (charsetEnd == std::string_view::npos || charsetEnd == at + 2 || charsetEnd + 3 > raw.size() ||
      raw[charsetEnd + 2] != '?')
    return std::nullopt;
  char encoding = static_cast<char>(std::toupper(static_cast<unsigned char>(raw[charsetEnd + 1])));
  if (encoding != 'B' && encoding != 'Q') return std::nullopt;
  std::size_t payloadStart = charsetEnd + 3;
  // The payload ends at the first "?=", so "=?utf-8?q?a_b?=" gives charset "utf-8", bytes "a b",
  // and end just past the final "=".
  std::size_t payloadEnd = raw.find("?=", payloadStart);
  if (payloadEnd == std::string_view::npos) return std::nullopt;
  std::string_view charset = raw.substr(at + 2, charsetEnd - at - 2);
  std::string_view payload = raw.substr(payloadStart, payloadEnd - payloadStart);
  auto blankOrQuestion = [](char c) { return IsLinearBlank(c) || c == '?'; };
  if (std::any_of(charset.begin(), charset.end(), blankOrQuestion) ||
      std::any_of(payload.begin(), payload.end(), blankOrQuestion))
    return std::nullopt;
  std::optional<std::string> bytes = encoding == 'B' ? DecodeBase64Word(payload) : DecodeQWord(payload);
  if (!bytes) return std::nullopt;
  EncodedWord word;
  word.end = payloadEnd + 2;
  // Cuts off an RFC 2231 language such as "*en", then lowercases, so "UTF-8*en" compares equal to
  // "utf-8" when runs are joined.
  word.charset = std::string(charset.substr(0, charset.find('*')));
  for (char& c : word.charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  word.bytes = std::move(*bytes);
  return word;
}

std::string Base64Word(const std::string& charset, const std::string& bytes) {
  // g_base64_encode returns a newly allocated string, released with g_free once it has been copied
  // into word.
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string word = "=?" + charset + "?B?" + encoded + "?=";
  g_free(encoded);
  return word;
}

// Joins each run of neighbouring encoded words (two or more) into one word per charset.
std::string JoinEncodedWords(std::string_view raw) {
  std::string out;
  std::size_t copied = 0;
  // After a failed candidate the search moves on two bytes; after a word it moves to the end of
  // its run.
  for (std::size_t at = raw.find("=?"); at != std::string_view::npos; at = raw.find("=?", at)) {
    std::optional<EncodedWord> first = EncodedWordAt(raw, at);
    if (!first) {
      at += 2;
      continue;
    }
    std::vector<EncodedWord> run{std::move(*first)};
    for (;;) {
      std::size_t next = run.back().end;
      while (next < raw.size() && IsLinearBlank(raw[next])) ++next;
      std::optional<EncodedWord> word = EncodedWordAt(raw, next);
      if (!word) break;
      run.push_back(std::move(*word));
    }
    std::size_t runEnd = run.back().end;
    // A lone word is left where it is and copied later with the surrounding text.
    if (run.size() > 1) {
      out.append(raw.substr(copied, at - copied));
      std::string charset = run.front().charset, bytes;
      for (const EncodedWord& word : run) {
        // A change of charset closes the word so far, so utf-8, utf-8, iso-8859-1 gives two base64
        // words separated by one blank.
        if (word.charset != charset) {
          out += Base64Word(charset, bytes) + " ";
          charset = word.charset;
          bytes.clear();
        }
        bytes += word.bytes;
      }
      out += Base64Word(charset, bytes);
      copied = runEnd;
    }
    at = runEnd;
  }
  // Since runEnd is always past at, copied stays 0 only when no run was joined, and raw is
  // returned unchanged.
  if (copied == 0) return std::string(raw);
  out.append(raw.substr(copied));
  return out;
}

}  // namespace

std::string EncodedWords(std::string_view utf8) {
  // GMime joins the payloads of neighbouring words before it decodes them (base64 padding
  // inside would cut the text), other readers decode each word alone: Q-encoded words that
  // end at whole characters read the same in both.
  constexpr std::size_t kMaxPayload = 63;  // "=?UTF-8?Q?" + payload + "?=" in 75 characters
  std::string raw, word;
  auto flush = [&] {
    if (word.empty()) return;
    // The first word gets the blank that follows the header colon; each later word starts a folded
    // line.
    raw += std::string(raw.empty() ? " " : "\n ") + "=?UTF-8?Q?" + word + "?=";
    word.clear();
  };
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t length = 1;
    while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80) ++length;
    std::string encoded;
    for (std::size_t i = at; i < at + length; ++i) {
      auto c = static_cast<unsigned char>(utf8[i]);
      // "a b?" becomes "a_b=3F".
      if (IsQSafe(c)) encoded.push_back(static_cast<char>(c));
      else if (c == ' ') encoded.push_back('_');
      else AppendHex(encoded, c);
    }
    // Flushing before adding a character keeps each payload at most 63 characters and never splits
    // a character between words.
    if (word.size() + encoded.size() > kMaxPayload) flush();
    word += encoded;
    at += length;
  }
  flush();
  return raw;
}

void SetMessageSubject(GMimeMessage* message, const std::string& utf8) {
  g_mime_message_set_subject(message, utf8.c_str(), "utf-8");
  // GMime folds plain text itself, but drops the blanks at its end ("Re: " of an empty reply),
  // which encoded words keep.
  bool endBlank = !utf8.empty() && (utf8.back() == ' ' || utf8.back() == '\t');
  // Printable ASCII with no "=?" and no trailing blank stays as GMime wrote it; anything else gets
  // its raw value replaced by encoded words.
  if (!NeedsEncodedWords(utf8) && !endBlank) return;
  GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
  if (GMimeHeader* header = g_mime_header_list_get_header(headers, "Subject"))
    g_mime_header_set_raw_value(header, (EncodedWords(utf8) + "\n").c_str());
}

void EncodeLookAlikeNames(GMimeMessage* message) {
  static const std::pair<GMimeAddressType, const char*> kHeaders[] = {{GMIME_ADDRESS_TYPE_FROM, "From"},
                                                                      {GMIME_ADDRESS_TYPE_SENDER, "Sender"},
                                                                      {GMIME_ADDRESS_TYPE_REPLY_TO, "Reply-To"},
                                                                      {GMIME_ADDRESS_TYPE_TO, "To"},
                                                                      {GMIME_ADDRESS_TYPE_CC, "Cc"},
                                                                      {GMIME_ADDRESS_TYPE_BCC, "Bcc"}};
  GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
  for (const auto& [type, name] : kHeaders) {
    InternetAddressList* list = g_mime_message_get_addresses(message, type);
    bool lookAlike = false, onlyMailboxes = true;
    for (int i = 0; i < internet_address_list_length(list); ++i) {
      InternetAddress* address = internet_address_list_get_address(list, i);
      const char* display = internet_address_get_name(address);
      // One display name that looks like an encoded word is enough to rewrite the whole header.
      lookAlike |= display && std::strstr(display, "=?") != nullptr;
      onlyMailboxes &= INTERNET_ADDRESS_IS_MAILBOX(address) != 0;
    }
    GMimeHeader* header = g_mime_header_list_get_header(headers, name);
    // Lists holding any group are left alone, since only mailboxes are written back below.
    if (!lookAlike || !onlyMailboxes || !header) continue;
    std::string raw;
    for (int i = 0; i < internet_address_list_length(list); ++i) {
      InternetAddress* address = internet_address_list_get_address(list, i);
      const char* display = internet_address_get_name(address);
      std::string mailbox =
          std::string("<") + internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)) + ">";
      // Encoded words throughout: a phrase may hold them where it may hold no "=" or "?".
      std::string phrase = display && *display ? EncodedWords(display) + "\n " : " ";
      // Entries are joined with a comma and folded, for example " =?UTF-8?Q?...?=\n <a@b>,\n
      // <c@d>". An entry with no name gets just the blank.
      raw += (i ? ",\n" : "") + phrase + mailbox;
    }
    g_mime_header_set_raw_value(header, (raw + "\n").c_str());
  }
}

void EncodeLookAlikeFileNames(GMimeObject* part) {
  // GMime writes an ASCII value quoted whatever encoding its parameter asks for, so the
  // header's text is changed in place: name="VALUE" becomes name*=UTF-8''PERCENT-ENCODED.
  auto encode = [part](const char* header, const char* name, const char* value) {
    // Only values containing "=?" are rewritten.
    if (!value || !std::strstr(value, "=?")) return;
    const char* current = g_mime_object_get_header(part, header);
    GMimeHeader* entry = g_mime_header_list_get_header(g_mime_object_get_header_list(part), header);
    if (!current || !entry) return;
    std::string raw = g_mime_header_get_raw_value(entry);
    std::string quoted = std::string(name) + "=\"" + value + "\"";
    // Only the exact form name="value" is replaced, and only its first occurrence. A header
    // written any other way stays unchanged.
    std::size_t at = raw.find(quoted);
    if (at == std::string::npos) return;
    std::string encoded = std::string(name) + "*=UTF-8''";
    for (const char* c = value; *c; ++c) {
      auto u = static_cast<unsigned char>(*c);
      // Printable ASCII outside the listed specials is kept literally; everything else is
      // percent-encoded, so "=?x?=" becomes "%3D%3Fx%3F%3D".
      if (u > 0x20 && u < 0x7F && !std::strchr("*'%()<>@,;:\\\"/[]?=", u)) encoded.push_back(*c);
      else {
        static const char kDigits[] = "0123456789ABCDEF";
        encoded += {'%', kDigits[u >> 4], kDigits[u & 0x0F]};
      }
    }
    raw.replace(at, quoted.size(), encoded);
    g_mime_header_set_raw_value(entry, raw.c_str());
  };
  encode("Content-Disposition", "filename", g_mime_object_get_content_disposition_parameter(part, "filename"));
  encode("Content-Type", "name", g_mime_object_get_content_type_parameter(part, "name"));
}

std::string ReadableHeaderValue(std::string_view raw) {
  std::string text(raw);
  // The choice covers the whole value: any invalid UTF-8 sends every 8-bit byte through
  // Windows-1252.
  bool eightBit = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (eightBit && !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    text = DecodeToUtf8(text, "windows-1252").utf8;
  // A value with no "=?" cannot hold encoded words, so joining is skipped.
  if (text.find("=?") == std::string::npos) return text;
  return JoinEncodedWords(text);
}

void MakeHeadersReadable(GMimeObject* object) {
  if (!object) return;
  GMimeHeaderList* headers = g_mime_object_get_header_list(object);
  int count = g_mime_header_list_get_count(headers);
  for (int i = 0; i < count; ++i) {
    GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
    const char* raw = g_mime_header_get_raw_value(header);
    if (!raw) continue;
    std::string readable = ReadableHeaderValue(raw);
    // Only headers whose text changed are written back.
    if (readable != raw) g_mime_header_set_raw_value(header, readable.c_str());
  }
  // The walk goes into the body of a message, the parts of an ordinary multipart and the message
  // inside a message part. Signed and encrypted multiparts are not entered.
  if (GMIME_IS_MESSAGE(object)) {
    MakeHeadersReadable(g_mime_message_get_mime_part(GMIME_MESSAGE(object)));
  } else if (GMIME_IS_MULTIPART_SIGNED(object) || GMIME_IS_MULTIPART_ENCRYPTED(object)) {
    // Signed or encrypted content is kept byte for byte.
  } else if (GMIME_IS_MULTIPART(object)) {
    for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(object)); ++i)
      MakeHeadersReadable(g_mime_multipart_get_part(GMIME_MULTIPART(object), i));
  } else if (GMIME_IS_MESSAGE_PART(object)) {
    MakeHeadersReadable(GMIME_OBJECT(g_mime_message_part_get_message(GMIME_MESSAGE_PART(object))));
  }
}

std::string QuotedPrintable(std::string_view bytes) {
  constexpr std::size_t kMaxLine = 76;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  std::string line;  // the encoded current line
  auto emit = [&](const std::string& piece) {
    // A soft break ("=") keeps every line, the break included, within 76 characters.
    if (line.size() + piece.size() > kMaxLine - 1) {
      out += line + "=\r\n";
      line.clear();
    }
    line += piece;
  };
  std::size_t at = 0;
  // The condition at <= size, with the break on an empty last piece, means a final line end adds
  // no empty line: "a\n" gives "a\r\n", and "a\r\nb" gives "a\r\nb".
  while (at <= bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    bool last = end == std::string_view::npos;
    std::string_view text = bytes.substr(at, last ? std::string_view::npos : end - at);
    // A CR is stripped only directly before LF; a CR anywhere else is not literal and becomes
    // "=0D".
    if (!last && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (last && text.empty()) break;
    for (std::size_t i = 0; i < text.size(); ++i) {
      auto c = static_cast<unsigned char>(text[i]);
      bool lineEnd = i + 1 == text.size();
      std::string piece;
      // '=' is always encoded, and a blank or tab is encoded at a line's end, so "a " becomes
      // "a=20". Of 80 'a's, 75 go on the first line before "=", and the rest, last character
      // included, on the next line.
      bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnd);
      if (literal) piece.push_back(static_cast<char>(c));
      else AppendHex(piece, c);
      // The last piece may take the place of the soft break.
      if (lineEnd && line.size() + piece.size() <= kMaxLine) line += piece;
      else emit(piece);
    }
    // Whatever is left of the line is written; a hard CR LF follows unless this was the final
    // line.
    out += line;
    line.clear();
    if (last) break;
    out += "\r\n";
    at = end + 1;
  }
  return out;
}

}  // namespace brevora
