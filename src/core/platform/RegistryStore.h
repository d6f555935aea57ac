// A small per-user key-value store standing in for the Windows registry: keys are paths
// such as "Software\KORVANE\WindowPos\brevora\MainForm\1920X1080" holding named string
// values. A store is one text file; key and value names match without regard to case, as
// registry names do.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/Failure.h"

namespace brevora {

class RegistryStore {
 public:
  // Reads the file; a missing file gives an empty store. error receives a reason when the
  // file exists but cannot be read (the store is then empty).
  static RegistryStore Load(const std::filesystem::path& file, std::string* error = nullptr);

  bool KeyExists(const std::string& key) const;
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) const;
  void WriteString(const std::string& key, const std::string& name, const std::string& value);

  // Writes the whole store atomically, creating a private parent folder when missing;
  // empty on success, else a readable reason.
  Outcome Save(const std::filesystem::path& file) const;

 private:
  struct Key {
    std::string name;  // as first written
    std::map<std::string, std::pair<std::string, std::string>> values;  // folded name -> (name, value)
  };
  std::map<std::string, Key> keys_;  // folded key path -> key
};

// The user hive: $BREVORA_REGISTRY_USER, else the XDG config home + "KorvaneKG/registry".
std::filesystem::path UserRegistryFile();
// The machine hive (read-only): $BREVORA_REGISTRY_MACHINE, else /etc/xdg/KorvaneKG/registry.
std::filesystem::path MachineRegistryFile();

}  // namespace brevora
