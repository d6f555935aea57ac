// The "do not ask again" list of the check before sending.
#include "check/CheckPromptList.h"

#include <algorithm>

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// The key is the absolute, lexically normalised path, so a relative path and a full path to the
// same file match. If absolute fails, the given path is normalised as it is. Case is kept, so
// paths that differ only in case are different keys.
std::string Key(const std::filesystem::path& templateFile) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(templateFile, ignored);
  return (absolute.empty() ? templateFile : absolute).lexically_normal().string();
}

// A missing or unreadable list reads as empty.
std::vector<std::string> ReadList(const std::filesystem::path& listFile) {
  const auto bytes = ReadFileBytes(listFile);
  return bytes ? SplitLines(*bytes) : std::vector<std::string>{};
}

}  // namespace

// Plain concatenation, so userDataDir must already end in a separator.
std::filesystem::path CheckPromptListFile(const std::string& userDataDir) { return userDataDir + "NoCheck.ini"; }

bool IsCheckPromptOff(const std::filesystem::path& listFile, const std::filesystem::path& templateFile) {
  const std::vector<std::string> lines = ReadList(listFile);
  return std::find(lines.begin(), lines.end(), Key(templateFile)) != lines.end() ||
         std::find(lines.begin(), lines.end(), "*") != lines.end();
}

Outcome TurnCheckPromptOff(const std::filesystem::path& listFile, const std::filesystem::path& templateFile) {
  std::vector<std::string> lines = ReadList(listFile);
  const std::string key = Key(templateFile);
  // Already listed: nothing is written and the empty outcome, success, is returned.
  if (std::find(lines.begin(), lines.end(), key) != lines.end()) return {};
  lines.push_back(key);
  return WriteFileAtomically(listFile, JoinLinesCrLf(lines), Durability::Durable, ReadOnlyFile::Replace);
}

}  // namespace brevora
