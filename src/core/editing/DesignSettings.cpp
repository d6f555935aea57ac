// Rules of the design-settings pages.
#include "editing/DesignSettings.h"

#include <charconv>

#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Windows-1252 bytes of the letters the subject check looks at.
constexpr char kLowerUe = '\xFC', kLowerOe = '\xF6', kLowerAe = '\xE4', kSharpS = '\xDF';
// The upper-case forms are only spelled out, never searched for, so a subject whose only special
// letter is "Ü" gives none.
constexpr char kUpperUe = '\xDC', kUpperOe = '\xD6', kUpperAe = '\xC4';

}  // namespace

std::optional<std::string> CheckedSubject(std::string_view subject, Language language) {
  // std::string_view::find_first_of takes the set of bytes to look for, built here from "&" and
  // the lower-case letters.
  if (subject.find_first_of(std::string{'&', kLowerUe, kLowerOe, kLowerAe, kSharpS}) == std::string_view::npos)
    return std::nullopt;
  // "&" is replaced first, and no replacement text holds a searched byte, so the order of the
  // letter steps does not matter. For example, with German, "Müller & Söhne" becomes "Müller und
  // Söhne" and then "Mueller und Soehne".
  std::string result = ReplaceAll(subject, "&", language == Language::English ? "and" : "und");
  const std::pair<char, const char*> spelled[] = {{kLowerUe, "ue"}, {kLowerOe, "oe"}, {kLowerAe, "ae"},
                                                  {kUpperUe, "Ue"}, {kUpperOe, "Oe"}, {kUpperAe, "Ae"},
                                                  {kSharpS, "ss"}};
  for (const auto& [letter, replacement] : spelled) result = ReplaceAll(result, std::string(1, letter), replacement);
  return result;
}

// The English list has four entries and the German list five.
std::vector<std::string> SubjectExtensions(Language language) {
  if (language == Language::English)
    return {"[Newsletter]", "[Commercial]", "[Customerinformation]", "[Information]"};
  return {"[Newsletter]", "[Werbung]", "[Werbemail]", "[Kundeninformation]", "[Information]"};
}

std::string ExtendSubject(std::string_view extension, std::string_view subject) {
  return std::string(extension) + " " + std::string(subject);
}

// The function returns a reference into design, so writing through it changes that design. Border,
// and any value outside the enum, leave the switch and give the border colour.
Colour& ColourFieldValue(NewsletterDesign& design, ColourField field) {
  switch (field) {
    case ColourField::Text: return design.textColour;
    case ColourField::Link: return design.linkColour;
    case ColourField::Background: return design.backgroundColour;
    case ColourField::Border: break;
  }
  return design.borderColour;
}

// Equality is that of Colour. Border, and any value outside the enum, never clash.
bool ColourClashes(const NewsletterDesign& design, ColourField field, const Colour& colour) {
  switch (field) {
    case ColourField::Text:
    case ColourField::Link: return colour == design.backgroundColour;
    case ColourField::Background: return colour == design.linkColour || colour == design.textColour;
    case ColourField::Border: break;
  }
  return false;
}

// '\b' is backspace. A minus sign is refused, so a typed width cannot be negative; only the arrows
// can make it so.
bool BorderWidthKeyAllowed(char key) { return key == '\b' || (key >= '0' && key <= '9'); }

// For example, "99" with +1 gives "100", three characters, past kBorderWidthMaxLength.
std::optional<BorderWidth> StepBorderWidth(const BorderWidth& width, int step) {
  // Read as the field's own conversion would: a sign is allowed (the arrows may have made
  // the width negative), anything else fails.
  const std::optional<long> pixels = width.Pixels();
  if (!pixels) return std::nullopt;
  return BorderWidth{std::to_string(*pixels + step)};
}

// An index of -1 (no entry selected), or a typed text, falls through to left.
Alignment AnchorAlignValue(int entryIndex) {
  if (entryIndex == 1) return Alignment::Of(Side::Center);
  if (entryIndex == 2) return Alignment::Of(Side::Right);
  return Alignment::Of(Side::Left);
}

// This is the inverse of AnchorAlignValue for the three sides, so choosing an entry and showing it
// again gives the same index.
int AnchorAlignIndex(const Alignment& alignment) {
  if (alignment.side == Side::Center) return 1;
  if (alignment.side == Side::Right) return 2;
  return 0;
}

// When several buttons report checked, left wins over center, and center wins over right.
std::optional<Alignment> GroupAlignment(bool left, bool center, bool right) {
  if (left) return Alignment::Of(Side::Left);
  if (center) return Alignment::Of(Side::Center);
  if (right) return Alignment::Of(Side::Right);
  return std::nullopt;
}

const std::vector<std::string>& NewsletterFonts() {
  static const std::vector<std::string> fonts = {"Arial",   "Verdana",   "Times New Roman",
                                                 "Courier", "Tahoma",    "Trebuchet MS",
                                                 "Helvetica", "Comic Sans MS", "Georgia"};
  return fonts;
}

// Any edit not listed in the switch, including one added to DesignEdit, reaches default and marks
// the document changed.
bool MarksDocumentChanged(DesignEdit edit) {
  switch (edit) {
    // Every edit of what the template holds counts, so that no design change is left
    // unsaved without a question.
    case DesignEdit::NewsletterDate:  // the date shown is never stored
    case DesignEdit::SubjectExtension:  // the subject's own change marks it
      return false;
    default:
      return true;
  }
}

}  // namespace brevora
