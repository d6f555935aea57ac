// Which local files may leave the machine as newsletter pictures, and how they are copied
// beside a page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Failure.h"

namespace brevora {

// True when path names a regular file whose content starts as a JPEG, PNG or GIF picture.
// Anything else counts as a missing picture, so that a template cannot smuggle a private
// file into a mail or an export folder.
bool IsPictureFile(const std::filesystem::path& path);

// True when file lies directly in pageFolder (no folder between them) and is a picture file.
// The preview shows and the e-mail carries exactly these pictures: the copies the page puts
// beside itself. A picture that a block text names elsewhere on the computer is neither shown
// nor sent.
bool IsPictureBesidePage(const std::filesystem::path& file, const std::filesystem::path& pageFolder);

// True when bytes start as a JPEG, PNG or GIF picture.
bool StartsAsPicture(std::string_view bytes);

enum class PictureCopyOutcome {
  Copied,        // target now holds the picture
  AlreadyThere,  // source is target itself
  NotAPicture,   // source is missing or no picture file: nothing copied
  Refused,       // target is a file that a picture copy may not replace
  TooLarge,      // source is larger than the limit
  Failed,        // reading or writing failed
};

struct PictureCopyResult {
  PictureCopyOutcome outcome = PictureCopyOutcome::NotAPicture;
  bool created = false;  // target did not exist before
  Failure failure;       // for Refused, TooLarge and Failed
};

// Copies the picture source to target. The source is opened once; its first bytes are checked
// and the copy streamed from that same descriptor, so that a file swapped in after the check
// cannot be copied. The copy may only create a new file or replace an earlier copy of a
// picture (a regular file whose content is a picture) that is none of protectedFiles; it gets
// ordinary permissions (0666 without the umask's bits), never an execute bit. Sources larger
// than maxBytes are refused.
PictureCopyResult CopyPicture(const std::filesystem::path& source, const std::filesystem::path& target,
                              const std::vector<std::filesystem::path>& protectedFiles,
                              std::uintmax_t maxBytes = UINTMAX_MAX);

}  // namespace brevora
