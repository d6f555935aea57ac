// The part of the newsletter check for readers who see less well or listen to their mail:
// text and link colours that stand out too little from their background, and pictures
// without a text alternative.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "check/NewsletterCheck.h"
#include "compose/TextConversion.h"

namespace brevora {

// The smallest contrast ratios that the web's accessibility guidelines (level AA) ask for:
// normal text, and large text (24 px, or 18.66 px bold).
inline constexpr double kMinContrast = 4.5;
inline constexpr double kMinContrastLarge = 3.0;

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(ColorValue a, ColorValue b);

// A colour as HTML writes it: "#RRGGBB", "#RGB", "RRGGBB", "rgb(r, g, b)" or one of the
// common colour names; nothing for anything else.
std::optional<ColorValue> ParseHtmlColour(std::string_view text);

// Adds the findings of colours and text alternatives, in the order of the newsletter.
void AddAccessibilityFindings(const CheckInput& input, std::vector<CheckFinding>& findings);

}  // namespace brevora
