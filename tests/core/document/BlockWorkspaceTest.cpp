// The block workspace on real files: load, show, store, new, delete and move.
#include "document/BlockWorkspace.h"

#include <gtest/gtest.h>

#include "document/TemplateReader.h"
#include "document/TemplateWriter.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Only the headline and text are set. The text is derived from the headline, so blocks can be told
// apart by either.
TNewsBlock MakeBlock(const std::string& headline) {
  TNewsBlock block;
  block.Headline = headline;
  block.TextHtml = "text of " + headline;
  return block;
}

class BlockWorkspaceTest : public ::testing::Test {
 protected:
  // Writes a template of three blocks A, B and C and loads it, so every test starts from that
  // state. LoadBlocks returns a message that converts to false when there is nothing to report.
  void SetUp() override {
    std::vector<std::vector<std::string>> blocks;
    for (const char* name : {"A", "B", "C"}) blocks.push_back(BlockFileLines(MakeBlock(name)));
    WriteBytes(templateFile, ComposeTemplate(settings, blocks));
    ASSERT_FALSE(workspace.LoadBlocks(templateFile));
  }

  // Reads each block back through its file rather than through the captions, so the result shows
  // what is on disk.
  std::vector<std::string> Headlines() {
    std::vector<std::string> result;
    for (const auto& file : workspace.BlockFiles()) result.push_back(workspace.ShowBlockFile(file).block.Headline);
    return result;
  }

  // Members are built in declaration order. The two scratch folders must come before templateFile
  // and workspace, which use their paths.
  ScratchFolder work;
  ScratchFolder program;
  fs::path templateFile = program / "news.brv";
  NewsletterDesign settings;
  BlockWorkspace workspace{work.path(), program.text(), program.text() + "Images/", Language::English};
};

TEST_F(BlockWorkspaceTest, LoadsOneFileAndCaptionPerBlock) {
  // A caption is "Meldung", the 1-based position, a colon, two spaces and the headline. File names
  // carry the position in three digits.
  EXPECT_EQ(workspace.Captions(), (std::vector<std::string>{"Meldung1:  A", "Meldung2:  B", "Meldung3:  C"}));
  EXPECT_EQ(workspace.BlockFiles(),
            (std::vector<fs::path>{work / "Temp001.edt", work / "Temp002.edt", work / "Temp003.edt"}));
  // After a load nothing is selected, shown as -1.
  EXPECT_EQ(workspace.Selection(), -1);
}

