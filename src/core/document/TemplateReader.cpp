// Reads a template file: [SETTINGS] with INI rules and defaults, and the block sections,
// which are read by position in one of three layouts.
#include "document/TemplateReader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/FileUtils.h"
#include "platform/IniFile.h"
#include "platform/LineBreaks.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

constexpr const char* kStartPath = "$STARTPATH$";

// Where the line after the line break at end starts (CR, LF or CR LF; end may be the end of
// the text).
std::size_t NextLineStart(std::string_view text, std::size_t end) {
  return end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
}

// The lines of a text, ending in CR, LF or CR LF, as views into it; a final line break adds
// no empty line. A template of a thousand blocks is cut without copying its lines.
std::vector<std::string_view> LineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  for (std::size_t start = 0, end = 0; start < text.size(); start = NextLineStart(text, end)) {
    end = std::min(FindLineBreak(text, start), text.size());
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

bool NamesExistingFile(const std::string& pathText) {
  std::error_code ec;
  return !pathText.empty() && fs::is_regular_file(fs::path(LocalPathText(pathText)), ec);
}

// "$STARTPATH$" stands for the program folder; a picture that is not there is looked for
// under its file name in the Images folder.
std::string ResolveSettingsPicture(const std::string& value, const std::string& programDir,
                                   const std::string& imagesDir) {
  const std::string resolved = ReplaceFirst(value, kStartPath, programDir);
  if (NamesExistingFile(resolved)) return resolved;
  return imagesDir + FileNamePart(resolved);
}

}  // namespace

TNewsletterSettings ReadSettingsFromText(const std::string& fileBytes, const std::string& programDir,
                                         const std::string& imagesDir) {
  TNewsletterSettings settings;
  settings.KopfLogo = imagesDir + "NEW1.jpg";
  settings.SeperatorNews = imagesDir + "NEW2.jpg";
  settings.SeperatorImpressum = imagesDir + "NEW3.jpg";

  const IniSection values = ReadIniSection(fileBytes, "SETTINGS");
  auto read = [&](const char* key, std::string& field) {
    const auto found = values.find(UpperAscii(key));
    if (found != values.end()) field = found->second;
  };
  for (const SettingsKey& key : SettingsValueKeys()) read(key.name, settings.*key.field);
  read("Border", settings.Border);
  read("DateOn", settings.DateOn);
  read("HeadSeperator", settings.HeadSeperator);

  settings.KopfLogo = ResolveSettingsPicture(settings.KopfLogo, programDir, imagesDir);
  // An empty separator means "no separator" and stays empty.
  if (!Trim(settings.SeperatorNews).empty())
    settings.SeperatorNews = ResolveSettingsPicture(settings.SeperatorNews, programDir, imagesDir);
  if (!Trim(settings.SeperatorImpressum).empty())
    settings.SeperatorImpressum = ResolveSettingsPicture(settings.SeperatorImpressum, programDir, imagesDir);
  if (settings.Bordercolor.empty()) settings.Bordercolor = "#000000";
  return settings;
}

LimitedRead ReadTemplateBytes(const fs::path& file) { return ReadRegularFile(file, kMaxTemplateBytes); }

std::string TemplateReadProblem(const LimitedRead& read, Language language) {
  const bool german = language == Language::German;
  switch (read.problem) {
    case ReadProblem::None:
      return {};
    case ReadProblem::CannotOpen:
      return std::strerror(read.error);
    case ReadProblem::NotAFile:
      return german ? "sie ist keine gewöhnliche Datei" : "it is not a regular file";
    case ReadProblem::TooLarge:
      return german ? "sie ist größer als " + std::to_string(kMaxTemplateBytes / (1024 * 1024)) +
                          " MB und damit keine Vorlage"
                    : "it is larger than " + std::to_string(kMaxTemplateBytes / (1024 * 1024)) +
                          " MB, far more than any template";
  }
  return {};
}

SettingsReadResult ReadTemplateSettings(const fs::path& file, const std::string& programDir,
                                        const std::string& imagesDir) {
  SettingsReadResult result;
  LimitedRead read = ReadTemplateBytes(file);
  result.fileRead = static_cast<bool>(read);
  result.settings = ReadSettingsFromText(read.bytes, programDir, imagesDir);
  read.bytes.clear();
  result.read = std::move(read);
  return result;
}

