// Recognises newsletter pictures by their file signature, so that only real pictures leave
// the machine in a mail or an export folder, whatever a template names, and copies them
// beside a page without ever replacing a file that is not an earlier picture copy.
#include "compose/PictureFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/FileUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
constexpr std::string_view kGif87Signature = "GIF87a";
constexpr std::string_view kGif89Signature = "GIF89a";

// The longest signature: only this much of the file is read.
constexpr std::size_t kSignatureLength = 8;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// An open file descriptor, closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens without blocking on a pipe; follows links unless told not to.
int OpenForReading(const fs::path& path, bool followLinks) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
}

// True when fd is a regular file starting as a picture (read from offset 0).
bool IsPictureDescriptor(int fd, struct stat& info) {
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::array<char, kSignatureLength> head{};
  const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
  return n > 0 && StartsAsPicture(std::string_view(head.data(), static_cast<std::size_t>(n)));
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

PictureCopyResult Result(PictureCopyOutcome outcome, Failure failure = {}) {
  PictureCopyResult result;
  result.outcome = outcome;
  result.failure = std::move(failure);
  return result;
}

// Why target may not be replaced by a picture copy: the kind, and the errno for
// PictureNameUnusable; none when it may (or does not exist).
std::optional<std::pair<FailureKind, int>> WhyTargetIsKept(const fs::path& target,
                                                           const std::vector<fs::path>& protectedFiles, bool& exists) {
  exists = false;
  for (const fs::path& file : protectedFiles) {
    if (!file.empty() && file.lexically_normal() == target.lexically_normal())
      return std::pair(FailureKind::PictureNameTaken, 0);
  }
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::pair(FailureKind::PictureNameUnusable, errno);
  }
  exists = true;
  for (const fs::path& file : protectedFiles) {
    struct stat other {};
    if (!file.empty() && ::stat(file.c_str(), &other) == 0 && SameFile(info, other))
      return std::pair(FailureKind::PictureNameTaken, 0);
  }
  const OpenFile existing(S_ISREG(info.st_mode) ? OpenForReading(target, false) : -1);
  struct stat opened {};
  if (!existing.ok() || !IsPictureDescriptor(existing.get(), opened)) return std::pair(FailureKind::PictureNameForeign, 0);
  return std::nullopt;
}

bool StreamCopy(int from, ReplacementFile& to, std::uintmax_t maxBytes, bool& tooLarge) {
  std::array<char, 65536> buffer;  // not cleared: only what is read is used
  std::uintmax_t total = 0;
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(from, buffer.data(), buffer.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    total += static_cast<std::uintmax_t>(n);
    if (total > maxBytes) {  // the file grew after it was measured
      tooLarge = true;
      return false;
    }
    if (!to.Write(buffer.data(), static_cast<std::size_t>(n))) return false;
    offset += n;
  }
}

}  // namespace

bool StartsAsPicture(std::string_view head) {
  return StartsWith(head, kJpegSignature) || StartsWith(head, kPngSignature) ||
         StartsWith(head, kGif87Signature) || StartsWith(head, kGif89Signature);
}

bool IsPictureFile(const fs::path& path) {
  // Links are followed, so a link to a picture counts as the picture.
  const OpenFile file(OpenForReading(path, true));
  struct stat info {};
  return file.ok() && IsPictureDescriptor(file.get(), info);
}

bool IsPictureBesidePage(const fs::path& file, const fs::path& pageFolder) {
  std::error_code error;
  fs::path folder = fs::absolute(pageFolder, error).lexically_normal();
  if (error) return false;
  if (!folder.has_filename()) folder = folder.parent_path();  // "/a/b/" is "/a/b"
  const fs::path absolute = fs::absolute(file, error).lexically_normal();
  if (error || !absolute.has_filename() || absolute.parent_path() != folder) return false;
  return IsPictureFile(absolute);
}

PictureCopyResult CopyPicture(const fs::path& source, const fs::path& target,
                              const std::vector<fs::path>& protectedFiles, std::uintmax_t maxBytes) {
  const OpenFile from(OpenForReading(source, true));
  struct stat info {};
  if (!from.ok() || !IsPictureDescriptor(from.get(), info)) return Result(PictureCopyOutcome::NotAPicture);

  struct stat there {};
  if (::stat(target.c_str(), &there) == 0 && SameFile(info, there)) return Result(PictureCopyOutcome::AlreadyThere);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    Failure tooLarge = Failure::Of(FailureKind::PictureTooLarge, source.string());
    tooLarge.megabytes = static_cast<std::uintmax_t>(info.st_size) / (1024 * 1024);
    return Result(PictureCopyOutcome::TooLarge, std::move(tooLarge));
  }
  bool exists = false;
  if (const auto kept = WhyTargetIsKept(target, protectedFiles, exists)) {
    Failure refused = Failure::Of(kept->first, source.string(), kept->second);
    refused.detail = target.string();
    return Result(PictureCopyOutcome::Refused, std::move(refused));
  }

  ReplacementFile copy(target, NewFileMode());
  if (!copy.outcome()) return Result(PictureCopyOutcome::Failed, copy.outcome().failure());
  bool tooLarge = false;
  if (!StreamCopy(from.get(), copy, maxBytes, tooLarge)) {
    if (tooLarge) return Result(PictureCopyOutcome::TooLarge, Failure::Of(FailureKind::PictureGrewTooLarge, source.string()));
    return Result(PictureCopyOutcome::Failed, copy.outcome() ? Failure::Of(FailureKind::CannotRead, source.string(), errno)
                                                             : copy.outcome().failure());
  }
  if (const Outcome committed = copy.Commit(Durability::WorkingCopy); !committed)
    return Result(PictureCopyOutcome::Failed, committed.failure());
  PictureCopyResult result = Result(PictureCopyOutcome::Copied);
  result.created = !exists;
  return result;
}

}  // namespace brevora
