// The registry stand-in: one text file per hive, "[key path]" lines followed by name=value.
#include "platform/RegistryStore.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// "\Software\X\" and "software\x" name the same key.
std::string FoldKey(const std::string& key) {
  // Slashes become backslashes and outer separators are dropped before lowercasing, so this folded
  // form is the map key that every lookup, write and KeyExists prefix test compares.
  std::string text = ReplaceAll(key, "/", "\\");
  while (!text.empty() && text.front() == '\\') text.erase(text.begin());
  while (!text.empty() && text.back() == '\\') text.pop_back();
  return LowerAscii(text);
}

// The same cleanup as FoldKey with case kept; it gives the spelling written between the brackets
// in the file.
std::string CleanKeyName(const std::string& key) {
  std::string text = ReplaceAll(key, "/", "\\");
  while (!text.empty() && text.front() == '\\') text.erase(text.begin());
  while (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}

// Values are single lines in the file; a line break inside one would start a new entry.
std::string OneLine(const std::string& value) {
  std::string text = value;
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

}  // namespace

RegistryStore RegistryStore::Load(const std::filesystem::path& file, std::string* error) {
  RegistryStore store;
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked, gives an empty store and leaves
  // error untouched.
  if (!std::filesystem::exists(file, ec)) return store;
  const auto bytes = ReadFileBytes(file);
  if (!bytes) {
    if (error) *error = "Cannot read the settings store \"" + file.string() + "\"";
    return store;
  }
  Key* current = nullptr;
  for (const std::string& line : SplitLines(*bytes)) {
    // A bracketed line opens a section; sections that name one key in other cases or slashes merge
    // into one entry, which keeps the first spelling.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string name = CleanKeyName(line.substr(1, line.size() - 2));
      Key& key = store.keys_[FoldKey(name)];
      if (key.name.empty()) key.name = name;
      current = &key;
      continue;
    }
    const auto equals = line.find('=');
    // Lines before the first section and lines without '=' are skipped; the split is at the first
    // '=', so a value may hold '=' but a name cannot.
    if (!current || equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    // emplace keeps the first of duplicate names within a key.
    current->values.emplace(LowerAscii(name), std::make_pair(name, line.substr(equals + 1)));
  }
  return store;
}

bool RegistryStore::KeyExists(const std::string& key) const {
  const std::string folded = FoldKey(key);
  // A key exists when it or one of its subkeys holds something, as a registry key that
  // only has subkeys does.
  for (const auto& [path, entry] : keys_)
    if (path == folded || path.rfind(folded + "\\", 0) == 0) return true;
  return false;
}

std::optional<std::string> RegistryStore::ReadString(const std::string& key, const std::string& name) const {
  const auto found = keys_.find(FoldKey(key));
  if (found == keys_.end()) return std::nullopt;
  const auto value = found->second.values.find(LowerAscii(name));
  if (value == found->second.values.end()) return std::nullopt;
  return value->second.second;
}

void RegistryStore::WriteString(const std::string& key, const std::string& name, const std::string& value) {
  Key& entry = keys_[FoldKey(key)];
  // The key's spelling is set only when the key is new, while the value name's spelling is
  // replaced on every write.
  if (entry.name.empty()) entry.name = CleanKeyName(key);
  // '=' in a name becomes '_' and line breaks become spaces, because Load splits each line at its
  // first '=' and reads one entry per line.
  const std::string cleanName = OneLine(ReplaceAll(name, "=", "_"));
  entry.values[LowerAscii(cleanName)] = {cleanName, OneLine(value)};
}

Outcome RegistryStore::Save(const std::filesystem::path& file) const {
  std::string content;
  for (const auto& [folded, key] : keys_) {
    // Keys come out in folded-path order and values in folded-name order.
    content += "[" + key.name + "]\r\n";
    for (const auto& [foldedName, value] : key.values) content += value.first + "=" + value.second + "\r\n";
  }
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return Failure::Of(FailureKind::CannotCreateFolder, folder.string(), ec.value());
    ::chmod(folder.c_str(), 0700);
  }
  return WriteFileAtomically(file, content, Durability::Durable, ReadOnlyFile::Replace);
}

std::filesystem::path UserRegistryFile() {
  const std::string override = EnvOr("BREVORA_REGISTRY_USER", "");
  if (!override.empty()) return override;
  // XDG_CONFIG_HOME wins; without it HOME + "/.config", and "./.config" when HOME is unset or
  // empty too.
  const std::string config = EnvOr("XDG_CONFIG_HOME", EnvOr("HOME", ".") + "/.config");
  return std::filesystem::path(config) / "KorvaneKG" / "registry";
}

std::filesystem::path MachineRegistryFile() {
  const std::string override = EnvOr("BREVORA_REGISTRY_MACHINE", "");
  if (!override.empty()) return override;
  return "/etc/xdg/KorvaneKG/registry";
}

}  // namespace brevora
