// Reading templates: settings with INI rules and defaults, picture paths, and the block
// sections in their three layouts, including broken and hostile files.
#include "document/TemplateReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ScratchFolder;
using testing::WriteBytes;

TEST(ReadSettings, MissingKeysTakeTheirDefaults) {
  // Only two keys are present, so every other field must come from the defaults.
  const auto s = ReadDesignFromText("[SETTINGS]\r\nBerteff=Hallo\r\nBordercolor=\r\n", "/p/", "/p/Images/");
  EXPECT_EQ(s.subject, "Hallo");
  EXPECT_EQ(s.font, "Arial");
  EXPECT_FALSE(s.overview);
  EXPECT_TRUE(s.numbering);
  EXPECT_EQ(s.jumpLinkText, "nach oben");
  EXPECT_EQ(s.jumpLinkAlign.Text(), "right");
  EXPECT_EQ(s.overviewHeading, "TOPICS:");
  EXPECT_EQ(s.borderWidth.text, "1");
  EXPECT_EQ(s.borderColour.text, "#000000");  // present but empty
  EXPECT_EQ(s.backgroundColour.text, "#000000");
  EXPECT_TRUE(s.dateShown);
  EXPECT_FALSE(s.border);
  EXPECT_FALSE(s.optimisedForPhones);  // templates from before the phone layout
  EXPECT_EQ(s.textColour.text, "");
  // Missing pictures fall back to the shipped graphics in the Images folder.
  EXPECT_EQ(s.headerPicture, "/p/Images/NEW1.jpg");
  EXPECT_EQ(s.newsSeparator, "/p/Images/NEW2.jpg");
  EXPECT_EQ(s.footerSeparator, "/p/Images/NEW3.jpg");
}

TEST(ReadSettings, FollowsIniRules) {
  // Section and key names match without regard to case, and keys are trimmed. Values are trimmed,
  // and a matching pair of quotes of either kind is removed while a lone quote stays. A key given
  // twice keeps its first value, a value starts after the first "=", and keys of any other section
  // are ignored.
  const std::string file =
      "[settings]\n"
      "  berteff =   spaced value  \n"
      "Titel1=\"quoted\"\n"
      "Titel2='single'\n"
      "DateText=\"only one\n"
      "Font=Verdana\n"
      "FONT=Courier\n"           // the first occurrence wins
      "ImpressumText=a=b\n"      // the value runs from the first "="
      "HeadSeperator=False\n"
      "Anchor=true\n"
      "smartphone=TRUE\n"
      "[OTHER]\n"
      "ImpressumURL=not settings\n";
  const auto s = ReadDesignFromText(file, "/p/", "/p/Images/");
  EXPECT_EQ(s.subject, "spaced value");
  EXPECT_EQ(s.headerLine, "quoted");
  EXPECT_EQ(s.secondHeadline, "single");
  EXPECT_EQ(s.dateText, "\"only one");
  EXPECT_EQ(s.font, "Verdana");
  EXPECT_EQ(s.imprintText, "a=b");
  EXPECT_EQ(s.homePage, "");
  EXPECT_FALSE(s.headerSeparator);
  EXPECT_FALSE(s.jumpLink);  // only "TRUE" is true
  EXPECT_TRUE(s.optimisedForPhones);
}

TEST(ReadSettings, CutsValuesAt2047Characters) {
  // A 5000-character value must come back as its first 2047 characters.
  const std::string longValue(5000, 'x');
  const auto s = ReadDesignFromText("[SETTINGS]\nBerteff=" + longValue + "\n", "/p/", "/p/Images/");
  EXPECT_EQ(s.subject.size(), 2047u);
}

TEST(ReadSettings, ResolvesStartPathAndRedirectsMissingPictures) {
  ScratchFolder program;
  WriteBytes(program / "Images/logo.jpg", "x");
  const std::string images = program.text() + "Images/";
  const std::string file =
      "[SETTINGS]\r\n"
      "KopfLogo=$STARTPATH$Images\\logo.jpg\r\n"
      "SeperatorNews=\r\n"
      "SeperatorImpressum=/gone/away/sep.jpg\r\n";
  // "$STARTPATH$" becomes the program folder and the backslash becomes a slash. The logo exists,
  // so it is kept where it lies. A picture that does not exist is looked for by file name in the
  // images folder instead.
  const auto s = ReadDesignFromText(file, program.text(), images);
  EXPECT_EQ(s.headerPicture, program.text() + "Images/logo.jpg");  // exists: found where it lies
  EXPECT_EQ(s.newsSeparator, "");                                // empty means no separator
  EXPECT_EQ(s.footerSeparator, images + "sep.jpg");

  // An empty header picture, unlike an empty separator, gives the images folder itself.
  EXPECT_EQ(ReadDesignFromText("[SETTINGS]\r\nKopfLogo=\r\n", "/p/", "/p/Images/").headerPicture, "/p/Images/");
}

