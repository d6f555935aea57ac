// The program's folders. Each folder text ends with "/"; they are resolved once at start.
#pragma once

#include <filesystem>
#include <string>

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
// report it; a failure for UserDataDir is returned as a readable reason (empty on success).
std::string ResolveAppPaths(const AppPathInputs& inputs, TAppPaths& paths);

// Where the program writes its own file name: OwnFilesDir + name (ProgramDir + name when the
// record names no OwnFilesDir).
std::filesystem::path OwnFileToWrite(const TAppPaths& paths, const std::string& name);
// Where the program reads its own file name: the user's copy in OwnFilesDir when there is
// one, else the one in ProgramDir (which an installation may ship, or an administrator lay).
std::filesystem::path OwnFileToRead(const TAppPaths& paths, const std::string& name);

}  // namespace brevora
