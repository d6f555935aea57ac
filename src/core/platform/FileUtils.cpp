// File helpers: whole-file reads, atomic replacement, listing and deleting by mask.
#include "platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/TextUtils.h"

namespace brevora {

std::optional<std::string> ReadFileBytes(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string content;
  bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  // Read in one piece of the size the file has (it may still grow or shrink meanwhile): a
  // template of a thousand blocks is then neither copied nor grown step by step.
  std::size_t size = ok && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  content.resize(size + 1);
  std::size_t filled = 0;
  while (ok) {
    if (filled == content.size()) content.resize(content.size() * 2);
    const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  content.resize(filled);
  return content;
}

namespace {

// A regular file of at most maxBytes, opened for reading; fd is -1 when it could not be
// opened, and is to be closed otherwise, problem or not.
struct OpenedFile {
  int fd = -1;
  std::size_t size = 0;
  ReadProblem problem = ReadProblem::None;
  int error = 0;  // errno of CannotOpen
};

OpenedFile OpenRegularFile(const fs::path& path, std::uintmax_t maxBytes) {
  OpenedFile file;
  // Non-blocking, so that opening a pipe without a writer cannot hang; a regular file reads
  // the same either way.
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file.fd < 0) {
    file.problem = ReadProblem::CannotOpen;
    file.error = errno;
    return file;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
    file.problem = ReadProblem::NotAFile;
  else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    file.problem = ReadProblem::TooLarge;
  else
    file.size = static_cast<std::size_t>(info.st_size);
  return file;
}

}  // namespace

std::string ReadProblemText(const LimitedRead& read) {
  switch (read.problem) {
    case ReadProblem::None: return {};
    case ReadProblem::CannotOpen: return std::strerror(read.error);
    case ReadProblem::NotAFile: return "it is not a regular file";
    case ReadProblem::TooLarge: return "the file is too large";
  }
  return {};
}

LimitedRead ReadRegularFile(const fs::path& path, std::uintmax_t maxBytes) {
  LimitedRead result;
  const OpenedFile file = OpenRegularFile(path, maxBytes);
  result.problem = file.problem;
  result.error = file.error;
  if (file.fd < 0) return result;
  const int fd = file.fd;
  if (result.problem == ReadProblem::None) {
    // Read straight into the result, at the size the file has now; a small buffer then
    // looks for bytes beyond it (the file may grow while it is read).
    std::size_t filled = 0;
    result.bytes.resize(file.size);
    char buffer[4096];
    for (;;) {
      const bool intoResult = filled < result.bytes.size();
      char* target = intoResult ? result.bytes.data() + filled : buffer;
      const std::size_t room = intoResult ? result.bytes.size() - filled : sizeof buffer;
      const ssize_t n = ::read(fd, target, room);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.problem = ReadProblem::CannotOpen;
        result.error = errno;
        break;
      }
      if (n == 0) break;
      if (intoResult) {
        filled += static_cast<std::size_t>(n);
        continue;
      }
      if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
        result.problem = ReadProblem::TooLarge;
        break;
      }
      result.bytes.append(buffer, static_cast<std::size_t>(n));
      filled = result.bytes.size();
    }
    result.bytes.resize(filled);  // a file that shrank meanwhile gives what it still held
  }
  ::close(fd);
  if (result.problem != ReadProblem::None) result.bytes.clear();
  return result;
}

FileMapping::~FileMapping() {
  if (address_) ::munmap(address_, size_);
}

MappedRead MapRegularFile(const fs::path& path, std::uintmax_t maxBytes) {
  MappedRead result;
  const OpenedFile file = OpenRegularFile(path, maxBytes);
  result.problem = file.problem;
  result.error = file.error;
  if (file.fd < 0) return result;
  const int fd = file.fd;
  if (result.problem == ReadProblem::None && file.size == 0) {
    result.mapping = std::make_shared<const FileMapping>(std::string());  // nothing to map
  } else if (result.problem == ReadProblem::None) {
    const std::size_t size = file.size;
    // Populated at once: one call maps every page (usually in the system's cache already)
    // where a fault at every few pages would cost more than the reading.
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (address != MAP_FAILED) result.mapping = std::make_shared<const FileMapping>(address, size);
  }
  ::close(fd);
  if (result.problem == ReadProblem::None && !result.mapping) {
    // The file system cannot map the file: it is read as ReadRegularFile reads it.
    LimitedRead read = ReadRegularFile(path, maxBytes);
    result.problem = read.problem;
    result.error = read.error;
    if (read) result.mapping = std::make_shared<const FileMapping>(std::move(read.bytes));
  }
  return result;
}

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::string RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kChars[pick(generator)];
  return suffix;
}

