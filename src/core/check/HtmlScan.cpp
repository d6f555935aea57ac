// Tags, links and pictures of the HTML that users type.
#include "check/HtmlScan.h"

#include "compose/TextConversion.h"
#include "platform/TextUtils.h"

namespace brevora {

std::vector<HtmlLink> FindLinks(std::string_view html) {
  std::vector<HtmlLink> links;
  const std::vector<HtmlTag> tags = FindTags(html);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const HtmlTag& tag = tags[i];
    if (tag.closing || tag.name != "a") continue;
    const std::string* href = tag.attribute("href");
    if (!href) continue;  // an anchor that only names a place
    // The link's text runs to its "</a>", or to the next link when one is never closed.
    std::size_t end = html.size();
    for (std::size_t j = i + 1; j < tags.size(); ++j) {
      if (tags[j].name == "a") {
        end = tags[j].start;
        break;
      }
    }
    links.push_back({*href, Trim(Html2TextString(html.substr(tag.end, end - tag.end)))});
  }
  return links;
}

std::vector<std::string> FindPictureSources(std::string_view html) {
  std::vector<std::string> sources;
  for (const HtmlTag& tag : FindTags(html)) {
    if (tag.closing || tag.name != "img") continue;
    if (const std::string* src = tag.attribute("src")) sources.push_back(*src);
  }
  return sources;
}

}  // namespace brevora
