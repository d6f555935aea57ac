// Reading a block file the way the generators use it.
#include "compose/ComposeInput.h"

#include <deque>
#include <optional>

#include "compose/PagePictures.h"
#include "compose/TextConversion.h"
#include "platform/AppPaths.h"
#include "platform/TextUtils.h"

namespace brevora {

ComposeInput ComposeInputOf(const NewsletterSession& session) {
  ComposeInput input;
  input.design = session.design;
  SetBlockFiles(input, session.workspace().BlockTexts());
  input.captions = session.workspace().Captions();
  input.programDir = session.paths().ProgramDir;
  input.tempDir = session.paths().TempDir.empty() ? std::filesystem::path(".") : std::filesystem::path(session.paths().TempDir);
  input.newsletterDate = session.newsletterDate;
  input.externalPictures = session.externalPictures;
  input.pictureBaseUrl = session.pictureBaseUrl;
  input.templateFile = session.workingFile;
  input.ownPictureFolders = NewsletterPictureFolders(session.paths().ProgramDir, session.paths().UserDataDir,
                                                     {session.workingFile, session.saveFileName});
  return input;
}

void SetBlockFiles(ComposeInput& input, std::vector<std::string> files) {
  auto held = std::make_shared<const std::vector<std::string>>(std::move(files));
  input.blocks.assign(held->begin(), held->end());
  input.blockBytes = std::move(held);
}

namespace {

// What the block files cut from a template point into.
struct TemplateBlockFiles {
  std::shared_ptr<const void> templateBytes;
  std::deque<std::string> joined;  // the files whose lines do not stand in the template as they are
};

// The bytes of a block file as they stand in the template: its lines one after the other,
// each ended by CR LF. None when they stand otherwise (another line break, a line between
// them, no break after the last).
std::optional<std::string_view> StandingBlockFile(std::string_view text, const std::vector<std::string_view>& lines) {
  const char* const begin = lines.front().data();
  const char* at = begin;
  for (const std::string_view line : lines) {
    if (line.data() != at) return std::nullopt;
    const std::size_t end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
    if (end + 2 > text.size() || text[end] != '\r' || text[end + 1] != '\n') return std::nullopt;
    at = line.data() + line.size() + 2;
  }
  return std::string_view(begin, static_cast<std::size_t>(at - begin));
}

}  // namespace

BlockCutResult CutBlockFilesIntoInput(std::string_view templateBytes, std::shared_ptr<const void> bytesOwner,
                                      ComposeInput& input) {
  auto files = std::make_shared<TemplateBlockFiles>();
  files->templateBytes = std::move(bytesOwner);
  input.blocks.clear();
  input.captions.clear();
  BlockCutResult cut = CutBlockSectionViews(templateBytes, [&](const std::vector<std::string_view>& lines) {
    const std::optional<std::string_view> standing = StandingBlockFile(templateBytes, lines);
    input.blocks.push_back(standing ? *standing : std::string_view(files->joined.emplace_back(JoinBlockFileLines(lines))));
    input.captions.push_back(BlockCaption(static_cast<int>(input.blocks.size()), Trim(lines.front())));
    return true;
  });
  input.blockBytes = std::move(files);
  return cut;
}

namespace {

std::string PictureOfLine(std::string_view line, const std::string& programDir) {
  return LocatePicture(TrimView(line), programDir);
}

}  // namespace

std::string ReadBlockPicture(std::string_view blockFile, const std::string& programDir) {
  const std::vector<std::string_view> lines = SplitLineViews(blockFile);
  return lines.size() < 2 ? std::string() : PictureOfLine(lines[1], programDir);
}

OutputBlock ReadBlockForOutput(std::string_view blockFile, const std::string& programDir) {
  OutputBlock block;
  // Views into the block file: only the values the block keeps are copied.
  const std::vector<std::string_view> lines = SplitLineViews(blockFile);
  const std::size_t count = lines.size();

  if (count < 1) return block;
  block.Headline = TrimView(lines[0]);
  if (count < 2) return block;
  block.PictureFile = PictureOfLine(lines[1], programDir);
  if (count < 3) return block;
  block.LinkText = TrimView(lines[2]);
  if (count < 4) return block;
  block.LinkUrl = TrimView(lines[3]);
  if (count < 5) return block;
  const std::string_view side = TrimView(lines[4]);
  if (side == "left" || side == "right") {
    block.rightSide = side == "right";
    if (count >= 6) block.TextHtml = ConvertString(TrimView(lines[5]));
  } else {
    block.TextHtml = ConvertString(side);  // short layout: line 5 is the text
  }
  return block;
}

}  // namespace brevora
