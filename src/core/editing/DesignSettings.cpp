// Rules of the design-settings pages.
#include "editing/DesignSettings.h"

#include <charconv>

#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Windows-1252 bytes of the letters the subject check looks at.
constexpr char kLowerUe = '\xFC', kLowerOe = '\xF6', kLowerAe = '\xE4', kSharpS = '\xDF';
constexpr char kUpperUe = '\xDC', kUpperOe = '\xD6', kUpperAe = '\xC4';

}  // namespace

std::optional<std::string> CheckedSubject(std::string_view subject, Language language) {
  if (subject.find_first_of(std::string{'&', kLowerUe, kLowerOe, kLowerAe, kSharpS}) == std::string_view::npos)
    return std::nullopt;
  std::string result = ReplaceAll(subject, "&", language == Language::English ? "and" : "und");
  const std::pair<char, const char*> spelled[] = {{kLowerUe, "ue"}, {kLowerOe, "oe"}, {kLowerAe, "ae"},
                                                  {kUpperUe, "Ue"}, {kUpperOe, "Oe"}, {kUpperAe, "Ae"},
                                                  {kSharpS, "ss"}};
  for (const auto& [letter, replacement] : spelled) result = ReplaceAll(result, std::string(1, letter), replacement);
  return result;
}

std::vector<std::string> SubjectExtensions(Language language) {
  if (language == Language::English)
    return {"[Newsletter]", "[Commercial]", "[Customerinformation]", "[Information]"};
  return {"[Newsletter]", "[Werbung]", "[Werbemail]", "[Kundeninformation]", "[Information]"};
}

std::string ExtendSubject(std::string_view extension, std::string_view subject) {
  return std::string(extension) + " " + std::string(subject);
}

std::string& ColourFieldValue(TNewsletterSettings& settings, ColourField field) {
  switch (field) {
    case ColourField::Text: return settings.TextColor;
    case ColourField::Link: return settings.LinkColor;
    case ColourField::Background: return settings.BKGColor;
    case ColourField::Border: break;
  }
  return settings.Bordercolor;
}

bool ColourClashes(const TNewsletterSettings& settings, ColourField field, const std::string& htmlColour) {
  switch (field) {
    case ColourField::Text:
    case ColourField::Link: return htmlColour == settings.BKGColor;
    case ColourField::Background: return htmlColour == settings.LinkColor || htmlColour == settings.TextColor;
    case ColourField::Border: break;
  }
  return false;
}

bool BorderWidthKeyAllowed(char key) { return key == '\b' || (key >= '0' && key <= '9'); }

std::optional<std::string> StepBorderWidth(std::string_view width, int step) {
  // Read as a whole decimal integer, as the field's own conversion would: a sign is
  // allowed (the arrows may have made the width negative), anything else fails.
  std::string_view digits = width;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return std::to_string(value + step);
}

std::string AnchorAlignValue(int entryIndex) {
  if (entryIndex == 1) return "center";
  if (entryIndex == 2) return "right";
  return "left";
}

int AnchorAlignIndex(std::string_view value) {
  if (value == "center") return 1;
  if (value == "right") return 2;
  return 0;
}

std::optional<std::string> GroupAlignment(bool left, bool center, bool right) {
  if (left) return "left";
  if (center) return "center";
  if (right) return "right";
  return std::nullopt;
}

const std::vector<std::string>& NewsletterFonts() {
  static const std::vector<std::string> fonts = {"Arial",   "Verdana",   "Times New Roman",
                                                 "Courier", "Tahoma",    "Trebuchet MS",
                                                 "Helvetica", "Comic Sans MS", "Georgia"};
  return fonts;
}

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