// The hidden names of replacements: "." + NAME + "." + kHiddenMark + PID + "-" + six letters or
// digits. The process number tells a copy left by a killed writer from one still being written.
constexpr std::string_view kHiddenMark = "brvtmp-";

// The target's name as it appears in its hidden names: shortened so that the whole hidden name
// fits the 255 bytes of a file name even when the target's own name is that long, cut before a
// UTF-8 continuation byte so that it stays readable.
std::string HiddenNamePart(const fs::path& target) {
  constexpr std::size_t kMaxNamePart = 200;
  std::string name = target.filename().string();
  if (name.size() > kMaxNamePart) {
    std::size_t cut = kMaxNamePart;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

fs::path FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// The new name of a replaced file is an entry of its folder: written to the disk with the
// folder, so that after a power cut the name leads to the new content, not the old. Some file
// systems cannot sync a folder; the file's own data is on the disk then all the same.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string HiddenNameBeside(const fs::path& target, const std::string& random) {
  const std::string name =
      "." + HiddenNamePart(target) + "." + std::string(kHiddenMark) + std::to_string(::getpid()) + "-" + random;
  return (FolderOf(target) / name).string();
}

// The writing process of a hidden replacement name, or 0 when name is none.
pid_t WriterOfHiddenName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (name.size() < 2 || name[0] != '.' || dot == std::string_view::npos || dot < 2) return 0;
  std::string_view rest = name.substr(dot + 1);
  if (rest.substr(0, kHiddenMark.size()) != kHiddenMark) return 0;
  rest.remove_prefix(kHiddenMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || rest.size() - dash - 1 != 6) return 0;
  pid_t pid = 0;
  for (const char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  for (const char c : rest.substr(dash + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
  return pid;
}

// A hidden replacement in the folder open as dirFd that its writer left: a regular file of this
// user whose process is gone. A process of another user counts as running (EPERM).
bool IsStaleReplacement(int dirFd, const std::string& name) {
  const pid_t writer = WriterOfHiddenName(name);
  if (writer <= 0 || writer == ::getpid()) return false;
  struct stat info {};
  if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return ::kill(writer, 0) != 0 && errno == ESRCH;
}

// Removes the stale hidden replacements in folder whose names start with prefix (all of them
// with an empty prefix).
int RemoveStaleReplacementsStartingWith(const fs::path& folder, const std::string& prefix) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return 0;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // With a target's prefix, only its own copies: the mark follows the prefix directly.
    const bool matches = name.compare(0, prefix.size(), prefix) == 0 &&
                         (prefix == "." || name.rfind('.') + 1 == prefix.size());
    if (matches && IsStaleReplacement(::dirfd(dir), name)) stale.push_back(name);
  }
  int removed = 0;
  for (const std::string& name : stale)
    if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) ++removed;
  ::closedir(dir);
  return removed;
}

}  // namespace

int RemoveStaleReplacements(const fs::path& folder) { return RemoveStaleReplacementsStartingWith(folder, "."); }

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

ReplacementFile::ReplacementFile(fs::path target, mode_t mode) : target_(std::move(target)) {
  // An unnamed file vanishes by itself when the process dies before the commit.
  fd_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    namedTemp_ = HiddenNameBeside(target_, "XXXXXX");
    fd_ = ::mkstemp(namedTemp_.data());
    if (fd_ < 0) namedTemp_.clear();
  }
  if (fd_ < 0) {
    Fail(FailureKind::CannotWrite, errno);
    return;
  }
  ::fchmod(fd_, mode);
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!namedTemp_.empty()) ::unlink(namedTemp_.c_str());
  namedTemp_.clear();
}

bool ReplacementFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  if (WriteAll(fd_, data, size)) return true;
  Fail(FailureKind::CannotWrite, errno);
  Discard();
  return false;
}