TEST(ReadSettings, UnreadableFileGivesDefaults) {
  // A file that cannot be opened still yields a full default design, with fileRead false.
  const auto result = ReadTemplateDesign("/no/such/file.brv", "/p/", "/p/Images/");
  EXPECT_FALSE(result.fileRead);
  EXPECT_EQ(result.design.font, "Arial");
}

TEST(ReadTemplate, OnlyRegularFilesOfATemplatesSizeAreRead) {
  ScratchFolder folder;
  // A named pipe with no writer, which would block a plain open for reading.
  ASSERT_EQ(::mkfifo((folder / "pipe.brv").c_str(), 0600), 0);
  WriteBytes(folder / "huge.brv", "");
  // truncate makes a sparse file one byte over the limit without writing its contents.
  ASSERT_EQ(::truncate((folder / "huge.brv").c_str(), static_cast<off_t>(kMaxTemplateBytes) + 1), 0);
  struct Case {
    std::filesystem::path file;
    const char* english;
    const char* german;
  };
  for (const Case& c : {Case{folder / "pipe.brv", "not a regular file", "keine gewöhnliche Datei"},
                        Case{"/dev/zero", "not a regular file", "keine gewöhnliche Datei"},
                        Case{folder / "huge.brv", "larger than 64 MB", "größer als 64 MB"}}) {
    SCOPED_TRACE(c.file.string());
    // A pipe without a writer must not hang the reader, nor /dev/zero grow it.
    EXPECT_FALSE(ReadTemplateDesign(c.file, "/p/", "/p/Images/").fileRead);
    const BlockCutResult cut = CutBlockSections(c.file);
    // All three count as files that cannot be opened, whatever the cause.
    EXPECT_EQ(cut.error, BlockCutError::CannotOpen);
    EXPECT_NE(BlockCutMessage(cut, c.file, Language::English).find(c.english), std::string::npos);
    EXPECT_NE(BlockCutMessage(cut, c.file, Language::German).find(c.german), std::string::npos);
  }
}

