// The block files a headless export cuts from a template straight into the generators' input:
// the same bytes and captions as the block workspace's files, whatever the line breaks.
#include <gtest/gtest.h>

#include <memory>

#include "compose/ComposeInput.h"
#include "document/BlockWorkspace.h"

namespace brevora {
namespace {

// Texts copies each block into a std::string, so the result compares with workspace.BlockTexts()
// by content and owns its characters.
std::vector<std::string> Texts(const ComposeInput& input) { return {input.blocks.begin(), input.blocks.end()}; }

TEST(CutBlockFilesIntoInput, GivesTheWorkspacesBlockFilesAndCaptions) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t blocks;
  };
  // Each case pairs a template text with the block count that both the workspace and the cut must
  // find. The last case repeats the BLOCK001 header and stops after its first line, and still
  // yields one block.
  const Case cases[] = {
      {"as the program writes it", "[SETTINGS]\r\nBerteff=x\r\n \r\n[BLOCK001]\r\nA\r\npic.jpg\r\nmehr\r\nwww.a\r\nleft\r\n<p>a</p>\r\n"
                                   " \r\n[BLOCK002]\r\nB\r\n\r\n\r\n\r\nkurz\r\n",
       2},
      {"doubled side", " \r\n[BLOCK001]\r\nA\r\n\r\n\r\n\r\nleft\r\nright\r\nt\r\n", 1},
      {"no break after the last line", " \r\n[BLOCK001]\r\nA\r\n\r\n\r\n\r\nleft\r\nt", 1},
      {"LF and CR", " \n[BLOCK001]\nA\n\n\n\nleft\nt\n \r[BLOCK002]\rB\r\r\r\rright\rt\r", 2},
      {"one line ended otherwise", " \r\n[BLOCK001]\r\nA\r\n\r\n\r\n\n\r\nleft\r\nt\r\n", 1},
      {"header twice, cut short", " \r\n[BLOCK001]\r\nA\r\n\r\n\r\n\r\nleft\r\nt\r\n \r\n[BLOCK001]\r\nB\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockWorkspace workspace(std::make_unique<MemoryBlockStorage>(), "/p/", "/p/Images/", Language::English);
    // The workspace reads the same text and is the reference for the message, the block texts and
    // the captions.
    const WorkspaceMessage loaded = workspace.LoadBlocksFromText(c.text, "t.brv");

    ComposeInput input;
    {
      // The shared pointer is both the text that is cut and the owner handed to the input. It goes
      // out of scope at the closing brace, so the checks below read bytes that only the input
      // still holds.
      auto bytes = std::make_shared<const std::string>(c.text);
      const BlockCutResult cut = CutBlockFilesIntoInput(*bytes, bytes, input);
      // The cut result, turned into a sentence with the same file name and language, must match
      // the workspace's load message exactly.
      EXPECT_EQ(BlockCutMessage(cut, "t.brv", Language::English), loaded.text);
    }  // the input alone keeps the template's bytes
    EXPECT_EQ(input.blocks.size(), c.blocks);
    EXPECT_EQ(Texts(input), workspace.BlockTexts());
    EXPECT_EQ(input.captions, workspace.Captions());

    const ComposeInput copy = input;  // shares the bytes
    // Resetting the original drops its share of the bytes, so the copy's blocks still matching
    // shows that the copy keeps them alive by itself.
    input = ComposeInput();
    EXPECT_EQ(Texts(copy), workspace.BlockTexts());
  }
}

// The first block's lines end in CR LF, so its block points straight into the template. The second
// block's lines end in LF alone, so it is rebuilt with CR LF.
TEST(CutBlockFilesIntoInput, PointsIntoTheTemplateWhereItsLinesEndInCrLf) {
  const auto bytes = std::make_shared<const std::string>(
      " \r\n[BLOCK001]\r\nA\r\n\r\n\r\n\r\nleft\r\na\r\n \r\n[BLOCK002]\nB\n\n\n\nleft\nb\n");
  ComposeInput input;
  CutBlockFilesIntoInput(*bytes, bytes, input);
  ASSERT_EQ(input.blocks.size(), 2u);
  EXPECT_EQ(input.blocks[0].data(), bytes->data() + bytes->find("A\r\n"));  // not copied
  EXPECT_EQ(input.blocks[1], "B\r\n\r\n\r\n\r\nleft\r\nb\r\n");             // joined with CR LF
}

}  // namespace
}  // namespace brevora
