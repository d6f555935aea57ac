// Taking a picture the user chose into the program's picture folder: the file is checked
// as a complete JPEG and copied under a new random name, so that the document never points
// at the user's own file.
#pragma once

#include <filesystem>

#include "picture/PictureStatus.h"

namespace brevora {

struct ImportedPicture {
  PictureStatus status;
  std::filesystem::path copy;  // imagesDir + 8 random characters + ".jpg"; empty on failure
};

// Decodes source completely and, when that succeeds, copies its bytes unchanged into
// imagesDir as eight random letters and digits plus ".jpg" (also for ".jpeg" sources), made
// writable for the owner. A name already in use is drawn again, so an earlier copy is never
// replaced. On failure nothing is left in imagesDir and the source is never changed.
ImportedPicture ImportPicture(const std::filesystem::path& source, const std::filesystem::path& imagesDir);

}  // namespace brevora