namespace {

// A header is a line whose trimmed text is "[BLOCK", three digits and "]", so that block
// text mentioning "[BLOCK" cannot split a block.
bool IsBlockHeader(std::string_view line) {
  const std::string_view trimmed = TrimView(line);
  return trimmed.size() == 10 && trimmed.compare(0, 6, "[BLOCK") == 0 && IsDigitsOnly(trimmed.substr(6, 3)) &&
         trimmed[9] == ']';
}

bool IsSideWord(std::string_view line) {
  const std::string_view trimmed = TrimView(line);
  return trimmed == "left" || trimmed == "right";
}

}  // namespace

BlockCutResult CutBlockSectionViews(std::string_view fileBytes,
                                    const std::function<bool(const std::vector<std::string_view>&)>& takeSection) {
  BlockCutResult result;
  const std::vector<std::string_view> lines = LineViews(fileBytes);

  // Each header's section starts right after its own line, so a header that occurs twice
  // still gives each block its own text; nothing of the file is dropped.
  std::vector<std::size_t> headers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsBlockHeader(lines[i])) headers.push_back(i);
  }
  if (headers.size() > static_cast<std::size_t>(kMaxBlocks)) {
    result.notLoaded = static_cast<int>(headers.size()) - kMaxBlocks;
    headers.resize(kMaxBlocks);
  }

  std::vector<std::string_view> section;
  for (std::size_t k = 0; k < headers.size(); ++k) {
    const std::size_t at = headers[k];
    auto line = [&](std::size_t n) { return lines[at + n]; };  // n from 1
    auto available = [&](std::size_t count) { return at + count < lines.size(); };

    std::size_t layoutLines = 5;
    if (available(5) && IsSideWord(line(5))) layoutLines = available(6) && IsSideWord(line(6)) ? 7 : 6;
    if (!available(layoutLines)) {
      result.error = BlockCutError::CutShort;
      result.failedBlock = static_cast<int>(k) + 1;
      return result;
    }

    section.clear();
    for (std::size_t n = 1; n <= layoutLines; ++n)
      if (!(layoutLines == 7 && n == 6)) section.push_back(line(n));
    if (!takeSection(section)) return result;
  }
  if (result.notLoaded > 0) result.error = BlockCutError::TooManyBlocks;
  return result;
}

BlockCutResult CutBlockSectionsFromText(const std::string& fileBytes) {
  std::vector<BlockSection> blocks;
  BlockCutResult result = CutBlockSectionViews(fileBytes, [&blocks](const std::vector<std::string_view>& lines) {
    BlockSection& section = blocks.emplace_back();
    section.headline = Trim(lines.front());
    section.lines.assign(lines.begin(), lines.end());
    return true;
  });
  result.blocks = std::move(blocks);
  return result;
}

BlockCutResult CutBlockSections(const fs::path& file) {
  LimitedRead read = ReadTemplateBytes(file);
  if (!read) {
    BlockCutResult result;
    result.error = BlockCutError::CannotOpen;
    result.read = std::move(read);
    return result;
  }
  return CutBlockSectionsFromText(read.bytes);
}

std::string BlockCutMessage(const BlockCutResult& result, const fs::path& file, Language language) {
  const bool german = language == Language::German;
  const std::string name = file.filename().string();
  switch (result.error) {
    case BlockCutError::None:
      return {};
    case BlockCutError::CannotOpen: {
      // The system's own reasons are English only; the two of this reader are translated.
      std::string reason = result.read.problem == ReadProblem::CannotOpen ? std::string()
                                                                          : TemplateReadProblem(result.read, language);
      if (!reason.empty()) reason = ": " + reason;
      return german ? "Die Vorlage \"" + file.string() + "\" kann nicht gelesen werden" + reason +
                          ". Es wurde kein Block geladen."
                    : "The template \"" + file.string() + "\" cannot be read" + reason + ". No block was loaded.";
    }
    case BlockCutError::CutShort:
      return german ? "Die Vorlage \"" + name + "\" endet mitten in Block " + std::to_string(result.failedBlock) +
                          ". Die Blöcke davor wurden geladen."
                    : "The template \"" + name + "\" ends in the middle of block " +
                          std::to_string(result.failedBlock) + ". The blocks before it were loaded.";
    case BlockCutError::TooManyBlocks:
      return german ? "Die Vorlage \"" + name + "\" enthält mehr als 999 Blöcke. Die ersten 999 wurden geladen, " +
                          std::to_string(result.notLoaded) + " nicht."
                    : "The template \"" + name + "\" holds more than 999 blocks. The first 999 were loaded, " +
                          std::to_string(result.notLoaded) + " were not.";
  }
  return {};
}

}  // namespace brevora