namespace {

// Gives the unnamed file open as fd the name path; errno tells why not. The link through /proc
// needs no privilege; the one by descriptor serves where /proc is not mounted.
bool LinkUnnamed(int fd, const std::string& path) {
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

bool ReplacementFile::LinkUnderHiddenName() {
  for (int attempt = 0; attempt < 32; ++attempt) {
    const std::string name = HiddenNameBeside(target_, RandomSuffix());
    if (LinkUnnamed(fd_, name)) {
      namedTemp_ = name;
      return true;
    }
    if (errno != EEXIST) {
      Fail(FailureKind::CannotWrite, errno);
      return false;
    }
  }
  Fail(FailureKind::CannotWrite, EEXIST);
  return false;
}

Outcome ReplacementFile::Commit(Durability durability) {
  if (fd_ < 0) {
    if (outcome_) Fail(FailureKind::CannotWrite, EBADF);
    return outcome_;
  }
  if (durability == Durability::Durable && ::fsync(fd_) != 0) {
    Fail(FailureKind::CannotWrite, errno);
    Discard();
    return outcome_;
  }
  // A new target gets the unnamed file directly: nothing hidden is named even for a moment.
  const bool linkedAsTarget = namedTemp_.empty() && LinkUnnamed(fd_, target_.string());
  if (!linkedAsTarget && namedTemp_.empty() && !LinkUnderHiddenName()) {
    Discard();
    return outcome_;
  }
  if (::close(fd_) != 0) {
    fd_ = -1;
    Fail(FailureKind::CannotWrite, errno);
    if (linkedAsTarget) ::unlink(target_.c_str());
    Discard();
    return outcome_;
  }
  fd_ = -1;
  if (!linkedAsTarget && ::rename(namedTemp_.c_str(), target_.c_str()) != 0) {
    Fail(FailureKind::CannotReplace, errno);
    Discard();
    return outcome_;
  }
  namedTemp_.clear();
  // Working copies are rebuilt anyway and are written by the hundred into the private temporary
  // folder, whose strays the program removes when it starts; outputs and settings look here.
  if (durability == Durability::Durable) {
    SyncFolder(FolderOf(target_));
    RemoveStaleReplacementsStartingWith(FolderOf(target_), "." + HiddenNamePart(target_) + ".");
  }
  return {};
}

namespace {

// True when following the link (lstat in linkInfo) may lead a write of this user's elsewhere
// at someone else's wish: a link in a sticky folder that everyone may write, owned neither by
// this user nor by the folder's owner.
bool IsPlantedLink(const fs::path& link, const struct stat& linkInfo) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return shared && linkInfo.st_uid != ::geteuid() && linkInfo.st_uid != folder.st_uid;
}

// An existing file this user may not write: without the owner's write permission (what the
// user sets to protect a file; root too respects it), or one the permissions keep from this user.
bool IsReadOnlyFile(const fs::path& path, const struct stat& info) {
  if ((info.st_mode & S_IWUSR) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

}  // namespace

WriteTarget ResolveWriteTarget(const fs::path& path, ReadOnlyFile readOnly) {
  WriteTarget target;
  target.path = path;
  const auto refuse = [&](FailureKind kind, int error = 0) {
    target.refusal = Failure::Of(kind, path.string(), error);
    return target;
  };
  // A chain of links is followed to its end; a loop ends in ELOOP below.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(target.path.c_str(), &info) != 0) {
      if (errno == ENOENT) return target;
      return refuse(FailureKind::CannotWrite, errno);
    }
    if (S_ISLNK(info.st_mode)) {
      if (IsPlantedLink(target.path, info)) return refuse(FailureKind::ForeignLink);
      std::error_code ec;
      const fs::path next = fs::read_symlink(target.path, ec);
      if (ec) return refuse(FailureKind::CannotWrite, ec.value());
      target.path = next.is_absolute() ? next : target.path.parent_path() / next;
      continue;
    }
    if (S_ISDIR(info.st_mode)) return refuse(FailureKind::OutputIsFolder);
    if (!S_ISREG(info.st_mode)) return refuse(FailureKind::OutputIsNoFile);
    target.exists = true;
    target.mode = info.st_mode & 07777;
    target.readOnly = IsReadOnlyFile(target.path, info);
    if (target.readOnly && readOnly == ReadOnlyFile::Refuse) return refuse(FailureKind::OutputReadOnly);
    return target;
  }
  return refuse(FailureKind::CannotWrite, ELOOP);
}

Outcome WriteFileAtomically(const fs::path& path, const std::string& content, Durability durability,
                            ReadOnlyFile readOnly) {
  const WriteTarget target = ResolveWriteTarget(path, readOnly);
  if (!target.refusal) return target.refusal;
  // The file being replaced keeps its permissions; a new one gets the usual 0666 & ~umask.
  ReplacementFile file(target.path, target.exists ? target.mode : NewFileMode());
  if (!file.outcome()) return file.outcome();
  if (!file.Write(content.data(), content.size())) return file.outcome();
  return file.Commit(durability);
}

ChunkedText::ChunkedText(ReplacementFile& file) : file_(&file) { text_.reserve(kChunkBytes + 4096); }

bool ChunkedText::Flush() {
  if (!file_ || failed_) return !failed_;
  failed_ = !file_->Write(text_.data(), text_.size());
  text_.clear();  // keeps its capacity: the next chunk lands in the same pages
  return !failed_;
}

Outcome WriteFileInChunks(const fs::path& path, const std::function<Outcome(ChunkedText&)>& compose,
                          Durability durability, ReadOnlyFile readOnly) {
  const WriteTarget target = ResolveWriteTarget(path, readOnly);
  if (!target.refusal) return target.refusal;
  ReplacementFile file(target.path, target.exists ? target.mode : NewFileMode());
  if (!file.outcome()) return file.outcome();
  ChunkedText text(file);
  if (Outcome composed = compose(text); !composed) return composed;
  if (!text.Flush()) return file.outcome();
  return file.Commit(durability);
}

bool ClearReadOnly(const fs::path& path) {
  // The file is opened without following a link, and its mode is changed through that very
  // descriptor, so that neither a link nor a file swapped in meanwhile is touched.
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool cleared = false;
  if (::fstat(fd, &info) == 0 && !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    cleared = ::chmod(procPath.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
  }
  ::close(fd);
  return cleared;
}

namespace {

constexpr int kMaxFolderDepth = 64;

// Empties the folder open as dirFd, entry by entry, relative to the descriptor.
bool EmptyFolderAt(int dirFd, int depth) {
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return false;
  }
  bool ok = true;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int fd = ::dirfd(dir);
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0 || depth >= kMaxFolderDepth || !EmptyFolderAt(sub, depth + 1)) {
        if (sub >= 0 && depth >= kMaxFolderDepth) ::close(sub);
        ok = false;
        continue;
      }
      if (::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (::unlinkat(fd, name.c_str(), 0) != 0) {
      ok = false;
    }
  }
  ::closedir(dir);
  return ok;
}

}  // namespace

