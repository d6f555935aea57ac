// Facts about the machine and the user that the program reads once at start, before any
// window exists: the user's folders (XDG folders here) and the private temporary folder. Nothing changes them afterwards.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/Failure.h"

namespace brevora {

// Only what the program reads: the documents folder, the data home and the private
// temporary folder.
struct TWindowsInfo {
  std::string PersonalDir;    // the documents folder
  std::string AppData;        // XDG data home
  std::string TempPath;       // the private temporary folder; empty when it could not be made
  Outcome TempPathOutcome;    // why TempPath is empty
};

// Reads an environment variable; empty when it is not set.
using EnvironmentLookup = std::function<std::string(const char* name)>;
EnvironmentLookup ProcessEnvironment();

// The XDG data home (XDG_DATA_HOME, else ~/.local/share), without trailing "/".
std::string DataHomeFolder(const EnvironmentLookup& env, uid_t uid);

// Fills the record from the environment, the XDG user-dirs file and the user database.
// The folders carry no trailing "/" (as shell folders are reported).
TWindowsInfo ReadWindowsInfo(const EnvironmentLookup& env, uid_t uid);

struct PrivateFolderResult {
  std::string path;  // without trailing "/"; empty on failure
  Outcome outcome;   // why it was refused
};

// base + "/brevora-<uid>", created with mode 0700. An existing one is used only when it is a
// real folder (not a symlink) owned by uid. One that others could write to is not trusted: it
// is moved aside, emptied without following links, and a fresh folder made; one that others
// could only read is closed to 0700.
PrivateFolderResult MakePrivateFolder(const std::string& base, uid_t uid);

// The per-user folder where the single-instance lock lives: XDG_RUNTIME_DIR when it is a
// folder of this user, else the private temporary folder.
std::string LockFolder(const TWindowsInfo& info, const EnvironmentLookup& env, uid_t uid);

}  // namespace brevora
