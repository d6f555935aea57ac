// INI text as the program's own files hold it (templates, sample names, the maker's data, the
// help index). Section and key names count without regard to case; blanks around names and
// values are removed; a value in matching quotes loses them; values are cut at 2047 bytes;
// the first section of a name and the first key in it win. A value is everything after the
// first "=", commas and all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brevora {

// The keys of one section, upper-cased, with their values.
using IniSection = std::unordered_map<std::string, std::string>;

// The first section called name in the file bytes; empty when there is none.
IniSection ReadIniSection(std::string_view fileBytes, std::string_view name);

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(const std::string& fileBytes);
  // An unreadable file reads as an empty one.
  static IniFile Load(const std::filesystem::path& file);

  // The value, or empty when the section or key is missing.
  std::string Value(std::string_view section, std::string_view key) const;

 private:
  std::unordered_map<std::string, IniSection> sections_;
};

}  // namespace brevora
