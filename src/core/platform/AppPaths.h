// The program's folders. Each folder text ends with "/"; they are resolved once at start.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Failure.h"

namespace brevora {

struct TAppPaths {
  std::string ProgramDir;          // folder of the running program, with its data files
  std::string ImagesDir;           // ProgramDir + "Images/"
  std::string SampleTemplatesDir;  // ProgramDir + "Vorlagen/"
  std::string LayoutsDir;          // ProgramDir + "layouts/"
  std::string UserDataDir;         // application data + "KorvaneKG/Brevora/"
  std::string DocumentsDir;        // documents + "Brevora/"
  std::string UserTemplatesDir;    // DocumentsDir + "Templates/"
  std::string TempDir;             // private working folder
  // Where the files the program writes beside itself live ("LastFile.ini", "Language.ini",
  // the marker files, "Old.brv", "Update.ini", the working copy of the default template):
  // ProgramDir when the program may write there, else UserDataDir, so that an installation
  // in a read-only system folder never meets a write error.
  std::string OwnFilesDir;
  // UserDataDir + "Images/": the pictures the user chooses while the program folder takes none.
  std::string UserImagesDir;
};

// What the resolver needs from the system, passed in so that it can be tested.
struct AppPathInputs {
  std::string programFile;     // full path of the running binary
  std::string appDataFolder;   // per-user application data (XDG data home)
  std::string documentsFolder; // per-user documents folder
  std::string tempFolder;      // private temporary folder; empty when there is none
  bool programFolderWritable = true;  // see ProgramFolderIsWritable
};

// The file an installation lays into its program folder: the folder is then never written,
// even by a user (root) whom the file system would let write there.
inline constexpr const char* kInstalledMarker = "Installed.ini";

// True when the program may keep its own files in programDir: it is no installation (no
// kInstalledMarker) and the current user can write there.
bool ProgramFolderIsWritable(const std::string& programDir);

// Fills the record without touching the disk.
TAppPaths ComputeAppPaths(const AppPathInputs& inputs);

// Fills the record and creates UserDataDir (with its parents), DocumentsDir and
// UserTemplatesDir. A failure to create the document folders is ignored, as later writes
// report it; a failure for UserDataDir is returned.
Outcome ResolveAppPaths(const AppPathInputs& inputs, TAppPaths& paths);

// Where the program writes its own file name: OwnFilesDir + name (ProgramDir + name when the
// record names no OwnFilesDir).
std::filesystem::path OwnFileToWrite(const TAppPaths& paths, const std::string& name);
// Where the program reads its own file name: the user's copy in OwnFilesDir when there is
// one, else the one in ProgramDir (which an installation may ship, or an administrator lay).
std::filesystem::path OwnFileToRead(const TAppPaths& paths, const std::string& name);

// The folder a chosen picture is copied into: ImagesDir while the program keeps its own files
// beside itself and the folder takes files, else UserImagesDir (created when missing).
std::string PictureImportFolder(const TAppPaths& paths);

// The folder of the pictures the user keeps for the program: userDataDir + "Images/"
// (~/.local/share/KorvaneKG/Brevora/Images/); empty without a data folder.
std::string UserPicturesFolder(const std::string& userDataDir);

// The user's picture folder as the environment names it (the XDG data home +
// "KorvaneKG/Brevora/Images/"): UserImagesDir for code that holds no TAppPaths.
std::string UserImagesFolder();

// Where a picture that a template or block names lies. "$STARTPATH$" stands for programDir,
// and a relative reference counts from programDir. A reference that names no file is looked
// for under its file name in programDir's "Images" folder and then in the user's
// (UserImagesFolder), so that pictures an installed program keeps for the user are found, as
// are the pictures of a template from another computer. When none holds it, the reference
// comes back with "$STARTPATH$" replaced and nothing else changed.
std::string LocatePicture(std::string_view reference, const std::string& programDir);

}  // namespace brevora
