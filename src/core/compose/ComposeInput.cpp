// Reading a block file the way the generators use it.
#include "compose/ComposeInput.h"

#include "compose/TextConversion.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

OutputBlock ReadBlockForOutput(const std::filesystem::path& blockFile, const std::string& programDir) {
  OutputBlock block;
  const auto bytes = ReadFileBytes(blockFile);
  if (!bytes) return block;  // a missing block file still gets its (empty) rows
  const std::vector<std::string> lines = SplitLines(*bytes);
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
