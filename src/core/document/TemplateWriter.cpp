// Writes a template file in the layout that the reader and older copies of the program expect.
#include "document/TemplateWriter.h"

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

std::string ComposeTemplate(const TNewsletterSettings& settings,
                            const std::vector<std::vector<std::string>>& blockLines) {
  std::vector<std::string> lines;
  lines.reserve(32 + blockLines.size() * 8);
  lines.emplace_back("[SETTINGS]");
  for (const SettingsKey& key : SettingsValueKeys()) lines.push_back(std::string(key.name) + "=" + settings.*key.field);
  lines.emplace_back(IsTrue(settings.Border) ? "Border=TRUE" : "Border=FALSE");
  lines.emplace_back(IsTrue(settings.DateOn) ? "DateOn=TRUE" : "DateOn=FALSE");
  // "False" rather than "FALSE" is what the format has always held; readers only test "TRUE".
  lines.emplace_back(IsTrue(settings.HeadSeperator) ? "HeadSeperator=TRUE" : "HeadSeperator=False");
  // Older copies of the program skip the key; for them the page stays the table page.
  lines.emplace_back(IsTrue(settings.Smartphone) ? "Smartphone=TRUE" : "Smartphone=FALSE");

  for (std::size_t k = 0; k < blockLines.size(); ++k) {
    lines.emplace_back(" ");
    lines.push_back("[BLOCK" + PadLeft(std::to_string(k + 1), '0', 3) + "]");
    lines.insert(lines.end(), blockLines[k].begin(), blockLines[k].end());
  }
  return JoinLinesCrLf(lines);
}

Outcome WriteTemplate(const fs::path& target, const TNewsletterSettings& settings,
                      const std::vector<fs::path>& blockFiles) {
  std::vector<std::vector<std::string>> blockLines;
  blockLines.reserve(blockFiles.size());
  for (const fs::path& file : blockFiles) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes) return Failure::Of(FailureKind::BlockFileUnreadable, file.string());
    blockLines.push_back(SplitLines(*bytes));
  }
  return WriteFileAtomically(target, ComposeTemplate(settings, blockLines));
}

}  // namespace brevora
