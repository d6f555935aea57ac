// Draws the pictures of the four sample newsletters (headers, separators, block pictures)
// and of the maker's information windows (product pictures, banner, about and tip pictures)
// and writes them as JPEG files. Run by hand when the artwork changes:
//   g++ -O2 -std=c++20 make-content-graphics.cpp -ljpeg -o /tmp/make-content-graphics
//   /tmp/make-content-graphics ../../resources/Images ../../resources/info
// Everything is drawn from shapes; no picture is taken from elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

// Colour channels are kept as doubles on the 0 to 255 scale, and writeJpeg clamps them only when
// it encodes, so repeated blends never round in between.
struct Rgb { double r, g, b; };

// Linear interpolation per channel: t = 0 gives a, t = 1 gives b, and t = 0.25 between 0 and 200
// gives 50. A t outside 0..1 would extrapolate, which is why blend caps its alpha at 1.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

using Inside = std::function<bool(double, double)>;

// Row-major buffer with pixel (x, y) at index y * width + x. Every shape helper reaches the pixels
// through fill and then blend, and only gradient and writeJpeg touch them directly.
struct Canvas {
  int width, height;
  std::vector<Rgb> pixels;
  // The cast makes w * h multiply in size_t rather than int.
  Canvas(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  // No bounds check here, so callers must pass in-range coordinates. gradient and writeJpeg loop
  // strictly inside the canvas, and blend checks before it calls this.
  Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  void blend(int x, int y, Rgb c, double alpha) {
    // Dropping out-of-canvas pixels lets shapes reach past the edges freely. An alpha of zero or
    // less leaves the pixel unchanged.
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
    Rgb& p = at(x, y);
    // Capping alpha at 1 makes full coverage replace the colour outright instead of overshooting
    // past it.
    p = mix(p, c, std::min(alpha, 1.0));
  }
  // Fills every pixel of the box by the share of its 4x4 sub-samples that lie inside the
  // shape, which gives smooth edges for any shape without special code per shape.
  void fill(double x0, double y0, double x1, double y1, const Inside& inside, Rgb c, double alpha = 1.0) {
    // The box is widened by one pixel on each side and then clipped to the canvas, because int()
    // truncates. For x1 = 10.7 the loop still reaches x = 11, so a partly covered edge pixel is
    // not lost. For x0 = -5.5 it starts at -6 and is clamped to 0.
    for (int y = std::max(0, int(y0) - 1); y <= std::min(height - 1, int(y1) + 1); ++y)
      for (int x = std::max(0, int(x0) - 1); x <= std::min(width - 1, int(x1) + 1); ++x) {
        int hits = 0;
        // The sixteen samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in each direction, never
        // on its edges.
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++hits;
        // Coverage scales alpha: 8 hits of 16 at alpha 0.9 blends with 0.45. Pixels with no hits
        // are skipped entirely.
        if (hits) blend(x, y, c, alpha * hits / 16.0);
      }
  }
  // Overwrites every pixel and ignores earlier drawing, so it must come first. Each row mixes from
  // top to bottom, and the result is then pulled toward left_tint with weight tint at x = 0,
  // falling to 0 at the right edge. The max(1, …) keeps one-pixel-wide or one-pixel-tall canvases
  // from dividing by zero.
  void gradient(Rgb top, Rgb bottom, Rgb left_tint, double tint) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        at(x, y) = mix(mix(top, bottom, double(y) / std::max(1, height - 1)), left_tint,
                       tint * (1.0 - double(x) / std::max(1, width - 1)));
  }
};

