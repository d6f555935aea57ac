// Turns a PNG screenshot of a rendered sample newsletter into the JPEG preview picture of the
// sample chooser: the screenshot is cropped to the tile's aspect ratio from its top, scaled
// down with an area average (sharp enough for a thumbnail, no moiré on text) and encoded.
//   g++ -O2 -std=c++20 shrink-screenshot.cpp -lpng -ljpeg -o /tmp/shrink-screenshot
//   /tmp/shrink-screenshot shot.png preview.jpg 252 167
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes per pixel, rows top to bottom
};

bool readPng(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// Area-average scaling of the box (0, 0, cropW, cropH) of the source into w x h pixels.
Picture shrink(const Picture& src, int cropW, int cropH, int w, int h) {
  Picture out;
  out.width = w;
  out.height = h;
  out.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const int y0 = y * cropH / h, y1 = std::max(y0 + 1, (y + 1) * cropH / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * cropW / w, x1 = std::max(x0 + 1, (x + 1) * cropW / w);
      long sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += src.rgb[(static_cast<size_t>(sy) * src.width + sx) * 3 + c];
      const long count = static_cast<long>(y1 - y0) * (x1 - x0);
      for (int c = 0; c < 3; ++c)
        out.rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned char>((sum[c] + count / 2) / count);
    }
  }
  return out;
}

bool writeJpeg(const Picture& picture, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&picture.rgb[static_cast<size_t>(info.next_scanline) * picture.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SCREENSHOT.png PREVIEW.jpg WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  Picture shot;
  std::string error;
  if (w < 1 || h < 1) {
    std::fprintf(stderr, "width and height must be positive\n");
    return 2;
  }
  if (!readPng(argv[1], shot, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Keep the whole width and cut the height to the tile's proportions.
  int cropW = shot.width, cropH = shot.width * h / w;
  if (cropH > shot.height) {
    cropH = shot.height;
    cropW = shot.height * w / h;
  }
  if (cropW < w || cropH < h) {
    std::fprintf(stderr, "%s: %dx%d is smaller than the preview\n", argv[1], shot.width, shot.height);
    return 1;
  }
  if (!writeJpeg(shrink(shot, cropW, cropH, w, h), argv[2])) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
