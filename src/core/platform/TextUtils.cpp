// Small text and path helpers on single-byte Windows-1252 text.
#include "platform/TextUtils.h"

#include <array>

#include "platform/LineBreaks.h"

namespace brevora {

namespace {

// Every byte up to the space (0x20) counts as blank, so tabs, line breaks and other control
// characters are trimmed as well.
bool IsTrimmed(unsigned char c) { return c <= 0x20; }

// Filled at compile time from UpperAnsiByte, so UpperAnsi does one table lookup per byte.
constexpr std::array<unsigned char, 256> MakeUpperAnsiTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = UpperAnsiByte(static_cast<unsigned char>(c));
  return table;
}

constexpr auto kUpperAnsi = MakeUpperAnsiTable();

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string_view TrimView(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmed(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && IsTrimmed(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string UpperAnsi(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(kUpperAnsi[static_cast<unsigned char>(c)]);
  return result;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

namespace {

// Replaces at the positions where pattern occurs in searched (a same-length view of text).
std::string ReplaceAt(std::string_view text, std::string_view searched, std::string_view pattern, std::string_view to) {
  // An empty pattern would match at every position without advancing, so the text is returned
  // unchanged.
  if (pattern.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  // Matches are found in searched but copied from text, so the output keeps the original case;
  // searching resumes after each match, so "aaa" with "aa" -> "b" gives "ba".
  for (std::size_t found = searched.find(pattern); found != std::string_view::npos;
       found = searched.find(pattern, from)) {
    result.append(text.substr(from, found - from));
    result.append(to);
    from = found + pattern.size();
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return ReplaceAt(text, text, from, to);
}

std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to) {
  // UpperAnsi maps each byte to exactly one byte, so the upper-cased copy has the same length and
  // its match positions index text directly.
  const std::string upperText = UpperAnsi(text);
  const std::string upperPattern = UpperAnsi(from);
  return ReplaceAt(text, upperText, upperPattern, to);
}

std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to) {
  // An empty from replaces nothing rather than inserting to at the start.
  const std::size_t found = from.empty() ? std::string_view::npos : text.find(from);
  if (found == std::string_view::npos) return std::string(text);
  std::string result(text.substr(0, found));
  result.append(to);
  result.append(text.substr(found + from.size()));
  return result;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLineViews(text)) lines.emplace_back(line);
  return lines;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t end = FindLineBreak(text, 0); end != std::string_view::npos; end = FindLineBreak(text, start)) {
    lines.emplace_back(text.substr(start, end - start));
    // A CR directly followed by LF is one break and skips two bytes: "a\r\nb\n" gives "a" and "b",
    // while "a\n\nb" gives "a", "" and "b".
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  // Text after the last break becomes a final line; empty text gives no lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string result;
  result.reserve(size);
  for (const auto& line : lines) {
    result.append(line);
    result.append("\r\n");
  }
  return result;
}

std::string PadLeft(std::string_view text, char fill, std::size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), fill) + std::string(text);
}

std::string ExtractWord(int n, std::string_view text, std::string_view delimiters) {
  int word = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && delimiters.find(text[i]) != std::string_view::npos) ++i;
    if (i >= text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && delimiters.find(text[i]) == std::string_view::npos) ++i;
    if (++word == n) return std::string(text.substr(start, i - start));
  }
  return {};
}

bool IsDigitsOnly(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string FolderOfPath(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (IsSeparator(path[i]) || path[i] == ':' || path[i] == '\0') last = i;
  if (last == std::string_view::npos) return {};
  if (last == 0) return std::string(path.substr(0, 1));
  // A separator right after a drive colon belongs to the folder ("C:\").
  if (IsSeparator(path[last]) && path[last - 1] != ':') return std::string(path.substr(0, last));
  // Reached for a colon, or a separator right after one: "C:\x" gives "C:\" and "C:x" gives "C:",
  // while "/a/b" took the branch above and gave "/a".
  return std::string(path.substr(0, last + 1));
}

std::string WithTrailingBackslash(std::string_view path) {
  if (path.empty()) return {};
  if (IsSeparator(path.back())) return std::string(path);
  // Every other folder gets the separator: on this system a short folder such as "/a" is a
  // real folder, and leaving it bare would glue the next name onto it.
  return std::string(path) + "/";
}

std::string FileNamePart(std::string_view path) {
  // Unlike FolderOfPath, a colon is not a separator here; a path ending in a separator gives
  // empty.
  const std::size_t last = path.find_last_of("/\\");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string LocalPathText(std::string_view path) {
  std::string result(path);
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

unsigned GradientColorAt(unsigned startColor, unsigned endColor, int position, int length) {
  // Below, length - 1 would be zero or negative, so the start colour is returned with its top byte
  // cleared.
  if (length <= 1) return startColor & 0xFFFFFF;
  unsigned result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const long long start = (startColor >> shift) & 0xFF;
    const long long end = (endColor >> shift) & 0xFF;
    // long long keeps a falling channel (end below start) signed; division truncates. Example: red
    // 0 to 255, position 1 of length 3 gives 0 + 255 * 1 / 2 = 127.
    const long long channel = start + (end - start) * position / (length - 1);
    result |= static_cast<unsigned>(channel & 0xFF) << shift;
  }
  return result;
}

}  // namespace brevora
