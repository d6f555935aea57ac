// Reads the HTML that users type (block texts, title and footer lines) the way a browser
// separates markup from text: the newsletter check takes its links and pictures from it, and
// the HTML editor's spell checking looks only at the text between the tags, never at a tag,
// an attribute or an entity. The scanner works on single-byte text and on UTF-16 alike, as it
// only looks at ASCII signs, and it carries its state from one line of a source to the next.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compose/HtmlTags.h"

namespace brevora {

// Where a line of HTML source starts: in text, inside a tag (or one of its quoted values),
// inside a comment, or in the content of a script or style element.
enum class HtmlScanState : int { Text = 0, Tag, TagDoubleQuote, TagSingleQuote, Comment, Script, Style };

// A piece of the text between the tags: plain characters, or one entity ("&amp;", "&#228;").
struct HtmlTextPiece {
  std::size_t start = 0;
  std::size_t length = 0;
  bool entity = false;
};

namespace html_scan_detail {

template <typename Ch>
bool IsAsciiLetter(Ch c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <typename Ch>
bool IsAsciiAlnum(Ch c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

template <typename Ch>
bool StartsWithAsciiIgnoreCase(std::basic_string_view<Ch> text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    Ch c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<Ch>(c - 'A' + 'a');
    if (c != static_cast<Ch>(prefix[i])) return false;
  }
  return true;
}

// Length of an entity starting with "&" at pos ("&name;" or "&#digits;" or "&#xhex;"), or 0.
template <typename Ch>
std::size_t EntityLength(std::basic_string_view<Ch> text, std::size_t pos) {
  constexpr std::size_t kLongestEntity = 10;
  std::size_t i = pos + 1;
  if (i < text.size() && text[i] == '#') ++i;
  const std::size_t first = i;
  while (i < text.size() && i - pos <= kLongestEntity && IsAsciiAlnum(text[i])) ++i;
  if (i == first || i >= text.size() || text[i] != ';') return 0;
  return i + 1 - pos;
}

}  // namespace html_scan_detail

// Appends the text pieces of html to pieces, starting in state; returns the state at its end.
template <typename Ch>
HtmlScanState FindTextPieces(std::basic_string_view<Ch> html, HtmlScanState state, std::vector<HtmlTextPiece>& pieces) {
  using namespace html_scan_detail;
  const std::size_t n = html.size();
  std::size_t pos = 0;
  std::size_t textStart = 0;
  // Name of the tag being read, lower-case, to know when a script or style element starts.
  std::string tagName;
  bool closingTag = false;
  auto flushText = [&](std::size_t end) {
    if (end > textStart) pieces.push_back({textStart, end - textStart, false});
  };
  while (pos < n) {
    const Ch c = html[pos];
    switch (state) {
      case HtmlScanState::Text:
        if (c == '<' && pos + 1 < n &&
            (IsAsciiLetter(html[pos + 1]) || html[pos + 1] == '/' || html[pos + 1] == '!' || html[pos + 1] == '?')) {
          flushText(pos);
          if (StartsWithAsciiIgnoreCase(html, pos, "<!--")) {
            state = HtmlScanState::Comment;
            pos += 4;
            continue;
          }
          state = HtmlScanState::Tag;
          closingTag = html[pos + 1] == '/';
          tagName.clear();
          std::size_t i = pos + (closingTag ? 2 : 1);
          while (i < n && IsAsciiAlnum(html[i])) {
            tagName += static_cast<char>(html[i] >= 'A' && html[i] <= 'Z' ? html[i] - 'A' + 'a' : html[i]);
            ++i;
          }
          pos = i;
          continue;
        }
        if (c == '&') {
          if (const std::size_t length = EntityLength(html, pos)) {
            flushText(pos);
            pieces.push_back({pos, length, true});
            pos += length;
            textStart = pos;
            continue;
          }
        }
        ++pos;
        break;
      case HtmlScanState::Tag:
        if (c == '"') {
          state = HtmlScanState::TagDoubleQuote;
        } else if (c == '\'') {
          state = HtmlScanState::TagSingleQuote;
        } else if (c == '>') {
          state = HtmlScanState::Text;
          if (!closingTag && tagName == "script") state = HtmlScanState::Script;
          if (!closingTag && tagName == "style") state = HtmlScanState::Style;
          textStart = pos + 1;
        }
        ++pos;
        break;
      case HtmlScanState::TagDoubleQuote:
      case HtmlScanState::TagSingleQuote:
        if (c == (state == HtmlScanState::TagDoubleQuote ? '"' : '\'')) state = HtmlScanState::Tag;
        ++pos;
        break;
      case HtmlScanState::Comment:
        if (StartsWithAsciiIgnoreCase(html, pos, "-->")) {
          pos += 3;
          state = HtmlScanState::Text;
          textStart = pos;
          continue;
        }
        ++pos;
        break;
      case HtmlScanState::Script:
      case HtmlScanState::Style: {
        const std::string_view closing = state == HtmlScanState::Script ? "</script" : "</style";
        if (c == '<' && StartsWithAsciiIgnoreCase(html, pos, closing)) {
          state = HtmlScanState::Tag;
          closingTag = true;
          tagName = std::string(closing.substr(2));
          pos += closing.size();
          continue;
        }
        ++pos;
        break;
      }
    }
  }
  if (state == HtmlScanState::Text) flushText(n);
  return state;
}

// A link of a piece of HTML: its address as written and its text without markup.
struct HtmlLink {
  std::string href;
  std::string text;
};
std::vector<HtmlLink> FindLinks(std::string_view html);

// The "src" values of the "img" elements of html.
std::vector<std::string> FindPictureSources(std::string_view html);

}  // namespace brevora
