// Reads the tags of a piece of HTML the way a browser's tokenizer separates them: the check
// takes links and pictures from them, and the mail finds where the page names its pictures.
// Comments, "<!...>" and "<?...>" declarations, bogus end tags ("</3") and the content of
// script and style elements hold no tags.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevora {

// One attribute of a tag, its value with the quotation marks removed.
struct HtmlAttribute {
  std::string name;  // lower-case
  std::string value;
  bool hasValue = false;        // "<img src>" has none
  std::size_t valueStart = 0;   // where the value stands in the HTML (inside any quotation marks)
  std::size_t valueLength = 0;
};

// One start or end tag.
struct HtmlTag {
  std::string name;  // lower-case, without "/"
  bool closing = false;
  std::size_t start = 0;  // position of "<"
  std::size_t end = 0;    // position after ">"
  std::vector<HtmlAttribute> attributes;
  // The value of the first attribute of that name, or nullptr.
  const std::string* attribute(std::string_view attributeName) const;
};

// Every tag of html, in order.
std::vector<HtmlTag> FindTags(std::string_view html);

inline bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace brevora
