// Reading the freedesktop.org association files in their order of precedence.
#include "delivery/MimeAssociations.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// Splits text at separator, trims each piece and drops the empty ones, so "a.desktop; ;b.desktop;"
// gives {"a.desktop", "b.desktop"} and "::/usr/share" gives one folder.
std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      if (!Trim(part).empty()) parts.push_back(Trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!Trim(part).empty()) parts.push_back(Trim(part));
  return parts;
}

// The value of key in [section] of an association file; empty when not there.
std::vector<std::string> Entries(const fs::path& file, const std::string& section, const std::string& key) {
  // A missing or unopenable file yields no lines, so it answers empty just like a file without the
  // key.
  std::ifstream in(file);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    // Files saved with CRLF endings would otherwise leave a "\r" on the last value of each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (trimmed[0] == '[') {
      // Every section header switches the state, and only an exact, case-sensitive match of the
      // trimmed header opens the wanted section.
      inSection = trimmed == "[" + section + "]";
      continue;
    }
    if (!inSection) continue;
    // The first line of the section whose trimmed key equals key decides, even when its value
    // splits into nothing.
    const auto equals = trimmed.find('=');
    if (equals != std::string::npos && Trim(trimmed.substr(0, equals)) == key)
      return SplitList(trimmed.substr(equals + 1), ';');
  }
  return {};
}

// An unset variable and one set to the empty string both fall back.
std::string Variable(const EnvironmentLookup& env, const char* name, const std::string& fallback) {
  const std::string value = env(name);
  return value.empty() ? fallback : value;
}

}  // namespace

std::string RegisteredDesktopEntry(const std::string& mimeType, const EnvironmentLookup& env) {
  const std::string home = env("HOME");
  // Config folders come before data folders, and within each kind the user's folder comes before
  // the system's, which gives the precedence of the list files below.
  std::vector<fs::path> configDirs{Variable(env, "XDG_CONFIG_HOME", home + "/.config")};
  for (const std::string& dir : SplitList(Variable(env, "XDG_CONFIG_DIRS", "/etc/xdg"), ':')) configDirs.emplace_back(dir);
  std::vector<fs::path> applicationDirs{fs::path(Variable(env, "XDG_DATA_HOME", home + "/.local/share")) / "applications"};
  for (const std::string& dir : SplitList(Variable(env, "XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
    applicationDirs.push_back(fs::path(dir) / "applications");

  std::vector<fs::path> listFiles;
  for (const fs::path& dir : configDirs) listFiles.push_back(dir / "mimeapps.list");
  for (const fs::path& dir : applicationDirs) listFiles.push_back(dir / "mimeapps.list");

  // Defaults: the first file that names one wins.
  for (const fs::path& file : listFiles) {
    const std::vector<std::string> defaults = Entries(file, "Default Applications", mimeType);
    if (!defaults.empty()) return defaults.front();
  }
  // Removals are gathered from every file before any addition is looked at, so a removal in a
  // lower file also hides an addition in a higher one.
  std::set<std::string> removed;
  for (const fs::path& file : listFiles)
    for (const std::string& entry : Entries(file, "Removed Associations", mimeType)) removed.insert(entry);
  auto allowed = [&removed](const std::string& entry) { return !removed.count(entry); };
  for (const fs::path& file : listFiles) {
    const std::vector<std::string> added = Entries(file, "Added Associations", mimeType);
    auto found = std::find_if(added.begin(), added.end(), allowed);
    if (found != added.end()) return *found;
  }
  // Last, each applications folder's mimeinfo.cache is searched in folder order, again skipping
  // removed entries.
  for (const fs::path& dir : applicationDirs) {
    const std::vector<std::string> declared = Entries(dir / "mimeinfo.cache", "MIME Cache", mimeType);
    auto found = std::find_if(declared.begin(), declared.end(), allowed);
    if (found != declared.end()) return *found;
  }
  return {};
}

}  // namespace brevora
