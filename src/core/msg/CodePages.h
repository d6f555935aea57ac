// Windows code pages and MIME charsets as the .msg format uses them, and conversions of
// text in them to and from UTF-8 (iconv).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePage.h"  // Windows-1252 and UTF-8

namespace brevora {

inline constexpr std::uint32_t kCodePageUtf8 = 65001;
inline constexpr std::uint32_t kCodePageWindows1252 = 1252;

// The charset name iconv and MIME know for a Windows code page ("windows-1252", "shift_jis",
// "utf-8"...); "windows-1252" for one it cannot name.
std::string CharsetForCodePage(std::uint32_t codePage);

// The Windows code page of a MIME charset name (case ignored), if it has one.
std::optional<std::uint32_t> CodePageForCharset(std::string_view charset);

// The Windows ("ANSI") code page that 8-bit strings of a message are written in when the
// message only names its Internet code page: ISO-2022-JP mail is stored as Shift-JIS, and so on.
std::uint32_t AnsiCodePageForInternetCodePage(std::uint32_t codePage);

struct DecodedText {
  std::string utf8;
  bool exact = true;  // false when some bytes were not valid and became U+FFFD
};

// Converts text in charset to UTF-8. Invalid bytes become U+FFFD; an unknown charset is read
// as Windows-1252.
DecodedText DecodeToUtf8(std::string_view bytes, const std::string& charset);

// Converts UTF-8 to charset; characters it cannot hold become "?". Empty optional when the
// charset is unknown.
std::optional<std::string> EncodeFromUtf8(std::string_view utf8, const std::string& charset);

std::string Utf16LeToUtf8(std::string_view utf16);
std::string Utf8ToUtf16Le(std::string_view utf8);

}  // namespace brevora
