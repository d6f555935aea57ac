// Small JPEG pictures made on the spot with libjpeg: baseline, progressive, grayscale and
// Adobe-style CMYK, so each test shows the exact input it feeds to the decoder.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture/Bitmap24.h"

namespace brevora::testing {

// A deterministic picture with detail in every channel (gradients plus a hash pattern).
inline Bitmap24 PatternBitmap(int width, int height) {
  Bitmap24 bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + 3 * x;
      const unsigned hash = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
      p[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      p[2] = static_cast<std::uint8_t>(hash >> 13);
    }
  return bitmap;
}

// ProgressiveFullColour keeps every colour component at full resolution (no subsampling).
enum class JpegKind { Baseline, Progressive, ProgressiveFullColour, Grayscale, AdobeCmyk };

// Encodes pixels (width * height * components bytes) with libjpeg's own error handling:
// the fixtures are always valid, so a failure here is a broken test machine.
inline std::string EncodeFixture(JpegKind kind, int width, int height, const std::vector<std::uint8_t>& pixels,
                                 int quality = 90) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = kind == JpegKind::Grayscale ? 1 : kind == JpegKind::AdobeCmyk ? 4 : 3;
  info.in_color_space = kind == JpegKind::Grayscale   ? JCS_GRAYSCALE
                        : kind == JpegKind::AdobeCmyk ? JCS_CMYK
                                                      : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (kind == JpegKind::ProgressiveFullColour) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
  if (kind == JpegKind::Progressive || kind == JpegKind::ProgressiveFullColour) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * info.input_components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(pixels.data() + rowBytes * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

inline std::string EncodeFixture(JpegKind kind, const Bitmap24& bitmap, int quality = 90) {
  return EncodeFixture(kind, bitmap.width, bitmap.height, bitmap.pixels, quality);
}

// A picture of one colour given per component (1 for grayscale, 4 for CMYK).
inline std::string UniformFixture(JpegKind kind, int width, int height, std::vector<std::uint8_t> colour) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * colour.size());
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), colour.begin(), colour.end());
  return EncodeFixture(kind, width, height, pixels);
}

}  // namespace brevora::testing
