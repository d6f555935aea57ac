// Scaling pictures down for a news block: bilinear resampling in 16.16 fixed point, the
// smoothing that pulls each pixel's neighbours towards it, and ScalePicture, which does
// both to a picture file and writes it back as JPEG. All arithmetic is on integers and
// works on the rows in place; nothing is allocated per pixel.
#pragma once

#include <cstdint>
#include <filesystem>

#include "picture/Bitmap24.h"
#include "picture/PictureStatus.h"

namespace brevora {

// The rows of a source picture, asked for from top to bottom in pairs: a row is asked for
// again only while it is one of the last two asked for, and after Row(k + 1) the row k is
// still valid.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // width() * 3 bytes, or nullptr when the row cannot be read (status() says why).
  virtual const std::uint8_t* Row(int index) = 0;
  virtual PictureStatus status() const { return {}; }
};

// The height that keeps the proportions: targetWidth * sourceHeight / sourceWidth, rounded
// to the nearest integer with halves away from zero, at least 1.
int TargetHeight(int targetWidth, int sourceWidth, int sourceHeight);

// (sourceSize - 1) * 65536 / targetSize, rounded to the nearest integer (halves up): the
// distance in the source, in 16.16 fixed point, between neighbouring target pixels.
std::uint32_t FixedPointStep(int sourceSize, int targetSize);

// The weights of the four source pixels around one target pixel: upper left, upper right,
// lower left, lower right. f is the column fraction (0..65535), a and b the weights of the
// upper and lower row; w2 = f * a / 65536 and w4 = f * b / 65536 rounded (halves up).
struct BilinearWeights {
  std::uint32_t w1, w2, w3, w4;
};
BilinearWeights WeightsFor(std::uint32_t f, std::uint32_t a, std::uint32_t b);

// Resamples source into target, whose size is already set. Equal sizes copy the rows.
// False when a source row could not be read; target is then incomplete.
bool Resample(RowSource& source, Bitmap24& target);
void Resample(const Bitmap24& source, Bitmap24& target);

// Smooths the picture in place with strength 1 to 30; 0 or less leaves it unchanged.
void Smooth(Bitmap24& picture, int strength);

// What ScalePicture did: scaled (and written back), or left the file alone because the
// picture is not wider than width.
struct ScaleResult {
  PictureStatus status;
  bool scaled = false;
  int width = 0;   // the picture's size afterwards (as found when not scaled)
  int height = 0;
};

// Scales the JPEG file down to width pixels (height in proportion), smooths it with
// smoothing (0 to 30) and writes it back at quality (5 to 100). A picture not wider than
// width is left exactly as it is. While the new file is written the old one lies beside it
// with the extension ".$$$"; if writing fails, that backup stays and the error comes back.
// A file that cannot be decoded is left untouched and the decoder's problem comes back.
ScaleResult ScalePicture(const std::filesystem::path& file, int width, int quality, int smoothing);

// The backup name used while a picture is rewritten: same folder and name, extension ".$$$".
std::filesystem::path PictureBackupPath(const std::filesystem::path& file);

}  // namespace brevora
