// Draws the separators and sample pictures that ship with the program and writes them as
// JPEG files (the graphics with the product's name come from make-name-graphics.py). Run
// once by hand when the artwork changes:
//   g++ -O2 -std=c++20 make-graphics.cpp -ljpeg -o /tmp/make-graphics &&
//   /tmp/make-graphics ../../resources/Images
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <string>
#include <vector>

// Channels are doubles on the 0 to 255 scale and are clamped only when encoded.
struct Rgb { double r, g, b; };

struct Canvas {
  int width, height;
  std::vector<Rgb> pixels;
  // Unlike the row and pixel loops, the buffer size w * h is computed in int here.
  Canvas(int w, int h, Rgb fill) : width(w), height(h), pixels(w * h, fill) {}
  Rgb& at(int x, int y) { return pixels[y * width + x]; }
  void blend(int x, int y, Rgb c, double alpha) {
    // Off-canvas pixels and zero alpha are ignored. Alpha is not capped here, so callers keep it
    // within 0..1.
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
    Rgb& p = at(x, y);
    p = {p.r + (c.r - p.r) * alpha, p.g + (c.g - p.g) * alpha, p.b + (c.b - p.b) * alpha};
  }
  void disc(double cx, double cy, double radius, Rgb c, double alpha) {
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
      for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
        const double d = std::hypot(x - cx, y - cy);
        // Coverage comes from distance to integer pixel positions. A pixel exactly at the radius
        // gets half alpha, and one more than half a pixel outside gets none.
        blend(x, y, c, alpha * std::clamp(radius - d + 0.5, 0.0, 1.0));
      }
  }
  void rect(int x0, int y0, int x1, int y1, Rgb c, double alpha) {
    // Integer half-open box. Parts outside the canvas are clipped by blend.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) blend(x, y, c, alpha);
  }
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

bool writeJpeg(const Canvas& canvas, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = canvas.width;
  info.image_height = canvas.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Quality 90 with baseline-compatible tables. Unlike the program that prints the path, a failed
  // open here just returns false.
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(canvas.width * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < canvas.width; ++x) {
      const Rgb& p = canvas.pixels[info.next_scanline * canvas.width + x];
      row[x * 3] = (unsigned char)std::clamp(p.r, 0.0, 255.0);
      row[x * 3 + 1] = (unsigned char)std::clamp(p.g, 0.0, 255.0);
      row[x * 3 + 2] = (unsigned char)std::clamp(p.b, 0.0, 255.0);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

const Rgb kNavy{24, 52, 92}, kTeal{22, 128, 140}, kSand{244, 232, 210}, kCoral{232, 110, 82}, kWhite{255, 255, 255};

Canvas separator(Rgb line, Rgb accent) {
  Canvas c(600, 14, kWhite);
  for (int x = 0; x < 600; ++x) {
    // Fade exponent 3: 1 at the centre, about 0.875 at x = 150, and 0 at both ends.
    const double fade = 1.0 - std::pow(std::abs(x - 300) / 300.0, 3);
    for (int y = 6; y < 8; ++y) c.blend(x, y, line, fade);
  }
  // The accent disc is drawn over the line, with no gap cleared first.
  c.disc(300, 7, 5, accent, 1.0);
  return c;
}

Canvas samplePicture(Rgb sky, Rgb ground, Rgb sun) {
  Canvas c(150, 100, sky);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 150; ++x) c.at(x, y) = mix(sky, kWhite, y / 160.0);
  c.disc(110, 30, 14, sun, 1.0);
  for (int x = 0; x < 150; ++x) {
    // The ground's top edge waves between rows 62 and 78, with a period of 2π × 18 ≈ 113 pixels.
    const int top = 70 + int(8 * std::sin(x / 18.0));
    // Each column is filled as a one-pixel-wide rect from its wave height down to the bottom.
    c.rect(x, top, x + 1, 100, ground, 1.0);
  }
  return c;
}

int main(int argc, char** argv) {
  // Without an argument the pictures go to the current directory.
  const std::string folder = argc > 1 ? argv[1] : ".";
  bool ok = writeJpeg(separator(kTeal, kCoral), folder + "/NEW2.jpg");
  // Each write happens before && ok is checked, so all five files are attempted even after a
  // failure.
  ok = writeJpeg(separator(kNavy, kTeal), folder + "/NEW3.jpg") && ok;
  ok = writeJpeg(samplePicture({120, 170, 220}, {70, 120, 60}, {250, 210, 90}), folder + "/Beispiel1.jpg") && ok;
  ok = writeJpeg(samplePicture({230, 150, 110}, {90, 70, 60}, {255, 240, 200}), folder + "/Beispiel2.jpg") && ok;
  ok = writeJpeg(samplePicture({150, 200, 210}, {40, 90, 120}, {255, 255, 230}), folder + "/Beispiel3.jpg") && ok;
  return ok ? 0 : 1;
}
