// Tags and attributes of a piece of HTML.
#include "compose/HtmlTags.h"

#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Returns the position just after the first end at or after from. If there is none it returns the
// text's size, so an unclosed comment or declaration takes in the rest of the text.
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t found = text.find(end, from);
  return found == std::string_view::npos ? text.size() : found + end.size();
}

// Position of "</name" (any case) at or after from, or the end of the text.
std::size_t FindClosingTag(std::string_view text, std::size_t from, std::string_view name) {
  const std::string closing = "</" + std::string(name);
  for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
    // The length check keeps substr within the text. Lowering the slice makes "</SCRIPT" match
    // when name is "script", which FindTags passes already lower-cased.
    if (text.size() - at >= closing.size() && LowerAscii(text.substr(at, closing.size())) == closing) return at;
  }
  // With no closing tag the rest of the text counts as raw content, and FindTags finds nothing
  // after it.
  return text.size();
}

// Reads the attributes of a tag whose name ends at pos; returns the position after ">".
std::size_t ReadAttributes(std::string_view html, std::size_t pos, std::vector<HtmlAttribute>& attributes) {
  const std::size_t n = html.size();
  // Each pass reads one attribute. Blanks and "/" between attributes are skipped, so "<br/>" and
  // "<img / src=x>" both parse.
  while (pos < n) {
    while (pos < n && (IsHtmlSpace(html[pos]) || html[pos] == '/')) ++pos;
    if (pos >= n) break;
    if (html[pos] == '>') return pos + 1;
    // A name runs up to a blank, "/", ">" or "="; a leading "=" belongs to the name.
    const std::size_t nameStart = pos++;
    while (pos < n && !IsHtmlSpace(html[pos]) && html[pos] != '/' && html[pos] != '>' && html[pos] != '=') ++pos;
    HtmlAttribute attribute;
    attribute.name = LowerAscii(html.substr(nameStart, pos - nameStart));
    std::size_t look = pos;
    while (look < n && IsHtmlSpace(html[look])) ++look;
    // The "=" may stand after blanks, as in "a = b", so it is looked for past them without moving
    // pos until it is found.
    if (look < n && html[look] == '=') {
      pos = look + 1;
      while (pos < n && IsHtmlSpace(html[pos])) ++pos;
      if (pos >= n) break;
      attribute.hasValue = true;
      if (html[pos] == '"' || html[pos] == '\'') {
        const char quote = html[pos++];
        const std::size_t close = html.find(quote, pos);
        // An unclosed quotation mark makes the value run to the end of the text, and the tag ends
        // there too.
        const std::size_t end = close == std::string_view::npos ? n : close;
        attribute.valueStart = pos;
        attribute.valueLength = end - pos;
        pos = close == std::string_view::npos ? n : close + 1;
      } else {
        attribute.valueStart = pos;
        while (pos < n && !IsHtmlSpace(html[pos]) && html[pos] != '>') ++pos;
        attribute.valueLength = pos - attribute.valueStart;
      }
      attribute.value = std::string(html.substr(attribute.valueStart, attribute.valueLength));
    }
    attributes.push_back(std::move(attribute));
  }
  // No ">" was found, so the tag ends at the text's end.
  return n;
}

}  // namespace

// The search is linear and returns the first match. Names are stored lower-cased, so attributeName
// must be lower-case to match.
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
    const std::size_t nameStart = pos + (tag.closing ? 2 : 1);
    if (nameStart >= n || !IsAsciiLetter(html[nameStart])) {
      // "</" before anything but a letter opens a bogus comment up to ">"; a lone "<" is text.
      pos = tag.closing ? SkipPast(html, nameStart, ">") : pos + 1;
      continue;
    }
    std::size_t nameEnd = nameStart;
    while (nameEnd < n && !IsHtmlSpace(html[nameEnd]) && html[nameEnd] != '/' && html[nameEnd] != '>') ++nameEnd;
    tag.name = LowerAscii(html.substr(nameStart, nameEnd - nameStart));
    pos = ReadAttributes(html, nameEnd, tag.attributes);
    // end is the position after ">", or the text's size for an unterminated tag.
    tag.end = pos;
    const bool rawText = !tag.closing && (tag.name == "script" || tag.name == "style");
    // Script and style content is skipped up to "</name", so "<script>a<b</script>" yields only
    // the script tag and its end tag. The end tag is read on the next pass.
    if (rawText) pos = FindClosingTag(html, pos, tag.name);
    tags.push_back(std::move(tag));
  }
  return tags;
}

}  // namespace brevora
