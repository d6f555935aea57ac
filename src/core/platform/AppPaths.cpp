// Resolves the program's folders once at start and creates the per-user ones.
#include "platform/AppPaths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/TextUtils.h"
#include "platform/WindowsInfo.h"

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
  paths.UserImagesDir = UserPicturesFolder(paths.UserDataDir);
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

namespace {

bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The folder exists (made when missing) and takes new files.
bool FolderTakesFiles(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string PictureImportFolder(const TAppPaths& paths) {
  if (OwnFilesFolder(paths) == paths.ProgramDir && FolderTakesFiles(paths.ImagesDir)) return paths.ImagesDir;
  // A record filled by hand may name only UserDataDir.
  const std::string userImages = !paths.UserImagesDir.empty() ? paths.UserImagesDir
                                 : !paths.UserDataDir.empty() ? UserPicturesFolder(paths.UserDataDir)
                                                              : UserImagesFolder();
  FolderTakesFiles(userImages);  // a folder that cannot be made shows up as a failed copy
  return userImages;
}

std::string UserPicturesFolder(const std::string& userDataDir) {
  return userDataDir.empty() ? std::string() : WithTrailingBackslash(userDataDir) + "Images/";
}

std::string UserImagesFolder() {
  return ComputeAppPaths({"", DataHomeFolder(ProcessEnvironment(), ::getuid()), "", ""}).UserImagesDir;
}

std::string LocatePicture(std::string_view reference, const std::string& programDir) {
  const std::string given = ReplaceFirst(std::string(reference), "$STARTPATH$", programDir);
  if (Trim(given).empty()) return given;
  const std::string local = LocalPathText(given);
  const std::string named = local.front() == '/' ? local : programDir + local;
  if (IsFile(named)) return named;
  const std::string name = FileNamePart(local);
  if (name.empty()) return given;
  for (const std::string& folder : {programDir + "Images/", UserImagesFolder()}) {
    if (IsFile(folder + name)) return folder + name;
  }
  return given;
}

Outcome ResolveAppPaths(const AppPathInputs& inputs, TAppPaths& paths) {
  paths = ComputeAppPaths(inputs);
  std::error_code error;
  std::filesystem::create_directories(paths.UserDataDir, error);
  if (error) return Failure::Of(FailureKind::CannotCreateFolder, paths.UserDataDir, error.value());
  // The document folders are a convenience here: a save into them reports its own failure,
  // so a folder that cannot be made now is no reason to stop the start. A fresh account may
  // have no documents folder yet, so it is made along with them.
  std::filesystem::create_directories(paths.UserTemplatesDir, error);
  return {};
}

}  // namespace brevora
