// The program's folders. Each folder text ends with "/"; they are resolved once at start.
#pragma once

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
};

// What the resolver needs from the system, passed in so that it can be tested.
struct AppPathInputs {
  std::string programFile;     // full path of the running binary
  std::string appDataFolder;   // per-user application data (XDG data home)
  std::string documentsFolder; // per-user documents folder
  std::string tempFolder;      // private temporary folder; empty when there is none
};

// Fills the record without touching the disk.
TAppPaths ComputeAppPaths(const AppPathInputs& inputs);

// Fills the record and creates UserDataDir (with its parents), DocumentsDir and
// UserTemplatesDir. A failure to create the document folders is ignored, as later writes
// report it; a failure for UserDataDir is returned as a readable reason (empty on success).
std::string ResolveAppPaths(const AppPathInputs& inputs, TAppPaths& paths);

}  // namespace brevora
