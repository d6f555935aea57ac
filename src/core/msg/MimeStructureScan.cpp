// Counting an .eml's MIME parts and header lines without building them.
#include "msg/MimeStructureScan.h"

#include <cctype>
#include <unordered_set>

#include "platform/CodePage.h"

namespace brevora {

namespace {

// What GMime spends per object it builds, rounded up (GMime 3.2, measured with
// tests/bench/converter_bench: about 1.7 KB a part): a part with its header list, content
// type and stream, and one header.
constexpr std::size_t kBytesPerPart = 2400;
constexpr std::size_t kBytesPerHeaderLine = 640;
// Memory the parsed structure may take: this multiple of the file size, plus a floor that lets
// every ordinary message through however small it is.
constexpr std::size_t kStructureBytesPerFileByte = 8;
constexpr std::size_t kStructureFloor = 24u * 1024 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return StartsWithIgnoreAsciiCase(text, prefix);
}

bool ContainsNoCase(std::string_view text, std::string_view needle) {
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
    if (StartsWithNoCase(text.substr(at), needle)) return true;
  return false;
}

// Every boundary parameter value in the file; splitForm is set when one is written as
// boundary*0=... or boundary*=charset''..., whose value only GMime can put together.
class BoundaryNames {
 public:
  explicit BoundaryNames(std::string_view bytes) {
    constexpr std::string_view kName = "boundary";
    for (std::size_t at = 0; at + kName.size() < bytes.size(); ++at) {
      if ((bytes[at] | 0x20) != 'b' || !StartsWithNoCase(bytes.substr(at), kName)) continue;
      std::size_t pos = at + kName.size();
      if (bytes[pos] == '*') {
        splitForm_ = true;
        continue;
      }
      while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
      if (pos >= bytes.size() || bytes[pos] != '=') continue;
      ++pos;
      while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
      std::size_t end = pos;
      if (pos < bytes.size() && bytes[pos] == '"') {
        end = bytes.find('"', ++pos);
        if (end == std::string_view::npos) end = bytes.size();
      } else {
        while (end < bytes.size() && !IsBlank(bytes[end]) && bytes[end] != ';') ++end;
      }
      names_.insert(Trimmed(bytes.substr(pos, end - pos)));
      at = end > at ? end - 1 : at;
    }
  }

  // Whether a line that starts with "--" opens or closes a part.
  bool IsBoundaryLine(std::string_view line) const {
    if (splitForm_) return true;
    std::string_view rest = Trimmed(line.substr(2));
    if (names_.count(rest)) return true;
    return rest.size() >= 2 && rest.substr(rest.size() - 2) == "--" &&
           names_.count(Trimmed(rest.substr(0, rest.size() - 2)));
  }

 private:
  static std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
  }

  std::unordered_set<std::string_view> names_;
  bool splitForm_ = false;
};

}  // namespace

MimeStructureCount CountMimeStructure(std::string_view bytes) {
  MimeStructureCount count;
  BoundaryNames boundaries(bytes);
  bool inHeader = true;
  bool headerOfMessage = false;  // the header block in progress declares a message/* part
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;

    if (line.size() >= 2 && line[0] == '-' && line[1] == '-' && boundaries.IsBoundaryLine(line)) {
      ++count.parts;
      inHeader = true;
      headerOfMessage = false;
      continue;
    }
    if (!inHeader) continue;
    if (line.empty()) {
      // An attached message's own header block follows the header block of its part.
      inHeader = headerOfMessage;
      headerOfMessage = false;
      continue;
    }
    ++count.headerLines;
    if (StartsWithNoCase(line, "content-type:") && ContainsNoCase(line, "message/")) headerOfMessage = true;
  }
  return count;
}

std::string MimeStructureRefusal(std::string_view bytes) {
  MimeStructureCount count = CountMimeStructure(bytes);
  if (count.parts > kMaxMimeParts)
    return "the message has more than " + std::to_string(kMaxMimeParts) + " MIME parts";
  std::size_t structureBytes = count.parts * kBytesPerPart + count.headerLines * kBytesPerHeaderLine;
  if (structureBytes > kStructureFloor + kStructureBytesPerFileByte * bytes.size())
    return "the message holds too many MIME parts or header lines for its size (" +
           std::to_string(count.parts) + " parts, " + std::to_string(count.headerLines) + " header lines)";
  return {};
}

}  // namespace brevora
