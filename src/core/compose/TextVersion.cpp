// The text version: the page's header, blocks and footer as plain lines. The lines are
// collected with their markup first, then stripped and decoded in one pass over the whole
// text, so that markup left open on one line swallows text up to its end on a later one.
#include "compose/TextVersion.h"

#include "compose/TextConversion.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

std::vector<std::string> TextLinesWithMarkup(const ComposeInput& input) {
  const TNewsletterSettings& s = input.settings;
  const std::string separator = " ";
  std::vector<std::string> lines;
  lines.reserve(16 + input.blocks.size() * 8);
  lines.push_back(separator);
  lines.push_back(ConvertString(s.Titel1));
  lines.push_back(ConvertString(s.Titel2));
  if (IsTrue(s.DateOn)) lines.push_back(Trim(s.DateText) + " " + input.newsletterDate);
  for (const std::string& file : input.blocks) {
    const OutputBlock block = ReadBlockForOutput(file, input.programDir);
    lines.push_back(separator);
    lines.push_back(ConvertString(block.Headline));
    lines.push_back(separator);
    lines.push_back(ConvertString(block.TextHtml));
    lines.push_back(separator);
    if (!block.LinkUrl.empty()) {
      lines.push_back(ConvertString(block.LinkText));
      lines.push_back(NormalizeTextLink(ConvertString(block.LinkUrl)));
      lines.push_back(separator);
    }
  }
  lines.push_back(separator);
  lines.push_back("Impressum:");
  lines.push_back(separator);
  lines.push_back(ConvertString(s.ImpressumText));
  if (!Trim(s.ImpressumZusatz).empty()) lines.push_back(ConvertString(s.ImpressumZusatz));
  lines.push_back(ConvertString(s.ImpressumMailTo));
  lines.push_back(ConvertString(s.ImpressumURL));
  return lines;
}

}  // namespace

std::string ComposeTextVersion(const ComposeInput& input) {
  return Html2TextString(JoinLinesCrLf(TextLinesWithMarkup(input)));
}

std::string BuildTextVersion(const ComposeInput& input) {
  // Files of these names from older runs would only confuse; the text is built in memory.
  std::error_code ignored;
  fs::remove(input.tempDir / "text_input.txt", ignored);
  fs::remove(input.tempDir / "text_output.txt", ignored);
  return WriteFileAtomically(input.tempDir / "preview1.txt", ComposeTextVersion(input), Durability::WorkingCopy);
}

std::string ComposeTextExport(const ComposeInput& input) {
  std::vector<std::string> lines = SplitLines(ComposeTextVersion(input));
  // The greeting line carries mail-merge placeholders that mean nothing in a text file.
  if (lines.size() >= 2) lines.erase(lines.begin() + 1);
  return JoinLinesCrLf(lines);
}

}  // namespace brevora
