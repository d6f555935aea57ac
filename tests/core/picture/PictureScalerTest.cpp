// Resampling and smoothing checked against values worked out by hand from the 16.16
// fixed-point rules, and ScalePicture on real JPEG files.
#include "picture/PictureScaler.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "picture/JpegImage.h"
#include "core/picture/JpegFixtures.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::EncodeFixture;
using testing::JpegKind;
using testing::PatternBitmap;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::UniformFixture;
using testing::WriteBytes;

using Pixel = std::array<int, 3>;
using PixelRows = std::vector<std::vector<Pixel>>;

Bitmap24 MakeBitmap(const PixelRows& rows) {
  Bitmap24 bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      for (int c = 0; c < 3; ++c) bitmap.Row(y)[3 * x + c] = static_cast<std::uint8_t>(rows[y][x][c]);
  return bitmap;
}

PixelRows PixelsOf(const Bitmap24& bitmap) {
  PixelRows rows(bitmap.height, std::vector<Pixel>(bitmap.width));
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      for (int c = 0; c < 3; ++c) rows[y][x][c] = bitmap.Row(y)[3 * x + c];
  return rows;
}

PixelRows Gray(const std::vector<std::vector<int>>& values) {
  PixelRows rows;
  for (const auto& line : values) {
    rows.emplace_back();
    for (int v : line) rows.back().push_back({v, v, v});
  }
  return rows;
}

TEST(PictureGeometry, TargetHeightRoundsHalvesAwayFromZero) {
  struct Case {
    int width, sourceWidth, sourceHeight, height;
  };
  for (const Case& c : std::vector<Case>{{150, 600, 400, 100},
                                         {150, 600, 401, 100},   // 100.25
                                         {150, 600, 402, 101},   // 100.5
                                         {150, 600, 403, 101},   // 100.75
                                         {3, 4, 2, 2},           // 1.5
                                         {2, 10000, 1, 1}}) {    // 0.0002, kept at one row
    EXPECT_EQ(TargetHeight(c.width, c.sourceWidth, c.sourceHeight), c.height)
        << c.width << " of " << c.sourceWidth << " x " << c.sourceHeight;
  }
}

TEST(PictureGeometry, StepIsSourceSizeLessOneOverTargetSizeInFixedPoint) {
  EXPECT_EQ(FixedPointStep(5, 3), 87381u);      // 262144 / 3 = 87381.33
  EXPECT_EQ(FixedPointStep(4, 2), 98304u);      // 196608 / 2, exact
  EXPECT_EQ(FixedPointStep(3, 2), 65536u);
  EXPECT_EQ(FixedPointStep(2, 3), 21845u);      // 65536 / 3 = 21845.33
  EXPECT_EQ(FixedPointStep(3, 5), 26214u);      // 131072 / 5 = 26214.4
  EXPECT_EQ(FixedPointStep(4, 131072), 2u);     // 1.5 rounds up
  EXPECT_EQ(FixedPointStep(1, 7), 0u);
}

TEST(PictureGeometry, WeightsRoundHalvesUpAndKeepTheRowSums) {
  // f = 21845, a = 32768: 21845 * 32768 / 65536 = 10922.5 -> 10923;
  // b = 32769: 21845 * 32769 / 65536 = 10922.83 -> 10923.
  BilinearWeights w = WeightsFor(21845, 32768, 32769);
  EXPECT_EQ(w.w1, 21845u);
  EXPECT_EQ(w.w2, 10923u);
  EXPECT_EQ(w.w3, 21846u);
  EXPECT_EQ(w.w4, 10923u);
  // f = 43690 on the first row (a = 65536, b = 1): w4 = 43690 / 65536 = 0.67 -> 1.
  w = WeightsFor(43690, 65536, 1);
  EXPECT_EQ(w.w1, 21846u);
  EXPECT_EQ(w.w2, 43690u);
  EXPECT_EQ(w.w3, 0u);
  EXPECT_EQ(w.w4, 1u);
  // The largest fraction and weight: the product needs more than 32 bits.
  w = WeightsFor(65535, 65536, 1);
  EXPECT_EQ(w.w2, 65535u);
  EXPECT_EQ(w.w1, 1u);
}

