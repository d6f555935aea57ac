// JPEG decoding and encoding on libjpeg's IJG interface. libjpeg reports fatal errors by
// calling error_exit, which must not return; ours jumps back (longjmp) into Guarded, the only
// frame that calls setjmp. Every C++ object lives outside the frames skipped by that jump, so
// no destructor is bypassed.
#include "picture/JpegImage.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/FileUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;  // first member: libjpeg hands us a pointer to it
  std::jmp_buf jump;
  PictureProblem problem;
  char message[JMSG_LENGTH_MAX];
};

PictureProblem ProblemForCode(int code) {
  switch (code) {
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY:
      return PictureProblem::NotJpeg;
    case JWRN_JPEG_EOF:
    case JERR_INPUT_EOF:
      return PictureProblem::Truncated;
    case JERR_NO_BACKING_STORE:
    case JERR_OUT_OF_MEMORY:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
      return PictureProblem::TooLarge;
    default:
      return PictureProblem::Damaged;
  }
}

[[noreturn]] void JumpBack(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorManager*>(info->err);
  error->problem = ProblemForCode(info->err->msg_code);
  if (info->err->msg_code == JERR_NO_BACKING_STORE) {
    // libjpeg's own text ("Backing store not supported") would mean nothing to the user.
    std::snprintf(error->message, sizeof error->message, "Decoding the picture would need more than %ld MB",
                  kMaxDecoderMemory / (1024 * 1024));
  } else {
    info->err->format_message(info, error->message);
  }
  std::longjmp(error->jump, 1);
}

// Warnings about lost picture data end the decoding: libjpeg would go on and fill the rest
// of the picture with grey, and the user would get a broken picture without a word. Other
// warnings (stray bytes between markers, odd version numbers) are harmless and ignored.
void OnMessage(j_common_ptr info, int level) {
  if (level != -1) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
      JumpBack(info);
    default:
      ++info->err->num_warnings;
  }
}

// libjpeg would print to stderr; the message reaches the user through PictureStatus instead.
void Silence(j_common_ptr) {}

void InstallErrorManager(ErrorManager& error) {
  jpeg_std_error(&error.pub);
  error.pub.error_exit = JumpBack;
  error.pub.emit_message = OnMessage;
  error.pub.output_message = Silence;
  error.problem = PictureProblem::None;
  error.message[0] = '\0';
}

// Runs one libjpeg call; false when it ended in error_exit. The lambda must not create
// objects with destructors, because longjmp leaves its frame without unwinding.
template <typename Call>
bool Guarded(ErrorManager& error, Call&& call) {
  if (setjmp(error.jump) != 0) return false;
  call();
  return true;
}

PictureStatus FailureOf(const ErrorManager& error) {
  return PictureStatus::Failed(error.problem, error.message);
}

std::uint8_t Times255(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// Adobe programs store CMYK inverted (0 = full ink) and mark the file with an Adobe segment;
// other writers store ink amounts as they are.
void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int width, bool inverted) {
  for (int i = 0; i < width; ++i, cmyk += 4, rgb += 3) {
    const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
    const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
    const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    rgb[0] = Times255(c, k);
    rgb[1] = Times255(m, k);
    rgb[2] = Times255(y, k);
  }
}

}  // namespace

PictureStatus ReadPictureBytes(const fs::path& file, std::string& bytes) {
  LimitedRead read = ReadRegularFile(file, kMaxJpegFileBytes);
  switch (read.problem) {
    case ReadProblem::None:
      bytes = std::move(read.bytes);
      return {};
    case ReadProblem::CannotOpen:
      return PictureStatus::Failed(PictureProblem::Unreadable,
                                   "\"" + file.string() + "\" " +
                                       (read.error == ENOENT ? std::string("does not exist")
                                                             : "cannot be read: " + ReadProblemText(read)));
    case ReadProblem::NotAFile:
      return PictureStatus::Failed(PictureProblem::Unreadable, "\"" + file.string() + "\" is not a file");
    case ReadProblem::TooLarge:
      break;
  }
  return PictureStatus::Failed(PictureProblem::TooLarge, "\"" + file.string() + "\" is larger than " +
                                                             std::to_string(kMaxJpegFileBytes / (1024 * 1024)) + " MB");
}

struct JpegRowReader::State {
  std::string_view bytes;
  jpeg_decompress_struct info{};
  ErrorManager error{};
  bool created = false;
  bool cmyk = false;
  std::vector<std::uint8_t> cmykRow;
  PictureStatus failure;  // once a call failed, the decompressor is unusable

