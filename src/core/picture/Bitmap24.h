// A picture held in memory as 24-bit pixels: the form in which pictures are scaled and
// smoothed before they are written back as JPEG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevora {

// Rows from top to bottom, each width * 3 bytes without padding, three channel bytes per
// pixel in the decoder's order (red, green, blue). Scaling and smoothing treat the three
// channels alike, so the order only matters at the codec.
struct Bitmap24 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  Bitmap24() = default;
  Bitmap24(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::size_t rowBytes() const { return static_cast<std::size_t>(width) * 3; }
  std::uint8_t* Row(int y) { return pixels.data() + rowBytes() * y; }
  const std::uint8_t* Row(int y) const { return pixels.data() + rowBytes() * y; }
};

}  // namespace brevora