TEST(PictureResample, FiveByFourToThreeByTwoMatchesHandWorkedValues) {
  // Red as listed, green = 255 - red, blue = 3 * red modulo 256.
  const PixelRows source = {
      {{0, 255, 0}, {100, 155, 44}, {200, 55, 88}, {50, 205, 150}, {255, 0, 253}},
      {{10, 245, 30}, {110, 145, 74}, {210, 45, 118}, {60, 195, 180}, {245, 10, 223}},
      {{20, 235, 60}, {120, 135, 104}, {220, 35, 148}, {70, 185, 210}, {235, 20, 193}},
      {{30, 225, 90}, {130, 125, 134}, {230, 25, 178}, {80, 175, 240}, {225, 30, 163}},
  };
  // xStep = round(4 * 65536 / 3) = 87381; yStep = round(3 * 65536 / 2) = 98304.
  // Row 0: yP = 0, rows 0 and 1, a = 65536, b = 1.
  //   x = 1: t = 1, f = 21845: w1 = 43691, w2 = 21845, w3 = 1, w4 = 0;
  //          red (100 * 43691 + 200 * 21845 + 110) >> 16 = 8738210 >> 16 = 133.
  //   x = 2: t = 2, f = 43690: w1 = 21846, w2 = 43690, w3 = 0, w4 = 1;
  //          red (200 * 21846 + 50 * 43690 + 60) >> 16 = 6553760 >> 16 = 100.
  // Row 1: yP = 98304, rows 1 and 2, f = 32768, a = 32768, b = 32769.
  //   x = 0: red (10 * 32768 + 20 * 32769) >> 16 = 983060 >> 16 = 15.
  //   x = 1: w1 = 21845, w2 = 10923, w3 = 21846, w4 = 10923;
  //          red (110 * 21845 + 210 * 10923 + 120 * 21846 + 220 * 10923) >> 16 = 9721360 >> 16 = 148.
  //   x = 2: w1 = 10923, w2 = 21845, w3 = 10923, w4 = 21846;
  //          red (210 * 10923 + 60 * 21845 + 220 * 10923 + 70 * 21846) >> 16 = 7536810 >> 16 = 115.
  // Green and blue follow the same weights. Row 3 and column 4 are never reached.
  const PixelRows expected = {
      {{0, 255, 0}, {133, 121, 58}, {100, 155, 129}},
      {{15, 240, 45}, {148, 106, 103}, {115, 140, 174}},
  };
  Bitmap24 target(3, 2);
  Resample(MakeBitmap(source), target);
  EXPECT_EQ(PixelsOf(target), expected);
}

TEST(PictureResample, StepsFromTheFirstPixelAndNeverReachesTheLastOne) {
  // xStep = round(2 * 65536 / 2) = 65536: the targets sit on source columns 0 and 1, with
  // no fraction; column 2 is not reached. Single row: a = 65536, b = 1, both rows row 0.
  Bitmap24 target(2, 1);
  Resample(MakeBitmap(Gray({{40, 90, 250}})), target);
  EXPECT_EQ(PixelsOf(target), Gray({{40, 90}}));
}

TEST(PictureResample, EnlargingInterpolatesBetweenNeighbours) {
  // 2 x 1 to 3 x 1: xStep = 21845. x = 1: f = 21845, w1 = 43691, w2 = 21845, w3 = 1, w4 = 0:
  //   (0 * 43691 + 255 * 21845 + 0 * 1) >> 16 = 5570475 >> 16 = 84.
  // x = 2: xP = 43690, w1 = 21846, w2 = 43690, w3 = 0, w4 = 1:
  //   (255 * 43690 + 255) >> 16 = 11141205 >> 16 = 170.
  Bitmap24 target(3, 1);
  Resample(MakeBitmap(Gray({{0, 255}})), target);
  EXPECT_EQ(PixelsOf(target), Gray({{0, 84, 170}}));
}

TEST(PictureResample, EqualSizesCopy) {
  const Bitmap24 source = PatternBitmap(5, 4);
  Bitmap24 target(5, 4);
  Resample(source, target);
  EXPECT_EQ(target.pixels, source.pixels);
}

TEST(PictureSmooth, RowIsSmoothedLeftToRightWithTheCurrentColours) {
  // Strength 30: a neighbour keeps (N - C) * 50 / 80 of its difference, truncated to zero.
  // i = 0, C = 100: right 20 -> 100 + (-80 * 50 / 80) = 50.
  // i = 1, C = 50: left 100 -> 50 + 2500 / 80 (31.25) = 81; right 200 -> 50 + 7500 / 80 (93.75) = 143.
  // i = 2, C = 143: left 50 -> 143 + (-93 * 50 / 80 = -58.125 -> -58) = 85.
  Bitmap24 picture = MakeBitmap(Gray({{100, 20, 200}}));
  Smooth(picture, 30);
  EXPECT_EQ(PixelsOf(picture), Gray({{81, 85, 143}}));
}

