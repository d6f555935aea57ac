// Copies a chosen picture into the picture folder after checking that it decodes.
#include "picture/PictureImport.h"

#include <string>
#include <system_error>

#include "compose/TextConversion.h"
#include "picture/JpegImage.h"
#include "platform/FileUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// Eight random characters give 62^8 names; a clash is next to impossible, but a few more
// draws cost nothing and keep another place's picture from being overwritten.
fs::path FreshPictureName(const fs::path& imagesDir) {
  fs::path candidate;
  for (int attempt = 0; attempt < 16; ++attempt) {
    candidate = imagesDir / (RandomAlphaNum(8) + ".jpg");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) break;
  }
  return candidate;
}

}  // namespace

ImportedPicture ImportPicture(const fs::path& source, const fs::path& imagesDir) {
  ImportedPicture result;
  std::string bytes;
  if (result.status = ReadPictureBytes(source, bytes); !result.status.ok()) return result;
  if (result.status = CheckJpeg(bytes); !result.status.ok()) return result;

  const fs::path copy = FreshPictureName(imagesDir);
  // The bytes checked above are the ones written, so a file changed meanwhile cannot slip in.
  if (const Outcome written = WriteFileAtomically(copy, bytes); !written) {
    result.status = PictureStatus::Failed(PictureProblem::WriteFailed, FailureSentence(written));
    return result;
  }
  ClearReadOnly(copy);
  result.copy = copy;
  return result;
}

}  // namespace brevora