// Shape helpers: each adds one filled shape.
void disc(Canvas& c, double cx, double cy, double r, Rgb col, double a = 1.0) {
  c.fill(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; }, col, a);
}
// Annulus whose outer edge is r and whose inner edge is r - w, so the band grows inward from the
// given radius.
void ring(Canvas& c, double cx, double cy, double r, double w, Rgb col, double a = 1.0) {
  c.fill(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy);
    return d <= r && d >= r - w;
  }, col, a);
}
void ellipse(Canvas& c, double cx, double cy, double rx, double ry, double angle, Rgb col, double a = 1.0) {
  // The bounding square uses the larger radius, so it contains the ellipse at any rotation.
  const double cs = std::cos(angle), sn = std::sin(angle), r = std::max(rx, ry);
  c.fill(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) {
    // Rotates the point by -angle into the ellipse's own frame, so rx lies along the direction
    // angle. Because y grows downward, positive angles turn clockwise on screen.
    const double u = (x - cx) * cs + (y - cy) * sn, v = -(x - cx) * sn + (y - cy) * cs;
    return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0;
  }, col, a);
}
void rect(Canvas& c, double x0, double y0, double x1, double y1, Rgb col, double a = 1.0) {
  // Half-open on both axes: rect(c, 0, 118, 600, 130, …) covers rows 118 to 129, and adjoining
  // rects neither overlap nor leave a gap.
  c.fill(x0, y0, x1, y1, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, col, a);
}
void roundRect(Canvas& c, double x0, double y0, double x1, double y1, double r, Rgb col, double a = 1.0) {
  c.fill(x0, y0, x1, y1, [=](double x, double y) {
    // Finds the nearest point of the inner rectangle shrunk by r on every side. Points within r of
    // it form the body plus quarter-circle corners.
    const double qx = std::clamp(x, x0 + r, x1 - r), qy = std::clamp(y, y0 + r, y1 - r);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && std::hypot(x - qx, y - qy) <= r;
  }, col, a);
}
void line(Canvas& c, double x0, double y0, double x1, double y1, double w, Rgb col, double a = 1.0) {
  // A capsule: every point within w / 2 of the segment, which gives round caps and smooth joins
  // between consecutive segments.
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy, h = w / 2;
  c.fill(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
         [=](double x, double y) {
           // t is the projection of the point onto the segment, clamped to its ends. A zero-length
           // segment falls back to a disc around (x0, y0).
           const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
           return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= h;
         }, col, a);
}
void polygon(Canvas& c, std::vector<std::pair<double, double>> pts, Rgb col, double a = 1.0) {
  // The sentinels are overwritten by the first point, leaving the polygon's bounding box.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (auto [x, y] : pts) { x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y); }
  c.fill(x0, y0, x1, y1, [pts](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      // Even-odd crossing test: each edge straddling the horizontal through y and lying right of x
      // flips the state. The straddle check guarantees yi != yj, so the division is defined, and
      // self-overlapping outlines fill by the even-odd rule.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  }, col, a);
}
void arc(Canvas& c, double cx, double cy, double r, double from, double to, double w, Rgb col, double a = 1.0) {
  // The arc is approximated by 48 capsule segments. Their round caps hide the joins, and sweeps of
  // about a full turn still look curved. Angles are in radians, clockwise on screen.
  const int steps = 48;
  for (int i = 0; i < steps; ++i) {
    const double t0 = from + (to - from) * i / steps, t1 = from + (to - from) * (i + 1) / steps;
    line(c, cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1), cy + r * std::sin(t1), w, col, a);
  }
}

bool writeJpeg(const Canvas& canvas, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::perror(path.c_str());
    return false;
  }
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // libjpeg's standard error manager reports fatal errors by exiting the process, so no error
  // branch follows the calls below.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = canvas.width;
  info.image_height = canvas.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Must run after in_color_space is set, because the defaults are derived from it.
  jpeg_set_defaults(&info);
  // Quality 88 on libjpeg's 0–100 scale. TRUE restricts the quantization tables to
  // baseline-compatible values.
  jpeg_set_quality(&info, 88, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One packed RGB row buffer, reused for each scanline.
  std::vector<unsigned char> row(static_cast<size_t>(canvas.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the source
  // row.
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < canvas.width; ++x) {
      const Rgb& p = canvas.pixels[static_cast<size_t>(info.next_scanline) * canvas.width + x];
      // Clamps, then truncates: 254.9 becomes 254 and -3 becomes 0.
      row[x * 3] = static_cast<unsigned char>(std::clamp(p.r, 0.0, 255.0));
      row[x * 3 + 1] = static_cast<unsigned char>(std::clamp(p.g, 0.0, 255.0));
      row[x * 3 + 2] = static_cast<unsigned char>(std::clamp(p.b, 0.0, 255.0));
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Succeeds only if fclose does, so a buffered write error that appears at close still reports
  // failure.
  return std::fclose(out) == 0;
}

constexpr double kPi = std::numbers::pi;
const Rgb kWhite{255, 255, 255};

// A thin separator line that fades out to both sides, with a small motif in the middle.
Canvas separator(Rgb background, Rgb lineColour, const std::function<void(Canvas&)>& motif, int height = 16) {
  Canvas c(600, height, background);
  for (int x = 0; x < 600; ++x) {
    // Line intensity falls off from the centre: 1 at x = 300, about 0.82 at x = 150, and 0 at both
    // ends.
    const double fade = 1.0 - std::pow(std::abs(x - 300) / 300.0, 2.5);
    // The lower of the two rows is drawn at 60 percent, giving a soft double line. For height 16
    // these are rows 7 and 8.
    c.blend(x, height / 2 - 1, lineColour, fade);
    c.blend(x, height / 2, lineColour, fade * 0.6);
  }
  // Clears a 60-pixel gap in the middle so the motif, drawn next, sits on plain background rather
  // than over the line.
  rect(c, 270, 0, 330, height, background);
  motif(c);
  return c;
}

// ---- Café Lindenblatt: cream, coffee brown, terracotta ------------------------------------
const Rgb kCream{255, 248, 238}, kCoffee{74, 52, 38}, kTerracotta{181, 84, 44}, kLinden{122, 150, 72}, kLatte{214, 180, 140};

void lindenLeaf(Canvas& c, double x, double y, double size, double angle, Rgb col) {
  ellipse(c, x, y, size, size * 0.72, angle, col);
  // Stem runs from 1.5 × size behind the centre, along the leaf's own angle, up to its centre.
  line(c, x - std::cos(angle) * size * 1.5, y - std::sin(angle) * size * 1.5, x, y, 1.6, col);
}

// base is the y of the cup's bottom, and w scales every part. The order is saucer, trapezoid body,
// handle ring and then the surface ellipse on the rim, each painting over the one before.
void coffeeCup(Canvas& c, double cx, double base, double w, Rgb cup, Rgb coffee) {
  ellipse(c, cx, base + 4, w * 0.95, w * 0.18, 0, mix(cup, kCoffee, 0.25));  // saucer
  polygon(c, {{cx - w * 0.6, base - w * 0.9}, {cx + w * 0.6, base - w * 0.9}, {cx + w * 0.45, base}, {cx - w * 0.45, base}}, cup);
  ring(c, cx + w * 0.66, base - w * 0.55, w * 0.22, w * 0.09, cup);
  ellipse(c, cx, base - w * 0.9, w * 0.6, w * 0.12, 0, coffee);
}

Canvas cafeHeader() {
  Canvas c(600, 130, kCream);
  c.gradient(kCream, {246, 230, 208}, {255, 255, 255}, 0.3);
  rect(c, 0, 118, 600, 130, kTerracotta);
  rect(c, 0, 114, 600, 117, kLatte);
  coffeeCup(c, 80, 96, 44, kWhite, kCoffee);
  // Three steam arcs, 12 pixels apart, each sweeping from 0.6π to 1.5π.
  for (int i = 0; i < 3; ++i) arc(c, 68 + i * 12, 30, 9, kPi * 0.6, kPi * 1.5, 2.2, kLatte);
  // Leaves wobble vertically by 22 × sin(1.3 i). Sizes cycle 11, 13, 15, and colours move 0, 20
  // and 40 percent toward kCream.
  for (int i = 0; i < 7; ++i)
    lindenLeaf(c, 420 + i * 25, 38 + 22 * std::sin(i * 1.3), 11 + (i % 3) * 2, 0.4 + i * 0.7,
               mix(kLinden, kCream, (i % 3) * 0.2));
  roundRect(c, 160, 46, 360, 56, 5, kCoffee);
  roundRect(c, 160, 66, 300, 72, 3, kTerracotta, 0.8);
  return c;
}

Canvas cafeCake() {
  Canvas c(150, 100, {250, 236, 222});
  ellipse(c, 75, 80, 62, 12, 0, kWhite);
  // The polygons overlap deliberately, and later ones paint over earlier ones, so the order gives
  // the layering.
  polygon(c, {{30, 76}, {118, 60}, {118, 40}, {30, 52}}, {236, 206, 160});
  polygon(c, {{30, 62}, {118, 50}, {118, 46}, {30, 58}}, {142, 64, 52});
  polygon(c, {{30, 52}, {118, 40}, {104, 32}, {22, 44}}, {250, 244, 236});
  polygon(c, {{30, 52}, {22, 44}, {22, 70}, {30, 76}}, {222, 190, 146});
  // Each disc steps 20 right and 2.5 up, roughly following the slope of the top face from (30, 52)
  // to (118, 40).
  for (int i = 0; i < 4; ++i) disc(c, 40 + i * 20, 43 - i * 2.5, 4.5, {196, 28, 52});
  return c;
}

Canvas cafeBreakfast() {
  Canvas c(150, 100, {234, 222, 204});
  // Six stripes, 2 pixels tall and 17 apart, at rows 0, 17, … 85.
  for (int i = 0; i < 6; ++i) rect(c, 0, i * 17, 150, i * 17 + 2, {222, 206, 184});
  disc(c, 62, 52, 40, kWhite);
  ring(c, 62, 52, 40, 3, {226, 226, 220});
  ellipse(c, 50, 48, 20, 14, 0.3, {246, 246, 240});
  disc(c, 53, 48, 8, {248, 182, 40});
  ellipse(c, 78, 66, 16, 8, -0.4, {196, 128, 64});
  ellipse(c, 80, 38, 10, 6, 0.8, kLinden);
  coffeeCup(c, 122, 76, 20, kWhite, kCoffee);
  return c;
}

Canvas cafeGarden() {
  Canvas c(150, 100, {196, 222, 236});
  c.gradient({176, 210, 232}, {232, 240, 226}, kWhite, 0.2);
  rect(c, 0, 78, 150, 100, {150, 178, 98});
  rect(c, 70, 28, 76, 82, {110, 84, 60});
  disc(c, 73, 26, 26, kLinden);
  disc(c, 58, 34, 16, mix(kLinden, kCream, 0.15));
  disc(c, 90, 34, 17, mix(kLinden, kCoffee, 0.15));
  for (int t = 0; t < 2; ++t) {
    // The two items sit at x = 28 and x = 112.
    const double x = 28 + t * 84;
    ellipse(c, x, 72, 16, 4, 0, kTerracotta);
    rect(c, x - 1.5, 72, x + 1.5, 90, kCoffee);
    line(c, x - 10, 90, x + 10, 90, 2, kCoffee);
  }
  return c;
}

// ---- Radwerk Kettenblatt: graphite, signal orange ------------------------------------------
const Rgb kGraphite{46, 50, 56}, kOrange{240, 124, 30}, kSteel{170, 178, 186}, kAsphalt{88, 94, 102};

void wheel(Canvas& c, double cx, double cy, double r, Rgb tyre, Rgb spokes) {
  // Tyre thickness is 14 percent of r. The rim ring sits at 0.84 r, where the 12 spokes, spaced
  // π/6 apart, end.
  ring(c, cx, cy, r, r * 0.14, tyre);
  ring(c, cx, cy, r * 0.84, 1.5, spokes);
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    line(c, cx, cy, cx + std::cos(a) * r * 0.84, cy + std::sin(a) * r * 0.84, 1.0, spokes, 0.9);
  }
  disc(c, cx, cy, r * 0.1, spokes);
}

void bicycle(Canvas& c, double x, double y, double r, Rgb frame, Rgb tyre, Rgb spokes) {
  wheel(c, x, y, r, tyre, spokes);
  // Wheel centres are 2.6 r apart, and the frame points below are placed relative to the rear hub
  // at (x, y).
  wheel(c, x + r * 2.6, y, r, tyre, spokes);
  const double bx = x + r * 1.15, by = y;                      // bottom bracket
  const double sx = x + r * 0.85, sy = y - r * 1.15;            // seat
  const double hx = x + r * 2.15, hy = y - r * 1.2;             // head
  line(c, x, y, bx, by, 3, frame);
  line(c, x, y, sx, sy, 3, frame);
  line(c, sx, sy, bx, by, 3.5, frame);
  line(c, sx, sy, hx, hy, 3.5, frame);
  line(c, bx, by, hx, hy, 3.5, frame);
  line(c, hx, hy, x + r * 2.6, y, 3, frame);
  line(c, sx - 8, sy - 5, sx + 8, sy - 5, 4, tyre);
  line(c, hx, hy, hx + 4, hy - 9, 3, frame);
  line(c, hx - 2, hy - 9, hx + 12, hy - 9, 3, tyre);
  ring(c, bx, by, r * 0.22, 2.5, frame);
}

void cog(Canvas& c, double cx, double cy, double r, int teeth, Rgb col, Rgb hole) {
  disc(c, cx, cy, r * 0.82, col);
  for (int i = 0; i < teeth; ++i) {
    const double a = i * 2 * kPi / teeth;
    // Teeth run from 0.7 r to r, and each is half as thick as the arc spacing between teeth. For r
    // = 40 and 24 teeth the spacing is about 10.5 and the width about 5.2. Round caps push the
    // tips slightly past r.
    line(c, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7, cx + std::cos(a) * r, cy + std::sin(a) * r,
         r * 2 * kPi / teeth * 0.5, col);
  }
  // The hole colour is passed in by the caller, so it can match whatever lies behind the cog.
  disc(c, cx, cy, r * 0.34, hole);
}

Canvas radHeader() {
  Canvas c(600, 120, kGraphite);
  c.gradient({58, 62, 70}, {34, 37, 42}, {70, 76, 84}, 0.3);
  polygon(c, {{330, 0}, {400, 0}, {330, 120}, {260, 120}}, kOrange, 0.9);
  polygon(c, {{410, 0}, {430, 0}, {360, 120}, {340, 120}}, kOrange, 0.5);
  bicycle(c, 40, 80, 30, kOrange, {20, 22, 26}, kSteel);
  cog(c, 520, 60, 40, 24, kSteel, kGraphite);
  cog(c, 568, 100, 22, 14, mix(kSteel, kGraphite, 0.3), kGraphite);
  roundRect(c, 160, 40, 250, 50, 4, kWhite, 0.9);
  roundRect(c, 160, 62, 230, 68, 3, kSteel, 0.8);
  return c;
}

Canvas radService() {
  Canvas c(150, 100, {226, 230, 234});
  rect(c, 0, 84, 150, 100, kAsphalt);
  wheel(c, 75, 50, 36, kGraphite, kAsphalt);
  line(c, 20, 20, 64, 48, 7, kOrange);                         // wrench handle
  ring(c, 18, 18, 10, 6, kOrange);
  // A rect in the background colour cuts into the ring drawn just before, opening it.
  rect(c, 8, 10, 16, 18, {226, 230, 234});
  return c;
}

Canvas radChain() {
  Canvas c(150, 100, {244, 240, 232});
  cog(c, 48, 52, 34, 30, kGraphite, {244, 240, 232});
  cog(c, 122, 52, 16, 14, kAsphalt, {244, 240, 232});
  for (int i = 0; i < 18; ++i) {
    // Eighteen links spread evenly from x = 48 to x = 122, that is 74 / 17 ≈ 4.35 apart, spanning
    // the two cog centres.
    const double x = 48 + i * (74.0 / 17);
    roundRect(c, x - 3, 14, x + 3, 22, 2, kOrange);
    roundRect(c, x - 3, 82, x + 3, 90, 2, kOrange);
  }
  return c;
}

Canvas radTour() {
  Canvas c(150, 100, {250, 210, 150});
  c.gradient({252, 196, 120}, {250, 232, 200}, kWhite, 0.1);
  disc(c, 110, 34, 16, {255, 244, 214});
  polygon(c, {{0, 70}, {40, 44}, {80, 66}, {120, 40}, {150, 58}, {150, 100}, {0, 100}}, {118, 104, 120});
  polygon(c, {{0, 86}, {150, 76}, {150, 100}, {0, 100}}, kAsphalt);
  bicycle(c, 44, 80, 10, kOrange, kGraphite, kSteel);
  return c;
}

// ---- Kanzlei Brandt: navy, gold, paper ---------------------------------------------------------
const Rgb kNavy{22, 40, 74}, kGold{190, 150, 70}, kPaper{250, 248, 242}, kSlate{92, 110, 140};

Canvas steuerHeader() {
  Canvas c(600, 110, kPaper);
  rect(c, 0, 0, 600, 96, kNavy);
  // Each bar is 12 pixels taller than the last. Colours run from kSlate toward kGold in fifths, so
  // the last bar reaches only 0.8 of the way.
  for (int i = 0; i < 5; ++i) rect(c, 470 + i * 22, 70 - i * 12, 486 + i * 22, 96, mix(kSlate, kGold, i / 5.0), 0.9);
  line(c, 462, 74, 572, 22, 2.5, kGold);
  disc(c, 572, 22, 4, kGold);
  rect(c, 0, 96, 600, 99, kGold);
  // Three columns of a portico, the sign of a solid office.
  polygon(c, {{30, 36}, {80, 16}, {130, 36}}, kGold);
  for (int i = 0; i < 3; ++i) rect(c, 40 + i * 32, 40, 52 + i * 32, 80, kPaper);
  rect(c, 30, 82, 130, 88, kGold);
  roundRect(c, 160, 38, 320, 48, 4, kPaper);
  roundRect(c, 160, 60, 280, 66, 3, kGold);
  return c;
}

Canvas steuerCalendar() {
  Canvas c(150, 100, {236, 240, 246});
  roundRect(c, 28, 12, 122, 92, 6, kWhite);
  roundRect(c, 28, 12, 122, 32, 6, kNavy);
  // The square rect repaints the lower corners of the rounded band, so only its top corners stay
  // rounded.
  rect(c, 28, 24, 122, 32, kNavy);
  for (int i = 0; i < 2; ++i) roundRect(c, 50 + i * 42, 6, 56 + i * 42, 20, 3, kGold);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 6; ++k) rect(c, 36 + k * 14, 40 + r * 12, 46 + k * 14, 48 + r * 12, {214, 220, 230});
  disc(c, 83, 68, 9, {200, 60, 50}, 0.85);
  return c;
}

Canvas steuerDocuments() {
  Canvas c(150, 100, {232, 226, 212});
  for (int i = 0; i < 3; ++i) {
    const double x = 30 + i * 14, y = 20 - i * 6;
    // A translucent black rect offset by 3 pixels acts as the shadow of the sheet drawn next.
    rect(c, x + 3, y + 3, x + 63, y + 83, {0, 0, 0}, 0.12);
    rect(c, x, y, x + 60, y + 80, kWhite);
    // Seven lines per sheet, with lengths cycling 44, 36, 28.
    for (int l = 0; l < 7; ++l) rect(c, x + 8, y + 12 + l * 9, x + 52 - (l % 3) * 8, y + 15 + l * 9, kSlate, 0.6);
  }
  line(c, 96, 86, 132, 30, 5, kGold);                           // pen
  polygon(c, {{93, 91}, {96, 82}, {100, 85}}, kNavy);
  return c;
}

Canvas steuerChart() {
  Canvas c(150, 100, kPaper);
  rect(c, 18, 86, 134, 88, kNavy);
  rect(c, 18, 12, 20, 88, kNavy);
  const double heights[] = {22, 34, 30, 48, 62};
  // Bar i rises heights[i] above the base line at y = 86. Only the fifth and tallest bar uses
  // kGold.
  for (int i = 0; i < 5; ++i) rect(c, 30 + i * 21, 86 - heights[i], 44 + i * 21, 86, i == 4 ? kGold : kSlate);
  line(c, 37, 58, 121, 18, 2, kGold);
  polygon(c, {{124, 12}, {126, 24}, {114, 18}}, kGold);
  return c;
}

// ---- Yogastudio Atemraum: sage, lilac, sunrise --------------------------------------------------
const Rgb kSage{138, 166, 140}, kMoss{84, 112, 92}, kLilac{168, 146, 196}, kMist{244, 247, 242}, kPeach{246, 196, 160};

void lotus(Canvas& c, double cx, double cy, double s, Rgb petal, Rgb inner) {
  // Five petals, i = -2 to 2, spread 0.35 s apart. Outer petals sit lower, tilt by 0.42 rad per
  // step and are lightened by 12 percent per step.
  for (int i = -2; i <= 2; ++i)
    ellipse(c, cx + i * s * 0.35, cy - s * 0.45 + std::abs(i) * s * 0.12, s * 0.22, s * 0.6, i * 0.42,
            mix(petal, kWhite, std::abs(i) * 0.12));
  ellipse(c, cx, cy - s * 0.5, s * 0.18, s * 0.55, 0, inner);
  ellipse(c, cx, cy + s * 0.12, s * 0.9, s * 0.14, 0, kMoss);
}

Canvas yogaHeader() {
  Canvas c(600, 130, kMist);
  c.gradient({250, 226, 206}, kMist, kWhite, 0.2);
  disc(c, 300, 96, 54, kPeach, 0.9);
  disc(c, 300, 96, 40, {250, 214, 180});
  polygon(c, {{0, 100}, {90, 70}, {190, 96}, {300, 74}, {420, 98}, {520, 72}, {600, 90}, {600, 130}, {0, 130}}, kSage);
  polygon(c, {{0, 116}, {150, 98}, {320, 112}, {470, 96}, {600, 110}, {600, 130}, {0, 130}}, kMoss);
  lotus(c, 300, 112, 28, kLilac, {222, 206, 236});
  // Four arcs, each shifted 9 right with radius 9 larger, all over the same angle range at alpha
  // 0.5.
  for (int i = 0; i < 4; ++i) arc(c, 80 + i * 9, 36, 20 + i * 9, kPi * 1.1, kPi * 1.9, 1.4, kLilac, 0.5);
  return c;
}

Canvas yogaMat() {
  Canvas c(150, 100, {238, 232, 244});
  polygon(c, {{18, 80}, {118, 80}, {136, 92}, {36, 92}}, kSage);
  ellipse(c, 26, 84, 8, 6, 0, kMoss);
  // A figure in the tree pose, drawn from strokes.
  disc(c, 80, 18, 7, kMoss);
  line(c, 80, 26, 80, 54, 6, kMoss);
  line(c, 80, 54, 80, 80, 5, kMoss);
  line(c, 80, 54, 68, 64, 4.5, kMoss);
  line(c, 68, 64, 80, 70, 4.5, kMoss);
  line(c, 80, 30, 70, 10, 3.5, kMoss);
  line(c, 80, 30, 90, 10, 3.5, kMoss);
  return c;
}

Canvas yogaLeaves() {
  Canvas c(150, 100, kMist);
  for (int i = 0; i < 9; ++i) {
    // Nine leaves fan out around -π/2, straight up, in steps of 0.32 rad, covering ±1.28 rad.
    // Their centres lie 40 pixels from (75, 92), and each leaf points along its own radius.
    const double a = -kPi / 2 + (i - 4) * 0.32;
    ellipse(c, 75 + std::cos(a) * 40, 92 + std::sin(a) * 40, 26, 7, a, mix(kSage, kMoss, (i % 3) / 3.0));
  }
  disc(c, 118, 24, 12, kPeach);
  return c;
}

Canvas yogaTea() {
  Canvas c(150, 100, {250, 240, 228});
  ellipse(c, 75, 84, 50, 9, 0, {226, 214, 200});
  polygon(c, {{42, 40}, {108, 40}, {100, 84}, {50, 84}}, kLilac);
  ellipse(c, 75, 40, 33, 6, 0, {196, 150, 88});
  ring(c, 110, 58, 12, 5, kLilac);
  for (int i = 0; i < 3; ++i) arc(c, 60 + i * 15, 22, 7, kPi * 0.6, kPi * 1.6, 2, kSage);
  return c;
}

// ---- Korvane: the maker's own pictures ---------------------------------------------------------
const Rgb kKorvaneBlue{36, 88, 160}, kKorvaneSky{199, 218, 240}, kKorvaneLight{239, 246, 253}, kKorvaneRed{214, 76, 60};

void envelope(Canvas& c, double x, double y, double w, Rgb paper, Rgb edge) {
  // Height is 0.64 of the width. The two flap lines meet at the middle, 55 percent of the way
  // down.
  const double h = w * 0.64;
  rect(c, x, y, x + w, y + h, paper);
  line(c, x, y, x + w / 2, y + h * 0.55, 2, edge);
  line(c, x + w, y, x + w / 2, y + h * 0.55, 2, edge);
  line(c, x, y, x + w, y, 1.5, edge);
  line(c, x, y + h, x + w, y + h, 1.5, edge);
  line(c, x, y, x, y + h, 1.5, edge);
  line(c, x + w, y, x + w, y + h, 1.5, edge);
}

// A product box: a coloured card with the product's symbol, the same frame for all five.
Canvas productCard(Rgb colour, const std::function<void(Canvas&)>& symbol) {
  Canvas c(200, 150, kWhite);
  c.gradient(kKorvaneLight, kKorvaneSky, kWhite, 0.2);
  roundRect(c, 34, 18, 170, 136, 12, {0, 0, 0}, 0.15);
  roundRect(c, 30, 14, 166, 132, 12, colour);
  // The bottom band is the card colour darkened by 25 percent, and the rect that follows squares
  // off its top corners so it joins the card body cleanly.
  roundRect(c, 30, 104, 166, 132, 12, mix(colour, {0, 0, 0}, 0.25));
  rect(c, 30, 104, 166, 116, mix(colour, {0, 0, 0}, 0.25));
  // The symbol is drawn last, on top of the finished frame.
  symbol(c);
  return c;
}

Canvas productSendrix() {
  return productCard({232, 112, 40}, [](Canvas& c) {
    // Counting down draws the most offset envelope first, so the envelope for i = 0 ends up in
    // front.
    for (int i = 2; i >= 0; --i) envelope(c, 58 + i * 12, 34 + i * 10, 64, kWhite, {160, 70, 20});
  });
}
Canvas productRechnara() {
  return productCard({46, 140, 96}, [](Canvas& c) {
    rect(c, 70, 26, 126, 98, kWhite);
    for (int l = 0; l < 6; ++l) rect(c, 78, 36 + l * 9, 118 - (l % 2) * 14, 39 + l * 9, {120, 140, 130});
    rect(c, 96, 88, 120, 92, {46, 140, 96});
    ring(c, 120, 86, 14, 4, kWhite);
    line(c, 113, 86, 127, 86, 3, kWhite);
  });
}
Canvas productTerminello() {
  return productCard({70, 96, 180}, [](Canvas& c) {
    roundRect(c, 62, 30, 134, 98, 6, kWhite);
    rect(c, 62, 30, 134, 46, kKorvaneRed);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) rect(c, 70 + k * 16, 54 + r * 14, 80 + k * 16, 62 + r * 14, {196, 206, 230});
    disc(c, 120, 88, 14, {250, 210, 60});
    line(c, 120, 88, 120, 79, 2.5, {70, 96, 180});
    line(c, 120, 88, 127, 91, 2.5, {70, 96, 180});
  });
}
Canvas productEtikora() {
  return productCard({150, 70, 150}, [](Canvas& c) {
    for (int i = 0; i < 3; ++i) {
      roundRect(c, 56 + i * 8, 30 + i * 20, 130 + i * 8, 50 + i * 20, 5, kWhite);
      rect(c, 64 + i * 8, 37 + i * 20, 104 + i * 8, 40 + i * 20, {150, 70, 150}, 0.7);
      rect(c, 64 + i * 8, 43 + i * 20, 92 + i * 8, 45 + i * 20, {150, 70, 150}, 0.4);
    }
  });
}
Canvas productFormbrise() {
  return productCard({20, 150, 170}, [](Canvas& c) {
    roundRect(c, 58, 26, 138, 98, 6, kWhite);
    for (int r = 0; r < 3; ++r) {
      rect(c, 66, 34 + r * 18, 100, 37 + r * 18, {120, 150, 160});
      roundRect(c, 66, 40 + r * 18, 130, 48 + r * 18, 2, {210, 232, 236});
    }
    line(c, 104, 90, 112, 96, 3, {46, 160, 80});
    line(c, 112, 96, 130, 80, 3, {46, 160, 80});
  });
}

