// The Thunderbird draft: finding its program, writing the body page, its command line.
#include "delivery/ThunderbirdDraft.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "compose/NewsletterHtml.h"
#include "msg/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// Splits an Exec value at spaces outside double quotes and drops the quotes, so `thunderbird "a b"
// %u` gives {"thunderbird", "a b", "%u"}; runs of spaces make no empty words, but a quoted ""
// does, through any.
std::vector<std::string> SplitExec(const std::string& exec) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == '\\' && quoted && i + 1 < exec.size()) {
      word += exec[++i];
    } else if (c == ' ' && !quoted) {
      if (any || !word.empty()) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
    }
  }
  if (any || !word.empty()) words.push_back(word);
  return words;
}

// Two-character words that begin with "%" ("%u", "%F") and words that begin with "@@" count as
// field codes.
bool IsFieldCode(const std::string& word) {
  return (word.size() == 2 && word[0] == '%') || word.rfind("@@", 0) == 0;
}

// A local folder as a file address ending in "/".
std::string FolderAddress(const fs::path& folder) {
  static const char* hex = "0123456789ABCDEF";
  std::string address = "file://";
  for (unsigned char c : fs::absolute(folder).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += hex[c >> 4];
      address += hex[c & 15];
    }
  }
  // The final "/" makes a relative picture name resolve inside the folder instead of replacing the
  // folder's last path segment.
  if (address.back() != '/') address += '/';
  return address;
}

}  // namespace

bool IsThunderbirdEntry(const std::string& desktopEntry) {
  return LowerAscii(desktopEntry).find("thunderbird") != std::string::npos;
}

std::vector<std::string> DesktopEntryCommand(const std::string& desktopEntry, const EnvironmentLookup& env) {
  const std::string home = env("HOME");
  std::vector<fs::path> folders;
  const std::string dataHome = env("XDG_DATA_HOME");
  // The user's applications folder is searched first, then each data folder in list order.
  folders.push_back(fs::path(dataHome.empty() ? home + "/.local/share" : dataHome) / "applications");
  std::string dataDirs = env("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  std::size_t start = 0;
  // Empty segments of the list, as in "a::b", are skipped; find returning npos ends the last
  // segment at the string's end.
  while (start <= dataDirs.size()) {
    const std::size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
    if (end > start) folders.push_back(fs::path(dataDirs.substr(start, end - start)) / "applications");
    start = end + 1;
  }
  for (const fs::path& folder : folders) {
    std::ifstream in(folder / desktopEntry);
    // A file that is missing, or that has no Exec line in its main group, lets the search continue
    // in the next folder.
    if (!in) continue;
    std::string line;
    bool mainGroup = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Only lines of the [Desktop Entry] group count, and the first Exec line there decides.
      if (!line.empty() && line[0] == '[') mainGroup = line == "[Desktop Entry]";
      if (!mainGroup || line.rfind("Exec=", 0) != 0) continue;
      std::vector<std::string> command;
      // Field codes are dropped rather than filled in, so "thunderbird %u" gives {"thunderbird"}.
      for (const std::string& word : SplitExec(line.substr(5)))
        if (!IsFieldCode(word)) command.push_back(word);
      return command;
    }
  }
  return {};
}

std::string WriteDraftPage(const ComposeInput& input, const fs::path& pageFile) {
  // A copy, so the caller's input keeps its own picture settings.
  ComposeInput draft = input;
  if (!draft.externalPictures) {
    // The compose window embeds pictures given by file address when the mail is sent.
    draft.externalPictures = true;
    // Without external pictures the base address is the page's own folder, where the pictures are
    // written beside the page.
    draft.pictureBaseUrl = FolderAddress(pageFile.parent_path());
  }
  if (std::string error = BuildNewsletterHtml(draft, pageFile, Durability::WorkingCopy); !error.empty()) return error;
  const std::optional<std::string> page = ReadFileBytes(pageFile);
  if (!page) return "The draft page " + pageFile.string() + " could not be read.";
  // The page is written, read back and converted from windows-1252 to UTF-8, and its declared
  // charset is replaced without regard to letter case so that the declaration matches the new
  // bytes.
  std::string utf8 = DecodeToUtf8(*page, "windows-1252").utf8;
  utf8 = ReplaceAllIgnoreCase(utf8, "charset=iso-8859-1", "charset=UTF-8");
  return WriteFileAtomically(pageFile, utf8, Durability::WorkingCopy);
}

std::vector<std::string> ThunderbirdComposeCommand(std::vector<std::string> command, const std::string& subject,
                                                   const fs::path& pageFile) {
  const std::string page = pageFile.string();
  // A quote or comma in the page path would end the single-quoted, comma-separated value early, so
  // such a path or an empty command gives an empty result and nothing to start.
  if (command.empty() || page.find_first_of("',") != std::string::npos) return {};
  // Values stand in single quotes, which cannot be escaped: a quote in the subject becomes
  // the typographic one.
  const std::string quotedSubject = ReplaceAll(subject, "'", "\xE2\x80\x99");
  command.push_back("-compose");
  command.push_back("format=html,subject='" + quotedSubject + "',message='" + page + "'");
  return command;
}

}  // namespace brevora
