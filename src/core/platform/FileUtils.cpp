// File helpers: whole-file reads, atomic replacement, listing and deleting by mask.
#include "platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/TextUtils.h"

namespace brevora {

std::optional<std::string> ReadFileBytes(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

namespace {

std::string SystemReason(const std::string& what, const fs::path& path, int error) {
  return what + " \"" + path.string() + "\": " + std::strerror(error);
}

bool WriteAll(int fd, const std::string& content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string WriteFileAtomically(const fs::path& path, const std::string& content, Durability durability) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string tempName = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) return SystemReason("Cannot write", path, errno);

  // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  const bool ok = WriteAll(fd, content) && (durability == Durability::WorkingCopy || ::fsync(fd) == 0);
  const int writeError = errno;
  if (::close(fd) != 0 || !ok) {
    ::unlink(tempName.c_str());
    return SystemReason("Cannot write", path, ok ? errno : writeError);
  }
  if (::rename(tempName.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(tempName.c_str());
    return SystemReason("Cannot replace", path, renameError);
  }
  return {};
}

bool ClearReadOnly(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return false;
  if ((status.permissions() & fs::perms::owner_write) != fs::perms::none) return false;
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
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
  return WriteFileAtomically(target, *content, Durability::WorkingCopy).empty();
}

}  // namespace brevora
