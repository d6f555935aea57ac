// Writes a template file in the layout that the reader and older copies of the program expect.
#include "document/TemplateWriter.h"

#include "document/TemplateSettings.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

std::string ComposeTemplate(const NewsletterDesign& design,
                            const std::vector<std::vector<std::string>>& blockLines) {
  const TNewsletterSettings settings = SettingsFromDesign(design);
  std::vector<std::string> lines;
  lines.reserve(32 + blockLines.size() * 8);
  lines.emplace_back("[SETTINGS]");
  for (const SettingsKey& key : SettingsValueKeys()) lines.push_back(std::string(key.name) + "=" + settings.*key.field);
  lines.push_back("Border=" + settings.Border);
  lines.push_back("DateOn=" + settings.DateOn);
  lines.push_back("HeadSeperator=" + settings.HeadSeperator);
  // Older copies of the program skip the key; for them the page stays the table page.
  lines.push_back("Smartphone=" + settings.Smartphone);

  for (std::size_t k = 0; k < blockLines.size(); ++k) {
    lines.emplace_back(" ");
    lines.push_back("[BLOCK" + PadLeft(std::to_string(k + 1), '0', 3) + "]");
    lines.insert(lines.end(), blockLines[k].begin(), blockLines[k].end());
  }
  return JoinLinesCrLf(lines);
}

Outcome WriteTemplate(const fs::path& target, const NewsletterDesign& design,
                      const std::vector<fs::path>& blockFiles) {
  std::vector<std::vector<std::string>> blockLines;
  blockLines.reserve(blockFiles.size());
  for (const fs::path& file : blockFiles) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes) return Failure::Of(FailureKind::BlockFileUnreadable, file.string());
    blockLines.push_back(SplitLines(*bytes));
  }
  return WriteFileAtomically(target, ComposeTemplate(design, blockLines));
}

}  // namespace brevora
