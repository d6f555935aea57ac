// The typed values of the design: alignment words and the border width's number.
#include "document/NewsletterDesign.h"

#include <charconv>
#include <string_view>

namespace brevora {

// Only the exact lowercase words map to a side; anything else, such as "Center", becomes Other and
// keeps its text, so Text() gives it back unchanged.
Alignment Alignment::FromText(const std::string& text) {
  if (text == "left") return Of(Side::Left);
  if (text == "center") return Of(Side::Center);
  if (text == "right") return Of(Side::Right);
  return {Side::Other, text};
}

std::string Alignment::Text() const {
  switch (side) {
    case Side::Left: return "left";
    case Side::Center: return "center";
    case Side::Right: return "right";
    case Side::Other: break;
  }
  return other;
}

std::optional<long> BorderWidth::Pixels() const {
  std::string_view digits = text;
  // A leading '+' is dropped because from_chars accepts only '-'; so "+3" gives 3 and "-2" gives
  // -2.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Empty text, a value beyond long's range or trailing characters ("1px") give none.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace brevora
