// Tests of the system facts: XDG folders and the private working folder.
#include "platform/WindowsInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// The map is captured by value, so the lookup stays valid after the argument is gone. A name not
// in the map gives an empty string, as an unset variable would.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
  return [values](const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
}

// The user-dirs file holds a comment line and a documents entry that uses $HOME with a trailing
// slash.
TEST(ReadWindowsInfo, TakesTheFoldersFromXdgWithFallbacks) {
  ScratchFolder scratch;
  const std::string home = scratch.path().string();
  WriteBytes(scratch / ".config/user-dirs.dirs",
             "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n");
  // The user number is passed in rather than read inside, so the working folder name can be
  // checked against it.
  const TWindowsInfo info = ReadWindowsInfo(
      FakeEnvironment({{"HOME", home}, {"TMPDIR", home}, {"LANG", "en_GB.UTF-8"}}), ::getuid());
  // $HOME is expanded and the trailing slash dropped. With XDG_DATA_HOME unset, AppData falls back
  // to HOME/.local/share. TempPath is TMPDIR joined with "brevora-" and the user number.
  EXPECT_EQ(info.PersonalDir, home + "/Dokumente");
  EXPECT_EQ(info.AppData, home + "/.local/share");
  EXPECT_EQ(info.TempPath, home + "/brevora-" + std::to_string(::getuid()));

  const TWindowsInfo xdg = ReadWindowsInfo(
      FakeEnvironment({{"HOME", home}, {"TMPDIR", home}, {"XDG_DATA_HOME", "/data/"}}), ::getuid());
  // The trailing slash of XDG_DATA_HOME is removed.
  EXPECT_EQ(xdg.AppData, "/data");

  // An entry that does not start at the root is ignored, and the documents folder falls back to
  // HOME/Documents.
  WriteBytes(scratch / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative\"\n");
  const TWindowsInfo relative = ReadWindowsInfo(FakeEnvironment({{"HOME", home}, {"TMPDIR", home}}), ::getuid());
  EXPECT_EQ(relative.PersonalDir, home + "/Documents");  // a relative entry does not count
}

