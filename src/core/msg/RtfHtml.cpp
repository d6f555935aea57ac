// HTML encapsulated in RTF (MS-OXRTFEX): writer and de-encapsulating reader.
#include "msg/RtfHtml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "msg/CodePages.h"

namespace brevora {

namespace {

// The start is clamped to the text length, so a position past the end compares an empty view
// instead of throwing.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return StartsWithIgnoreAsciiCase(text.substr(std::min(at, text.size())), prefix);
}

// ---------------------------------------------------------------------------------------------
// Writing

// Escapes text for RTF in Windows-1252: RTF specials, line breaks and non-ASCII characters as
// \'hh, characters outside Windows-1252 as \uN with "?" for readers without Unicode.
std::string EscapeRtfText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 16);
  char hex[8];
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    if (cp == '\\' || cp == '{' || cp == '}') {
      out.push_back('\\');
      out.push_back(static_cast<char>(cp));
    } else if (cp >= 0x20 && cp < 0x7F) {
      out.push_back(static_cast<char>(cp));
    } else if (cp == '\t') {
      out += "\\tab ";
    } else {
      if (std::optional<unsigned char> ansi = Windows1252Byte(cp)) {
        std::snprintf(hex, sizeof hex, "\\'%02x", *ansi);
        out += hex;
        continue;
      }
      std::string one;
      AppendUtf8(one, cp);
      std::string units = Utf8ToUtf16Le(one);
      for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        int unit = static_cast<unsigned char>(units[i]) | (static_cast<unsigned char>(units[i + 1]) << 8);
        out += "\\u" + std::to_string(unit > 32767 ? unit - 65536 : unit) + "?";
      }
    }
  }
  return out;
}

// AppendHtmlTag(rtf, 0, "<p>") appends "{\*\htmltag0 <p>}". The text is escaped, so braces in the
// HTML stay inside the group.
void AppendHtmlTag(std::string& rtf, int flags, std::string_view html) {
  rtf += "{\\*\\htmltag" + std::to_string(flags) + " " + EscapeRtfText(html) + "}";
}

// What an RTF-only reader shows for a tag: line breaks for <br> and the end of blocks.
std::string_view RtfForTag(std::string_view tag) {
  // The added RTF is wrapped in \htmlrtf so de-encapsulation drops it. A block end must be
  // followed by a non-alphanumeric character, so "</pre>" does not count as "</p".
  static const std::array<std::string_view, 12> blockEnds{"</p",  "</div", "</tr",    "</h1",
                                                          "</h2", "</h3",  "</h4",    "</h5",
                                                          "</h6", "</li",  "</table", "</blockquote"};
  if (StartsWithNoCase(tag, 0, "<br")) return "\\htmlrtf \\line\\htmlrtf0 ";
  for (std::string_view end : blockEnds)
    if (StartsWithNoCase(tag, 0, end) && tag.size() > end.size() &&
        !std::isalnum(static_cast<unsigned char>(tag[end.size()])))
      return "\\htmlrtf \\par\\htmlrtf0 ";
  return {};
}

// Length of the markup token starting at a '<', or 0 when the '<' is plain text.
std::size_t MarkupLength(std::string_view html, std::size_t at) {
  // A '<' that ends the text or is followed by anything but a letter, '/', '!' or '?' is text: "a
  // < b" gives 0. Comments run through "-->". A '>' inside quotes does not end a tag, and
  // unterminated markup takes the rest of the document.
  if (at + 1 >= html.size()) return 0;
  char next = html[at + 1];
  if (!(std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' || next == '?'))
    return 0;
  if (html.compare(at, 4, "<!--") == 0) {
    std::size_t end = html.find("-->", at + 4);
    return end == std::string_view::npos ? html.size() - at : end + 3 - at;
  }
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1 - at;
    }
  }
  return html.size() - at;
}

// Length of a character reference ("&amp;", "&#160;") at a '&', or 0.
std::size_t EntityLength(std::string_view html, std::size_t at) {
  // Accepts '&', an optional '#', 1 to 32 letters or digits and ';': "&amp;" gives 5, "&#160;" and
  // "&#x41;" give 6. "&x" without ';' gives 0.
  std::size_t i = at + 1;
  if (i < html.size() && html[i] == '#') ++i;
  std::size_t start = i;
  while (i < html.size() && i - start < 32 && std::isalnum(static_cast<unsigned char>(html[i]))) ++i;
  if (i == start || i >= html.size() || html[i] != ';') return 0;
  return i + 1 - at;
}

