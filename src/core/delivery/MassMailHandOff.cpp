// Hand-off file name and the mass-mailing program's registrations.
#include "delivery/MassMailHandOff.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

fs::path HandOffFile(const std::string& documentsDir, const fs::path& workingFile) {
  return fs::path(documentsDir) / (ExtractWord(1, workingFile.filename().string(), ".") + ".eml");
}

namespace {

// The file of folder whose name is program or program + ".exe", letter case ignored. Of
// several spellings the one without ".exe" wins, then the first in name order.
fs::path ProgramFileIn(const std::string& folder, const std::string& program) {
  std::error_code error;
  if (fs::is_regular_file(folder + program, error)) return folder + program;
  const std::string upper = UpperAscii(program);
  std::vector<std::pair<bool, std::string>> found;  // {with ".exe", name}
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const std::string nameUpper = UpperAscii(name);
    std::error_code kind;
    if ((nameUpper == upper || nameUpper == upper + ".EXE") && entry->is_regular_file(kind))
      found.emplace_back(nameUpper != upper, name);
  }
  if (found.empty()) return folder + program;
  return folder + std::min_element(found.begin(), found.end())->second;
}

}  // namespace

fs::path FindMassMailProgram(const RegistryStore& machine) {
  const struct {
    const char* key;
    const char* program;
  } registrations[] = {{kSendrixKey, "SENDRIX"}, {kSendrixClientKey, "SENDRIX_CLIENT"}};
  for (const auto& registration : registrations) {
    std::string folder = machine.ReadString(registration.key, "InstallLocation").value_or("");
    if (folder.empty()) continue;
    // A location written without its final separator still names the folder.
    if (folder.back() != '/') folder += '/';
    return ProgramFileIn(folder, registration.program);
  }
  return {};
}

}  // namespace brevora
