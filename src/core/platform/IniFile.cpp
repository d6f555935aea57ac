// INI reading by the program's own rules.
#include "platform/IniFile.h"

#include <vector>

#include "platform/FileUtils.h"
#include "platform/LineBreaks.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

constexpr std::size_t kMaxIniValue = 2047;

std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

std::string IniValue(std::string_view raw) {
  std::string_view value = TrimBlanks(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (value.size() > kMaxIniValue) value = value.substr(0, kMaxIniValue);
  return std::string(value);
}

// Calls onSection(upper-cased name) at each header and onKey(upper-cased key, raw value) for
// each key line, in file order, until onSection returns false. Lines end at CR LF, LF or CR.
// A template holds thousands of block lines around its few settings, so lines are looked at
// in place, never copied.
template <typename SectionFn, typename KeyFn>
void ScanIni(std::string_view fileBytes, SectionFn onSection, KeyFn onKey) {
  std::size_t start = 0;
  while (start < fileBytes.size()) {
    std::size_t end = FindLineBreak(fileBytes, start);
    if (end == std::string_view::npos) end = fileBytes.size();
    const std::string_view line = fileBytes.substr(start, end - start);
    start = end + (end + 1 < fileBytes.size() && fileBytes[end] == '\r' && fileBytes[end + 1] == '\n' ? 2 : 1);

    const std::string_view trimmed = TrimBlanks(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      const std::size_t close = trimmed.find(']');
      if (!onSection(UpperAscii(
              TrimBlanks(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)))))
        return;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    if (!key.empty()) onKey(key, line.substr(equals + 1));
  }
}

}  // namespace

IniSection ReadIniSection(std::string_view fileBytes, std::string_view name) {
  const std::string wanted = UpperAscii(std::string(name));
  IniSection values;
  bool inside = false;
  // Only the first section of the name counts: the scan ends where it ends, before the
  // thousands of block lines of a template.
  ScanIni(
      fileBytes,
      [&](const std::string& section) {
        if (inside) return false;
        inside = section == wanted;
        return true;
      },
      [&](std::string_view key, std::string_view value) {
        if (inside) values.try_emplace(UpperAscii(key), IniValue(value));
      });
  return values;
}

IniFile::IniFile(const std::string& fileBytes) {
  IniSection* current = nullptr;
  ScanIni(
      fileBytes,
      [&](const std::string& section) {
        // A second section of the same name is ignored, as its first one wins.
        const auto [entry, added] = sections_.try_emplace(section);
        current = added ? &entry->second : nullptr;
        return true;
      },
      [&](std::string_view key, std::string_view value) {
        if (current) current->try_emplace(UpperAscii(key), IniValue(value));
      });
}

IniFile IniFile::Load(const std::filesystem::path& file) {
  const auto bytes = ReadFileBytes(file);
  return bytes ? IniFile(*bytes) : IniFile();
}

std::string IniFile::Value(std::string_view section, std::string_view key) const {
  const auto found = sections_.find(UpperAscii(std::string(section)));
  if (found == sections_.end()) return {};
  const auto value = found->second.find(UpperAscii(std::string(key)));
  return value == found->second.end() ? std::string() : value->second;
}

}  // namespace brevora
