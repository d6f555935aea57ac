// Small text and path helpers on single-byte text, shared by every part of the core.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"  // LowerAscii and UpperAscii live there

namespace brevora {

// Removes leading and trailing characters with codes 00 to 20.
std::string Trim(std::string_view text);
// The same part of text as Trim, without copying it.
std::string_view TrimView(std::string_view text);

// Upper case as the Windows-1252 code page defines it (accented letters, š, œ, ž, ÿ included).
std::string UpperAnsi(std::string_view text);
constexpr unsigned char UpperAnsiByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

bool Contains(std::string_view text, std::string_view part);

// Replaces every occurrence (case-sensitive, left to right, non-overlapping).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Replaces every occurrence, matching as UpperAnsi does.
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to);
// Replaces the first occurrence only (case-sensitive).
std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to);

// Splits text into lines at CR LF, CR or LF. A final line break does not start another line.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into text, for a reader that copies nothing.
std::vector<std::string_view> SplitLineViews(std::string_view text);
// Joins lines, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// The text filled on the left with fill up to width characters.
std::string PadLeft(std::string_view text, char fill, std::size_t width);

// The n-th (from 1) maximal run of characters not in delimiters, or empty.
std::string ExtractWord(int n, std::string_view text, std::string_view delimiters);

// True when the text is not empty and holds only the digits 0 to 9.
bool IsDigitsOnly(std::string_view text);

// The folder part of a path: up to the last "/" (or "\" or ":"), without that separator
// unless it is the first character or follows a colon.
std::string FolderOfPath(std::string_view path);

// The path ending in "/": empty stays empty, "X:" gets the separator, anything else gets
// one unless it ends in one already.
std::string WithTrailingBackslash(std::string_view path);

// What follows the last "/" or "\" of a path text (templates may hold either).
std::string FileNamePart(std::string_view path);

// A path text from a template made usable on this system: "\" becomes "/".
std::string LocalPathText(std::string_view path);

// Colour value (red in the low byte) of a vertical two-colour gradient at position, for
// length positions: each channel start + (end - start) * position / (length - 1).
unsigned GradientColorAt(unsigned startColor, unsigned endColor, int position, int length);

}  // namespace brevora
