// The stamp of a file, from stat.
#include "platform/FileStamp.h"

#include <sys/stat.h>

namespace brevora {

// stat follows links, so the stamp describes the file a link leads to. A failed stat gives the
// all-zero stamp that empty() reports.
FileStamp StampOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  // Seconds times 10^9 plus nanoseconds fits an int64 for about 292 years either side of the
  // epoch.
  constexpr std::int64_t kNano = 1000000000;
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size), static_cast<std::uint64_t>(info.st_mode),
                   info.st_mtim.tv_sec * kNano + info.st_mtim.tv_nsec, info.st_ctim.tv_sec * kNano + info.st_ctim.tv_nsec};
}

}  // namespace brevora
