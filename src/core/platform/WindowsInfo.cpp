// System facts and the user's folders on Linux.
#include "platform/WindowsInfo.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// One folder of ~/.config/user-dirs.dirs ("XDG_DOCUMENTS_DIR="$HOME/Documents""), with $HOME
// expanded; empty when the file or the entry is missing.
std::string UserDir(const std::string& configHome, const std::string& home, const std::string& name) {
  const auto bytes = ReadFileBytes(configHome + "/user-dirs.dirs");
  if (!bytes) return {};
  for (const std::string& rawLine : SplitLines(*bytes)) {
    const std::string line = Trim(rawLine);
    if (line.rfind(name + "=", 0) != 0) continue;
    std::string value = line.substr(name.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    value = ReplaceFirst(value, "$HOME", home);
    // Only absolute folders count; the file's own rules allow nothing else.
    return !value.empty() && value.front() == '/' ? WithoutTrailingSlash(value) : std::string();
  }
  return {};
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
  };
}

namespace {

// Moves a folder that others could write to out of the way and deletes what it holds, never
// following a link planted in it. What cannot be deleted (folders of other users planted in
// it) stays under the hidden name; it is never used again. Returns 0, else the errno.
int SetAsideUntrustedFolder(const std::string& base, const std::string& folder) {
  std::string aside = base + "/." + folder.substr(folder.rfind('/') + 1) + ".untrusted-XXXXXX";
  if (!::mkdtemp(aside.data())) return errno;
  // Renaming onto the empty folder just made replaces it in one step.
  if (::rename(folder.c_str(), aside.c_str()) != 0) {
    const int error = errno;
    ::rmdir(aside.c_str());
    return error;
  }
  ::chmod(aside.c_str(), 0700);  // nobody else may add anything while it is emptied
  RemoveFolderTree(aside);
  return 0;
}

}  // namespace

PrivateFolderResult MakePrivateFolder(const std::string& base, uid_t uid) {
  PrivateFolderResult result;
  const std::string baseFolder = WithoutTrailingSlash(base.empty() ? "/tmp" : base);
  const std::string folder = baseFolder + "/brevora-" + std::to_string(uid);
  const auto refuse = [&](FailureKind kind, int error = 0) {
    result.outcome = Failure::Of(kind, folder, error);
    return result;
  };
  // A folder that others could write to may hold anything they planted: it is replaced by a
  // fresh one. Another round is needed only when someone re-creates the name in between.
  for (int round = 0; round < 3; ++round) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return refuse(FailureKind::WorkFolderCannotCreate, errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return refuse(FailureKind::WorkFolderCannotUse, errno);
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) return refuse(FailureKind::WorkFolderNotOwn);
    if (info.st_uid != uid) return refuse(FailureKind::WorkFolderForeign);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      if (const int error = SetAsideUntrustedFolder(baseFolder, folder); error != 0)
        return refuse(FailureKind::WorkFolderOpenToOthers, error);
      continue;
    }
    // Readable by others, but nothing could be planted: it only needs closing.
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
      return refuse(FailureKind::WorkFolderCannotClose, errno);
    result.path = folder;
    return result;
  }
  return refuse(FailureKind::WorkFolderReplacedAgain);
}

namespace {

std::string HomeFolder(const EnvironmentLookup& env, uid_t uid) {
  std::string home = env("HOME");
  if (home.empty()) {
    if (const passwd* entry = ::getpwuid(uid)) home = entry->pw_dir;
  }
  return WithoutTrailingSlash(home.empty() ? "/" : home);
}

}  // namespace

std::string DataHomeFolder(const EnvironmentLookup& env, uid_t uid) {
  const std::string dataHome = env("XDG_DATA_HOME");
  return WithoutTrailingSlash(dataHome.empty() ? HomeFolder(env, uid) + "/.local/share" : dataHome);
}

TWindowsInfo ReadWindowsInfo(const EnvironmentLookup& env, uid_t uid) {
  TWindowsInfo info;
  const std::string home = HomeFolder(env, uid);
  const std::string configHome = WithoutTrailingSlash(env("XDG_CONFIG_HOME").empty() ? home + "/.config" : env("XDG_CONFIG_HOME"));
  const std::string dataHome = DataHomeFolder(env, uid);

  info.PersonalDir = UserDir(configHome, home, "XDG_DOCUMENTS_DIR");
  if (info.PersonalDir.empty()) info.PersonalDir = home + "/Documents";
  info.AppData = dataHome;

  const PrivateFolderResult temp = MakePrivateFolder(env("TMPDIR").empty() ? "/tmp" : env("TMPDIR"), uid);
  info.TempPath = temp.path;
  info.TempPathOutcome = temp.outcome;
  return info;
}

std::string LockFolder(const TWindowsInfo& info, const EnvironmentLookup& env, uid_t uid) {
  const std::string runtime = WithoutTrailingSlash(env("XDG_RUNTIME_DIR"));
  struct stat status {};
  if (!runtime.empty() && ::lstat(runtime.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      status.st_uid == uid && (status.st_mode & 077) == 0)
    return runtime;
  return info.TempPath;
}

}  // namespace brevora
