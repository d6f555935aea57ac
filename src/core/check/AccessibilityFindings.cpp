// Contrast of the newsletter's colours and the text alternatives of its pictures. The page
// colours are weighed against the background; texts typed as HTML are followed tag by tag,
// as a browser gives each piece of text the colour, size and weight of the elements around it.
#include "check/AccessibilityFindings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "check/HtmlScan.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Turns an 8-bit channel into linear light by the sRGB transfer curve: up to 0.04045 of full scale
// (about 10 of 255) it is a plain division by 12.92, above that a 2.4 power; 0 gives 0 and 255
// gives 1.
double Channel(unsigned value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance by the sRGB weights. Red is read from the lowest byte, green from the next
// and blue from the third, the layout Rgb builds. Black gives 0, white 1, and pure green 0.7152.
double RelativeLuminance(ColorValue colour) {
  return 0.2126 * Channel(colour & 0xFF) + 0.7152 * Channel(colour >> 8 & 0xFF) + 0.0722 * Channel(colour >> 16 & 0xFF);
}

// Packs the channels as red | green << 8 | blue << 16 with no masking, so callers keep each
// channel within 0..255, as the rgb() parser and the name table do.
ColorValue Rgb(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }

// Text sizes in CSS pixels: the page writes its text in "font" size 2.
constexpr double kPageTextPixels = 13;
// 24 px and 18.66 px are 18 pt and 14 pt at the 4/3 pixels per point that CssFontSize uses.
constexpr double kLargePixels = 24;
constexpr double kLargeBoldPixels = 18.66;

// Maps a font size attribute to pixels. A plain number picks a slot 1 to 7 of kSizes, while "+n"
// and "-n" count from slot 3, not from the current size. "+2" gives slot 5, 24 px; "-1" gives slot
// 2, 13 px; "9" is clamped to 7, 48 px. Text that is no number reads as 0 and clamps to slot 1, 10
// px. Only an empty value keeps current.
double FontSizePixels(std::string_view size, double current) {
  static constexpr double kSizes[] = {10, 13, 16, 18, 24, 32, 48};
  const std::string text = Trim(size);
  if (text.empty()) return current;
  const bool relative = text[0] == '+' || text[0] == '-';
  const int number = std::atoi(text.c_str());
  const int index = std::clamp(relative ? 3 + number : number, 1, 7);
  return kSizes[index - 1];
}

// A CSS length as a font size in pixels ("12px", "10pt", "1.5em"); current when it is none.
double CssFontSize(const std::string& value, double current) {
  // strtod reads the leading number and leaves end on the unit, so "12px" gives 12 and "10pt"
  // about 13.33. With 13 px current, "1.5em" and "150%" both give 19.5. No number, a number of
  // zero or less, or any other unit (keywords such as "large" among them) keep current.
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  const std::string unit = LowerAscii(Trim(std::string_view(end)));
  if (end == value.c_str() || number <= 0) return current;
  if (unit == "px") return number;
  if (unit == "pt") return number * 4 / 3;
  if (unit == "em" || unit == "rem") return number * current;
  if (unit == "%") return number * current / 100;
  return current;
}

// How a piece of text looks where it stands.
struct TextLook {
  // A style or attribute colour that does not parse leaves the inherited colour in place, so this
  // is empty only while the page's own text colour is unreadable and nothing inside sets one.
  std::optional<ColorValue> colour;      // none: a colour the check cannot read
  std::optional<ColorValue> background;  // none: the page's background
  // Starts at the page's text size; Apply and ApplyStyle change it as elements open.
  double pixels = kPageTextPixels;
  bool bold = false;
  // Example: 20 px bold is large and 20 px normal is not. An h3 at 18.72 px, made bold by Apply,
  // is large; an h4 at 16 px is not.
  bool large() const { return pixels >= kLargePixels || (bold && pixels >= kLargeBoldPixels); }
};

// Reads an inline style one declaration at a time, split at ';' and ':', with names lower-cased
// and "!important" dropped. A later declaration overwrites an earlier one, and a colour that does
// not parse keeps the previous one. "background" counts only when its whole value is a colour, so
// "background: #fff" sets the background and a shorthand with an image does not.
void ApplyStyle(const std::string& style, TextLook& look) {
  std::size_t start = 0;
  while (start < style.size()) {
    std::size_t end = style.find(';', start);
    if (end == std::string::npos) end = style.size();
    const std::string declaration = style.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = declaration.find(':');
    // A piece without a colon, such as the empty one after a trailing ';', is skipped.
    if (colon == std::string::npos) continue;
    const std::string name = LowerAscii(Trim(declaration.substr(0, colon)));
    const std::string value = Trim(ReplaceAllIgnoreCase(declaration.substr(colon + 1), "!important", ""));
    if (name == "color") {
      if (const auto colour = ParseHtmlColour(value)) look.colour = *colour;
    } else if (name == "background-color" || name == "background") {
      if (const auto colour = ParseHtmlColour(value)) look.background = *colour;
    } else if (name == "font-size") {
      look.pixels = CssFontSize(value, look.pixels);
    } else if (name == "font-weight") {
      const std::string weight = LowerAscii(value);
      // Assigns rather than only sets: "normal", "lighter" or a weight below 600 turns off bold
      // inherited from b, strong or a heading.
      look.bold = weight == "bold" || weight == "bolder" || std::atoi(weight.c_str()) >= 600;
    }
  }
}

// Elements that never get a closing tag. CheckHtml does not push them, so a style on a br or img
// does not colour the text after it.
bool IsVoidElement(const std::string& name) {
  return name == "br" || name == "img" || name == "hr" || name == "meta" || name == "input" || name == "wbr" ||
         name == "area" || name == "col" || name == "link";
}

// One pass over a newsletter. The constructor reads the page colours, Run checks each HTML text in
// page order and the page colours last, and every finding is appended to the caller's vector.
class AccessibilityChecker {
 public:
  AccessibilityChecker(const CheckInput& input, std::vector<CheckFinding>& findings)
      : in_(input), s_(input.compose.design), findings_(findings) {
    // An empty or unreadable background counts as white. The text and link colours stay empty
    // instead, which turns off their checks.
    background_ = ParseHtmlColour(s_.backgroundColour.text).value_or(Rgb(255, 255, 255));
    text_ = ParseHtmlColour(s_.textColour.text);
    link_ = ParseHtmlColour(s_.linkColour.text);
  }

  // pageColours_ must be filled before the first CheckHtml, because CheckText skips any text whose
  // colour pair is one of them.
  void Run() {
    // The page's own colours are named once, at their setting, and not again for each text.
    if (text_) pageColours_.insert({*text_, background_});
    if (link_) pageColours_.insert({*link_, background_});

    // Headlines are checked as bold and texts as normal weight, which lowers the large-text size
    // for headlines to 18.66 px.
    CheckHtml(s_.headerLine, At(FixPlace::HeaderLine), true);
    CheckHtml(s_.secondHeadline, At(FixPlace::SecondHeadline), true);
    for (const CheckedBlock& checked : in_.blocks) {
      const OutputBlock& b = checked.block;
      // Markup and blanks alone do not count as a headline, because VisibleText converts and trims
      // it; "<b> </b>" is empty here.
      if (!Trim(b.PictureFile).empty() && VisibleText(b.Headline).empty()) {
        // The block's picture takes its headline as its text alternative.
        Add(FindingKind::PictureNoAlt, At(FixPlace::BlockHeadline, checked.number), Trim(b.PictureFile));
      }
      CheckHtml(b.Headline, At(FixPlace::BlockHeadline, checked.number), true);
      CheckHtml(b.TextHtml, At(FixPlace::BlockText, checked.number), false);
    }
    CheckHtml(s_.imprintText, At(FixPlace::ImprintText), false);
    CheckHtml(s_.imprintExtra, At(FixPlace::ImprintExtra), false);

    // Page colours are measured against the normal-text limit of 4.5, whatever the size of the
    // text that uses them.
    CheckPageColour(text_, At(FixPlace::TextColour));
    CheckPageColour(link_, At(FixPlace::LinkColour));
  }

 private:
  // Block 0 marks a place outside the blocks.
  static FixLocation At(FixPlace place, int block = 0) { return {place, block}; }

  static std::string VisibleText(std::string_view html) {
    return Trim(ReplaceAll(Html2TextString(html), "\xA0", " "));
  }

  void Add(FindingKind kind, FixLocation where, std::string subject, std::int64_t value = 0, std::string detail = {}) {
    findings_.push_back({kind, where, std::move(subject), value, std::move(detail)});
  }

  // The subject is the text colour and the detail the background, both as HTML hex, which
  // DescribeFinding prints as "colour on background".
  void AddContrast(ColorValue colour, ColorValue background, double ratio, FixLocation where) {
    // The ratio in hundredths, cut rather than rounded: 4.499 is below 4.5 and reads 4.49.
    Add(FindingKind::ContrastLow, where, ColorToHtmlHex(colour), static_cast<std::int64_t>(ratio * 100),
        ColorToHtmlHex(background));
  }

  void CheckPageColour(const std::optional<ColorValue>& colour, FixLocation where) {
    if (!colour) return;
    const double ratio = ContrastRatio(*colour, background_);
    if (ratio < kMinContrast) AddContrast(*colour, background_, ratio, where);
  }

  // Follows the elements of a text typed as HTML; pieces of text whose colour stands out too
  // little from their background are found once per colour and place, pictures without alt
  // text once each.
  void CheckHtml(std::string_view html, FixLocation where, bool bold) {
    // Empty text has nothing to follow.
    if (html.empty()) return;
    struct Open {
      std::string name;
      TextLook look;
    };
    // page is the look outside all elements: the page's text colour at 13 px on the page
    // background, bold only for headlines.
    TextLook page;
    page.colour = text_;
    page.bold = bold;
    // A stack of the elements not yet closed, each with the look it gives its content; text takes
    // the look of the innermost one, or page when none is open.
    std::vector<Open> open;
    auto current = [&]() -> const TextLook& { return open.empty() ? page : open.back().look; };
    std::size_t textFrom = 0;
    for (const HtmlTag& tag : FindTags(html)) {
      // The text since the previous tag is judged before this tag changes the stack, so it keeps
      // the look of the elements around it.
      CheckText(html.substr(textFrom, tag.start - textFrom), current(), where);
      textFrom = tag.end;
      if (tag.closing) {
        // A closing tag closes the nearest open element of its name and every element opened
        // inside it: in "<b><i>x</b>y" the </b> drops both, so y has the page look. A closing tag
        // with no open match changes nothing.
        const auto match = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.name == tag.name; });
        // std::next(match).base() is the forward iterator to the matched element itself, so the
        // erase begins with it.
        if (match != open.rend()) open.erase(std::next(match).base(), open.end());
        continue;
      }
      // Pictures are checked for alt text before the void test skips them.
      if (tag.name == "img") CheckPictureAlt(tag, where);
      if (IsVoidElement(tag.name)) continue;
      // A new element starts from its parent's look and adds its own, which is how colour, size
      // and weight are inherited.
      TextLook look = current();
      Apply(tag, look);
      open.push_back({tag.name, look});
    }
    // Text after the last tag, or the whole text when there is no tag.
    if (textFrom < html.size()) CheckText(html.substr(textFrom), current(), where);
  }

  // Order matters. An element's own defaults come first (link colour, bold, heading sizes, big and
  // small), then the color and bgcolor attributes, then the size of font, and the style attribute
  // last, so an inline style wins over all of them. Example: <h2 style="font-size:12px"> ends at
  // 12 px and bold.
  void Apply(const HtmlTag& tag, TextLook& look) const {
    const std::string& name = tag.name;
    if (name == "a" && link_) look.colour = *link_;
    if (name == "b" || name == "strong" || name == "th") look.bold = true;
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      // name[1] - '1' indexes from 0, so h1 is 32 px and h6 10.72 px. All six are bold, but only
      // h1 to h3 reach a large size.
      static constexpr double kHeadings[] = {32, 24, 18.72, 16, 13.28, 10.72};
      look.pixels = kHeadings[name[1] - '1'];
      look.bold = true;
    }
    // big and small scale the current size by 1.2, so 13 px becomes 15.6 or about 10.83.
    if (name == "big") look.pixels *= 1.2;
    if (name == "small") look.pixels /= 1.2;
    // color and bgcolor are read on every element, not only on font.
    if (const std::string* colour = tag.attribute("color"))
      if (const auto parsed = ParseHtmlColour(*colour)) look.colour = *parsed;
    if (const std::string* colour = tag.attribute("bgcolor"))
      if (const auto parsed = ParseHtmlColour(*colour)) look.background = *parsed;
    if (name == "font")
      if (const std::string* size = tag.attribute("size")) look.pixels = FontSizePixels(*size, look.pixels);
    if (const std::string* style = tag.attribute("style")) ApplyStyle(*style, look);
  }

  // Skips text whose colour is unknown or that has no visible characters. An element without its
  // own background takes the page's.
  void CheckText(std::string_view text, const TextLook& look, FixLocation where) {
    if (!look.colour || VisibleText(text).empty()) return;
    const ColorValue colour = *look.colour;
    const ColorValue background = look.background.value_or(background_);
    // A pair equal to one of the page's own colours is left to CheckPageColour, which names it
    // once at its setting.
    if (pageColours_.count({colour, background})) return;
    // One finding per colour pair and place: a pale grey used ten times in one block text gives
    // one finding, and the same grey in another block gives another.
    const auto key = std::make_tuple(colour, background, static_cast<int>(where.place), where.block);
    if (reported_.count(key)) return;
    // Large text may pass where the same colours in small text do not: only a failure is kept.
    const double ratio = ContrastRatio(colour, background);
    // Example: #777777 on white has a ratio of about 4.48, so it is reported at 13 px but passes
    // at 24 px or at 18.66 px bold.
    if (ratio >= (look.large() ? kMinContrastLarge : kMinContrast)) return;
    reported_.insert(key);
    AddContrast(colour, background, ratio, where);
  }

  // An alt of blanks only counts as missing. Without src the subject stays empty, and
  // DescribeFinding then says "a picture".
  void CheckPictureAlt(const HtmlTag& tag, FixLocation where) {
    const std::string* alt = tag.attribute("alt");
    if (alt && !Trim(*alt).empty()) return;
    const std::string* src = tag.attribute("src");
    Add(FindingKind::PictureNoAlt, where, src ? Trim(*src) : std::string());
  }

  // References to the caller's input and findings; the checker lives only inside
  // AddAccessibilityFindings.
  const CheckInput& in_;
  const NewsletterDesign& s_;
  std::vector<CheckFinding>& findings_;
  ColorValue background_ = 0;
  std::optional<ColorValue> text_;
  std::optional<ColorValue> link_;
  std::set<std::pair<ColorValue, ColorValue>> pageColours_;  // named at their settings
  std::set<std::tuple<ColorValue, ColorValue, int, int>> reported_;  // colour, background, place, block
};

}  // namespace

