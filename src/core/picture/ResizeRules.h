// The rules of the picture size dialog that need no window: its settings with their ranges
// and start values, the check of the typed width, and the quality label.
#pragma once

#include <string>
#include <string_view>

namespace brevora {

inline constexpr int kStartPictureWidth = 150;  // set again before every showing
inline constexpr int kMinPictureWidth = 2;
inline constexpr int kStartPictureQuality = 80;  // set again whenever the dialog becomes active
inline constexpr int kMinPictureQuality = 5;
inline constexpr int kMaxPictureQuality = 100;
inline constexpr int kStartSmoothing = 2;  // kept while the program runs
inline constexpr int kMaxSmoothing = 30;
inline constexpr int kSliderArrowStep = 10;  // both sliders move by 10 on the arrow keys

enum class WidthVerdict {
  Accepted,      // width holds the number; the dialog closes with OK
  NotAnInteger,  // empty, or a character other than 0-9
  TooSmall,      // 0 or 1
};

// What the dialog does with the text of the width field when "Yes" is pressed. For a
// refusal the error box shows titleKey and messageKey (message keys of the size dialog),
// the field is set to fieldText and the dialog stays open.
struct WidthCheck {
  WidthVerdict verdict = WidthVerdict::Accepted;
  int width = 0;
  std::string titleKey;
  std::string messageKey;
  std::string fieldText;
};

// Digits beyond what an int holds count as a very large width (the picture is then never
// wider, so it stays as copied) rather than as an error: the user did type a whole number.
WidthCheck CheckWidthText(std::string_view text);

// The quality label: the label text (message key "IDS_0", ending in a blank), the slider
// position and "%", e.g. "Picturequality (Compression) 80%".
std::string QualityLabel(std::string_view labelText, int quality);

}  // namespace brevora