TEST(PictureSmooth, NeighboursAboveAndBelowFollowLeftAndRight) {
  // Strength 10: factor 50 / 60.
  // (0,0) C = 60: right 0 -> 10, below 0 -> 10.                   [60 10 / 10 120]
  // (0,1) C = 10: left 60 -> 10 + 41 = 51, below 120 -> 10 + 91 = 101. [51 10 / 10 101]
  // (1,0) C = 10: right 101 -> 10 + 75 = 85, above 51 -> 10 + 34 = 44.  [44 10 / 10 85]
  // (1,1) C = 85: left 10 -> 85 - 62 (62.5) = 23, above 10 -> 23.       [44 23 / 23 85]
  Bitmap24 picture = MakeBitmap(Gray({{60, 0}, {0, 120}}));
  Smooth(picture, 10);
  EXPECT_EQ(PixelsOf(picture), Gray({{44, 23}, {23, 85}}));
}

TEST(PictureSmooth, OnlyTheDifferingChannelMoves) {
  // Strength 30: blue 90 -> 30 + 60 * 50 / 80 (37.5) = 67; then pixel 1 (C = 10,20,67) pulls
  // pixel 0's blue 30 -> 67 + (-37 * 50 / 80 = -23.125 -> -23) = 44.
  Bitmap24 picture = MakeBitmap({{{10, 20, 30}, {10, 20, 90}}});
  Smooth(picture, 30);
  EXPECT_EQ(PixelsOf(picture), (PixelRows{{{10, 20, 44}, {10, 20, 67}}}));
}

TEST(PictureSmooth, StrengthZeroChangesNothing) {
  Bitmap24 picture = PatternBitmap(9, 7);
  const auto before = picture.pixels;
  Smooth(picture, 0);
  EXPECT_EQ(picture.pixels, before);
}

TEST(PictureScaling, UniformPictureStaysUniformForEveryStrengthAndSize) {
  const Pixel colour = {37, 200, 255};
  const Bitmap24 source = MakeBitmap(PixelRows(6, std::vector<Pixel>(9, colour)));
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {4, 3}, {8, 5}, {9, 6}, {13, 11}, {40, 2}}) {
    for (int strength = 0; strength <= 30; ++strength) {
      Bitmap24 target(w, h);
      Resample(source, target);
      Smooth(target, strength);
      EXPECT_EQ(PixelsOf(target), PixelRows(h, std::vector<Pixel>(w, colour))) << w << " x " << h << " P " << strength;
    }
  }
}

class ScalePictureFile : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::filesystem::path file = folder / "Images/k3Tq9ZbA.jpg";

  Bitmap24 DecodeFile() {
    Bitmap24 bitmap;
    EXPECT_TRUE(DecodeJpeg(ReadBytes(file), bitmap).ok());
    return bitmap;
  }
};

TEST_F(ScalePictureFile, SixHundredByFourHundredToOneHundredFiftyBecomesOneHundredFiftyByOneHundred) {
  WriteBytes(file, EncodeFixture(JpegKind::Baseline, PatternBitmap(600, 400)));
  const ScaleResult result = ScalePicture(file, 150, 80, 2);
  ASSERT_TRUE(result.status.ok()) << result.status.reason;
  EXPECT_TRUE(result.scaled);
  EXPECT_EQ(result.width, 150);
  EXPECT_EQ(result.height, 100);
  const Bitmap24 scaled = DecodeFile();
  EXPECT_EQ(scaled.width, 150);
  EXPECT_EQ(scaled.height, 100);
  EXPECT_FALSE(std::filesystem::exists(PictureBackupPath(file)));
}

TEST_F(ScalePictureFile, PictureNotWiderThanTheWidthIsNotTouched) {
  const std::string original = EncodeFixture(JpegKind::Baseline, PatternBitmap(600, 400));
  for (int width : {600, 601, 5000}) {
    WriteBytes(file, original);
    const ScaleResult result = ScalePicture(file, width, 5, 30);
    EXPECT_TRUE(result.status.ok());
    EXPECT_FALSE(result.scaled);
    EXPECT_EQ(result.width, 600);
    EXPECT_EQ(ReadBytes(file), original) << width;
  }
}