// Computes (lighter + 0.05) / (darker + 0.05), the same in either order: white on black is 1.05 /
// 0.05 = 21, and a colour on itself is 1.
double ContrastRatio(ColorValue a, ColorValue b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<ColorValue> ParseHtmlColour(std::string_view text) {
  // The value is trimmed and lower-cased first, so "#FFF", " #fff " and "WHITE" parse alike.
  const std::string value = LowerAscii(Trim(text));
  ColorValue colour = 0;
  // A four-character value starting with '#' is read only as "#rgb" with each digit doubled, so
  // "#f80" becomes "ff8800". If that fails the result is nothing, without trying the name table.
  if (value.size() == 4 && value[0] == '#') {
    const std::string doubled = {value[1], value[1], value[2], value[2], value[3], value[3]};
    if (HtmlHexToColor(doubled, colour)) return colour;
    return std::nullopt;
  }
  // Any six characters are tried as hex, with or without '#'. A six-letter name such as "yellow"
  // or "orange" reaches the name table only when HtmlHexToColor turns it down.
  if ((value.size() == 7 && value[0] == '#') || value.size() == 6)
    if (HtmlHexToColor(value, colour)) return colour;
  // rgb() takes three decimal integers from 0 to 255, separated by commas or blanks; a value above
  // 255 or a missing number gives nothing. "rgb(255, 165, 0)" gives the same value as "orange".
  // "rgba(" does not start with "rgb(" and falls through to the names.
  if (value.rfind("rgb(", 0) == 0 && value.back() == ')') {
    unsigned channels[3] = {};
    std::size_t at = 4;
    for (unsigned& channel : channels) {
      char* end = nullptr;
      const long number = std::strtol(value.c_str() + at, &end, 10);
      if (end == value.c_str() + at || number < 0 || number > 255) return std::nullopt;
      channel = static_cast<unsigned>(number);
      at = static_cast<std::size_t>(end - value.c_str());
      while (at < value.size() && (value[at] == ',' || value[at] == ' ')) ++at;
    }
    return Rgb(channels[0], channels[1], channels[2]);
  }
  // Only these names are known; any other name gives nothing.
  static const std::pair<const char*, ColorValue> kNames[] = {
      {"black", Rgb(0, 0, 0)},         {"white", Rgb(255, 255, 255)}, {"red", Rgb(255, 0, 0)},
      {"green", Rgb(0, 128, 0)},       {"blue", Rgb(0, 0, 255)},      {"yellow", Rgb(255, 255, 0)},
      {"gray", Rgb(128, 128, 128)},    {"grey", Rgb(128, 128, 128)},  {"silver", Rgb(192, 192, 192)},
      {"maroon", Rgb(128, 0, 0)},      {"navy", Rgb(0, 0, 128)},      {"purple", Rgb(128, 0, 128)},
      {"teal", Rgb(0, 128, 128)},      {"olive", Rgb(128, 128, 0)},   {"lime", Rgb(0, 255, 0)},
      {"aqua", Rgb(0, 255, 255)},      {"fuchsia", Rgb(255, 0, 255)}, {"orange", Rgb(255, 165, 0)},
  };
  for (const auto& [name, named] : kNames)
    if (value == name) return named;
  return std::nullopt;
}

// A fresh checker per call, so its deduplication sets start empty each time.
void AddAccessibilityFindings(const CheckInput& input, std::vector<CheckFinding>& findings) {
  AccessibilityChecker(input, findings).Run();
}

}  // namespace brevora
