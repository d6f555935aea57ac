// Resolves the program's folders once at start and creates the per-user ones.
#include "platform/AppPaths.h"

#include <unistd.h>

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
  paths.OwnFilesDir = inputs.programFolderWritable ? paths.ProgramDir : paths.UserDataDir;
  return paths;
}

bool ProgramFolderIsWritable(const std::string& programDir) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::path(programDir) / kInstalledMarker, error)) return false;
  return ::access(programDir.c_str(), W_OK) == 0;
}

namespace {

// A record filled by hand (tests, tools) that names no OwnFilesDir keeps its files beside
// the program, as the build folder does.
const std::string& OwnFilesFolder(const TAppPaths& paths) {
  return paths.OwnFilesDir.empty() ? paths.ProgramDir : paths.OwnFilesDir;
}

}  // namespace

std::filesystem::path OwnFileToWrite(const TAppPaths& paths, const std::string& name) {
  return std::filesystem::path(OwnFilesFolder(paths)) / name;
}

std::filesystem::path OwnFileToRead(const TAppPaths& paths, const std::string& name) {
  const std::filesystem::path own = OwnFileToWrite(paths, name);
  std::error_code error;
  if (OwnFilesFolder(paths) == paths.ProgramDir || std::filesystem::exists(own, error)) return own;
  return std::filesystem::path(paths.ProgramDir) / name;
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
