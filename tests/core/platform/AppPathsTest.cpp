// Tests of the program folders: how they are put together and which are created.
#include "platform/AppPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace brevora {
namespace {

namespace fs = std::filesystem;

// The inputs are the executable path, the data home, the documents folder and the temp folder. The
// program folder is the executable's folder, with the Images, Vorlagen and layouts folders below
// it. The user data folder is two nested folders under the data home, and Templates sits under the
// documents folder's Brevora folder; every result ends in exactly one slash.
TEST(ComputeAppPaths, BuildsEveryFolderWithOneTrailingSlash) {
  const TAppPaths paths = ComputeAppPaths({"/opt/brevora/bin/brevora", "/home/anna/.local/share",
                                           "/home/anna/Documents", "/tmp/brevora-1000"});
  EXPECT_EQ(paths.ProgramDir, "/opt/brevora/bin/");
  EXPECT_EQ(paths.ImagesDir, "/opt/brevora/bin/Images/");
  EXPECT_EQ(paths.SampleTemplatesDir, "/opt/brevora/bin/Vorlagen/");
  EXPECT_EQ(paths.LayoutsDir, "/opt/brevora/bin/layouts/");
  EXPECT_EQ(paths.UserDataDir, "/home/anna/.local/share/KorvaneKG/Brevora/");
  EXPECT_EQ(paths.DocumentsDir, "/home/anna/Documents/Brevora/");
  EXPECT_EQ(paths.UserTemplatesDir, "/home/anna/Documents/Brevora/Templates/");
  EXPECT_EQ(paths.TempDir, "/tmp/brevora-1000/");
}

// An executable at the root gives "/" as its folder, inputs that already end in a slash get no
// second one, and an empty temp input stays empty rather than becoming "/".
TEST(ComputeAppPaths, AddsNoSecondSlashAndKeepsAMissingTempFolderEmpty) {
  const TAppPaths paths = ComputeAppPaths({"/brevora", "/data/", "/docs/", "/tmp/brevora-1000/"});
  EXPECT_EQ(paths.ProgramDir, "/");
  EXPECT_EQ(paths.ImagesDir, "/Images/");
  EXPECT_EQ(paths.UserDataDir, "/data/KorvaneKG/Brevora/");
  EXPECT_EQ(paths.DocumentsDir, "/docs/Brevora/");
  EXPECT_EQ(paths.TempDir, "/tmp/brevora-1000/");
  EXPECT_EQ(ComputeAppPaths({"/a/b", "/d", "/e", ""}).TempDir, "");
}

// With the writable flag left at its default, the program's own files live beside the executable
// and are read and written there. Once the flag is false, they move to the user data folder.
TEST(ComputeAppPaths, KeepsItsOwnFilesBesideItselfOnlyWhenThatFolderIsWritable) {
  AppPathInputs inputs{"/opt/brevora/brevora", "/home/anna/.local/share", "/home/anna/Documents", "/tmp/b"};
  const TAppPaths own = ComputeAppPaths(inputs);
  EXPECT_EQ(own.OwnFilesDir, "/opt/brevora/");
  EXPECT_EQ(OwnFileToWrite(own, "LastFile.ini"), "/opt/brevora/LastFile.ini");
  EXPECT_EQ(OwnFileToRead(own, "LastFile.ini"), "/opt/brevora/LastFile.ini");

  inputs.programFolderWritable = false;
  const TAppPaths installed = ComputeAppPaths(inputs);
  EXPECT_EQ(installed.OwnFilesDir, "/home/anna/.local/share/KorvaneKG/Brevora/");
  EXPECT_EQ(OwnFileToWrite(installed, "Update.ini"), "/home/anna/.local/share/KorvaneKG/Brevora/Update.ini");
}

// The user's copy wins; without one the program folder's file is read (an administrator may
// lay "NoTip.ini" there for everyone).
TEST(OwnFileToRead, ReadsTheUsersFileFirstAndTheProgramFoldersOtherwise) {
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name, and the test
  // stops if no folder could be made.
  std::string pattern = (fs::temp_directory_path() / "brevora-own-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  TAppPaths paths;
  paths.ProgramDir = (root / "program/").string();
  paths.OwnFilesDir = (root / "user/").string();
  fs::create_directories(root / "program");
  fs::create_directories(root / "user");
  std::ofstream(root / "program/NoTip.ini") << "";
  EXPECT_EQ(OwnFileToRead(paths, "NoTip.ini"), root / "program/NoTip.ini");
  // A file that exists in neither folder still resolves to the program folder's path.
  EXPECT_EQ(OwnFileToRead(paths, "Language.ini"), root / "program/Language.ini");
  std::ofstream(root / "user/NoTip.ini") << "";
  EXPECT_EQ(OwnFileToRead(paths, "NoTip.ini"), root / "user/NoTip.ini");
  fs::remove_all(root);
}

TEST(ProgramFolderIsWritable, AnInstalledFolderIsNeverWrittenEvenWhenTheFileSystemWouldAllowIt) {
  std::string pattern = (fs::temp_directory_path() / "brevora-inst-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern + "/";
  // A writable folder counts as writable until the installed marker file is put into it. A folder
  // that does not exist never counts as writable.
  EXPECT_TRUE(ProgramFolderIsWritable(folder));
  std::ofstream(folder + kInstalledMarker) << "";
  EXPECT_FALSE(ProgramFolderIsWritable(folder));
  EXPECT_FALSE(ProgramFolderIsWritable(folder + "missing/"));
  fs::remove_all(pattern);
}

// Each test gets a fresh temporary root, removed in TearDown. Inputs places the data, documents
// and temp folders inside that root, while the executable path stays fixed and is never touched.
class ResolveAppPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brevora-paths-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  AppPathInputs Inputs() const {
    return {"/opt/brevora/brevora", (root_ / "share").string(), (root_ / "Documents").string(),
            (root_ / "tmp").string()};
  }

  fs::path root_;
};

// Only Documents exists at the start. Resolving creates the user data, documents and templates
// folders but not the temp folder, whose path is only recorded with a slash. A second run keeps
// the files written in between, so existing folders are neither recreated nor emptied.
TEST_F(ResolveAppPathsTest, CreatesTheUserFoldersOnceAndLeavesThemAloneTheSecondTime) {
  fs::create_directory(root_ / "Documents");
  TAppPaths paths;
  // FailureSentence of a success is empty, so a failure shows up as readable text in the assertion
  // message.
  ASSERT_EQ(FailureSentence(ResolveAppPaths(Inputs(), paths)), "");
  EXPECT_TRUE(fs::is_directory(paths.UserDataDir));
  EXPECT_TRUE(fs::is_directory(paths.DocumentsDir));
  EXPECT_TRUE(fs::is_directory(paths.UserTemplatesDir));
  EXPECT_FALSE(fs::exists(root_ / "tmp"));
  EXPECT_EQ(paths.TempDir, (root_ / "tmp").string() + "/");

  std::ofstream(paths.UserDataDir + "NoWer.ini") << "x";
  std::ofstream(paths.UserTemplatesDir + "mine.brv") << "y";
  TAppPaths again;
  ASSERT_EQ(FailureSentence(ResolveAppPaths(Inputs(), again)), "");
  EXPECT_EQ(again.UserDataDir, paths.UserDataDir);
  EXPECT_TRUE(fs::exists(paths.UserDataDir + "NoWer.ini"));
  EXPECT_TRUE(fs::exists(paths.UserTemplatesDir + "mine.brv"));
}

// A file at the data home path blocks the user data folder. The failure carries its kind, a
// non-zero error code and the folder it could not make, which is already filled into paths.
TEST_F(ResolveAppPathsTest, ReportsAUserDataFolderThatCannotBeMade) {
  std::ofstream(root_ / "share") << "a file where the folder should be";
  TAppPaths paths;
  const Outcome made = ResolveAppPaths(Inputs(), paths);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.failure().kind, FailureKind::CannotCreateFolder);
  EXPECT_EQ(made.failure().path, paths.UserDataDir);
  EXPECT_NE(made.failure().error, 0);
}

// A documents folder that cannot be made is not reported, and the user data folder is still
// created.
TEST_F(ResolveAppPathsTest, IgnoresDocumentFoldersThatCannotBeMade) {
  std::ofstream(root_ / "Documents") << "a file where the folder should be";
  TAppPaths paths;
  EXPECT_EQ(FailureSentence(ResolveAppPaths(Inputs(), paths)), "");
  EXPECT_TRUE(fs::is_directory(paths.UserDataDir));
  EXPECT_FALSE(fs::exists(paths.DocumentsDir));
}

// Pictures of an installed program lie in the user's folder; templates from elsewhere name
// pictures by paths that do not exist here.
class LocatePictureTest : public ResolveAppPathsTest {
 protected:
  // XDG_DATA_HOME points into the root, so UserImagesFolder resolves inside it. Both Images
  // folders hold a NEW1.jpg with different contents, which shows which folder a lookup prefers.
  void SetUp() override {
    ResolveAppPathsTest::SetUp();
    ::setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
    program_ = (root_ / "program").string() + "/";
    userImages_ = UserImagesFolder();
    fs::create_directories(program_ + "Images");
    fs::create_directories(userImages_);
    std::ofstream(program_ + "Images/NEW1.jpg") << "p";
    std::ofstream(userImages_ + "k3Tq9ZbA.jpg") << "u";
    std::ofstream(userImages_ + "NEW1.jpg") << "second";
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    ResolveAppPathsTest::TearDown();
  }
  std::string program_;
  std::string userImages_;
};

// An existing path is used as it is, while $STARTPATH$ and relative references with backslashes
// resolve against the program folder. Otherwise the bare file name is looked up in the program's
// Images folder first and then in the user's. A reference found nowhere comes back unchanged,
// except that a $STARTPATH$ prefix is still expanded, and an empty reference stays empty.
TEST_F(LocatePictureTest, FindsAPictureWhereverTheReferenceLeadsOrByItsNameInTheProgramsThenTheUsersFolder) {
  EXPECT_EQ(userImages_, (root_ / "share").string() + "/KorvaneKG/Brevora/Images/");
  const struct {
    std::string reference;
    std::string expected;
  } cases[] = {
      {userImages_ + "k3Tq9ZbA.jpg", userImages_ + "k3Tq9ZbA.jpg"},           // where it was copied
      {"$STARTPATH$Images\\NEW1.jpg", program_ + "Images/NEW1.jpg"},       // shipped graphic
      {"Images\\NEW1.jpg", program_ + "Images/NEW1.jpg"},                  // relative to the program
      {"k3Tq9ZbA.jpg", userImages_ + "k3Tq9ZbA.jpg"},                        // a bare name
      {"C:\\Programme\\Brevora\\Images\\k3Tq9ZbA.jpg", userImages_ + "k3Tq9ZbA.jpg"},
      {"/home/someone/gone/NEW1.jpg", program_ + "Images/NEW1.jpg"},        // the program's first
      {"/home/someone/gone/missing.jpg", "/home/someone/gone/missing.jpg"},  // found nowhere
      {"$STARTPATH$missing.jpg", program_ + "missing.jpg"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LocatePicture(c.reference, program_), c.expected) << c.reference;
}

TEST_F(LocatePictureTest, ChosenPicturesGoToTheProgramFolderOnlyWhileItKeepsTheProgramsOwnFiles) {
  // The fifth input is the writable flag. Chosen pictures go to the program's Images folder only
  // while the program keeps its own files there, and otherwise they go to the user's Images
  // folder.
  TAppPaths paths = ComputeAppPaths({program_ + "brevora", (root_ / "share").string(), "", "", true});
  EXPECT_EQ(PictureImportFolder(paths), program_ + "Images/");
  paths = ComputeAppPaths({program_ + "brevora", (root_ / "share").string(), "", "", false});
  EXPECT_EQ(paths.UserImagesDir, userImages_);
  EXPECT_EQ(PictureImportFolder(paths), userImages_);
  // An Images folder that takes no files (root may write anywhere, so a file stands in for it).
  fs::remove_all(root_ / "share");
  std::ofstream(program_ + "Pictures") << "no folder";
  paths = ComputeAppPaths({program_ + "brevora", (root_ / "share").string(), "", "", true});
  paths.ImagesDir = program_ + "Pictures/";
  EXPECT_EQ(PictureImportFolder(paths), userImages_);
  EXPECT_TRUE(fs::is_directory(userImages_));
}

}  // namespace
}  // namespace brevora
