// Rules of the design-settings pages: subject check and extensions, colour clashes, border
// width, alignments and which edits mark the newsletter changed.
#include "editing/DesignSettings.h"

#include <gtest/gtest.h>

namespace brevora {
namespace {

// CheckedSubject returns a rewritten subject only when it finds something to replace. Umlauts and
// ß become two-letter spellings, and "&" becomes "und" or "and" depending on the interface
// language. No blanks are added around the replacement, as "A&B" becoming "AundB" shows.
TEST(CheckedSubject, ReplacesByInterfaceLanguage) {
  // "Grüße & mehr" in Windows-1252.
  const std::string subject = "Gr\xFC\xDF" "e & mehr";
  // Here ü becomes "ue" and ß becomes "ss", so "Grüße" turns into "Gruesse".
  EXPECT_EQ(CheckedSubject(subject, Language::German), "Gruesse und mehr");
  EXPECT_EQ(CheckedSubject(subject, Language::English), "Gruesse and mehr");
  EXPECT_EQ(CheckedSubject("A&B", Language::German), "AundB");
}

// std::nullopt means no replacement is offered, so a subject whose only special letters are
// upper-case umlauts stays as typed.
TEST(CheckedSubject, UpperCaseUmlautsAloneDoNotTrigger) {
  EXPECT_EQ(CheckedSubject("\xDC" "BER", Language::German), std::nullopt);  // "ÜBER"
  EXPECT_EQ(CheckedSubject("Juni", Language::German), std::nullopt);
  // Once a trigger follows, the upper-case letters are replaced too.
  EXPECT_EQ(CheckedSubject("\xDC\xD6\xC4 \xE4", Language::German), "UeOeAe ae");
  // The replacement holds no trigger, so the check run by the replacement finds nothing.
  EXPECT_EQ(CheckedSubject(*CheckedSubject("\xF6&\xDF", Language::German), Language::German), std::nullopt);
}

// German offers five extensions, one more than English.
TEST(SubjectExtensions, ListsByLanguageAndPrefix) {
  EXPECT_EQ(SubjectExtensions(Language::German).size(), 5u);
  EXPECT_EQ(SubjectExtensions(Language::English),
            (std::vector<std::string>{"[Newsletter]", "[Commercial]", "[Customerinformation]", "[Information]"}));
  // ExtendSubject joins the prefix and the subject with one blank, and it keeps that blank even
  // when the subject is empty.
  EXPECT_EQ(ExtendSubject("[Newsletter]", "Juni"), "[Newsletter] Juni");
  EXPECT_EQ(ExtendSubject("[Werbung]", ""), "[Werbung] ");
}

// A colour clashes only when its text exactly equals the text of a field it is compared with. Text
// and link colours are compared with the background. The background is compared with both of them.
// The border is compared with nothing.
TEST(ColourClashes, WhichFieldsAreCompared) {
  NewsletterDesign design;
  design.backgroundColour = {"#FFFFFF"};
  design.linkColour = {"#0000FF"};
  design.textColour = {"#000000"};
  struct Case {
    ColourField field;
    const char* colour;
    bool clashes;
  } cases[] = {
      {ColourField::Text, "#FFFFFF", true},         {ColourField::Text, "#0000FF", false},
      {ColourField::Link, "#FFFFFF", true},         {ColourField::Link, "#000000", false},
      {ColourField::Background, "#0000FF", true},   {ColourField::Background, "#000000", true},
      {ColourField::Background, "#FFFFFF", false},  {ColourField::Border, "#FFFFFF", false},
      {ColourField::Text, "#ffffff", false},  // written differently never compares equal
  };
  // For example, Background "#000000" clashes because it equals the text colour, while Text
  // "#0000FF" does not clash because the link colour is not compared with text.
  for (const Case& c : cases)
    EXPECT_EQ(ColourClashes(design, c.field, Colour{c.colour}), c.clashes) << int(c.field) << " " << c.colour;
  // The chosen colour lands in its field, the text kept as it is.
  ColourFieldValue(design, ColourField::Border) = {"#ABCDEF"};
  // ColourFieldValue returns a reference into the design, so assigning through it changes
  // borderColour itself.
  EXPECT_EQ(design.borderColour.text, "#ABCDEF");
}

// Only digits and backspace ('\b') pass the filter, so a sign, point, blank or tab cannot be
// typed.
TEST(BorderWidth, KeyFilter) {
  for (char key : std::string("0123456789\b")) EXPECT_TRUE(BorderWidthKeyAllowed(key)) << int(key);
  for (char key : std::string("a -+.\t")) EXPECT_FALSE(BorderWidthKeyAllowed(key)) << int(key);
}

// The text must read as a whole number, a leading "+" allowed. The step is added and the sum is
// written back without sign or leading zeros. No minimum applies, so "0" steps down to "-1".
TEST(BorderWidth, ArrowsCheckNoRange) {
  const auto step = [](const char* width, int by) {
    const auto stepped = StepBorderWidth(BorderWidth{width}, by);
    return stepped ? std::optional<std::string>(stepped->text) : std::nullopt;
  };
  EXPECT_EQ(step("99", 1), "100");
  EXPECT_EQ(step("0", -1), "-1");
  EXPECT_EQ(step("-1", 1), "0");
  EXPECT_EQ(step("07", 1), "8");
  EXPECT_EQ(step("+3", 1), "4");
  // Text that is not entirely a number, including text with a leading blank, yields no new width.
  EXPECT_EQ(step("", 1), std::nullopt);
  EXPECT_EQ(step("1a", 1), std::nullopt);
  EXPECT_EQ(step("1px", 1), std::nullopt);
  EXPECT_EQ(step(" 1", 1), std::nullopt);
}

// AnchorAlignValue maps list indexes 0, 1 and 2 to left, center and right, and any other index
// falls back to left.
TEST(Alignments, AnchorListAndPictureGroups) {
  EXPECT_EQ(AnchorAlignValue(0).Text(), "left");
  EXPECT_EQ(AnchorAlignValue(1).Text(), "center");  // "mittig"
  EXPECT_EQ(AnchorAlignValue(2).Text(), "right");
  EXPECT_EQ(AnchorAlignValue(-1).Text(), "left");  // typed text that is no entry
  for (const char* value : {"left", "center", "right"})
    EXPECT_EQ(AnchorAlignValue(AnchorAlignIndex(Alignment::FromText(value))).Text(), value);
  // Anything but the three exact words shows the first entry.
  for (const char* value : {"", "Center", "RIGHT", "middle"})
    EXPECT_EQ(AnchorAlignIndex(Alignment::FromText(value)), 0) << value;

  // The three flags are the buttons of one picture group. Center or right each yield that side,
  // and no button set yields std::nullopt.
  EXPECT_EQ(GroupAlignment(false, true, false), Alignment::Of(Side::Center));
  EXPECT_EQ(GroupAlignment(false, false, true), Alignment::Of(Side::Right));
  EXPECT_EQ(GroupAlignment(false, false, false), std::nullopt);
}

// Among the edits listed here, only the newsletter date and the subject extension leave the
// document unmarked.
TEST(MarksDocumentChanged, EveryEditOfTheTemplateCountsButTheUnstoredDate) {
  for (DesignEdit edit : {DesignEdit::NewsletterDate, DesignEdit::SubjectExtension})
    EXPECT_FALSE(MarksDocumentChanged(edit)) << int(edit);
  for (DesignEdit edit : {DesignEdit::Subject, DesignEdit::DateSwitch, DesignEdit::AnchorAlign, DesignEdit::Colour,
                          DesignEdit::BorderWidthArrows, DesignEdit::HeaderSeparator, DesignEdit::OverviewHeading,
                          DesignEdit::PictureAlignment, DesignEdit::Font, DesignEdit::NoSeparatorGraphic,
                          DesignEdit::BorderWidthTyped})
    EXPECT_TRUE(MarksDocumentChanged(edit)) << int(edit);
}

}  // namespace
}  // namespace brevora