Canvas korvaneBanner() {
  Canvas c(900, 150, kKorvaneBlue);
  c.gradient({44, 104, 186}, {24, 60, 120}, {90, 150, 220}, 0.4);
  // Fourteen white discs at alpha 0.07 on a sine path. Where they overlap, their effect adds up to
  // lighter patches.
  for (int i = 0; i < 14; ++i) disc(c, 520 + i * 30, 75 + 45 * std::sin(i * 0.7), 14 + i * 2, kWhite, 0.07);
  for (int i = 0; i < 4; ++i) envelope(c, 60 + i * 34, 40 + i * 8, 90, mix(kWhite, kKorvaneSky, i * 0.2), kKorvaneBlue);
  // The product window writes the maker's name and its caption into the free middle.
  rect(c, 0, 142, 900, 150, kKorvaneRed);
  return c;
}

Canvas brevoraAbout() {
  Canvas c(160, 160, kKorvaneLight);
  c.gradient(kKorvaneLight, kKorvaneSky, kWhite, 0.1);
  disc(c, 80, 80, 62, kKorvaneBlue);
  envelope(c, 42, 58, 76, kWhite, kKorvaneBlue);
  // Three bars at y = 76, 82 and 88, each 6 pixels shorter than the one above.
  for (int l = 0; l < 3; ++l) rect(c, 54, 100 + l * 6 - 24, 80 - l * 6, 102 + l * 6 - 24, kKorvaneRed, 0.8);
  disc(c, 118, 46, 12, kKorvaneRed);
  return c;
}

