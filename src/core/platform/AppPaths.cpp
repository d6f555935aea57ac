// Resolves the program's folders once at start and creates the per-user ones.
#include "platform/AppPaths.h"

#include <filesystem>
#include <system_error>

#include "platform/TextUtils.h"

namespace brevora {

TAppPaths ComputeAppPaths(const AppPathInputs& inputs) {
  TAppPaths paths;
  paths.ProgramDir = WithTrailingBackslash(FolderOfPath(inputs.programFile));
  paths.UserDataDir = WithTrailingBackslash(inputs.appDataFolder) + "KorvaneKG/Brevora/";
  paths.LayoutsDir = paths.ProgramDir + "layouts/";
  paths.ImagesDir = paths.ProgramDir + "Images/";
  paths.SampleTemplatesDir = paths.ProgramDir + "Vorlagen/";
  paths.DocumentsDir = WithTrailingBackslash(inputs.documentsFolder) + "Brevora/";
  paths.UserTemplatesDir = paths.DocumentsDir + "Templates/";
  paths.TempDir = WithTrailingBackslash(inputs.tempFolder);
  return paths;
}

std::string ResolveAppPaths(const AppPathInputs& inputs, TAppPaths& paths) {
  paths = ComputeAppPaths(inputs);
  std::error_code error;
  std::filesystem::create_directories(paths.UserDataDir, error);
  if (error) return "Cannot create the folder " + paths.UserDataDir + ": " + error.message();
  // The document folders are a convenience here: a save into them reports its own failure,
  // so a folder that cannot be made now is no reason to stop the start. A fresh account may
  // have no documents folder yet, so it is made along with them.
  std::filesystem::create_directories(paths.UserTemplatesDir, error);
  return {};
}

}  // namespace brevora
