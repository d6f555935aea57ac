// Attribute-level reading of an HTML page to find its picture references.
#include "mail/HtmlPictureReferences.h"

#include "platform/TextUtils.h"

namespace brevora {

namespace {

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool StartsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && LowerAscii(text.substr(at, prefix.size())) == prefix;
}

// Position after the first occurrence of end at or after from, or the end of the text.
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t found = text.find(end, from);
  return found == std::string_view::npos ? text.size() : found + end.size();
}

// Position of "</name" (any case) at or after from, or the end of the text.
std::size_t FindClosingTag(std::string_view text, std::size_t from, std::string_view name) {
  const std::string closing = "</" + std::string(name);
  for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (StartsWithIgnoreCase(text, at, closing)) return at;
  }
  return text.size();
}

// Reads the attributes of a start tag whose name ends at pos; returns the position after the
// tag. Calls found(name, value) for each attribute that has a value.
template <typename Found>
std::size_t ReadAttributes(std::string_view page, std::size_t pos, Found found) {
  const std::size_t n = page.size();
  while (pos < n) {
    while (pos < n && (IsHtmlSpace(page[pos]) || page[pos] == '/')) ++pos;
    if (pos >= n) break;
    if (page[pos] == '>') return pos + 1;

    // A name runs up to a blank, "/", ">" or "="; a leading "=" belongs to the name.
    const std::size_t nameStart = pos++;
    while (pos < n && !IsHtmlSpace(page[pos]) && page[pos] != '/' && page[pos] != '>' && page[pos] != '=') ++pos;
    const std::string name = LowerAscii(page.substr(nameStart, pos - nameStart));

    std::size_t look = pos;
    while (look < n && IsHtmlSpace(page[look])) ++look;
    if (look >= n || page[look] != '=') continue;  // attribute without a value
    pos = look + 1;
    while (pos < n && IsHtmlSpace(page[pos])) ++pos;
    if (pos >= n) break;

    HtmlAttributeValue value;
    if (page[pos] == '"' || page[pos] == '\'') {
      const char quote = page[pos++];
      const std::size_t close = page.find(quote, pos);
      const std::size_t end = close == std::string_view::npos ? n : close;
      value = {pos, end - pos};
      pos = close == std::string_view::npos ? n : close + 1;
    } else {
      const std::size_t valueStart = pos;
      while (pos < n && !IsHtmlSpace(page[pos]) && page[pos] != '>') ++pos;
      value = {valueStart, pos - valueStart};
    }
    found(name, value);
  }
  return n;
}

}  // namespace

std::vector<HtmlAttributeValue> FindPictureAttributes(std::string_view page) {
  std::vector<HtmlAttributeValue> values;
  std::size_t pos = 0;
  const std::size_t n = page.size();
  while ((pos = page.find('<', pos)) != std::string_view::npos) {
    if (page.compare(pos, 4, "<!--") == 0) {
      pos = SkipPast(page, pos + 4, "-->");
      continue;
    }
    if (pos + 1 < n && (page[pos + 1] == '!' || page[pos + 1] == '?' || page[pos + 1] == '/')) {
      pos = SkipPast(page, pos + 1, ">");
      continue;
    }
    if (pos + 1 >= n || !IsAsciiLetter(page[pos + 1])) {
      ++pos;  // a lone "<" in text
      continue;
    }
    std::size_t nameEnd = pos + 1;
    while (nameEnd < n && !IsHtmlSpace(page[nameEnd]) && page[nameEnd] != '/' && page[nameEnd] != '>') ++nameEnd;
    const std::string tag = LowerAscii(page.substr(pos + 1, nameEnd - pos - 1));

    pos = ReadAttributes(page, nameEnd, [&](const std::string& name, const HtmlAttributeValue& value) {
      if ((tag == "img" && name == "src") || name == "background") values.push_back(value);
    });
    if (tag == "script" || tag == "style") pos = FindClosingTag(page, pos, tag);
  }
  return values;
}

std::string PercentDecoded(std::string_view reference) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(reference.size());
  for (std::size_t i = 0; i < reference.size(); ++i) {
    if (reference[i] != '%') {
      out += reference[i];
      continue;
    }
    if (i + 2 >= reference.size() || hex(reference[i + 1]) < 0 || hex(reference[i + 2]) < 0) {
      return std::string(reference);
    }
    out += static_cast<char>(hex(reference[i + 1]) * 16 + hex(reference[i + 2]));
    i += 2;
  }
  return out;
}

std::optional<std::filesystem::path> LocalFileOfReference(std::string_view reference,
                                                          const std::filesystem::path& pageFolder) {
  std::size_t first = 0;
  std::size_t last = reference.size();
  while (first < last && IsHtmlSpace(reference[first])) ++first;
  while (last > first && IsHtmlSpace(reference[last - 1])) --last;
  // Browsers read "\" in an address as "/".
  std::string ref = ReplaceAll(reference.substr(first, last - first), "\\", "/");
  if (ref.empty() || ref.rfind("//", 0) == 0) return std::nullopt;

  // A scheme is a letter followed by letters, digits, "+", "-" or "." up to a ":". A single
  // letter is a Windows drive, which names nothing on this system.
  std::size_t schemeEnd = 0;
  if (IsAsciiLetter(ref[0])) {
    std::size_t i = 1;
    while (i < ref.size() && (IsAsciiLetter(ref[i]) || (ref[i] >= '0' && ref[i] <= '9') || ref[i] == '+' ||
                              ref[i] == '-' || ref[i] == '.')) {
      ++i;
    }
    if (i < ref.size() && ref[i] == ':') schemeEnd = i;
  }
  if (schemeEnd == 1) return std::nullopt;
  if (schemeEnd > 1) {
    if (LowerAscii(ref.substr(0, schemeEnd)) != "file") return std::nullopt;
    std::string rest = ref.substr(schemeEnd + 1);
    if (rest.rfind("//", 0) == 0) {
      const std::size_t pathStart = rest.find('/', 2);
      const std::string host = LowerAscii(rest.substr(2, pathStart == std::string::npos ? std::string::npos : pathStart - 2));
      if (!host.empty() && host != "localhost") return std::nullopt;
      if (pathStart == std::string::npos) return std::nullopt;
      rest = rest.substr(pathStart);
    }
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    return std::filesystem::path(PercentDecoded(rest));
  }
  if (ref[0] == '/') return std::filesystem::path(ref);
  return pageFolder / ref;
}

}  // namespace brevora
