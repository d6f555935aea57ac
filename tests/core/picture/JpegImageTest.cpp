// The JPEG codec: colour forms decoded to RGB, and every kind of bad input reported as a
// problem code with a reason instead of ending the process.
#include "picture/JpegImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "core/picture/JpegFixtures.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::EncodeFixture;
using testing::JpegKind;
using testing::PatternBitmap;
using testing::ScratchFolder;
using testing::UniformFixture;
using testing::WriteBytes;

// Sets the size written in the frame header (SOF0 baseline, SOF2 progressive).
std::string WithFrameSize(std::string jpeg, int width, int height) {
  auto sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) sof = jpeg.find("\xFF\xC2");
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

void ExpectAllPixelsNear(const Bitmap24& bitmap, std::array<int, 3> colour) {
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
    ASSERT_NEAR(bitmap.pixels[i], colour[i % 3], 2) << "byte " << i;
}

TEST(JpegCodec, EncodedPictureDecodesToItsSizeAndNearlyItsColours) {
  // Smooth gradients only: JPEG keeps them within a few steps at quality 100.
  Bitmap24 gradient(600, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) {
      gradient.Row(y)[3 * x] = static_cast<std::uint8_t>(x * 255 / 599);
      gradient.Row(y)[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / 399);
      gradient.Row(y)[3 * x + 2] = static_cast<std::uint8_t>(255 - x * 255 / 599);
    }
  std::string jpeg;
  ASSERT_TRUE(EncodeJpeg(gradient, 100, jpeg).ok());
  Bitmap24 decoded;
  ASSERT_TRUE(DecodeJpeg(jpeg, decoded).ok());
  ASSERT_EQ(decoded.width, 600);
  ASSERT_EQ(decoded.height, 400);
  for (std::size_t i = 0; i < decoded.pixels.size(); i += 997)
    ASSERT_NEAR(decoded.pixels[i], gradient.pixels[i], 3) << "byte " << i;
}

TEST(JpegCodec, QualityChangesTheEncoding) {
  const Bitmap24 pattern = PatternBitmap(64, 48);
  std::string low, high;
  ASSERT_TRUE(EncodeJpeg(pattern, 5, low).ok());
  ASSERT_TRUE(EncodeJpeg(pattern, 100, high).ok());
  EXPECT_LT(low.size() * 3, high.size());
}

TEST(JpegCodec, GrayscaleComesOutGrey) {
  Bitmap24 decoded;
  ASSERT_TRUE(DecodeJpeg(UniformFixture(JpegKind::Grayscale, 24, 16, {77}), decoded).ok());
  EXPECT_EQ(decoded.width, 24);
  ExpectAllPixelsNear(decoded, {77, 77, 77});
}

TEST(JpegCodec, AdobeCmykIsConvertedToRgb) {
  // Adobe programs store CMYK inverted: 255 means no ink. Full magenta and yellow, no cyan
  // and no black is pure red; half black (128 stored as 127) darkens it.
  Bitmap24 decoded;
  ASSERT_TRUE(DecodeJpeg(UniformFixture(JpegKind::AdobeCmyk, 16, 16, {255, 0, 0, 255}), decoded).ok());
  ExpectAllPixelsNear(decoded, {255, 0, 0});
  ASSERT_TRUE(DecodeJpeg(UniformFixture(JpegKind::AdobeCmyk, 16, 16, {255, 255, 0, 127}), decoded).ok());
  ExpectAllPixelsNear(decoded, {127, 127, 0});
}

TEST(JpegCodec, ProgressiveDecodesLikeTheSamePictureInBaseline) {
  // Same quantisation, different order of the coefficients: the pixels must be identical.
  const Bitmap24 pattern = PatternBitmap(97, 61);
  Bitmap24 baseline, progressive;
  ASSERT_TRUE(DecodeJpeg(EncodeFixture(JpegKind::Baseline, pattern), baseline).ok());
  ASSERT_TRUE(DecodeJpeg(EncodeFixture(JpegKind::Progressive, pattern), progressive).ok());
  EXPECT_EQ(progressive.pixels, baseline.pixels);
}

