// The update check's rules that need no network: the version text and its comparison, the
// server address and which addresses may be used, the description file "brv_update.inf",
// the setting file "Update.ini" and who may update.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Failure.h"

namespace brevora {

// The version number handed to the check: the text without leading and trailing blanks and
// without any "Version " (letter case ignored). "Version 2.1.0" gives "2.1.0".
std::string UpdateVersionNumber(const std::string& versionText);

// Compares two version numbers of up to four dot-separated parts, part by part: numerically
// where both parts are numbers, else as text; a missing part counts as 0. Returns <0, 0, >0.
int CompareVersions(const std::string& a, const std::string& b);

// The server folder as the program keeps it: every "http://" (any letter case) removed.
std::string ServerFolderWithoutScheme(const std::string& serverFolder);

// The address of a file in the server folder. A folder without a scheme is reached over
// HTTPS; a test may name a folder with its scheme ("https://127.0.0.1:8443/inf/").
std::string UpdateFileUrl(const std::string& serverFolder, const std::string& fileName);

// Empty when the address may be used for the update check, else why not: only HTTPS, and
// plain HTTP to a loopback address (127.0.0.0/8, ::1, "localhost") for tests.
std::string RefusedUpdateUrl(const std::string& url);

// What "brv_update.inf" says about the newest version: an INI text with section [Update]
// and keys Version, File (a plain file name in the server folder), Size (bytes) and SHA256
// (64 hexadecimal digits).
struct UpdateDescription {
  std::string version;
  std::string fileName;
  std::uint64_t size = 0;
  std::string sha256;  // lower case
};
struct DescriptionRead {
  std::optional<UpdateDescription> description;
  std::string error;  // why the text is no usable description
};
DescriptionRead ReadUpdateDescription(const std::string& text);

// The value of key in [section] of an INI text (names compared without letter case), or
// nullopt when there is none.
std::optional<std::string> IniValue(const std::string& text, const std::string& section, const std::string& key);

// [Update] Active of "Update.ini": true only for "1" (or "TRUE"); a missing file or key is false.
bool ReadAutoCheckSetting(const std::filesystem::path& settingsFile);
// Writes [Update] Active = "1" or "0", keeping the file's other lines. Empty or a reason.
Outcome WriteAutoCheckSetting(const std::filesystem::path& settingsFile, bool on);

// Who may update the program: the superuser, or a member of one of the administrator groups
// "sudo", "wheel" or "admin".
bool IsAdministratorAccount(unsigned uid, const std::vector<std::string>& groupNames);
// The same for the user running the program.
bool IsAdministrator();

// The SHA-256 of a file in lower-case hexadecimal; empty when it cannot be read.
std::string FileSha256(const std::filesystem::path& file);

// Checks a downloaded file against its description. A file of another size or hash is
// deleted, so that it can never be started; returns false then.
bool KeepVerifiedDownload(const std::filesystem::path& file, const UpdateDescription& description);

}  // namespace brevora
