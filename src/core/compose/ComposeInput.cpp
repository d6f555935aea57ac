// Reading a block file the way the generators use it.
#include "compose/ComposeInput.h"

#include "compose/TextConversion.h"
#include "platform/TextUtils.h"

namespace brevora {

ComposeInput ComposeInputOf(const NewsletterSession& session) {
  ComposeInput input;
  input.settings = session.settings;
  input.blocks = session.workspace().BlockTexts();
  input.captions = session.workspace().Captions();
  input.programDir = session.paths().ProgramDir;
  input.tempDir = session.paths().TempDir.empty() ? std::filesystem::path(".") : std::filesystem::path(session.paths().TempDir);
  input.newsletterDate = session.newsletterDate;
  input.externalPictures = session.externalPictures;
  input.pictureBaseUrl = session.pictureBaseUrl;
  input.templateFile = session.workingFile;
  return input;
}

OutputBlock ReadBlockForOutput(std::string_view blockFile, const std::string& programDir) {
  OutputBlock block;
  // Views into the block file: only the values the block keeps are copied.
  const std::vector<std::string_view> lines = SplitLineViews(blockFile);
  const std::size_t count = lines.size();

  if (count < 1) return block;
  block.Headline = TrimView(lines[0]);
  if (count < 2) return block;
  block.PictureFile = ReplaceFirst(TrimView(lines[1]), "$STARTPATH$", programDir);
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