Canvas tipBulb() {
  Canvas c(96, 120, kWhite);
  for (int i = 0; i < 8; ++i) {
    // Eight rays at angles -π to 0 in steps of π/7, covering the upper half, each running from
    // radius 34 to radius 44 around the bulb's centre.
    const double a = -kPi + i * kPi / 7;
    line(c, 48 + std::cos(a) * 34, 44 + std::sin(a) * 34, 48 + std::cos(a) * 44, 44 + std::sin(a) * 44, 3,
         {250, 200, 60});
  }
  disc(c, 48, 44, 26, {252, 220, 90});
  polygon(c, {{36, 60}, {60, 60}, {56, 82}, {40, 82}}, {252, 220, 90});
  disc(c, 42, 38, 7, kWhite, 0.7);
  for (int i = 0; i < 3; ++i) roundRect(c, 38, 84 + i * 7, 58, 89 + i * 7, 2, {140, 146, 156});
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  // Both folders are required. A missing argument exits with 2, which the program keeps apart from
  // the 1 it uses for write failures.
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s IMAGES_FOLDER INFO_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string images = argv[1], info = argv[2];
  // Each entry pairs an output path with the function that draws it. The folders must already
  // exist, because writeJpeg only opens files.
  const std::vector<std::pair<std::string, std::function<Canvas()>>> pictures = {
      {images + "/cafe_kopf.jpg", cafeHeader},
      {images + "/cafe_trenner.jpg", [] { return separator(kCream, kLatte, [](Canvas& c) { lindenLeaf(c, 300, 8, 6, 0.3, kLinden); }); }},
      {images + "/cafe_fuss.jpg", [] { return separator(kCream, kTerracotta, [](Canvas& c) { coffeeCup(c, 300, 13, 9, kTerracotta, kCoffee); }, 18); }},
      {images + "/cafe_1.jpg", cafeCake},
      {images + "/cafe_2.jpg", cafeBreakfast},
      {images + "/cafe_3.jpg", cafeGarden},
      {images + "/fahrradwerkstatt_kopf.jpg", radHeader},
      {images + "/fahrradwerkstatt_trenner.jpg", [] { return separator(kWhite, kAsphalt, [](Canvas& c) { cog(c, 300, 8, 7, 10, kOrange, kWhite); }); }},
      {images + "/fahrradwerkstatt_fuss.jpg", [] { return separator(kWhite, kOrange, [](Canvas& c) { for (int i = 0; i < 3; ++i) disc(c, 288 + i * 12, 8, 3, kGraphite); }); }},
      {images + "/fahrradwerkstatt_1.jpg", radService},
      {images + "/fahrradwerkstatt_2.jpg", radChain},
      {images + "/fahrradwerkstatt_3.jpg", radTour},
      {images + "/steuerberatung_kopf.jpg", steuerHeader},
      {images + "/steuerberatung_trenner.jpg", [] { return separator(kWhite, kNavy, [](Canvas& c) { polygon(c, {{300, 2}, {306, 8}, {300, 14}, {294, 8}}, kGold); }); }},
      {images + "/steuerberatung_fuss.jpg", [] { return separator(kWhite, kGold, [](Canvas& c) { rect(c, 284, 6, 316, 10, kNavy); }); }},
      {images + "/steuerberatung_1.jpg", steuerCalendar},
      {images + "/steuerberatung_2.jpg", steuerDocuments},
      {images + "/steuerberatung_3.jpg", steuerChart},
      {images + "/yogastudio_kopf.jpg", yogaHeader},
      {images + "/yogastudio_trenner.jpg", [] { return separator(kMist, kSage, [](Canvas& c) { for (int i = -1; i <= 1; ++i) disc(c, 300 + i * 10, 8, i == 0 ? 4 : 2.5, kLilac); }); }},
      {images + "/yogastudio_fuss.jpg", [] { return separator(kMist, kLilac, [](Canvas& c) { lotus(c, 300, 14, 12, kLilac, kWhite); }, 20); }},
      {images + "/yogastudio_1.jpg", yogaMat},
      {images + "/yogastudio_2.jpg", yogaLeaves},
      {images + "/yogastudio_3.jpg", yogaTea},
      {info + "/product_sendrix.jpg", productSendrix},
      {info + "/product_rechnara.jpg", productRechnara},
      {info + "/product_terminello.jpg", productTerminello},
      {info + "/product_etikora.jpg", productEtikora},
      {info + "/product_formbrise.jpg", productFormbrise},
      {info + "/banner.jpg", korvaneBanner},
      {info + "/about.jpg", brevoraAbout},
      {info + "/tip.jpg", tipBulb},
  };
  bool ok = true;
  // writeJpeg runs before && ok is checked, so every picture is still written after an earlier
  // failure, and any single failure makes the exit code 1.
  for (const auto& [path, draw] : pictures) ok = writeJpeg(draw(), path) && ok;
  return ok ? 0 : 1;
}