TEST(JpegCodec, BadInputIsReportedWithItsProblemAndReason) {
  const std::string baseline = EncodeFixture(JpegKind::Baseline, PatternBitmap(64, 48));
  const std::string progressive = EncodeFixture(JpegKind::Progressive, PatternBitmap(64, 48));
  std::string corrupt = baseline;
  for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 40; ++i) corrupt[i] = '\xFF';
  const std::vector<std::tuple<const char*, std::string, PictureProblem>> cases = {
      {"empty", "", PictureProblem::NotJpeg},
      {"text", "Hello, this is not a picture", PictureProblem::NotJpeg},
      {"png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'), PictureProblem::NotJpeg},
      {"header only", baseline.substr(0, 2), PictureProblem::Truncated},
      {"baseline cut in half", baseline.substr(0, baseline.size() / 2), PictureProblem::Truncated},
      {"baseline without its last bytes", baseline.substr(0, baseline.size() - 40), PictureProblem::Truncated},
      {"progressive cut in half", progressive.substr(0, progressive.size() / 2), PictureProblem::Truncated},
      {"scan data overwritten", corrupt, PictureProblem::Damaged},
      {"60000 x 60000 pixels", WithFrameSize(baseline, 60000, 60000), PictureProblem::TooLarge},
      {"20000 x 12501 pixels", WithFrameSize(baseline, 20000, 12501), PictureProblem::TooLarge},
      // 240 megapixels are allowed, but a progressive picture keeps all its coefficients:
      // three full-resolution components need 1.4 GB, beyond the decoder's memory limit.
      {"progressive 16000 x 15000 pixels",
       WithFrameSize(EncodeFixture(JpegKind::ProgressiveFullColour, PatternBitmap(64, 48)), 16000, 15000),
       PictureProblem::TooLarge},
  };
  for (const auto& [name, bytes, problem] : cases) {
    Bitmap24 decoded;
    const PictureStatus status = DecodeJpeg(bytes, decoded);
    EXPECT_EQ(status.problem, problem) << name << ": " << status.reason;
    EXPECT_FALSE(status.reason.empty()) << name;
    EXPECT_TRUE(decoded.empty()) << name;
    EXPECT_EQ(CheckJpeg(bytes).problem, problem) << name;
  }
}

TEST(JpegCodec, HundredMegapixelHeaderIsAcceptedAndReadRowByRow) {
  // 10000 x 10000 is within the limits: the reader opens it without holding the picture.
  // This one carries the scan of a 64 x 48 picture only: its end marker comes long before
  // the rows are complete, which is damaged data rather than a refusal for size.
  const std::string jpeg = WithFrameSize(EncodeFixture(JpegKind::Baseline, PatternBitmap(64, 48)), 10000, 10000);
  JpegRowReader reader(jpeg);
  const PictureStatus opened = reader.Open();
  ASSERT_TRUE(opened.ok()) << opened.reason;
  EXPECT_EQ(reader.width(), 10000);
  std::vector<std::uint8_t> row(10000 * 3);
  PictureStatus status;
  for (int y = 0; y < 10000 && status.ok(); ++y) status = reader.ReadRow(row.data());
  EXPECT_EQ(status.problem, PictureProblem::Damaged) << status.reason;
  // Holding it whole as a bitmap is another matter.
  Bitmap24 decoded;
  EXPECT_EQ(DecodeJpeg(jpeg, decoded).problem, PictureProblem::TooLarge);
}

TEST(JpegCodec, FilesThatCannotBeReadAreUnreadable) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder / "folder.jpg");
  std::string bytes;
  for (const auto& path : {folder / "missing.jpg", folder / "folder.jpg"}) {
    const PictureStatus status = ReadPictureBytes(path, bytes);
    EXPECT_EQ(status.problem, PictureProblem::Unreadable) << path;
    EXPECT_NE(status.reason.find(path.filename().string()), std::string::npos) << status.reason;
  }
  WriteBytes(folder / "good.jpg", "\xFF\xD8 bytes");
  EXPECT_TRUE(ReadPictureBytes(folder / "good.jpg", bytes).ok());
  EXPECT_EQ(bytes, "\xFF\xD8 bytes");
}

}  // namespace
}  // namespace brevora