// The folder is created as "brevora-" plus the user number under the given base, with mode 0700.
// The result has one separator even though the base text ends in one.
TEST(MakePrivateFolder, CreatesAPrivateFolderAndNeverKeepsALooseOne) {
  ScratchFolder scratch;
  const PrivateFolderResult first = MakePrivateFolder(scratch.text(), ::getuid());
  ASSERT_EQ(FailureSentence(first.outcome), "");
  EXPECT_EQ(first.path, scratch.path().string() + "/brevora-" + std::to_string(::getuid()));
  struct stat info {};
  ASSERT_EQ(::stat(first.path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  ::chmod(first.path.c_str(), 0777);
  // A folder opened to 0777 by hand is not reused as it stands: the second call returns the same
  // path with mode 0700 again.
  EXPECT_EQ(MakePrivateFolder(scratch.text(), ::getuid()).path, first.path);
  ::stat(first.path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The planted entries are a link with a working file's name that points at a read-only user file,
// and a link to a folder. When the folder is writable by others, it is emptied and removed, then
// made anew. The link targets are not touched: their content and read-only mode stay.
TEST(MakePrivateFolder, AFolderOthersCouldWriteToIsReplacedWithoutFollowingWhatWasPlanted) {
  ScratchFolder scratch;
  const std::string folder = MakePrivateFolder(scratch.text(), ::getuid()).path;
  // The later paths are built on this folder, so the test stops if it was not made.
  ASSERT_NE(folder, "");
  // Someone planted a block file that links to a read-only file of the user, and a folder.
  WriteBytes(scratch / "private.txt", "mine");
  std::filesystem::permissions(scratch / "private.txt", std::filesystem::perms::owner_read);
  std::filesystem::create_symlink(scratch / "private.txt", std::filesystem::path(folder) / "Temp001.edt");
  std::filesystem::create_directory_symlink(scratch.path(), std::filesystem::path(folder) / "planted");
  ::chmod(folder.c_str(), 0777);

  const PrivateFolderResult fresh = MakePrivateFolder(scratch.text(), ::getuid());
  // On a mismatch, the failure sentence shows why the folder was not remade.
  ASSERT_EQ(fresh.path, folder) << FailureSentence(fresh.outcome);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  struct stat info {};
  // lstat checks the entry itself, so a link left in its place would not report the mode of its
  // target.
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // What the links pointed to is untouched: still there, still read-only.
  EXPECT_EQ(ReadBytes(scratch / "private.txt"), "mine");
  EXPECT_EQ(std::filesystem::status(scratch / "private.txt").permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  // The old folder was emptied and removed, not left for later use.
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
    EXPECT_EQ(entry.path().filename().string().find(".untrusted"), std::string::npos) << entry.path();

  // A folder others could only read keeps what it holds and is closed.
  WriteBytes(std::filesystem::path(folder) / "Temp001.edt", "block");
  ::chmod(folder.c_str(), 0755);
  // A folder that others can only read is kept with its content, and its mode is set back to 0700.
  EXPECT_EQ(MakePrivateFolder(scratch.text(), ::getuid()).path, folder);
  EXPECT_EQ(ReadBytes(std::filesystem::path(folder) / "Temp001.edt"), "block");
}

// A link or a plain file in place of the folder is refused as not the program's own. The result
// path is empty, and the failure names the path that was found.
TEST(MakePrivateFolder, RefusesALinkAFileAndAForeignFolder) {
  ScratchFolder scratch;
  const std::string name = "brevora-" + std::to_string(::getuid());
  std::filesystem::create_directory(scratch / "elsewhere");
  std::filesystem::create_directory_symlink(scratch / "elsewhere", scratch / name);
  PrivateFolderResult linked = MakePrivateFolder(scratch.text(), ::getuid());
  EXPECT_EQ(linked.path, "");
  ASSERT_FALSE(linked.outcome);
  EXPECT_EQ(linked.outcome.failure().kind, FailureKind::WorkFolderNotOwn);
  EXPECT_EQ(linked.outcome.failure().path, (scratch / name).string());

  ScratchFolder second;
  WriteBytes(second / name, "x");
  const PrivateFolderResult file = MakePrivateFolder(second.text(), ::getuid());
  EXPECT_EQ(file.path, "");
  ASSERT_FALSE(file.outcome);
  EXPECT_EQ(file.outcome.failure().kind, FailureKind::WorkFolderNotOwn);

  // A folder of the same name that another user made first.
  ScratchFolder third;
  // This folder is made by the test's own user, while the call claims the next user number. The
  // owner does not match the claimed user, so the folder counts as foreign.
  const std::string foreign = "brevora-" + std::to_string(::getuid() + 1);
  std::filesystem::create_directory(third / foreign);
  const PrivateFolderResult taken = MakePrivateFolder(third.text(), ::getuid() + 1);
  ASSERT_FALSE(taken.outcome);
  EXPECT_EQ(taken.outcome.failure().kind, FailureKind::WorkFolderForeign);
  EXPECT_EQ(FailureSentence(taken.outcome),
            "The working folder \"" + (third / foreign).string() + "\" belongs to another user.");
}

// XDG_RUNTIME_DIR is used only while its mode is 0700. At 0755, or when the variable is unset, the
// working folder from the info is used. That folder is only returned as text and need not exist.
TEST(LockFolder, UsesAPrivateRuntimeFolderElseTheWorkingFolder) {
  ScratchFolder scratch;
  TWindowsInfo info;
  info.TempPath = "/private/temp";
  ::chmod(scratch.path().c_str(), 0700);
  EXPECT_EQ(LockFolder(info, FakeEnvironment({{"XDG_RUNTIME_DIR", scratch.path().string()}}), ::getuid()),
            scratch.path().string());
  ::chmod(scratch.path().c_str(), 0755);
  EXPECT_EQ(LockFolder(info, FakeEnvironment({{"XDG_RUNTIME_DIR", scratch.path().string()}}), ::getuid()),
            "/private/temp");
  EXPECT_EQ(LockFolder(info, FakeEnvironment({}), ::getuid()), "/private/temp");
}

}  // namespace
}  // namespace brevora