// Builds one section as the tests expect it laid out: a line holding a single blank, the header,
// then the given lines, each ended by CRLF.
std::string Block(const std::string& header, std::initializer_list<const char*> lines) {
  std::string text = " \r\n" + header + "\r\n";
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

TEST(CutBlockSections, ReadsTheThreeLayouts) {
  const std::string file = "[SETTINGS]\r\nFont=Arial\r\n" +
                           Block("[BLOCK001]", {" Normal ", "pic.jpg", "lt", "url", "right", "<b>text</b>"}) +
                           Block("[BLOCK002]", {"Short", "", "", "", "short text"}) +
                           Block("[BLOCK003]", {"Doubled", "", "", "", "left", "right", "doubled text"}) +
                           Block("[BLOCK004]", {"Capital", "", "", "", "Right", "next"});
  const BlockCutResult result = CutBlockSectionsFromText(file);
  ASSERT_EQ(result.error, BlockCutError::None);
  ASSERT_EQ(result.blocks.size(), 4u);
  // The headline is trimmed, while the raw line keeps its spaces.
  EXPECT_EQ(result.blocks[0].headline, "Normal");
  EXPECT_EQ(result.blocks[0].lines,
            (std::vector<std::string>{" Normal ", "pic.jpg", "lt", "url", "right", "<b>text</b>"}));
  EXPECT_EQ(result.blocks[1].lines, (std::vector<std::string>{"Short", "", "", "", "short text"}));
  // Of two side words in a row only the first is kept.
  EXPECT_EQ(result.blocks[2].lines, (std::vector<std::string>{"Doubled", "", "", "", "left", "doubled text"}));
  // "Right" is no side word: the short layout takes it as the text.
  EXPECT_EQ(result.blocks[3].lines, (std::vector<std::string>{"Capital", "", "", "", "Right"}));
}

TEST(CutBlockSections, TextMentioningBlockHeadersStaysText) {
  // Header text appears inside block 1's text, but only a line that is a header by itself starts a
  // section. Spaces around that header line are allowed.
  const std::string file =
      Block("[BLOCK001]", {"A", "", "", "", "left", "see [BLOCK002] and [BLOCK"}) +
      Block("  [BLOCK002]  ", {"B", "", "", "", "left", "b"});
  const BlockCutResult result = CutBlockSectionsFromText(file);
  ASSERT_EQ(result.blocks.size(), 2u);
  EXPECT_EQ(result.blocks[0].lines.back(), "see [BLOCK002] and [BLOCK");
  EXPECT_EQ(result.blocks[1].headline, "B");
}

TEST(CutBlockSections, ACutShortBlockKeepsTheBlocksBeforeIt) {
  // Block 2 has its headline and one empty line, and then the file ends.
  const std::string file = Block("[BLOCK001]", {"A", "", "", "", "left", "a"}) + " \r\n[BLOCK002]\r\nB\r\n\r\n";
  const BlockCutResult result = CutBlockSectionsFromText(file);
  EXPECT_EQ(result.error, BlockCutError::CutShort);
  // failedBlock is 1-based, counting sections in file order.
  EXPECT_EQ(result.failedBlock, 2);
  ASSERT_EQ(result.blocks.size(), 1u);
  EXPECT_NE(BlockCutMessage(result, "x.brv", Language::English).find("block 2"), std::string::npos);
  // A text of exactly "left" makes the last block a doubled-side one that runs out of lines.
  EXPECT_EQ(CutBlockSectionsFromText(Block("[BLOCK001]", {"A", "", "", "", "left", "left"})).error,
            BlockCutError::CutShort);
}

TEST(CutBlockSections, LoadsAtMost999Blocks) {
  std::string file;
  // Headers run from 001 to 999 and then wrap to 000 and 001, giving 1001 sections in all. 999 are
  // loaded and the other 2 are counted in notLoaded, whatever their header numbers.
  for (int i = 1; i <= 1001; ++i) {
    char header[16];
    std::snprintf(header, sizeof header, "[BLOCK%03d]", i % 1000);
    file += Block(header, {"h", "", "", "", "left", "t"});
  }
  const BlockCutResult result = CutBlockSectionsFromText(file);
  EXPECT_EQ(result.error, BlockCutError::TooManyBlocks);
  EXPECT_EQ(result.blocks.size(), 999u);
  EXPECT_EQ(result.notLoaded, 2);
}

TEST(CutBlockSections, SurvivesOddFiles) {
  // The cases are empty text, NUL bytes around a header, lone CR and lone LF line ends, a 3 MiB
  // line, and bytes that are not valid UTF-8. None may yield more than one block.
  const std::string cases[] = {
      "",
      std::string("\0\0\0[BLOCK001]\0", 14),
      "[BLOCK001]\rA\r\r\r\rleft\rtext\r",       // CR-only lines
      "[BLOCK001]\nA\n\n\n\nleft\ntext",          // LF-only lines, no final line break
      "[BLOCK001]\r\n" + std::string(3 << 20, 'x') + "\r\n",
      std::string("\xFF\xFE\x00\x01\x80\x9F", 6),
  };
  for (const std::string& file : cases) {
    const BlockCutResult result = CutBlockSectionsFromText(file);
    EXPECT_LE(result.blocks.size(), 1u);
  }
  EXPECT_EQ(CutBlockSectionsFromText(cases[2]).blocks.at(0).lines.back(), "text");
  EXPECT_EQ(CutBlockSectionsFromText(cases[3]).blocks.at(0).lines.back(), "text");
  EXPECT_EQ(CutBlockSections("/no/such/template.brv").error, BlockCutError::CannotOpen);
}

TEST(CutBlockSections, AHeaderTwiceGivesEachBlockItsOwnSection) {
  // A copied header (hand-edited or merged files): both blocks keep their own text, in file
  // order, and the blocks are numbered by position.
  const std::string file = Block("[BLOCK001]", {"first", "", "", "", "left", "1"}) +
                           Block("[BLOCK002]", {"middle", "", "", "", "Short"}) +
                           Block("[BLOCK001]", {"second", "", "", "", "right", "2"});
  // Sections are counted by position, so the second "[BLOCK001]" becomes the third block rather
  // than replacing the first.
  const BlockCutResult result = CutBlockSectionsFromText(file);
  ASSERT_EQ(result.error, BlockCutError::None);
  ASSERT_EQ(result.blocks.size(), 3u);
  EXPECT_EQ(result.blocks[0].lines, (std::vector<std::string>{"first", "", "", "", "left", "1"}));
  EXPECT_EQ(result.blocks[1].lines, (std::vector<std::string>{"middle", "", "", "", "Short"}));
  EXPECT_EQ(result.blocks[2].lines, (std::vector<std::string>{"second", "", "", "", "right", "2"}));
}

}  // namespace
}  // namespace brevora
