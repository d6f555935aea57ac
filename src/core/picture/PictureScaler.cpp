// Resampling, smoothing and the rewriting of a scaled picture file.
#include "picture/PictureScaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "picture/JpegImage.h"
#include "platform/FileUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// a * b / c rounded to the nearest integer, halves away from zero (all values >= 0).
std::int64_t RoundedQuotient(std::int64_t a, std::int64_t b, std::int64_t c) { return (2 * a * b + c) / (2 * c); }

class BitmapRows : public RowSource {
 public:
  explicit BitmapRows(const Bitmap24& bitmap) : bitmap_(bitmap) {}
  int width() const override { return bitmap_.width; }
  int height() const override { return bitmap_.height; }
  const std::uint8_t* Row(int index) override { return bitmap_.Row(index); }

 private:
  const Bitmap24& bitmap_;
};

// Decodes rows on demand into two alternating buffers: row k lives in buffer k % 2, so the
// row before the newest one is still there when the resampler needs the pair.
class JpegRows : public RowSource {
 public:
  explicit JpegRows(JpegRowReader& reader)
      : reader_(reader),
        buffers_{std::vector<std::uint8_t>(static_cast<std::size_t>(reader.width()) * 3),
                 std::vector<std::uint8_t>(static_cast<std::size_t>(reader.width()) * 3)} {}
  int width() const override { return reader_.width(); }
  int height() const override { return reader_.height(); }
  const std::uint8_t* Row(int index) override {
    if (index < next_ - 2 || index >= height()) return nullptr;
    while (next_ <= index) {
      status_ = reader_.ReadRow(buffers_[next_ % 2].data());
      if (!status_.ok()) return nullptr;
      ++next_;
    }
    return buffers_[index % 2].data();
  }
  PictureStatus status() const override { return status_; }

 private:
  JpegRowReader& reader_;
  std::array<std::vector<std::uint8_t>, 2> buffers_;
  int next_ = 0;
  PictureStatus status_;
};

bool CopyRows(RowSource& source, Bitmap24& target) {
  for (int y = 0; y < target.height; ++y) {
    const std::uint8_t* row = source.Row(y);
    if (!row) return false;
    std::memcpy(target.Row(y), row, target.rowBytes());
  }
  return true;
}

void ResampleRow(const std::uint8_t* upper, const std::uint8_t* lower, int sourceWidth, std::uint32_t a,
                 std::uint32_t b, std::uint32_t xStep, std::uint8_t* out, int targetWidth) {
  std::uint64_t xP = 0;
  for (int x = 0; x < targetWidth; ++x, xP += xStep, out += 3) {
    // The clamps only matter when enlarging far beyond the source; within them the right
    // neighbour of the last column is that column itself.
    const int t = static_cast<int>(std::min<std::uint64_t>(xP >> 16, sourceWidth - 1));
    const int right = t + 1 < sourceWidth ? t + 1 : t;
    const BilinearWeights w = WeightsFor(static_cast<std::uint32_t>(xP & 0xFFFF), a, b);
    const std::uint8_t* u0 = upper + 3 * t;
    const std::uint8_t* u1 = upper + 3 * right;
    const std::uint8_t* l0 = lower + 3 * t;
    const std::uint8_t* l1 = lower + 3 * right;
    for (int c = 0; c < 3; ++c)
      out[c] = static_cast<std::uint8_t>((u0[c] * w.w1 + u1[c] * w.w2 + l0[c] * w.w3 + l1[c] * w.w4) >> 16);
  }
}

}  // namespace

int TargetHeight(int targetWidth, int sourceWidth, int sourceHeight) {
  if (sourceWidth <= 0) return 0;
  const auto height = RoundedQuotient(targetWidth, sourceHeight, sourceWidth);
  return static_cast<int>(std::max<std::int64_t>(height, 1));
}

std::uint32_t FixedPointStep(int sourceSize, int targetSize) {
  return static_cast<std::uint32_t>(RoundedQuotient(sourceSize - 1, 65536, targetSize));
}

BilinearWeights WeightsFor(std::uint32_t f, std::uint32_t a, std::uint32_t b) {
  const auto w2 = static_cast<std::uint32_t>((static_cast<std::uint64_t>(f) * a + 32768) >> 16);
  const auto w4 = static_cast<std::uint32_t>((static_cast<std::uint64_t>(f) * b + 32768) >> 16);
  return {a - w2, w2, b - w4, w4};
}

bool Resample(RowSource& source, Bitmap24& target) {
  const int sw = source.width();
  const int sh = source.height();
  if (sw <= 0 || sh <= 0 || target.empty()) return sw > 0 && sh > 0;
  if (sw == target.width && sh == target.height) return CopyRows(source, target);

  const std::uint32_t xStep = FixedPointStep(sw, target.width);
  const std::uint32_t yStep = FixedPointStep(sh, target.height);
  std::uint64_t yP = 0;
  for (int y = 0; y < target.height; ++y, yP += yStep) {
    const int upperIndex = static_cast<int>(std::min<std::uint64_t>(yP >> 16, sh - 1));
    const int lowerIndex = upperIndex < sh - 1 ? upperIndex + 1 : upperIndex;
    const std::uint8_t* upper = source.Row(upperIndex);
    const std::uint8_t* lower = upper ? source.Row(lowerIndex) : nullptr;
    if (!lower) return false;
    // a + b = 65537, so a uniform picture keeps its exact value: v * 65537 >> 16 = v.
    const auto fraction = static_cast<std::uint32_t>(yP & 0xFFFF);
    ResampleRow(upper, lower, sw, 65536 - fraction, fraction + 1, xStep, target.Row(y), target.width);
  }
  return true;
}

