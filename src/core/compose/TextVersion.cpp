// The text version: the page's header, blocks and footer as plain lines. The lines are
// collected with their markup first, then stripped and decoded in one pass over the whole
// text, so that markup left open on one line swallows text up to its end on a later one.
// The text export makes the same pass batch by batch, never holding the whole text.
#include "compose/TextVersion.h"

#include "compose/TextConversion.h"
#include "platform/FileUtils.h"
#include "platform/LineBreaks.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// The lines of the first pass, with their markup, each handed to add.
template <typename AddLine>
void TextLinesWithMarkup(const ComposeInput& input, AddLine add) {
  const NewsletterDesign& s = input.design;
  const std::string separator = " ";
  add(separator);
  add(ConvertString(s.headerLine));
  add(ConvertString(s.secondHeadline));
  if (s.dateShown) add(Trim(s.dateText) + " " + input.newsletterDate);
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
  add(ConvertString(s.imprintText));
  if (!Trim(s.imprintExtra).empty()) add(ConvertString(s.imprintExtra));
  add(ConvertString(s.contactAddress));
  add(ConvertString(s.homePage));
}

}  // namespace

std::string ComposeTextVersion(const ComposeInput& input) {
  std::size_t blockBytes = 0;
  for (const std::string_view file : input.blocks) blockBytes += file.size();
  std::string text;
  text.reserve(4096 + blockBytes + blockBytes / 4);  // markup and entities grow a little
  TextLinesWithMarkup(input, [&text](std::string_view line) { text.append(line).append("\r\n"); });
  Html2TextInPlace(text);
  return text;
}

Outcome BuildTextVersion(const ComposeInput& input) {
  // Files of these names from older runs would only confuse; the text is built in memory.
  std::error_code ignored;
  fs::remove(input.tempDir / "text_input.txt", ignored);
  fs::remove(input.tempDir / "text_output.txt", ignored);
  return WriteFileAtomically(input.tempDir / "preview1.txt", ComposeTextVersion(input), Durability::WorkingCopy,
                             ReadOnlyFile::Replace);
}

namespace {

// The lines of the text version, every one but the second, each ended by CR LF: the greeting
// line carries mail-merge placeholders that mean nothing in a text file. The text comes in
// pieces, in which a line (or a CR LF) may be cut.
class TextExportLines {
 public:
  explicit TextExportLines(ChunkedText& out) : out_(out) {}

  void Add(std::string_view piece) {
    if (piece.empty()) return;
    std::size_t start = 0;
    if (afterCr_ && !piece.empty() && piece[0] == '\n') start = 1;  // the LF of a cut CR LF
    afterCr_ = false;
    while (start < piece.size()) {
      const std::size_t end = FindLineBreak(piece, start);
      if (end == std::string_view::npos) {
        Take(piece.substr(start));
        lineOpen_ = true;
        return;
      }
      Take(piece.substr(start, end - start));
      EndLine();
      if (piece[end] == '\r' && end + 1 == piece.size()) afterCr_ = true;
      start = end + (piece[end] == '\r' && end + 1 < piece.size() && piece[end + 1] == '\n' ? 2 : 1);
    }
  }

  // A last line without a break ends here.
  void Finish() {
    if (lineOpen_) EndLine();
  }

 private:
  void Take(std::string_view part) {
    if (line_ != 1) out_.Append(part);
  }
  void EndLine() {
    if (line_ != 1) out_.Append("\r\n");
    ++line_;
    lineOpen_ = false;
  }

  ChunkedText& out_;
  int line_ = 0;
  bool lineOpen_ = false;
  bool afterCr_ = false;
};

// The text version made and written batch by batch: a text of a thousand blocks is neither
// held whole with its markup nor without.
void WriteTextExport(const ComposeInput& input, ChunkedText& text) {
  TextExportLines lines(text);
  PlainTextStream plain([&lines](std::string_view piece) { lines.Add(piece); });
  TextLinesWithMarkup(input, [&plain](std::string_view line) { plain.AddLine(line); });
  plain.Finish();
  lines.Finish();
}

}  // namespace

std::string ComposeTextExport(const ComposeInput& input) {
  ChunkedText text;
  WriteTextExport(input, text);
  return text.Take();
}

Outcome BuildTextExport(const ComposeInput& input, const fs::path& outputFile) {
  return WriteFileInChunks(outputFile, [&](ChunkedText& text) {
    WriteTextExport(input, text);
    return Outcome();
  });
}

}  // namespace brevora
