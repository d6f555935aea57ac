// Windows-1252, UTF-8 and ASCII case folding.
#include "platform/CodePage.h"

namespace brevora {

namespace {

// Windows-1252 is Latin-1 except for 80-9F, which hold these characters (0: unused).
constexpr char16_t kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// True only for a byte in 80-9F whose table entry is zero, so every byte below 80 or from A0 up is
// never unused.
bool IsUnusedWindows1252Byte(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 && kWindows1252High[byte - 0x80] == 0;
}

// Below 80 and from A0 to FF the byte equals the code point, as in Latin-1. Any other character is
// searched for among the 32 entries, skipping zeros. A C1 code point such as U+0081 therefore
// finds no byte, although Windows1252CodePoint gives it for byte 81.
std::optional<unsigned char> Windows1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kWindows1252High[i] != 0 && kWindows1252High[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// A zero entry falls back to the byte itself, so byte 81 reads as U+0081 and every byte yields
// some character.
char32_t Windows1252CodePoint(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char16_t cp = kWindows1252High[byte - 0x80];
  return cp ? cp : char32_t{byte};
}

// Reserves an eighth extra for multibyte output: 80 input bytes reserve 90. Text with many bytes
// from 80 up grows to two or three UTF-8 bytes each and still reallocates.
std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) AppendUtf8(out, Windows1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

// The length comes from the thresholds 80, 800 and 10000. Example: U+00E9 gives C0|(E9>>6)=C3,
// then 80|(E9&3F)=A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The lead byte decides how many continuation bytes follow. at must be below utf8.size(), since
// utf8[at] is read unchecked.
Utf8Char ReadUtf8Char(std::string_view utf8, std::size_t at) {
  const auto c = static_cast<unsigned char>(utf8[at]);
  const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // at+extra is the index of the last continuation byte. When it reaches the size the sequence is
  // cut, so E2 82 at the end gives length 0.
  if (extra < 0 || at + static_cast<std::size_t>(extra) >= utf8.size()) return {};
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (next & 0x3F);
  }
  // Each length has a least code point, so an overlong form fails: C0 80 decodes to 0, below 80.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, static_cast<std::size_t>(extra) + 1};
}

// A bad byte advances by one, so each stray byte becomes one U+FFFD. Reserving utf8.size()
// suffices because there are never more code points than bytes.
std::u32string Utf8ToCodePoints(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Char ch = ReadUtf8Char(utf8, i);
    out.push_back(ch.length ? ch.codePoint : 0xFFFD);
    i += ch.length ? ch.length : 1;
  }
  return out;
}

// Stops at the first invalid sequence; empty text is valid.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = ReadUtf8Char(text, i).length;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// at > size is tested first so that size-at cannot wrap around as unsigned.
std::optional<unsigned char> HexByte(std::string_view text, std::size_t at) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (at > text.size() || text.size() - at < 2) return std::nullopt;
  const int high = digit(text[at]);
  const int low = digit(text[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned char>(high * 16 + low);
}

// Works byte by byte. UTF-8 multibyte characters are untouched, as all their bytes are 80 or
// higher.
std::string LowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerAsciiChar(c);
  return result;
}

std::string UpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperAsciiChar(c);
  return result;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
  return true;
}

// Equal text passes, and an empty prefix always matches.
bool StartsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace brevora