bool RemoveFolderTree(const fs::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return ::unlink(folder.c_str()) == 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  EmptyFolderAt(fd, 0);
  return ::rmdir(folder.c_str()) == 0;
}

namespace {

// Wildcard match of upper-cased name and pattern, backtracking to the last "*" only.
bool MatchesMask(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::vector<fs::path> ListFilesByMask(const fs::path& folder, const std::string& pattern) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::error_code ec;
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  const std::string upperPattern = UpperAnsi(pattern);
  for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    std::string upperName = UpperAnsi(name);
    if (MatchesMask(upperName, upperPattern)) found.emplace_back(std::move(upperName), folder / name);
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> result;
  result.reserve(found.size());
  for (auto& entry : found) result.push_back(std::move(entry.second));
  return result;
}

bool DeleteFilesByMask(const fs::path& mask) {
  const auto files = ListFilesByMask(mask.parent_path(), mask.filename().string());
  bool ok = !files.empty();
  for (const auto& file : files) {
    ClearReadOnly(file);
    std::error_code ec;
    if (!fs::remove(file, ec)) ok = false;
  }
  return ok;
}

bool CopyFileReplacing(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) return true;
  const auto content = ReadFileBytes(source);
  if (!content) return false;
  return WriteFileAtomically(target, *content, Durability::WorkingCopy, ReadOnlyFile::Replace).ok();
}

}  // namespace brevora
