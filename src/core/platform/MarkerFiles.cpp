// "Language.ini", "LastFile.ini" and their kin.
#include "platform/MarkerFiles.h"

#include <system_error>

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

// A file with no lines gives an empty string; only a file that cannot be read gives nullopt.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
  const auto bytes = ReadFileBytes(file);
  if (!bytes) return std::nullopt;
  const auto lines = SplitLines(*bytes);
  return lines.empty() ? std::string() : lines.front();
}

Outcome WriteOneLineFile(const std::filesystem::path& file, const std::string& line) {
  // Replace lets a read-only marker file be overwritten, since it is one of the program's own
  // working files; the line is ended with CR LF.
  return WriteFileAtomically(file, line + "\r\n", Durability::Durable, ReadOnlyFile::Replace);
}

Language ReadLanguageFile(const std::filesystem::path& file) {
  const auto line = ReadFirstLine(file);
  // Only a first line equal to "ENGLISH" (any case) selects English; a missing file or any other
  // word gives German.
  return line && UpperAscii(*line) == "ENGLISH" ? Language::English : Language::German;
}

Outcome WriteLanguageFile(const std::filesystem::path& file, Language language) {
  return WriteOneLineFile(file, language == Language::English ? "English" : "Deutsch");
}

std::filesystem::path DefaultTemplateWorkingCopy(const TAppPaths& paths) {
  const std::filesystem::path shipped = std::filesystem::path(paths.ProgramDir) / kDefaultTemplate;
  const std::filesystem::path own = OwnFileToWrite(paths, kDefaultTemplate);
  // When the user's own copy would be the shipped file itself, nothing is copied.
  if (own == shipped) return shipped;
  std::error_code error;
  if (std::filesystem::exists(own, error)) return own;
  // The shipped file is read-only in an installation; the user's copy must not be.
  if (!CopyFileReplacing(shipped, own)) return shipped;
  ClearReadOnly(own);
  return own;
}

StartTemplate ChooseStartTemplate(const TAppPaths& paths) {
  StartTemplate start;
  start.workingFile = DefaultTemplateWorkingCopy(paths);
  const auto line = ReadFirstLine(OwnFileToRead(paths, "LastFile.ini"));
  // A missing or empty LastFile.ini keeps the default working copy and leaves saveFileName unset.
  if (!line || line->empty()) return start;
  std::error_code ec;
  const std::filesystem::path named(*line);
  // ".BRV" may appear anywhere in the name, case ignored, and the name must be an existing regular
  // file.
  if (Contains(UpperAscii(*line), ".BRV") && std::filesystem::is_regular_file(named, ec)) {
    start.workingFile = named;
    start.saveFileName = named;
  }
  return start;
}

}  // namespace brevora
