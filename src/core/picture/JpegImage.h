// JPEG pictures on libjpeg: reading a file's bytes within the program's limits, decoding
// them row by row into 24-bit RGB, and encoding a 24-bit bitmap at a chosen quality.
// libjpeg's fatal errors come back as a PictureStatus; they never end the process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "picture/Bitmap24.h"
#include "picture/PictureStatus.h"

namespace brevora {

// Limits that keep a hostile or absurd picture from exhausting memory. A picture is read
// row by row, so its own size costs two rows only; what is held whole is the file's bytes,
// the decoder's working memory (a progressive picture keeps all its coefficients, about two
// bytes per pixel and colour component) and the bitmap being built.
inline constexpr std::uintmax_t kMaxJpegFileBytes = 256u * 1024 * 1024;
inline constexpr std::int64_t kMaxJpegPixels = 250'000'000;
inline constexpr long kMaxDecoderMemory = 768L * 1024 * 1024;
inline constexpr std::int64_t kMaxBitmapPixels = 60'000'000;

// The whole file, refused when it is not a readable regular file or exceeds kMaxJpegFileBytes.
PictureStatus ReadPictureBytes(const std::filesystem::path& file, std::string& bytes);

// Decodes JPEG bytes one row at a time, top to bottom, as 24-bit RGB. Grayscale pictures
// come out grey, CMYK and YCCK pictures (as Adobe programs write them) converted to RGB;
// progressive pictures are read like baseline ones. The bytes must outlive the reader.
class JpegRowReader {
 public:
  explicit JpegRowReader(std::string_view jpegBytes);
  ~JpegRowReader();
  JpegRowReader(const JpegRowReader&) = delete;
  JpegRowReader& operator=(const JpegRowReader&) = delete;

  // Reads the header and prepares decoding; width() and height() are valid afterwards.
  PictureStatus Open();
  int width() const;
  int height() const;

  // Decodes the next row into rgb (width() * 3 bytes).
  PictureStatus ReadRow(std::uint8_t* rgb);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Decodes every row, keeping none: proves that the bytes are a complete, readable JPEG.
PictureStatus CheckJpeg(std::string_view jpegBytes);

// Decodes the whole picture into bitmap (refused above kMaxBitmapPixels).
PictureStatus DecodeJpeg(std::string_view jpegBytes, Bitmap24& bitmap);

// Encodes the bitmap as a baseline JFIF file at quality (clamped to 1..100); jpeg is
// replaced by the file's bytes.
PictureStatus EncodeJpeg(const Bitmap24& bitmap, int quality, std::string& jpeg);

}  // namespace brevora
