// The text version: the page's header, blocks and footer as plain lines. The lines are
// collected with their markup first, then stripped and decoded in one pass over the whole
// text, so that markup left open on one line swallows text up to its end on a later one.
#include "compose/TextVersion.h"

#include "compose/TextConversion.h"
#include "platform/FileUtils.h"
#include "platform/LineBreaks.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// The lines of the first pass, each ended by CR LF, collected in one text.
std::string TextLinesWithMarkup(const ComposeInput& input) {
  const TNewsletterSettings& s = input.settings;
  const std::string separator = " ";
  std::size_t blockBytes = 0;
  for (const std::string_view file : input.blocks) blockBytes += file.size();
  std::string lines;
  lines.reserve(4096 + blockBytes + blockBytes / 4);  // markup and entities grow a little
  auto add = [&lines](std::string_view line) { lines.append(line).append("\r\n"); };
  add(separator);
  add(ConvertString(s.Titel1));
  add(ConvertString(s.Titel2));
  if (IsTrue(s.DateOn)) add(Trim(s.DateText) + " " + input.newsletterDate);
  for (const std::string_view file : input.blocks) {
    const OutputBlock block = ReadBlockForOutput(file, input.programDir);
    add(separator);
    add(ConvertString(block.Headline));
    add(separator);
    add(ConvertString(block.TextHtml));
    add(separator);
    if (!block.LinkUrl.empty()) {
      add(ConvertString(block.LinkText));
      add(NormalizeTextLink(ConvertString(block.LinkUrl)));
      add(separator);
    }
  }
  add(separator);
  add("Impressum:");
  add(separator);
  add(ConvertString(s.ImpressumText));
  if (!Trim(s.ImpressumZusatz).empty()) add(ConvertString(s.ImpressumZusatz));
  add(ConvertString(s.ImpressumMailTo));
  add(ConvertString(s.ImpressumURL));
  return lines;
}

}  // namespace

std::string ComposeTextVersion(const ComposeInput& input) {
  std::string text = TextLinesWithMarkup(input);
  Html2TextInPlace(text);
  return text;
}

std::string BuildTextVersion(const ComposeInput& input) {
  // Files of these names from older runs would only confuse; the text is built in memory.
  std::error_code ignored;
  fs::remove(input.tempDir / "text_input.txt", ignored);
  fs::remove(input.tempDir / "text_output.txt", ignored);
  return WriteFileAtomically(input.tempDir / "preview1.txt", ComposeTextVersion(input), Durability::WorkingCopy);
}

namespace {

void WriteTextExport(const ComposeInput& input, ChunkedText& text) {
  const std::string version = ComposeTextVersion(input);
  // Every line but the second, each ended by CR LF; the greeting line carries mail-merge
  // placeholders that mean nothing in a text file.
  text.Reserve(version.size());
  std::size_t start = 0;
  for (int line = 0; start < version.size(); ++line) {
    std::size_t end = FindLineBreak(version, start);
    if (end == std::string::npos) end = version.size();
    if (line != 1) text.Append(std::string_view(version).substr(start, end - start)).Append("\r\n");
    start = end < version.size() && version[end] == '\r' && end + 1 < version.size() && version[end + 1] == '\n'
                ? end + 2
                : end + 1;
  }
}

}  // namespace

std::string ComposeTextExport(const ComposeInput& input) {
  ChunkedText text;
  WriteTextExport(input, text);
  return text.Take();
}

std::string BuildTextExport(const ComposeInput& input, const fs::path& outputFile) {
  return WriteFileInChunks(outputFile, [&](ChunkedText& text) {
    WriteTextExport(input, text);
    return std::string();
  });
}

}  // namespace brevora
