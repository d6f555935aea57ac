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
  const std::vector<std::string> lines = SplitLines(blockFile);
  const std::size_t count = lines.size();

  if (count < 1) return block;
  block.Headline = Trim(lines[0]);
  if (count < 2) return block;
  block.PictureFile = ReplaceFirst(Trim(lines[1]), "$STARTPATH$", programDir);
  if (count < 3) return block;
  block.LinkText = Trim(lines[2]);
  if (count < 4) return block;
  block.LinkUrl = Trim(lines[3]);
  if (count < 5) return block;
  const std::string side = Trim(lines[4]);
  if (side == "left" || side == "right") {
    block.rightSide = side == "right";
    if (count >= 6) block.TextHtml = ConvertString(Trim(lines[5]));
  } else {
    block.TextHtml = ConvertString(side);  // short layout: line 5 is the text
  }
  return block;
}

}  // namespace brevora
