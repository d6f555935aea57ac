// The hand-off to the mass-mailing program Sendrix: the file it picks up and where it is
// installed.
#pragma once

#include <filesystem>
#include <string>

#include "platform/RegistryStore.h"

namespace brevora {

inline constexpr const char* kSendrixKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sendrix_is1";
inline constexpr const char* kSendrixClientKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sendrix Enterprise Client_is1";

// The hand-off file: documentsDir + the template's file name up to its first "." + ".eml",
// the same file the template save writes beside the template.
std::filesystem::path HandOffFile(const std::string& documentsDir, const std::filesystem::path& workingFile);

// The installed program: in the folder that "InstallLocation" of the full edition's
// registration names, the file "SENDRIX", else in the client's folder "SENDRIX_CLIENT". Each
// is found in any letter case, with or without ".exe" ("SENDRIX.EXE", "sendrix", "Sendrix.exe"),
// the exact name first; when the folder holds none of them, the plain name is given, which
// then fails to start. A location without a final "/" is joined with one. Empty when neither
// registration names a folder.
std::filesystem::path FindMassMailProgram(const RegistryStore& machine);

}  // namespace brevora