  ~State() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

JpegRowReader::JpegRowReader(std::string_view jpegBytes) : state_(std::make_unique<State>()) {
  state_->bytes = jpegBytes;
}

JpegRowReader::~JpegRowReader() = default;

int JpegRowReader::width() const { return static_cast<int>(state_->info.output_width); }
int JpegRowReader::height() const { return static_cast<int>(state_->info.output_height); }

PictureStatus JpegRowReader::Open() {
  State& s = *state_;
  InstallErrorManager(s.error);
  s.info.err = &s.error.pub;
  if (!Guarded(s.error, [&] { jpeg_create_decompress(&s.info); })) return s.failure = FailureOf(s.error);
  s.created = true;
  s.info.mem->max_memory_to_use = kMaxDecoderMemory;
  // jpeg_mem_src itself refuses empty input through error_exit, so it is guarded too.
  const bool headerRead = Guarded(s.error, [&] {
    jpeg_mem_src(&s.info, reinterpret_cast<const unsigned char*>(s.bytes.data()),
                 static_cast<unsigned long>(s.bytes.size()));
    jpeg_read_header(&s.info, TRUE);
  });
  if (!headerRead) return s.failure = FailureOf(s.error);

  const std::int64_t pixels = static_cast<std::int64_t>(s.info.image_width) * s.info.image_height;
  if (pixels > kMaxJpegPixels)
    return s.failure = PictureStatus::Failed(
               PictureProblem::TooLarge, "The picture has " + std::to_string(s.info.image_width) + " x " +
                                             std::to_string(s.info.image_height) + " pixels; at most " +
                                             std::to_string(kMaxJpegPixels / 1'000'000) + " megapixels are supported");

  s.cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
  s.info.out_color_space = s.cmyk ? JCS_CMYK : JCS_RGB;
  if (!Guarded(s.error, [&] { jpeg_start_decompress(&s.info); })) return s.failure = FailureOf(s.error);
  if (s.info.output_components != (s.cmyk ? 4 : 3))
    return s.failure = PictureStatus::Failed(PictureProblem::Damaged, "Unsupported JPEG colour format");
  if (s.cmyk) s.cmykRow.resize(static_cast<std::size_t>(s.info.output_width) * 4);
  return {};
}

PictureStatus JpegRowReader::ReadRow(std::uint8_t* rgb) {
  State& s = *state_;
  if (!s.failure.ok()) return s.failure;
  if (s.info.output_scanline >= s.info.output_height)
    return PictureStatus::Failed(PictureProblem::Damaged, "Read past the last row of the picture");
  JSAMPROW row = s.cmyk ? s.cmykRow.data() : rgb;
  JDIMENSION read = 0;
  if (!Guarded(s.error, [&] { read = jpeg_read_scanlines(&s.info, &row, 1); })) return s.failure = FailureOf(s.error);
  if (read != 1) return s.failure = PictureStatus::Failed(PictureProblem::Truncated, "Premature end of JPEG file");
  if (s.cmyk) CmykRowToRgb(s.cmykRow.data(), rgb, width(), s.info.saw_Adobe_marker);
  return {};
}

PictureStatus CheckJpeg(std::string_view jpegBytes) {
  JpegRowReader reader(jpegBytes);
  if (auto status = reader.Open(); !status.ok()) return status;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(reader.width()) * 3);
  for (int y = 0; y < reader.height(); ++y)
    if (auto status = reader.ReadRow(row.data()); !status.ok()) return status;
  return {};
}

PictureStatus DecodeJpeg(std::string_view jpegBytes, Bitmap24& bitmap) {
  JpegRowReader reader(jpegBytes);
  if (auto status = reader.Open(); !status.ok()) return status;
  if (static_cast<std::int64_t>(reader.width()) * reader.height() > kMaxBitmapPixels)
    return PictureStatus::Failed(PictureProblem::TooLarge, "The picture is too large to be held in memory");
  Bitmap24 decoded(reader.width(), reader.height());
  for (int y = 0; y < decoded.height; ++y)
    if (auto status = reader.ReadRow(decoded.Row(y)); !status.ok()) return status;
  bitmap = std::move(decoded);
  return {};
}

namespace {

struct EncodeState {
  jpeg_compress_struct info{};
  ErrorManager error{};
  bool created = false;
  unsigned char* buffer = nullptr;  // grown by libjpeg with malloc
  unsigned long size = 0;

  ~EncodeState() {
    if (created) jpeg_destroy_compress(&info);
    std::free(buffer);
  }
};

}  // namespace

PictureStatus EncodeJpeg(const Bitmap24& bitmap, int quality, std::string& jpeg) {
  if (bitmap.empty()) return PictureStatus::Failed(PictureProblem::Damaged, "An empty picture cannot be written");
  EncodeState s;
  InstallErrorManager(s.error);
  s.info.err = &s.error.pub;
  if (!Guarded(s.error, [&] { jpeg_create_compress(&s.info); })) return FailureOf(s.error);
  s.created = true;
  const bool encoded = Guarded(s.error, [&] {
    jpeg_mem_dest(&s.info, &s.buffer, &s.size);
    s.info.image_width = static_cast<JDIMENSION>(bitmap.width);
    s.info.image_height = static_cast<JDIMENSION>(bitmap.height);
    s.info.input_components = 3;
    s.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&s.info, TRUE);
    while (s.info.next_scanline < s.info.image_height) {
      JSAMPROW row = const_cast<std::uint8_t*>(bitmap.Row(static_cast<int>(s.info.next_scanline)));
      jpeg_write_scanlines(&s.info, &row, 1);
    }
    jpeg_finish_compress(&s.info);
  });
  if (!encoded) return FailureOf(s.error);
  jpeg.assign(reinterpret_cast<const char*>(s.buffer), s.size);
  return {};
}

}  // namespace brevora