// The character a reference stands for, for the RTF view only; unknown names show as "?".
std::string EntityText(std::string_view entity) {
  static const std::map<std::string_view, char32_t> named{
      {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
      {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"euro", 0x20AC},  {"auml", 0xE4},
      {"ouml", 0xF6},    {"uuml", 0xFC},    {"Auml", 0xC4},    {"Ouml", 0xD6},    {"Uuml", 0xDC},
      {"szlig", 0xDF},   {"ndash", 0x2013}, {"mdash", 0x2014}, {"bull", 0x2022},  {"hellip", 0x2026},
      {"laquo", 0xAB},   {"raquo", 0xBB},   {"bdquo", 0x201E}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
      {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"eacute", 0xE9},  {"egrave", 0xE8},  {"agrave", 0xE0},
  };
  // Strips '&' and ';'. A numeric reference must parse completely to a value from 1 to 0x10FFFF,
  // so "&#0;" and "&#12z;" show "?". Names match case-sensitively: "Auml" and "auml" differ.
  std::string_view body = entity.substr(1, entity.size() - 2);
  char32_t cp = '?';
  if (!body.empty() && body[0] == '#') {
    bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    std::string digits(body.substr(hex ? 2 : 1));
    char* end = nullptr;
    unsigned long value = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (value > 0 && value <= 0x10FFFF && end && *end == '\0') cp = static_cast<char32_t>(value);
  } else if (auto it = named.find(body); it != named.end()) {
    cp = it->second;
  }
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

// Which part of the document the writer is in: only the body's text is shared with RTF.
class HtmlScope {
 public:
  // Inside style, script, title or textarea, only a tag starting with the matching closing name is
  // acted on; every other tag is ignored until then. "<scripts" does not open one because the name
  // must end at a non-alphanumeric character.
  void See(std::string_view tag) {
    if (!rawUntil_.empty()) {
      if (StartsWithNoCase(tag, 0, rawUntil_)) rawUntil_.clear();
      return;
    }
    for (std::string_view raw : {"<style", "<script", "<title", "<textarea"})
      if (StartsWithNoCase(tag, 0, raw) && tag.size() > raw.size() &&
          !std::isalnum(static_cast<unsigned char>(tag[raw.size()])))
        rawUntil_ = "</" + std::string(raw.substr(1));
    if (StartsWithNoCase(tag, 0, "<body")) inBody_ = true;
    if (StartsWithNoCase(tag, 0, "</body")) inBody_ = false, afterBody_ = true;
  }
  // Text is visible to RTF readers only outside raw elements and inside the body. When the
  // document has no body tag at all, it is visible anywhere, and it never is after "</body".
  bool TextIsShared() const { return rawUntil_.empty() && (inBody_ || !sawBody_) && !afterBody_; }
  void NoteHasBody(bool hasBody) { sawBody_ = hasBody; }

 private:
  std::string rawUntil_;
  bool inBody_ = false;
  bool sawBody_ = false;
  bool afterBody_ = false;
};

// Text RTF readers should not see goes whole into an htmltag group. Visible text is escaped
// directly, except entities and line breaks. Each of those keeps its original form as an htmltag
// and shows RTF readers a hidden substitute: "a&amp;b" gives "a{\*\htmltag0 &amp;}\htmlrtf
// &\htmlrtf0 b".
void AppendText(std::string& rtf, std::string_view text, bool shared) {
  if (!shared) {
    AppendHtmlTag(rtf, 0, text);
    return;
  }
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = text.find_first_of("&\r\n", i);
    if (next == std::string_view::npos) next = text.size();
    rtf += EscapeRtfText(text.substr(i, next - i));
    if (next == text.size()) break;
    if (text[next] == '&') {
      std::size_t length = EntityLength(text, next);
      // A '&' that starts no reference stays visible text for both readers.
      if (length == 0) {
        rtf += "&";
        i = next + 1;
        continue;
      }
      std::string_view entity = text.substr(next, length);
      AppendHtmlTag(rtf, 0, entity);
      rtf += "\\htmlrtf " + EscapeRtfText(EntityText(entity)) + "\\htmlrtf0 ";
      i = next + length;
    } else {
      // Line breaks in HTML text are white space: kept for the HTML, a blank for RTF.
      std::size_t end = text.find_first_not_of("\r\n", next);
      if (end == std::string_view::npos) end = text.size();
      AppendHtmlTag(rtf, 0, text.substr(next, end - next));
      // The first space ends the control word and the second is the blank RTF readers see.
      rtf += "\\htmlrtf  \\htmlrtf0 ";
      i = end;
    }
  }
}

}  // namespace