TEST_F(ScalePictureFile, WritesTheResampledAndSmoothedPictureAtTheQuality) {
  // Rows are decoded one by one while scaling; the result must equal scaling the whole
  // decoded picture in memory, smoothing it and encoding it at the same quality.
  const std::string original = EncodeFixture(JpegKind::Baseline, PatternBitmap(203, 157));
  WriteBytes(file, original);
  ASSERT_TRUE(ScalePicture(file, 61, 55, 7).status.ok());

  Bitmap24 whole;
  ASSERT_TRUE(DecodeJpeg(original, whole).ok());
  Bitmap24 expected(61, TargetHeight(61, 203, 157));
  Resample(whole, expected);
  Smooth(expected, 7);
  std::string expectedJpeg;
  ASSERT_TRUE(EncodeJpeg(expected, 55, expectedJpeg).ok());
  EXPECT_EQ(ReadBytes(file), expectedJpeg);
}

TEST_F(ScalePictureFile, EveryColourFormComesOutAsAnRgbPictureOfTheNewSize) {
  const Bitmap24 pattern = PatternBitmap(600, 400);
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"progressive", EncodeFixture(JpegKind::Progressive, pattern)},
      {"grayscale", UniformFixture(JpegKind::Grayscale, 600, 400, {77})},
      {"cmyk", UniformFixture(JpegKind::AdobeCmyk, 600, 400, {255, 0, 0, 255})},
  };
  for (const auto& [name, jpeg] : inputs) {
    WriteBytes(file, jpeg);
    const ScaleResult result = ScalePicture(file, 150, 80, 2);
    ASSERT_TRUE(result.status.ok()) << name << ": " << result.status.reason;
    const Bitmap24 scaled = DecodeFile();
    EXPECT_EQ(scaled.width, 150) << name;
    EXPECT_EQ(scaled.height, 100) << name;
  }
}

TEST_F(ScalePictureFile, FileThatCannotBeDecodedIsLeftAsItIs) {
  const std::string jpeg = EncodeFixture(JpegKind::Baseline, PatternBitmap(600, 400));
  const std::vector<std::tuple<const char*, std::string, PictureProblem>> inputs = {
      {"truncated", jpeg.substr(0, jpeg.size() / 2), PictureProblem::Truncated},
      {"png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'), PictureProblem::NotJpeg},
  };
  for (const auto& [name, bytes, problem] : inputs) {
    WriteBytes(file, bytes);
    const ScaleResult result = ScalePicture(file, 150, 80, 2);
    EXPECT_EQ(result.status.problem, problem) << name;
    EXPECT_FALSE(result.status.reason.empty()) << name;
    EXPECT_FALSE(result.scaled);
    EXPECT_EQ(ReadBytes(file), bytes) << name;
    EXPECT_FALSE(std::filesystem::exists(PictureBackupPath(file))) << name;
  }
}

TEST_F(ScalePictureFile, WhenThePictureCannotBeMovedAsideItStaysUnchanged) {
  const std::string original = EncodeFixture(JpegKind::Baseline, PatternBitmap(600, 400));
  WriteBytes(file, original);
  // A non-empty folder in the backup's place: the move aside fails.
  WriteBytes(PictureBackupPath(file) / "blocker", "x");
  const ScaleResult result = ScalePicture(file, 150, 80, 2);
  EXPECT_EQ(result.status.problem, PictureProblem::WriteFailed);
  EXPECT_NE(result.status.reason.find("k3Tq9ZbA.jpg"), std::string::npos) << result.status.reason;
  EXPECT_FALSE(result.scaled);
  EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(ScalePictureFile, BackupIsNamedAfterThePictureWithDollarExtension) {
  EXPECT_EQ(PictureBackupPath("/p/Images/k3Tq9ZbA.jpg"), std::filesystem::path("/p/Images/k3Tq9ZbA.$$$"));
}

TEST_F(ScalePictureFile, WidthBelowOnePixelIsRefused) {
  const std::string original = EncodeFixture(JpegKind::Baseline, PatternBitmap(60, 40));
  WriteBytes(file, original);
  EXPECT_EQ(ScalePicture(file, 0, 80, 2).status.problem, PictureProblem::BadWidth);
  EXPECT_EQ(ReadBytes(file), original);
}

}  // namespace
}  // namespace brevora
