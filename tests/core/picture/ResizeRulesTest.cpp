// The width check of the picture size dialog.
#include "picture/ResizeRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace brevora {
namespace {

// Only plain decimal digits count as an integer, so empty text, a leading space, a sign or a
// decimal point are refused and the field is reset to "150". Leading zeros are read as a number
// ("007" gives 7), but any value below 2, such as "1" or "000", is too small and the field is
// reset to "2". Text too large for an int is accepted as the int maximum.
TEST(ResizeRules, WidthTextIsCheckedAsTheDialogDoes) {
  struct Case {
    const char* text;
    WidthVerdict verdict;
    int width;
    const char* messageKey;
    const char* fieldText;
  };
  const std::vector<Case> cases = {
      {"150", WidthVerdict::Accepted, 150, "", ""},
      {"2", WidthVerdict::Accepted, 2, "", ""},
      {"007", WidthVerdict::Accepted, 7, "", ""},
      {"99999999999", WidthVerdict::Accepted, std::numeric_limits<int>::max(), "", ""},
      {"1", WidthVerdict::TooSmall, 0, "IDS_5", "2"},
      {"0", WidthVerdict::TooSmall, 0, "IDS_5", "2"},
      {"000", WidthVerdict::TooSmall, 0, "IDS_5", "2"},
      {"12a", WidthVerdict::NotAnInteger, 0, "IDS_2", "150"},
      {"", WidthVerdict::NotAnInteger, 0, "IDS_2", "150"},
      {" 150", WidthVerdict::NotAnInteger, 0, "IDS_2", "150"},
      {"-3", WidthVerdict::NotAnInteger, 0, "IDS_2", "150"},
      {"+5", WidthVerdict::NotAnInteger, 0, "IDS_2", "150"},
      {"1.5", WidthVerdict::NotAnInteger, 0, "IDS_2", "150"},
  };
  for (const Case& c : cases) {
    const WidthCheck check = CheckWidthText(c.text);
    EXPECT_EQ(check.verdict, c.verdict) << '"' << c.text << '"';
    EXPECT_EQ(check.messageKey, c.messageKey) << '"' << c.text << '"';
    EXPECT_EQ(check.fieldText, c.fieldText) << '"' << c.text << '"';
    // Every refusal uses the same title key, and an accepted width has none.
    EXPECT_EQ(check.titleKey, c.verdict == WidthVerdict::Accepted ? "" : "IDS_1") << '"' << c.text << '"';
    if (c.verdict == WidthVerdict::Accepted) {
      // The width is compared only for accepted texts, so refused rows need not match their width
      // column.
      EXPECT_EQ(check.width, c.width) << c.text;
    }
  }
}

// The number and a percent sign are appended to the given prefix byte for byte, including bytes
// above 0x7F.
TEST(ResizeRules, QualityLabelEndsInThePositionAndPercent) {
  EXPECT_EQ(QualityLabel("Picturequality (Compression) ", 80), "Picturequality (Compression) 80%");
  EXPECT_EQ(QualityLabel("Bildqualit\xE4t (Kompression) ", 5), "Bildqualit\xE4t (Kompression) 5%");
}

}  // namespace
}  // namespace brevora