// \fromhtml1 in the header is what DetectKind looks for. Each markup token is preceded by the text
// before it, kept as an htmltag group, followed by its RTF rendition and CRLF. The reader skips
// raw CR and LF, so these add no text.
std::string EncapsulateHtmlInRtf(std::string_view htmlUtf8) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\deff0{\\fonttbl\r\n"
      "{\\f0\\fswiss\\fcharset0 Arial;}\r\n"
      "{\\f1\\fmodern\\fcharset0 Courier New;}\r\n"
      "{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
      "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
      "\\uc1\\pard\\plain\\deftab360 \\f0\\fs20 {\\*\\htmltag64}";
  rtf.reserve(rtf.size() + htmlUtf8.size() * 5 / 4);
  HtmlScope scope;
  // Only all-lowercase or all-uppercase "<body" is found here; a document with "<Body" is treated
  // as bodiless and all its text is shared.
  scope.NoteHasBody(htmlUtf8.find("<body") != std::string_view::npos ||
                    htmlUtf8.find("<BODY") != std::string_view::npos);
  std::size_t i = 0;
  while (i < htmlUtf8.size()) {
    std::size_t lt = htmlUtf8.find('<', i);
    while (lt != std::string_view::npos && MarkupLength(htmlUtf8, lt) == 0) lt = htmlUtf8.find('<', lt + 1);
    std::size_t textEnd = lt == std::string_view::npos ? htmlUtf8.size() : lt;
    if (textEnd > i) AppendText(rtf, htmlUtf8.substr(i, textEnd - i), scope.TextIsShared());
    if (lt == std::string_view::npos) break;
    std::string_view tag = htmlUtf8.substr(lt, MarkupLength(htmlUtf8, lt));
    scope.See(tag);
    AppendHtmlTag(rtf, 0, tag);
    rtf += RtfForTag(tag);
    rtf += "\r\n";
    i = lt + tag.size();
  }
  rtf += "}";
  return rtf;
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

enum class Destination { Body, HtmlTag, Skip, FontTable };

struct GroupState {
  Destination destination = Destination::Body;
  bool htmlRtf = false;
  int font = -1;
  int unicodeSkip = 1;
};

// Destinations whose text is never part of the message body.
bool IsSkippedDestination(std::string_view word) {
  static const std::array<std::string_view, 28> skipped{"colortbl",
                                                        "stylesheet",
                                                        "info",
                                                        "pict",
                                                        "object",
                                                        "themedata",
                                                        "colorschememapping",
                                                        "latentstyles",
                                                        "datastore",
                                                        "listtable",
                                                        "listoverridetable",
                                                        "rsidtbl",
                                                        "generator",
                                                        "xmlnstbl",
                                                        "filetbl",
                                                        "revtbl",
                                                        "header",
                                                        "footer",
                                                        "headerl",
                                                        "headerr",
                                                        "headerf",
                                                        "footerl",
                                                        "footerr",
                                                        "footerf",
                                                        "fldinst",
                                                        "pntext",
                                                        "mhtmltag",
                                                        "nonshppict"};
  return std::find(skipped.begin(), skipped.end(), word) != skipped.end();
}

// Maps a font's \fcharset to the code page its \'hh bytes are decoded with: \fcharset204 gives
// 1251. Values 0, 1 and any not listed use the document's \ansicpg code page.
std::uint32_t CodePageForFontCharset(int charset, std::uint32_t defaultCodePage) {
  switch (charset) {
    case 0:
    case 1:
      return defaultCodePage;
    case 2:
      return 1252;  // Symbol: bytes are glyph numbers; Windows-1252 keeps them readable
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 437;
    default:
      return defaultCodePage;
  }
}

// Limits the state stack, which grows by one entry per open '{'.
constexpr std::size_t kMaxGroupDepth = 1024;

// Gathers output: bytes in one code page at a time, converted when the code page changes or a
// Unicode character comes, so that double-byte characters split over two \'hh stay whole.
class OutputText {
 public:
  // A change of code page first decodes the pending run, so each run is decoded whole with its own
  // code page. Two \'hh bytes of one double-byte character in the same font stay together.
  void Byte(char byte, std::uint32_t codePage) {
    if (!pending_.empty() && codePage != pendingCodePage_) Flush();
    pendingCodePage_ = codePage;
    pending_.push_back(byte);
  }
  // Continues the pending run's code page, so line breaks do not split it, or uses Windows-1252
  // when nothing is pending.
  void Ascii(std::string_view text) {
    for (char c : text) Byte(c, pending_.empty() ? kCodePageWindows1252 : pendingCodePage_);
  }
  // Flushes first so the character lands after the bytes that came before it.
  void CodePoint(char32_t cp) {
    Flush();
    AppendUtf8(utf8_, cp);
  }
  // Decodes what is pending and moves out the text; used once at the end of Run.
  std::string Take() {
    Flush();
    return std::move(utf8_);
  }

 private:
  void Flush() {
    if (pending_.empty()) return;
    utf8_ += DecodeToUtf8(pending_, CharsetForCodePage(pendingCodePage_)).utf8;
    pending_.clear();
  }
  std::string utf8_;
  std::string pending_;
  std::uint32_t pendingCodePage_ = kCodePageWindows1252;
};

class RtfDeEncapsulator {
 public:
  explicit RtfDeEncapsulator(std::string_view rtf) : rtf_(rtf) {}

  // Returns without parsing when DetectKind finds no kind. Text goes to out_ only when Emitting
  // allows, and the outermost '}' ends the parse. A nesting error returns without the text
  // gathered so far.
  DeEncapsulatedRtf Run() {
    DeEncapsulatedRtf result;
    result.kind = DetectKind();
    if (result.kind == RtfContentKind::None) return result;
    stack_.push_back(GroupState{});
    while (pos_ < rtf_.size()) {
      char c = rtf_[pos_];
      if (c == '{') {
        if (stack_.size() >= kMaxGroupDepth) {
          result.error = "RTF body nests groups too deeply";
          return result;
        }
        ++pos_;
        stack_.push_back(stack_.back());
        // Marks that the next token is the first in the group, where destination words and "\*"
        // are recognised.
        groupStart_ = true;
        continue;
      }
      if (c == '}') {
        ++pos_;
        if (stack_.size() > 1)
          stack_.pop_back();
        else
          break;  // end of the document
        groupStart_ = false;
        continue;
      }
      if (c == '\\') {
        ControlToken();
        continue;
      }
      groupStart_ = false;
      ++pos_;
      // Raw CR and LF in RTF carry no text.
      if (c == '\r' || c == '\n') continue;
      TextByte(c);
    }
    result.utf8 = out_.Take();
    return result;
  }

 private:
  GroupState& State() { return stack_.back(); }

  // The header names what the RTF encapsulates; only its first control words count.
  RtfContentKind DetectKind() const {
    // Scans at most ten control words from the "\rtf" of "{\rtf". For
    // "{\rtf1\ansi\ansicpg1252\fromhtml1" the fourth word gives Html. Anything not a control word,
    // such as "{", ends the scan with None.
    if (rtf_.compare(0, 5, "{\\rtf") != 0) return RtfContentKind::None;
    std::size_t p = 1;
    for (int words = 0; words < 10 && p < rtf_.size(); ++words) {
      while (p < rtf_.size() && (rtf_[p] == '\r' || rtf_[p] == '\n' || rtf_[p] == ' ')) ++p;
      if (p >= rtf_.size() || rtf_[p] != '\\') break;
      ++p;
      std::size_t start = p;
      while (p < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[p]))) ++p;
      std::string_view word = rtf_.substr(start, p - start);
      while (p < rtf_.size() && (std::isdigit(static_cast<unsigned char>(rtf_[p])) || rtf_[p] == '-')) ++p;
      if (word == "fromhtml") return RtfContentKind::Html;
      if (word == "fromtext") return RtfContentKind::Text;
      // A control symbol has no letters; its character is stepped over.
      if (word.empty()) ++p;
    }
    return RtfContentKind::None;
  }

  // HTML tag text is always output, even under \htmlrtf. Body text only when \htmlrtf is off.
  // Hidden RTF renditions drop out, and the original HTML comes back.
  bool Emitting() {
    const GroupState& s = State();
    if (s.destination == Destination::HtmlTag) return true;
    return s.destination == Destination::Body && !s.htmlRtf;
  }

  // Only body text follows the current font's code page; htmltag text and unknown fonts use the
  // default.
  std::uint32_t CurrentCodePage() {
    if (State().destination == Destination::Body) {
      auto it = fontCodePages_.find(State().font);
      if (it != fontCodePages_.end()) return it->second;
    }
    return defaultCodePage_;
  }

  void TextByte(char c) {
    if (State().destination == Destination::FontTable) return;  // font names
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (Emitting()) out_.Byte(c, CurrentCodePage());
  }

  void ControlToken() {
    ++pos_;  // the backslash
    if (pos_ >= rtf_.size()) return;
    char c = rtf_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    std::size_t start = pos_;
    while (pos_ < rtf_.size() && pos_ - start < 32 && std::isalpha(static_cast<unsigned char>(rtf_[pos_])))
      ++pos_;
    std::string_view word = rtf_.substr(start, pos_ - start);
    std::optional<long> parameter;
    std::size_t numberStart = pos_;
    if (pos_ < rtf_.size() && rtf_[pos_] == '-') ++pos_;
    while (pos_ < rtf_.size() && pos_ - numberStart < 11 &&
           std::isdigit(static_cast<unsigned char>(rtf_[pos_])))
      ++pos_;
    if (pos_ > numberStart && !(pos_ == numberStart + 1 && rtf_[numberStart] == '-'))
      parameter = std::strtol(std::string(rtf_.substr(numberStart, pos_ - numberStart)).c_str(), nullptr, 10);
    else
      pos_ = numberStart;
    if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
    bool wasGroupStart = groupStart_;
    groupStart_ = false;
    ControlWord(word, parameter, wasGroupStart);
  }

  // "\*" counts only right after "{" and keeps the group-start mark for the destination word that
  // follows. A truncated "\'" ends the parse, and a non-hex "\'zz" is dropped.
  void ControlSymbol(char c) {
    bool wasGroupStart = groupStart_;
    groupStart_ = false;
    switch (c) {
      case '*':
        if (wasGroupStart) starredGroup_ = true, groupStart_ = true;
        return;
      case '\'': {
        if (pos_ + 2 > rtf_.size()) {
          pos_ = rtf_.size();
          return;
        }
        std::string hex(rtf_.substr(pos_, 2));
        pos_ += 2;
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1])))
          return;
        TextByte(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
        return;
      }
      case '\\':
      case '{':
      case '}':
        TextByte(c);
        return;
      case '~':
        Special(0xA0);
        return;
      case '_':
        Special(0x2011);
        return;
      case '\r':
      case '\n':
        Line();
        return;  // "\<newline>" is a paragraph mark
      default:
        return;  // \- optional hyphen, \: index entries and others have no text
    }
  }

  void Special(char32_t cp) {
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (Emitting()) out_.CodePoint(cp);
  }

  void Line() {
    if (Emitting()) out_.Ascii("\r\n");
  }

  // The "\*" mark applies only to the word right after it. Destinations are recognised only at
  // group start, and a group inside a skipped one stays skipped because it inherits Skip. Any
  // unknown starred destination is skipped too.
  void ControlWord(std::string_view word, std::optional<long> parameter, bool atGroupStart) {
    GroupState& s = State();
    bool starred = starredGroup_;
    starredGroup_ = false;
    // Nothing inside a skipped group counts, not even HTML tags.
    if (atGroupStart && s.destination != Destination::Skip) {
      if (word == "htmltag" && starred) {
        s.destination = Destination::HtmlTag;
        return;
      }
      if (word == "fonttbl") {
        s.destination = Destination::FontTable;
        return;
      }
      if (starred || IsSkippedDestination(word)) {
        s.destination = Destination::Skip;
        return;
      }
    }
    if (word == "bin") {
      long count = std::max(0L, parameter.value_or(0));
      // \bin data is stepped over, clamped to the end of the input.
      pos_ += std::min<std::size_t>(static_cast<std::size_t>(count), rtf_.size() - pos_);
      return;
    }
    if (s.destination == Destination::FontTable) {
      FontTableWord(word, parameter);
      return;
    }
    // \ansicpg changes the default code page for later text and for fonts defined after it.
    if (word == "ansicpg" && parameter && *parameter > 0)
      defaultCodePage_ = static_cast<std::uint32_t>(*parameter);
    else if (word == "htmlrtf")
      s.htmlRtf = parameter.value_or(1) != 0;
    else if (word == "f" && parameter)
      s.font = static_cast<int>(*parameter);
    else if (word == "uc" && parameter)
      s.unicodeSkip = static_cast<int>(std::clamp(*parameter, 0L, 8L));
    else if (word == "u" && parameter)
      UnicodeChar(*parameter);
    else if (word == "par" || word == "line")
      Line();
    else if (word == "tab")
      Emit('\t');
    else if (word == "lquote")
      Special(0x2018);
    else if (word == "rquote")
      Special(0x2019);
    else if (word == "ldblquote")
      Special(0x201C);
    else if (word == "rdblquote")
      Special(0x201D);
    else if (word == "bullet")
      Special(0x2022);
    else if (word == "endash")
      Special(0x2013);
    else if (word == "emdash")
      Special(0x2014);
    else if (word == "emspace" || word == "enspace")
      Special(' ');
  }

  void Emit(char c) {
    if (Emitting()) out_.Ascii(std::string_view(&c, 1));
  }

  void UnicodeChar(long value) {
    if (value < 0) value += 65536;
    char32_t unit = static_cast<char32_t>(value & 0xFFFF);
    skipChars_ = State().unicodeSkip;
    if (!Emitting()) return;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_) {
      out_.CodePoint(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
      highSurrogate_ = 0;
      return;
    }
    highSurrogate_ = 0;
    out_.CodePoint(unit);
  }

  // "\f" starts a font entry with the default code page; "\fcharset" or "\cpg" after it override
  // that font's entry.
  void FontTableWord(std::string_view word, std::optional<long> parameter) {
    if (word == "f" && parameter) {
      tableFont_ = static_cast<int>(*parameter);
      fontCodePages_[tableFont_] = defaultCodePage_;
    } else if (word == "fcharset" && parameter) {
      fontCodePages_[tableFont_] = CodePageForFontCharset(static_cast<int>(*parameter), defaultCodePage_);
    } else if (word == "cpg" && parameter && *parameter > 0) {
      fontCodePages_[tableFont_] = static_cast<std::uint32_t>(*parameter);
    }
  }

  std::string_view rtf_;
  std::size_t pos_ = 0;
  std::vector<GroupState> stack_;
  bool groupStart_ = false;
  bool starredGroup_ = false;
  int skipChars_ = 0;
  // A high surrogate waiting for its low half; zero when none is waiting.
  char32_t highSurrogate_ = 0;
  // Font number of the entry being read in the font table.
  int tableFont_ = -1;
  std::uint32_t defaultCodePage_ = kCodePageWindows1252;
  std::map<int, std::uint32_t> fontCodePages_;
  OutputText out_;
};

}  // namespace

