// Tests of "Language.ini", "LastFile.ini" and the start template choice.
#include "platform/MarkerFiles.h"

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Each case rewrites the same file and reads it back. Only a first line that is exactly the word
// English, in any case, gives English. A line ending is allowed, and later lines such as "Deutsch"
// are ignored. A leading space, another spelling, empty content or stray bytes all give German.
TEST(LanguageFile, OnlyEnglishInAnyCaseGivesEnglish) {
  ScratchFolder scratch;
  const auto file = scratch / "Language.ini";
  const struct {
    const char* content;
    Language language;
  } cases[] = {{"English\r\n", Language::English}, {"english", Language::English}, {"ENGLISH\nDeutsch", Language::English},
               {"Englisch\r\n", Language::German}, {"", Language::German},             {" English", Language::German},
               {"\xFF\xFE\x00", Language::German}};
  // The file is rewritten for each case, so no case sees what an earlier one left.
  for (const auto& c : cases) {
    WriteBytes(file, c.content);
    EXPECT_EQ(ReadLanguageFile(file), c.language) << c.content;
  }
  // A missing file gives the same answer as unreadable content.
  EXPECT_EQ(ReadLanguageFile(scratch / "missing.ini"), Language::German);
}

// The whole file is one word and CRLF, and a second write replaces the first. A folder chain that
// does not exist is not created, so the write fails.
TEST(LanguageFile, WritesOneLineThatReadsBack) {
  ScratchFolder scratch;
  const auto file = scratch / "Language.ini";
  // An empty failure sentence means the write succeeded. ASSERT stops the test before reading a
  // file that was never written.
  ASSERT_EQ(FailureSentence(WriteLanguageFile(file, Language::English)), "");
  EXPECT_EQ(ReadBytes(file), "English\r\n");
  ASSERT_EQ(FailureSentence(WriteLanguageFile(file, Language::German)), "");
  EXPECT_EQ(ReadBytes(file), "Deutsch\r\n");
  EXPECT_FALSE(WriteLanguageFile(scratch / "no/such/folder/Language.ini", Language::German));
}

// The expected fallback joins the folder text and the template name directly, so it relies on the
// folder text ending in a separator.
TEST(ChooseStartTemplate, OpensTheLastFileOnlyWhenItIsAnExistingTemplate) {
  ScratchFolder scratch;
  TAppPaths paths;
  paths.ProgramDir = scratch.text();
  const std::string fallback = scratch.text() + "Brevora_Vorlage.brv";
  // The upper-case extension still counts as a template. The text file and the folder named like a
  // template are there to be rejected.
  WriteBytes(scratch / "docs/letter.BRV", "[SETTINGS]\r\n");
  WriteBytes(scratch / "docs/notes.txt", "x");
  std::filesystem::create_directory(scratch / "docs/folder.brv");

  // An empty lastFile means LastFile.ini is absent. Only an accepted last file gives a save name,
  // so the file can be saved without asking. A trailing CRLF is stripped from the name. A leading
  // empty line makes the name empty, so the fallback is used.
  const struct {
    std::string lastFile;  // empty: no LastFile.ini
    std::string expected;
    bool savesWithoutAsking;
  } cases[] = {
      {"", fallback, false},
      {scratch.text() + "docs/letter.BRV\r\n", scratch.text() + "docs/letter.BRV", true},
      {scratch.text() + "docs/deleted.brv", fallback, false},
      {scratch.text() + "docs/notes.txt", fallback, false},
      {scratch.text() + "docs/folder.brv", fallback, false},
      {"\x01\x02garbage.brv\xFF", fallback, false},
      {"\r\n" + scratch.text() + "docs/letter.BRV", fallback, false},
  };
  for (const auto& c : cases) {
    // The file is removed first so that the empty case really has no LastFile.ini left from the
    // case before it.
    std::filesystem::remove(scratch / "LastFile.ini");
    if (!c.lastFile.empty()) WriteBytes(scratch / "LastFile.ini", c.lastFile);
    const StartTemplate start = ChooseStartTemplate(paths);
    EXPECT_EQ(start.workingFile, c.expected) << c.lastFile;
    EXPECT_EQ(start.saveFileName.empty(), !c.savesWithoutAsking) << c.lastFile;
  }
}

// An installation keeps the default template read-only in its folder: the program then
// edits the user's own copy, made once and kept, and reads "LastFile.ini" from the user first.
TEST(ChooseStartTemplate, EditsTheUsersCopyOfTheDefaultTemplateWhenTheProgramFolderIsNotItsOwn) {
  ScratchFolder scratch;
  TAppPaths paths;
  // The program folder and the user folder are separate here, and the shipped template is
  // read-only to its owner.
  paths.ProgramDir = (scratch / "program/").string();
  paths.OwnFilesDir = (scratch / "user/").string();
  WriteBytes(scratch / "program/Brevora_Vorlage.brv", "[SETTINGS]\r\nBetreff=shipped\r\n");
  std::filesystem::permissions(scratch / "program/Brevora_Vorlage.brv", std::filesystem::perms::owner_read);
  std::filesystem::create_directories(scratch / "user");

  const std::filesystem::path copy = scratch / "user/Brevora_Vorlage.brv";
  // The first call copies the shipped template into the user folder. The copy is writable even
  // though its source is not.
  EXPECT_EQ(ChooseStartTemplate(paths).workingFile, copy);
  EXPECT_EQ(ReadBytes(copy), "[SETTINGS]\r\nBetreff=shipped\r\n");
  EXPECT_TRUE((std::filesystem::status(copy).permissions() & std::filesystem::perms::owner_write) !=
              std::filesystem::perms::none);

  // Edits to the copy survive later calls: the copy is not refreshed from the shipped template.
  WriteBytes(copy, "[SETTINGS]\r\nBetreff=edited\r\n");
  EXPECT_EQ(ChooseStartTemplate(paths).workingFile, copy);
  EXPECT_EQ(ReadBytes(copy), "[SETTINGS]\r\nBetreff=edited\r\n");

  WriteBytes(scratch / "letter.brv", "[SETTINGS]\r\n");
  // A LastFile.ini in the program folder that names a missing file still leaves the user's copy
  // chosen.
  WriteBytes(scratch / "program/LastFile.ini", "/nowhere/else.brv\r\n");
  EXPECT_EQ(ChooseStartTemplate(paths).workingFile, copy);
  WriteBytes(scratch / "user/LastFile.ini", (scratch / "letter.brv").string() + "\r\n");
  EXPECT_EQ(ChooseStartTemplate(paths).workingFile, scratch / "letter.brv");
}

}  // namespace
}  // namespace brevora
