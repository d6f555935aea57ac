// Tests of the places a template may not be saved to: both samples folders.
#include "document/SamplePlaces.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// The program samples folder is matched after ".." is resolved and the symbolic link is followed,
// and its subfolders count too. A sibling whose name only starts the same does not match. A path
// ending in Documents/brevora/TEMPLATES counts as user samples despite its letter case, and even
// though DocumentsDir points elsewhere.
TEST(SamplesFolderOf, KnowsBothSamplesFoldersAndTheirDisguises) {
  ScratchFolder scratch;
  fs::create_directories(scratch / "program/Vorlagen/sub");
  fs::create_directory_symlink(scratch / "program/Vorlagen", scratch / "link");
  TAppPaths paths;
  paths.SampleTemplatesDir = scratch.text() + "program/Vorlagen/";
  paths.DocumentsDir = scratch.text() + "Documents/Brevora/";
  const std::string program = scratch.text() + "program/";
  const struct {
    std::string target;
    SamplesFolder expected;
  } cases[] = {
      {program + "Vorlagen/mine.brv", SamplesFolder::ProgramSamples},
      {program + "Vorlagen/sub/mine.brv", SamplesFolder::ProgramSamples},
      {program + "Vorlagen/../Vorlagen/mine.brv", SamplesFolder::ProgramSamples},
      {scratch.text() + "link/mine.brv", SamplesFolder::ProgramSamples},
      {program + "Vorlagen2/mine.brv", SamplesFolder::None},
      {program + "mine.brv", SamplesFolder::None},
      {"/home/u/Documents/brevora/TEMPLATES/mine.brv", SamplesFolder::UserSamples},
      {"/home/u/Documents/Brevora/mine.brv", SamplesFolder::None},
  };
  for (const auto& c : cases) EXPECT_EQ(SamplesFolderOf(c.target, paths), c.expected) << c.target;

  // Save puts a sample from either folder under its name into the documents folder.
  EXPECT_EQ(SaveTarget(program + "Vorlagen/Brevora_Vorlage-Blau.brv", paths),
            fs::path(paths.DocumentsDir) / "Brevora_Vorlage-Blau.brv");
  // A user sample goes to the folder above its Templates folder, not to DocumentsDir. A file
  // outside both sample folders keeps its own path.
  EXPECT_EQ(SaveTarget("/home/u/Documents/Brevora/Templates/a.brv", paths), "/home/u/Documents/Brevora/a.brv");
  EXPECT_EQ(SaveTarget(program + "mine.brv", paths), program + "mine.brv");
}

}  // namespace
}  // namespace brevora
