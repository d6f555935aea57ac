// Writing templates: the exact layout, and what a write followed by a read keeps.
#include "document/TemplateWriter.h"

#include <gtest/gtest.h>

#include "document/TemplateReader.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// ComposeTemplate writes every settings key in one fixed order. It fills the fields this design
// leaves unset with their defaults, such as Font=Arial, Anchoralign=right, Nummern=TRUE and
// Bordesize=1. Then it writes one " \r\n[BLOCKnnn]\r\n" header per block, each followed by that
// block's lines.
TEST(ComposeTemplate, WritesTheFixedLayout) {
  NewsletterDesign s;
  s.subject = "Betreff";
  s.headerPicture = "/p/Images/NEW1.jpg";
  s.backgroundColour.text = "#FFFFFF";
  s.border = true;
  s.dateShown = false;
  s.optimisedForPhones = true;
  // The second block has no lines, so only its header is written. Each line of the first block
  // ends in CRLF, empty lines included.
  const std::string text = ComposeTemplate(s, {{"H", "", "", "", "left", "T"}, {}});
  const std::string expected =
      "[SETTINGS]\r\nBerteff=Betreff\r\nKopfLogo=/p/Images/NEW1.jpg\r\nLogoAlign=\r\nTitel1=\r\nTitel2=\r\n"
      "DateText=\r\nSeperatorNews=\r\nSeperatorAlign=\r\nSeperatorImpressum=\r\nImpressumAlign=\r\n"
      "ImpressumText=\r\nImpressumZusatz=\r\nImpressumMailTo=\r\nImpressumURL=\r\nTextColor=\r\nLinkColor=\r\n"
      "BKGColor=#FFFFFF\r\nFont=Arial\r\nUnsubscribeLink=\r\nUnsubscribeText=\r\nUebersicht=FALSE\r\n"
      "Anchor=FALSE\r\nAnchortext=nach oben\r\nAnchoralign=right\r\nNummern=TRUE\r\nUebersichtText=TOPICS:\r\n"
      "Bordercolor=#000000\r\nBordesize=1\r\nBorder=TRUE\r\nDateOn=FALSE\r\nHeadSeperator=False\r\n"
      "Smartphone=TRUE\r\n"
      " \r\n[BLOCK001]\r\nH\r\n\r\n\r\n\r\nleft\r\nT\r\n"
      " \r\n[BLOCK002]\r\n";
  // HeadSeperator's off value is written "False", while the other off switches are written
  // "FALSE".
  EXPECT_EQ(text, expected);
}

// A block's number comes from its file's position in the list, not from the file's name:
// Temp003.edt is the second entry and so becomes [BLOCK002].
TEST(WriteTemplate, NumbersBlocksByPositionAndReadsBack) {
  ScratchFolder work;
  WriteBytes(work / "Temp001.edt", "A\r\n\r\n\r\n\r\nleft\r\na\r\n");
  WriteBytes(work / "Temp003.edt", "C\r\n\r\nlink\r\nurl\r\nright\r\nc\r\n");
  NewsletterDesign s;
  s.headerLine = "  padded  ";
  s.secondHeadline = "\"quoted\"";
  s.headerPicture = "/nowhere/logo.jpg";
  const fs::path target = work / "t.brv";
  // An empty failure sentence means the write succeeded.
  ASSERT_EQ(FailureSentence(WriteTemplate(target, s, {work / "Temp001.edt", work / "Temp003.edt"})), "");

  const auto cut = CutBlockSections(target);
  ASSERT_EQ(cut.blocks.size(), 2u);
  EXPECT_NE(ReadBytes(target).find("[BLOCK002]\r\nC\r\n"), std::string::npos);
  EXPECT_EQ(cut.blocks[1].lines, (std::vector<std::string>{"C", "", "link", "url", "right", "c"}));

  // Blanks and one pair of quotes are lost; missing settings pictures move to Images.
  const auto read = ReadTemplateDesign(target, "/p/", "/p/Images/").design;
  // The reader trims the blanks on both sides of "  padded  ".
  EXPECT_EQ(read.headerLine, "padded");
  EXPECT_EQ(read.secondHeadline, "quoted");
  // The picture path "/nowhere/logo.jpg" keeps only its file name, which is joined to the images
  // folder passed as the third argument.
  EXPECT_EQ(read.headerPicture, "/p/Images/logo.jpg");
}

// A block file that cannot be read makes WriteTemplate fail without replacing the target, so the
// earlier bytes "old" remain.
TEST(WriteTemplate, KeepsTheOldFileWhenABlockFileIsUnreadable) {
  ScratchFolder work;
  const fs::path target = work / "t.brv";
  WriteBytes(target, "old");
  EXPECT_FALSE(WriteTemplate(target, NewsletterDesign{}, {work / "missing.edt"}));
  EXPECT_EQ(ReadBytes(target), "old");
}

}  // namespace
}  // namespace brevora
