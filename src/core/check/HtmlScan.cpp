// Tags, links and pictures of the HTML that users type.
#include "check/HtmlScan.h"

#include "compose/TextConversion.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t found = text.find(end, from);
  return found == std::string_view::npos ? text.size() : found + end.size();
}

// Reads the attributes of a tag whose name ends at pos; returns the position after ">".
std::size_t ReadAttributes(std::string_view html, std::size_t pos, std::vector<HtmlAttribute>& attributes) {
  const std::size_t n = html.size();
  while (pos < n) {
    while (pos < n && (IsHtmlSpace(html[pos]) || html[pos] == '/')) ++pos;
    if (pos >= n) break;
    if (html[pos] == '>') return pos + 1;
    const std::size_t nameStart = pos++;
    while (pos < n && !IsHtmlSpace(html[pos]) && html[pos] != '/' && html[pos] != '>' && html[pos] != '=') ++pos;
    HtmlAttribute attribute{LowerAscii(html.substr(nameStart, pos - nameStart)), {}};
    std::size_t look = pos;
    while (look < n && IsHtmlSpace(html[look])) ++look;
    if (look < n && html[look] == '=') {
      pos = look + 1;
      while (pos < n && IsHtmlSpace(html[pos])) ++pos;
      if (pos < n && (html[pos] == '"' || html[pos] == '\'')) {
        const char quote = html[pos++];
        const std::size_t close = html.find(quote, pos);
        const std::size_t end = close == std::string_view::npos ? n : close;
        attribute.value = std::string(html.substr(pos, end - pos));
        pos = close == std::string_view::npos ? n : close + 1;
      } else {
        const std::size_t valueStart = pos;
        while (pos < n && !IsHtmlSpace(html[pos]) && html[pos] != '>') ++pos;
        attribute.value = std::string(html.substr(valueStart, pos - valueStart));
      }
    }
    attributes.push_back(std::move(attribute));
  }
  return n;
}

}  // namespace

const std::string* HtmlTag::attribute(std::string_view attributeName) const {
  for (const HtmlAttribute& a : attributes)
    if (a.name == attributeName) return &a.value;
  return nullptr;
}

std::vector<HtmlTag> FindTags(std::string_view html) {
  std::vector<HtmlTag> tags;
  const std::size_t n = html.size();
  std::size_t pos = 0;
  while ((pos = html.find('<', pos)) != std::string_view::npos) {
    if (html.compare(pos, 4, "<!--") == 0) {
      pos = SkipPast(html, pos + 4, "-->");
      continue;
    }
    if (pos + 1 < n && (html[pos + 1] == '!' || html[pos + 1] == '?')) {
      pos = SkipPast(html, pos + 1, ">");
      continue;
    }
    HtmlTag tag;
    tag.start = pos;
    tag.closing = pos + 1 < n && html[pos + 1] == '/';
    std::size_t nameStart = pos + (tag.closing ? 2 : 1);
    if (nameStart >= n || !html_scan_detail::IsAsciiLetter(html[nameStart])) {
      ++pos;  // a lone "<" in text
      continue;
    }
    std::size_t nameEnd = nameStart;
    while (nameEnd < n && !IsHtmlSpace(html[nameEnd]) && html[nameEnd] != '/' && html[nameEnd] != '>') ++nameEnd;
    tag.name = LowerAscii(html.substr(nameStart, nameEnd - nameStart));
    pos = ReadAttributes(html, nameEnd, tag.attributes);
    tag.end = pos;
    const bool rawText = !tag.closing && (tag.name == "script" || tag.name == "style");
    const std::string closing = "</" + tag.name;
    tags.push_back(std::move(tag));
    if (rawText) {
      std::size_t at = pos;
      while ((at = html.find('<', at)) != std::string_view::npos && LowerAscii(html.substr(at, closing.size())) != closing)
        ++at;
      pos = at == std::string_view::npos ? n : at;
    }
  }
  return tags;
}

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
