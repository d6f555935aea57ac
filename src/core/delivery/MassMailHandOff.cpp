// Hand-off file name and the mass-mailing program's registrations.
#include "delivery/MassMailHandOff.h"

#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

fs::path HandOffFile(const std::string& documentsDir, const fs::path& workingFile) {
  return fs::path(documentsDir) / (ExtractWord(1, workingFile.filename().string(), ".") + ".eml");
}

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
    return fs::path(folder + registration.program);
  }
  return {};
}

}  // namespace brevora
