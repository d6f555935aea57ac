// Reads a template file: [SETTINGS] with INI rules and defaults, and the block sections,
// which are read by position in one of three layouts.
#include "document/TemplateReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "document/TemplateSettings.h"
#include "platform/AppPaths.h"
#include "platform/FileUtils.h"
#include "platform/IniFile.h"
#include "platform/LineBreaks.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Where the line after the line break at end starts (CR, LF or CR LF; end may be the end of
// the text).
std::size_t NextLineStart(std::string_view text, std::size_t end) {
  return end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
}

// Reads the lines of a text one after the other, as views into it. A line ends in CR, LF or
// CR LF; a final line break adds no empty line. A template of a thousand blocks is cut
// without copying its lines or listing them all.
class LineReader {
 public:
  LineReader(std::string_view text, std::size_t from) : text_(text), next_(from) {}
  bool Next(std::string_view& line) {
    if (next_ >= text_.size()) return false;
    const std::size_t end = std::min(FindLineBreak(text_, next_), text_.size());
    line = text_.substr(next_, end - next_);
    next_ = NextLineStart(text_, end);
    return true;
  }
  // Where the line after the last one read starts.
  std::size_t position() const { return next_; }

 private:
  std::string_view text_;
  std::size_t next_;
};

bool NamesExistingFile(const std::string& pathText) {
  std::error_code ec;
  return !pathText.empty() && fs::is_regular_file(fs::path(LocalPathText(pathText)), ec);
}

// A picture found nowhere still names the file of that name in the Images folder, which is
// where the shipped graphics lie.
std::string ResolveSettingsPicture(const std::string& value, const std::string& programDir,
                                   const std::string& imagesDir) {
  const std::string resolved = LocatePicture(value, programDir);
  if (NamesExistingFile(resolved)) return resolved;
  return imagesDir + FileNamePart(resolved);
}

}  // namespace

NewsletterDesign ReadDesignFromText(std::string_view fileBytes, const std::string& programDir,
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
  read("Smartphone", settings.Smartphone);

  settings.KopfLogo = ResolveSettingsPicture(settings.KopfLogo, programDir, imagesDir);
  // An empty separator means "no separator" and stays empty.
  if (!Trim(settings.SeperatorNews).empty())
    settings.SeperatorNews = ResolveSettingsPicture(settings.SeperatorNews, programDir, imagesDir);
  if (!Trim(settings.SeperatorImpressum).empty())
    settings.SeperatorImpressum = ResolveSettingsPicture(settings.SeperatorImpressum, programDir, imagesDir);
  if (settings.Bordercolor.empty()) settings.Bordercolor = "#000000";
  return DesignFromSettings(settings);
}

LimitedRead ReadTemplateBytes(const fs::path& file) { return ReadRegularFile(file, kMaxTemplateBytes); }

MappedRead MapTemplateBytes(const fs::path& file) { return MapRegularFile(file, kMaxTemplateBytes); }

std::string TemplateReadProblem(const LimitedRead& read, Language language) {
  return TemplateReadProblem(read.problem, read.error, language);
}

std::string TemplateReadProblem(ReadProblem problem, int error, Language language) {
  const bool german = language == Language::German;
  switch (problem) {
    case ReadProblem::None:
      return {};
    case ReadProblem::CannotOpen:
      return std::strerror(error);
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

DesignReadResult ReadTemplateDesign(const fs::path& file, const std::string& programDir,
                                    const std::string& imagesDir) {
  DesignReadResult result;
  LimitedRead read = ReadTemplateBytes(file);
  result.fileRead = static_cast<bool>(read);
  result.design = ReadDesignFromText(read.bytes, programDir, imagesDir);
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
  // Each header's section starts right after its own line, so a header that occurs twice
  // still gives each block its own text; nothing of the file is dropped.
  std::vector<std::size_t> sectionStarts;
  std::size_t headers = 0;
  LineReader reader(fileBytes, 0);
  for (std::string_view line; reader.Next(line);) {
    if (IsBlockHeader(line) && ++headers <= static_cast<std::size_t>(kMaxBlocks))
      sectionStarts.push_back(reader.position());
  }
  if (headers > static_cast<std::size_t>(kMaxBlocks)) result.notLoaded = static_cast<int>(headers) - kMaxBlocks;

  std::vector<std::string_view> section;
  for (std::size_t k = 0; k < sectionStarts.size(); ++k) {
    // The lines after the header, as many as the longest layout takes.
    std::array<std::string_view, 7> next;
    std::size_t available = 0;
    LineReader lines(fileBytes, sectionStarts[k]);
    while (available < next.size() && lines.Next(next[available])) ++available;

    std::size_t layoutLines = 5;
    if (available >= 5 && IsSideWord(next[4])) layoutLines = available >= 6 && IsSideWord(next[5]) ? 7 : 6;
    if (available < layoutLines) {
      result.error = BlockCutError::CutShort;
      result.failedBlock = static_cast<int>(k) + 1;
      return result;
    }

    section.clear();
    for (std::size_t n = 0; n < layoutLines; ++n)
      if (!(layoutLines == 7 && n == 5)) section.push_back(next[n]);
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

std::string JoinBlockFileLines(const std::vector<std::string_view>& lines) {
  std::size_t size = 0;
  for (const std::string_view line : lines) size += line.size() + 2;
  std::string file;
  file.reserve(size);
  for (const std::string_view line : lines) file.append(line).append("\r\n");
  return file;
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
