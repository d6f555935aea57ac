// Finds where an HTML page names its pictures, and which of those names are local files.
// The newsletter page writes some picture names on lines of their own inside the quotation
// marks of their attribute, and block texts may hold any markup the user typed, so the page
// is read attribute by attribute as a browser reads it rather than line by line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevora {

// The value of one attribute, as its place in the page text (inside any quotation marks).
struct HtmlAttributeValue {
  std::size_t start = 0;
  std::size_t length = 0;
  std::string_view text(std::string_view page) const { return page.substr(start, length); }
};

// Every value through which the page shows a picture: "src" of "img" elements and
// "background" of any element. Comments and the insides of "script" and "style" elements
// are skipped. In page order.
std::vector<HtmlAttributeValue> FindPictureAttributes(std::string_view page);

// The local file that a picture reference names: a relative reference is taken from
// pageFolder, an absolute one and a "file:" address as they are. Web addresses, "cid:",
// "data:" and every other scheme, protocol-relative addresses and empty references name no
// local file. Blanks and line breaks around the reference are ignored, as browsers do.
std::optional<std::filesystem::path> LocalFileOfReference(std::string_view reference,
                                                          const std::filesystem::path& pageFolder);

// The reference with "%XX" escapes decoded; the text unchanged when it has none or a bad one.
std::string PercentDecoded(std::string_view reference);

}  // namespace brevora
