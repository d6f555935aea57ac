// The samples folders as places a template may not be saved to.
#include "document/SamplePlaces.h"

#include <system_error>

#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserSamplesPart = "Brevora/Templates/";

// True when file lies in folder or below it, after links and "." or ".." are resolved as far
// as the path exists (a link to the samples folder counts as the folder).
bool LiesBelow(const fs::path& file, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  const fs::path base = fs::weakly_canonical(fs::absolute(folder, error), error);
  if (error) return false;
  const fs::path target = fs::weakly_canonical(fs::absolute(file, error).parent_path(), error);
  if (error) return false;
  const fs::path relative = target.lexically_relative(base);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

SamplesFolder SamplesFolderOf(const fs::path& target, const TAppPaths& paths) {
  if (Contains(UpperAscii(target.string()), UpperAscii(kUserSamplesPart))) return SamplesFolder::UserSamples;
  if (LiesBelow(target, paths.SampleTemplatesDir)) return SamplesFolder::ProgramSamples;
  return SamplesFolder::None;
}

fs::path SaveTarget(const fs::path& saveFileName, const TAppPaths& paths) {
  switch (SamplesFolderOf(saveFileName, paths)) {
    case SamplesFolder::UserSamples:
      return ReplaceAllIgnoreCase(saveFileName.string(), kUserSamplesPart, "Brevora/");
    case SamplesFolder::ProgramSamples:
      return fs::path(paths.DocumentsDir) / saveFileName.filename();
    case SamplesFolder::None:
      break;
  }
  return saveFileName;
}

}  // namespace brevora
