// A file as the file system last left it, to tell whether anyone has written, replaced or
// changed it since it was looked at.
#pragma once

#include <cstdint>
#include <filesystem>

namespace brevora {

// What the file system says of a file: device, inode, size, mode and the times of
// modification and status change to the nanosecond, so that any write, replacement or chmod
// changes it. Empty (all zero) when the file cannot be examined.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0, mode = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds
  bool empty() const { return inode == 0 && device == 0; }
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& file);

}  // namespace brevora