void Resample(const Bitmap24& source, Bitmap24& target) {
  BitmapRows rows(source);
  Resample(rows, target);
}

void Smooth(Bitmap24& picture, int strength) {
  if (strength <= 0 || picture.empty()) return;
  // (N - C) * 50 / (P + 50), truncated toward zero, for every difference -255..255.
  std::array<int, 511> pull{};
  for (int d = -255; d <= 255; ++d) pull[d + 255] = d * 50 / (strength + 50);

  const auto pullTowards = [&pull](const std::uint8_t* c, std::uint8_t* n) {
    if (n[0] == c[0] && n[1] == c[1] && n[2] == c[2]) return;
    for (int k = 0; k < 3; ++k) n[k] = static_cast<std::uint8_t>(c[k] + pull[n[k] - c[k] + 255]);
  };

  const int w = picture.width;
  const int h = picture.height;
  for (int r = 0; r < h; ++r) {
    std::uint8_t* row = picture.Row(r);
    std::uint8_t* above = r > 0 ? picture.Row(r - 1) : nullptr;
    std::uint8_t* below = r < h - 1 ? picture.Row(r + 1) : nullptr;
    for (int i = 0; i < w; ++i) {
      // The current colour as it is now, after the pulls of the pixels before it.
      const std::uint8_t c[3] = {row[3 * i], row[3 * i + 1], row[3 * i + 2]};
      if (i > 0) pullTowards(c, row + 3 * (i - 1));
      if (i < w - 1) pullTowards(c, row + 3 * (i + 1));
      if (above) pullTowards(c, above + 3 * i);
      if (below) pullTowards(c, below + 3 * i);
    }
  }
}

fs::path PictureBackupPath(const fs::path& file) {
  fs::path backup = file;
  backup.replace_extension(".$$$");
  return backup;
}

namespace {

// Decodes, resamples and smooths the picture and encodes the result, all in memory, so
// that nothing on disk changes unless the new picture is complete.
ScaleResult BuildScaledPicture(std::string_view jpegBytes, int width, int quality, int smoothing,
                               std::string& encoded) {
  ScaleResult result;
  JpegRowReader reader(jpegBytes);
  if (result.status = reader.Open(); !result.status.ok()) return result;
  result.width = reader.width();
  result.height = reader.height();
  if (width >= reader.width()) return result;

  const int height = TargetHeight(width, reader.width(), reader.height());
  if (static_cast<std::int64_t>(width) * height > kMaxBitmapPixels) {
    result.status = PictureStatus::Failed(PictureProblem::TooLarge, "The scaled picture would be too large");
    return result;
  }
  Bitmap24 scaled(width, height);
  JpegRows rows(reader);
  if (!Resample(rows, scaled)) {
    result.status = rows.status();
    return result;
  }
  Smooth(scaled, smoothing);
  if (result.status = EncodeJpeg(scaled, std::clamp(quality, 5, 100), encoded); !result.status.ok()) return result;
  result.scaled = true;
  result.width = width;
  result.height = height;
  return result;
}

PictureStatus WriteFailure(const std::string& what, const fs::path& path, const std::error_code& ec) {
  return PictureStatus::Failed(PictureProblem::WriteFailed, what + " \"" + path.string() + "\": " + ec.message());
}

}  // namespace

ScaleResult ScalePicture(const fs::path& file, int width, int quality, int smoothing) {
  ScaleResult result;
  if (width < 1) {
    result.status = PictureStatus::Failed(PictureProblem::BadWidth, "The width must be at least one pixel");
    return result;
  }
  std::string original;
  if (result.status = ReadPictureBytes(file, original); !result.status.ok()) return result;
  std::string encoded;
  result = BuildScaledPicture(original, width, quality, smoothing, encoded);
  if (!result.status.ok() || !result.scaled) return result;

  const fs::path backup = PictureBackupPath(file);
  std::error_code ec;
  fs::rename(file, backup, ec);
  if (ec) {
    result.scaled = false;
    result.status = WriteFailure("Cannot move aside", file, ec);
    return result;
  }
  fs::create_directories(file.parent_path(), ec);
  if (const Outcome written = WriteFileAtomically(file, encoded); !written) {
    result.scaled = false;
    result.status = PictureStatus::Failed(PictureProblem::WriteFailed, FailureSentence(written));
    return result;
  }
  // The scaled picture is complete in its place; a backup that cannot be deleted only
  // takes some room in the picture folder, which the program never cleans up anyway.
  fs::remove(backup, ec);
  return result;
}

}  // namespace brevora
