// Fuzzes the template reader with arbitrary file contents: the settings section and the
// cutting of block sections, which reads raw lines by position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRequire.h"
#include "document/TemplateReader.h"

using brevora::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const BlockCutResult cut = CutBlockSectionsFromText(bytes);
  Require(cut.blocks.size() <= static_cast<std::size_t>(kMaxBlocks));
  // Every loaded block has the lines of a block file: six, or five in the short layout.
  for (const BlockSection& block : cut.blocks) Require(block.lines.size() == 5 || block.lines.size() == 6);
  if (cut.error == BlockCutError::CutShort) Require(cut.failedBlock >= 1);

  ReadDesignFromText(bytes, "/prog/", "/prog/Images/");
  return 0;
}
