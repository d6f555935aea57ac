// Which local files may leave the machine as newsletter pictures.
#pragma once

#include <filesystem>

namespace brevora {

// True when path names a regular file whose content starts as a JPEG, PNG or GIF picture.
// Anything else counts as a missing picture, so that a template cannot smuggle a private
// file into a mail or an export folder.
bool IsPictureFile(const std::filesystem::path& path);

}  // namespace brevora
