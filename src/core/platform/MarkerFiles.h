// The program's small settings files in the program folder: "Language.ini" (interface
// language), "LastFile.ini" (the last template) and the one-line files like them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/AppPaths.h"
#include "platform/Failure.h"
#include "platform/InterfaceLanguage.h"

namespace brevora {

// The first line of a text file; nullopt when it cannot be read.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file);

// Replaces file with the one line (CR LF), atomically; empty or a readable reason.
Outcome WriteOneLineFile(const std::filesystem::path& file, const std::string& line);

// English only when the first line, upper-cased, is "ENGLISH"; anything else (no file, an
// unreadable one, "Englisch", an empty one) is German.
Language ReadLanguageFile(const std::filesystem::path& file);
// Writes "English" or "Deutsch".
Outcome WriteLanguageFile(const std::filesystem::path& file, Language language);

// The default template the program ships in its folder.
inline constexpr const char* kDefaultTemplate = "Brevora_Vorlage.brv";

// The default template as the program edits it: the shipped file itself when the program
// keeps its own files beside it, else the user's copy in OwnFilesDir, copied from the
// shipped one when missing (the shipped one when even that copy fails).
std::filesystem::path DefaultTemplateWorkingCopy(const TAppPaths& paths);

// The template a start without a file argument opens: the one "LastFile.ini" names when that
// is an existing file whose path contains ".BRV" (case ignored), with Save going back to it;
// otherwise the default template's working copy, with Save asking for a name.
struct StartTemplate {
  std::filesystem::path workingFile;
  std::filesystem::path saveFileName;  // empty: Save asks
};
StartTemplate ChooseStartTemplate(const TAppPaths& paths);

}  // namespace brevora
