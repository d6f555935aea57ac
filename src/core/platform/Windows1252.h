// The Windows-1252 code page, in which the program keeps all its text, and its conversion to
// UTF-8 for the outputs that must be Unicode (mail headers and parts, the feed, the window).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevora {

// The character of a Windows-1252 byte; the five bytes the code page leaves unused (81, 8D,
// 8F, 90, 9D) read as their Latin-1 control characters, as Windows itself maps them.
char32_t Windows1252CodePoint(unsigned char byte);

// True for the five bytes Windows-1252 leaves unused.
bool IsUnusedWindows1252Byte(unsigned char byte);

// The Windows-1252 byte of a character, if that code page has it.
std::optional<unsigned char> Windows1252Byte(char32_t codePoint);

// Appends a character as UTF-8; a surrogate or a number beyond Unicode becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 bytes as UTF-8, every byte kept: the five unused bytes become the C1 control
// characters of the same number.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace brevora
