// Attribute-level reading of an HTML page to find its picture references.
#include "mail/HtmlPictureReferences.h"

#include "compose/HtmlTags.h"
#include "platform/TextUtils.h"

namespace brevora {

std::vector<HtmlAttributeValue> FindPictureAttributes(std::string_view page) {
  std::vector<HtmlAttributeValue> values;
  for (const HtmlTag& tag : FindTags(page)) {
    if (tag.closing) continue;
    // Every value counts, a repeated attribute too, so that each one is rewritten.
    for (const HtmlAttribute& attribute : tag.attributes) {
      if (!attribute.hasValue) continue;
      if ((tag.name == "img" && attribute.name == "src") || attribute.name == "background")
        values.push_back({attribute.valueStart, attribute.valueLength});
    }
  }
  return values;
}

std::string PercentDecoded(std::string_view reference) {
  std::string out;
  out.reserve(reference.size());
  for (std::size_t i = 0; i < reference.size(); ++i) {
    if (reference[i] != '%') {
      out += reference[i];
      continue;
    }
    const std::optional<unsigned char> byte = HexByte(reference, i + 1);
    if (!byte) return std::string(reference);
    out += static_cast<char>(*byte);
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
