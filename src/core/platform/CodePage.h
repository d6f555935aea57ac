// The code pages the program's text is in: Windows-1252 (templates and the core's strings)
// both ways, UTF-8, and case folding of ASCII letters. The one table of Windows-1252, used by
// the core, the mail and .msg libraries, the editors and the windows' text conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevora {

// The Windows-1252 byte of a character, if that code page has it. The five bytes it leaves
// unused (81, 8D, 8F, 90, 9D) have no character.
std::optional<unsigned char> Windows1252Byte(char32_t codePoint);

// True for the five bytes Windows-1252 leaves unused.
bool IsUnusedWindows1252Byte(unsigned char byte);

// The character of a Windows-1252 byte; the five unused bytes read as the C1 control
// characters of the same number, as Windows itself maps them, so that no byte is lost.
char32_t Windows1252CodePoint(unsigned char byte);

// Windows-1252 bytes as UTF-8, by Windows1252CodePoint.
std::string Windows1252ToUtf8(std::string_view text);

// Appends a character as UTF-8; one that is no character (a surrogate, beyond U+10FFFF)
// becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// The character whose UTF-8 sequence starts at byte at, and that sequence's length; length 0
// where no valid sequence starts (a stray byte, a cut sequence, an overlong form, a surrogate,
// beyond U+10FFFF).
struct Utf8Char {
  char32_t codePoint = 0;
  std::size_t length = 0;
};
Utf8Char ReadUtf8Char(std::string_view utf8, std::size_t at);

// Code points of UTF-8 text; invalid bytes come out as U+FFFD.
std::u32string Utf8ToCodePoints(std::string_view utf8);

// True when the text is UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// A-Z / a-z only, whatever the locale; other bytes unchanged.
constexpr char LowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char UpperAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The byte that two hexadecimal digits (either case) at position at spell, if they do.
std::optional<unsigned char> HexByte(std::string_view text, std::size_t at);
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);
// Comparisons that ignore the case of ASCII letters.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix);

}  // namespace brevora