TEST_F(BlockWorkspaceTest, DeletingTheMiddleBlockClosesTheGap) {
  // Deleting B renumbers the later file so the names stay Temp001, Temp002 with no gap. The
  // selection is cleared and the template is rewritten with two blocks.
  workspace.Select(1);
  EXPECT_FALSE(workspace.DeleteBlock(settings, templateFile));
  EXPECT_EQ(workspace.Captions(), (std::vector<std::string>{"Meldung1:  A", "Meldung2:  C"}));
  EXPECT_EQ(workspace.BlockFiles(), (std::vector<fs::path>{work / "Temp001.edt", work / "Temp002.edt"}));
  EXPECT_EQ(Headlines(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(workspace.Selection(), -1);
  EXPECT_EQ(CutBlockSections(templateFile).blocks.size(), 2u);

  // The delete cleared the selection, so a second delete is refused with a message instead of
  // removing anything.
  const WorkspaceMessage refused = workspace.DeleteBlock(settings, templateFile);
  EXPECT_EQ(refused.text, "Please select a Newsblock before deleting");
}

TEST_F(BlockWorkspaceTest, MovingSwapsWithTheNeighbourAndWrapsAround) {
  // Moving the first block up swaps it with the last, so A,B,C becomes C,B,A and the selection
  // follows A to index 2. Moving it down from the last place swaps it back to the front.
  workspace.Select(0);
  EXPECT_FALSE(workspace.MoveBlock(/*up=*/true, false, settings, templateFile));
  EXPECT_EQ(Headlines(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(workspace.Selection(), 2);

  EXPECT_FALSE(workspace.MoveBlock(/*up=*/false, false, settings, templateFile));
  EXPECT_EQ(Headlines(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(workspace.Selection(), 0);
  // The temporary file used for the swap must not be left in the work folder.
  EXPECT_FALSE(fs::exists(work / "temptemp.edt"));
}

TEST_F(BlockWorkspaceTest, EmptyEditorOrNoSelectionMovesNothing) {
  workspace.Select(1);
  // The empty-editor flag refuses the move even with a block selected.
  EXPECT_EQ(workspace.MoveBlock(true, /*editorIsEmpty=*/true, settings, templateFile).text,
            "Attention! Empty blocks cannot be moved!");
  workspace.Select(-1);
  // With no selection the move reports nothing and changes nothing.
  EXPECT_FALSE(workspace.MoveBlock(true, false, settings, templateFile));
  EXPECT_EQ(Headlines(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(BlockWorkspaceTest, StoringWritesTheSelectedBlockAndRereadsTheTemplate) {
  workspace.Select(0);
  TNewsBlock edited = MakeBlock("A2");
  edited.PictureSide = "right";
  settings.headerLine = "  greeting  ";
  EXPECT_FALSE(workspace.StoreBlock(edited, settings, templateFile));
  // A stored block file has six CRLF lines: the headline, three empty lines for the fields
  // MakeBlock leaves unset, the side and the text.
  EXPECT_EQ(ReadBytes(work / "Temp001.edt"), "A2\r\n\r\n\r\n\r\nright\r\ntext of A2\r\n");
  EXPECT_EQ(workspace.Captions().front(), "Meldung1:  A2");
  EXPECT_EQ(workspace.Selection(), 0);
  // settings is passed by reference and refilled from the template just written, so the
  // surrounding spaces are gone after the round trip.
  EXPECT_EQ(settings.headerLine, "greeting");  // read back from the rewritten template
}

TEST_F(BlockWorkspaceTest, AStoreWithoutChangeLeavesTheTemplateAloneButNothingChangedBehindItsBackIsMissed) {
  workspace.Select(0);
  // The first store reads back the reader's defaults (the header picture), which the second writes.
  for (int i = 0; i < 2; ++i) ASSERT_FALSE(workspace.StoreBlock(MakeBlock("A2"), settings, templateFile));
  const std::string written = ReadBytes(templateFile);
  const FileStamp stamp = StampOf(templateFile);
  ASSERT_FALSE(stamp.empty());

  // The same block again: the file already holds these bytes and is not replaced.
  EXPECT_FALSE(workspace.StoreBlock(MakeBlock("A2"), settings, templateFile));
  // The stamp is unchanged, so a store that would produce the same bytes does not rewrite the
  // file.
  EXPECT_TRUE(StampOf(templateFile) == stamp);

  // A template changed by someone else is written again, whole.
  WriteBytes(templateFile, "[SETTINGS]\r\n");
  EXPECT_FALSE(workspace.StoreBlock(MakeBlock("A2"), settings, templateFile));
  // After the file was overwritten, the next store writes the full template again, byte for byte
  // as before.
  EXPECT_EQ(ReadBytes(templateFile), written);

  // A block file changed behind the workspace's back is read anew, not taken from memory.
  WriteBytes(work / "Temp002.edt", "B changed\r\n\r\n\r\n\r\nleft\r\nnew text\r\n");
  EXPECT_FALSE(workspace.StoreBlock(MakeBlock("A2"), settings, templateFile));
  // The changed Temp002 reaches both the template and the captions, so block files are reread on
  // each store.
  EXPECT_NE(ReadBytes(templateFile).find("B changed"), std::string::npos);
  EXPECT_EQ(workspace.Captions()[1], "Meldung2:  B changed");
}

TEST_F(BlockWorkspaceTest, NewBlockGetsAFileOnlyWhenABlockIsSelected) {
  // With no selection, a new block only gets a caption and becomes selected at index 3. No file is
  // made for it.
  EXPECT_FALSE(workspace.NewBlock());
  EXPECT_EQ(workspace.Captions().back(), "New Message:");
  EXPECT_EQ(workspace.Selection(), 3);
  EXPECT_FALSE(fs::exists(work / "Temp004.edt"));

  // Now index 3 is selected, and the second new block gets Temp005.edt, left empty.
  EXPECT_FALSE(workspace.NewBlock());
  EXPECT_TRUE(fs::exists(work / "Temp005.edt"));
  EXPECT_EQ(ReadBytes(work / "Temp005.edt"), "");
}

TEST_F(BlockWorkspaceTest, RefusesThe1000thBlock) {
  // 999 copies of one block fill the template up to the count CutBlockSections loads.
  std::vector<std::vector<std::string>> blocks(999, BlockFileLines(MakeBlock("x")));
  WriteBytes(templateFile, ComposeTemplate(settings, blocks));
  ASSERT_FALSE(workspace.LoadBlocks(templateFile));
  const WorkspaceMessage refused = workspace.NewBlock();
  // The refusal names the limit, and the block count stays at 999.
  EXPECT_NE(refused.text.find("999"), std::string::npos);
  EXPECT_EQ(workspace.BlockCount(), 999);
}

TEST_F(BlockWorkspaceTest, ShowsBlocksInEveryLayout) {
  // A five-line file is the short layout with no side line. The side defaults to "left", the fifth
  // line is the text, and "$STARTPATH$" becomes the program folder.
  WriteBytes(work / "short.edt", "H\r\n$STARTPATH$Images/p.jpg\r\nlt\r\nurl\r\nthe text\r\n");
  const ShownBlock shortBlock = workspace.ShowBlockFile(work / "short.edt");
  EXPECT_TRUE(shortBlock.complete);
  EXPECT_EQ(shortBlock.block.PictureFile, program.text() + "Images/p.jpg");
  EXPECT_EQ(shortBlock.block.PictureSide, "left");
  EXPECT_EQ(shortBlock.block.TextHtml, "the text");

  // Spaces around the side word are not trimmed, so " right " gives left, and the text line is
  // still read.
  WriteBytes(work / "spaced.edt", "H\r\n\r\n\r\n\r\n right \r\ntext\r\n");
  const ShownBlock spaced = workspace.ShowBlockFile(work / "spaced.edt");
  EXPECT_EQ(spaced.block.PictureSide, "left");  // only an exact "right" selects the right side
  EXPECT_EQ(spaced.block.TextHtml, "text");

  // A two-line file is incomplete. It still yields its headline, together with an error message.
  WriteBytes(work / "cut.edt", "H\r\npic\r\n");
  const ShownBlock cut = workspace.ShowBlockFile(work / "cut.edt");
  EXPECT_FALSE(cut.complete);
  EXPECT_TRUE(cut.message.isError);
  EXPECT_EQ(cut.block.Headline, "H");

  // No block is selected, so showing one is refused with a message.
  EXPECT_EQ(workspace.ShowSelectedBlock().message.text, "Please select a Newsblock before editing");
}

TEST_F(BlockWorkspaceTest, AStrayBlockFileIsDeletedOnLoadAndWrittenAsABlock) {
  WriteBytes(work / "stray.edt", "S\r\n\r\n\r\n\r\nleft\r\ns\r\n");
  // Writing the template takes the stray file in as a block, placed first.
  ASSERT_EQ(FailureSentence(workspace.WriteTemplateFile(settings, templateFile)), "");
  EXPECT_EQ(CutBlockSections(templateFile).blocks.front().headline, "S");  // "stray" sorts before "Temp"
  // Loading removes the stray file and gives its block a numbered place, four blocks in all.
  ASSERT_FALSE(workspace.LoadBlocks(templateFile));
  EXPECT_FALSE(fs::exists(work / "stray.edt"));
  EXPECT_EQ(workspace.BlockCount(), 4);
}

// The same session of the block list on disk and in memory: every step leaves the same
// template, captions, selection and shown block; the memory workspace keeps no block file.
TEST(BlockWorkspaceInMemory, BehavesLikeTheFolderWorkspace) {
  ScratchFolder program;
  ScratchFolder work;
  const std::string images = program.text() + "Images/";
  BlockWorkspace onDisk(work.path(), program.text(), images, Language::English);
  BlockWorkspace inMemory(std::make_unique<MemoryBlockStorage>(), program.text(), images, Language::English);
  const fs::path diskTemplate = program / "disk.brv";
  const fs::path memoryTemplate = program / "memory.brv";
  NewsletterDesign diskSettings;
  NewsletterDesign memorySettings;

  std::vector<std::vector<std::string>> blocks;
  for (const char* name : {"A", "B", "C", "D"}) blocks.push_back(BlockFileLines(MakeBlock(name)));
  // Five lines with no side word: the short layout.
  blocks[1] = {"Short", "", "", "", "short text"};          // read in the short layout
  // Two side words in a row: the doubled layout, of which only the first side is kept on load.
  blocks.push_back({"Twice", "", "", "", "left", "right", "t"});  // and the doubled side
  const std::string text = ComposeTemplate(diskSettings, blocks);
  WriteBytes(diskTemplate, text);
  WriteBytes(memoryTemplate, text);
  ASSERT_FALSE(onDisk.LoadBlocks(diskTemplate));
  ASSERT_FALSE(inMemory.LoadBlocksFromText(text, memoryTemplate));

  // After each step both workspaces must agree on captions, selection, block texts, the bytes of a
  // freshly written template and the selected block as shown.
  auto expectSame = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(onDisk.Captions(), inMemory.Captions());
    EXPECT_EQ(onDisk.Selection(), inMemory.Selection());
    EXPECT_EQ(onDisk.BlockTexts(), inMemory.BlockTexts());
    ASSERT_EQ(FailureSentence(onDisk.WriteTemplateFile(diskSettings, diskTemplate)), "");
    ASSERT_EQ(FailureSentence(inMemory.WriteTemplateFile(memorySettings, memoryTemplate)), "");
    EXPECT_EQ(ReadBytes(diskTemplate), ReadBytes(memoryTemplate));
    const ShownBlock diskShown = onDisk.ShowSelectedBlock();
    const ShownBlock memoryShown = inMemory.ShowSelectedBlock();
    EXPECT_EQ(diskShown.block.Headline, memoryShown.block.Headline);
    EXPECT_EQ(diskShown.block.TextHtml, memoryShown.block.TextHtml);
    EXPECT_EQ(diskShown.complete, memoryShown.complete);
  };
  expectSame("loaded");
  // The short block keeps its five lines in memory; no side line is added.
  EXPECT_EQ(inMemory.BlockTexts()[1], "Short\r\n\r\n\r\n\r\nshort text\r\n");
  // The doubled block keeps only its first side, "left", and loses "right".
  EXPECT_EQ(inMemory.BlockTexts()[4], "Twice\r\n\r\n\r\n\r\nleft\r\nt\r\n");

  for (BlockWorkspace* w : {&onDisk, &inMemory}) w->Select(2);
  EXPECT_FALSE(onDisk.StoreBlock(MakeBlock("C2"), diskSettings, diskTemplate));
  EXPECT_FALSE(inMemory.StoreBlock(MakeBlock("C2"), memorySettings, memoryTemplate));
  expectSame("stored");
  EXPECT_FALSE(onDisk.MoveBlock(/*up=*/false, false, diskSettings, diskTemplate));
  EXPECT_FALSE(inMemory.MoveBlock(/*up=*/false, false, memorySettings, memoryTemplate));
  expectSame("moved down");
  for (BlockWorkspace* w : {&onDisk, &inMemory}) w->Select(0);
  // Moving the first block up wraps it to the end in both workspaces.
  EXPECT_FALSE(onDisk.MoveBlock(/*up=*/true, false, diskSettings, diskTemplate));
  EXPECT_FALSE(inMemory.MoveBlock(/*up=*/true, false, memorySettings, memoryTemplate));
  expectSame("moved up around");
  EXPECT_FALSE(onDisk.NewBlock());
  EXPECT_FALSE(inMemory.NewBlock());
  expectSame("new block");
  EXPECT_FALSE(onDisk.StoreBlock(MakeBlock("E"), diskSettings, diskTemplate));
  EXPECT_FALSE(inMemory.StoreBlock(MakeBlock("E"), memorySettings, memoryTemplate));
  expectSame("new block stored");
  for (BlockWorkspace* w : {&onDisk, &inMemory}) w->Select(1);
  EXPECT_FALSE(onDisk.DeleteBlock(diskSettings, diskTemplate));
  EXPECT_FALSE(inMemory.DeleteBlock(memorySettings, memoryTemplate));
  expectSame("deleted");
  // The memory workspace reports one empty path per block.
  EXPECT_EQ(inMemory.BlockFiles(), std::vector<fs::path>(inMemory.BlockCount()));  // no paths: nothing on disk
}

TEST(BlockWorkspaceInMemory, ReportsACutShortTemplateAndKeepsTheBlocksBeforeIt) {
  BlockWorkspace workspace(std::make_unique<MemoryBlockStorage>(), "/p/", "/p/Images/", Language::German);
  // Block 2 ends after its headline, so the template is cut short inside the second block.
  const std::string text = " \r\n[BLOCK001]\r\nA\r\n\r\n\r\n\r\nleft\r\na\r\n \r\n[BLOCK002]\r\nB\r\n";
  const WorkspaceMessage message = workspace.LoadBlocksFromText(text, "kurz.brv");
  EXPECT_TRUE(message.isError);
  // The German message writes "Block 2" with a capital letter, while the English one reads "block
  // 2".
  EXPECT_NE(message.text.find("Block 2"), std::string::npos) << message.text;
  // Block 1 loads as usual, and the cut block is left out.
  EXPECT_EQ(workspace.Captions(), std::vector<std::string>{"Meldung1:  A"});
  EXPECT_EQ(workspace.BlockTexts(), std::vector<std::string>{"A\r\n\r\n\r\n\r\nleft\r\na\r\n"});
}

}  // namespace
}  // namespace brevora