DeEncapsulatedRtf DeEncapsulateRtf(std::string_view rtf) { return RtfDeEncapsulator(rtf).Run(); }

// Within each "<meta" tag, replaces only the value after the first "charset" that has one; quotes
// and the rest stay. "<meta charset="iso-8859-2">" with "utf-8" becomes "<meta charset="utf-8">".
// HTML without such a tag is returned unchanged.
std::string ReplaceHtmlCharsetDeclaration(std::string_view html, std::string_view charset) {
  // Covers <meta charset="x"> and <meta http-equiv=Content-Type content="text/html; charset=x">.
  std::string out;
  out.reserve(html.size() + 16);
  std::size_t copied = 0;
  for (std::size_t at = 0; (at = html.find('<', at)) != std::string_view::npos; ++at) {
    if (!StartsWithNoCase(html, at, "<meta")) continue;
    std::size_t end = html.find('>', at);
    // A "<meta" without a closing '>' ends the search, and the rest is copied as it is.
    if (end == std::string_view::npos) break;
    for (std::size_t p = at; p + 7 <= end; ++p) {
      if (!StartsWithNoCase(html, p, "charset")) continue;
      std::size_t v = p + 7;
      while (v < end && (html[v] == ' ' || html[v] == '=' || html[v] == '"' || html[v] == '\'')) ++v;
      std::size_t valueEnd = v;
      while (valueEnd < end && (std::isalnum(static_cast<unsigned char>(html[valueEnd])) ||
                                std::string_view("_-:.").find(html[valueEnd]) != std::string_view::npos))
        ++valueEnd;
      // A "charset" with no value after it is passed over for the next one in the same tag.
      if (valueEnd == v) continue;
      out.append(html.substr(copied, v - copied));
      out.append(charset);
      copied = valueEnd;
      break;
    }
    // Continues after the tag, so a later meta tag can also be rewritten.
    at = end;
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace brevora
