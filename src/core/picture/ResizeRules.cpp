// The width check and label text of the picture size dialog.
#include "picture/ResizeRules.h"

#include <limits>

#include "platform/TextUtils.h"

namespace brevora {

WidthCheck CheckWidthText(std::string_view text) {
  WidthCheck check;
  if (!IsDigitsOnly(text)) {
    check.verdict = WidthVerdict::NotAnInteger;
    check.titleKey = "IDS_1";
    check.messageKey = "IDS_2";
    check.fieldText = std::to_string(kStartPictureWidth);
    return check;
  }
  long long value = 0;
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Saturates at the int maximum, so value never exceeds it and value * 10 stays within long long;
  // for example "99999999999" ends as 2147483647 and is accepted as a width.
  for (char digit : text) value = std::min(kMax, value * 10 + (digit - '0'));
  // Text "0" or "1" ends here, and the field is reset to the smallest allowed width, 2.
  if (value < kMinPictureWidth) {
    check.verdict = WidthVerdict::TooSmall;
    check.titleKey = "IDS_1";
    check.messageKey = "IDS_5";
    check.fieldText = std::to_string(kMinPictureWidth);
    return check;
  }
  check.width = static_cast<int>(value);
  return check;
}

std::string QualityLabel(std::string_view labelText, int quality) {
  // No blank is added, so a label text of "Quality " with 80 gives "Quality 80%".
  return std::string(labelText) + std::to_string(quality) + "%";
}

}  // namespace brevora
