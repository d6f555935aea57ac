// File helpers: atomic replacement, listing and deleting by mask, read-only handling.
#include "platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

TEST(FileUtils, AtomicWriteReplacesAndKeepsPermissions) {
  ScratchFolder folder;
  const fs::path file = folder / "t.brv";
  WriteBytes(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(WriteFileAtomically(file, "new"), "");
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);  // no temp left
  EXPECT_NE(WriteFileAtomically(folder / "missing/x.txt", "x"), "");
}

TEST(FileUtils, ListsByMaskIgnoringCaseInNameOrder) {
  ScratchFolder folder;
  for (const char* name : {"Temp002.edt", "temp001.EDT", "Temp010.edt", "a.bkg", "x.edt.bak"}) WriteBytes(folder / name, "");
  fs::create_directory(folder / "dir.edt");
  const auto files = ListFilesByMask(folder.path(), "*.edt");
  EXPECT_EQ(files, (std::vector<fs::path>{folder / "temp001.EDT", folder / "Temp002.edt", folder / "Temp010.edt"}));
  EXPECT_EQ(ListFilesByMask(folder.path(), "Temp00?.edt").size(), 2u);
}

TEST(FileUtils, DeletesByMaskClearingReadOnly) {
  ScratchFolder folder;
  WriteBytes(folder / "BKG0001.bkg", "");
  WriteBytes(folder / "BKG0002.bkg", "");
  WriteBytes(folder / "keep.edt", "");
  fs::permissions(folder / "BKG0002.bkg", fs::perms::owner_read);
  EXPECT_TRUE(DeleteFilesByMask(folder / "*.bkg"));
  EXPECT_FALSE(fs::exists(folder / "BKG0002.bkg"));
  EXPECT_TRUE(fs::exists(folder / "keep.edt"));
  EXPECT_FALSE(DeleteFilesByMask(folder / "*.bkg"));  // nothing matched
}

TEST(FileUtils, ClearReadOnlyTellsWhetherItWas) {
  ScratchFolder folder;
  WriteBytes(folder / "r.txt", "");
  fs::permissions(folder / "r.txt", fs::perms::owner_read);
  EXPECT_TRUE(ClearReadOnly(folder / "r.txt"));
  EXPECT_FALSE(ClearReadOnly(folder / "r.txt"));
  EXPECT_FALSE(ClearReadOnly(folder / "none.txt"));
}

TEST(FileUtils, CopyOntoItselfKeepsTheFile) {
  ScratchFolder folder;
  WriteBytes(folder / "p.jpg", "picture");
  EXPECT_TRUE(CopyFileReplacing(folder / "p.jpg", folder / "p.jpg"));
  EXPECT_TRUE(CopyFileReplacing(folder / "p.jpg", folder / "q.jpg"));
  EXPECT_EQ(ReadBytes(folder / "p.jpg"), "picture");
  EXPECT_EQ(ReadBytes(folder / "q.jpg"), "picture");
  EXPECT_FALSE(CopyFileReplacing(folder / "none.jpg", folder / "r.jpg"));
}

}  // namespace
}  // namespace brevora
