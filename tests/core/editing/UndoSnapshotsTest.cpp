// Undo of the HTML source editor on real snapshot files.
#include "editing/UndoSnapshots.h"

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// The folder member is declared before undo, so it is built first and its path exists when
// UndoSnapshots is constructed from it.
class UndoSnapshotsTest : public ::testing::Test {
 protected:
  // What selecting a block does: recording on, history cleared, the block's text loaded.
  void LoadBlockText(const std::string& text) {
    // Recording is switched on before the load, so the loaded text becomes snapshot 1 of a freshly
    // cleared history.
    undo.SetRecording(true);
    undo.Clear();
    EXPECT_TRUE(undo.OnTextChanged(text));
  }

  ScratchFolder work;
  UndoSnapshots undo{work.path()};
};

// The number is zero-padded to four digits, and longer numbers keep all their digits.
TEST_F(UndoSnapshotsTest, SnapshotNamesHaveFourDigitsOrMore) {
  EXPECT_EQ(undo.SnapshotPath(1).filename(), "BKG0001.bkg");
  EXPECT_EQ(undo.SnapshotPath(123).filename(), "BKG0123.bkg");
  EXPECT_EQ(undo.SnapshotPath(12345).filename(), "BKG12345.bkg");
}

// A change reported while recording is off still returns true, stores nothing and switches
// recording on.
TEST_F(UndoSnapshotsTest, NothingIsRecordedBeforeRecordingIsSwitchedOn) {
  EXPECT_TRUE(undo.OnTextChanged("typed"));
  EXPECT_EQ(undo.Counter(), 0);
  EXPECT_FALSE(std::filesystem::exists(undo.SnapshotPath(1)));
  EXPECT_TRUE(undo.Recording());  // the next change is recorded
}

// Each line in a snapshot file ends in CRLF, the last line included.
TEST_F(UndoSnapshotsTest, LoadedTextIsSnapshotOneWithCrLfLines) {
  LoadBlockText("line one\nline two");
  EXPECT_EQ(undo.Counter(), 1);
  EXPECT_TRUE(undo.UndoEnabled());
  EXPECT_EQ(ReadBytes(undo.SnapshotPath(1)), "line one\r\nline two\r\n");
}

// The counter counts stored snapshots: the loaded text plus three keystrokes makes 4.
TEST_F(UndoSnapshotsTest, ThreeKeystrokesAreUndoneDownToTheLoadedText) {
  LoadBlockText("Text");
  for (const char* typed : {"Text1", "Text12", "Text123"}) EXPECT_TRUE(undo.OnTextChanged(typed));
  EXPECT_EQ(undo.Counter(), 4);

  for (const char* expected : {"Text12", "Text1", "Text"}) {
    const auto restored = undo.Undo();
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, expected);
    // Undo switches recording off, so the editor's report of the restored text is not stored as a
    // new snapshot.
    EXPECT_FALSE(undo.Recording());
    EXPECT_TRUE(undo.OnTextChanged(*restored));  // the editor reports the restore as a change: not recorded
    EXPECT_TRUE(undo.UndoEnabled());
  }
  // Each undo step lowered the counter by one, from 4 down to 1.
  EXPECT_EQ(undo.Counter(), 1);

  // One more step disables the button and restores snapshot 1 again, changing nothing.
  EXPECT_EQ(undo.Undo(), "Text");
  // At counter 1, Undo still returns snapshot 1 but leaves the counter at 1 and disables undo.
  EXPECT_FALSE(undo.UndoEnabled());
  EXPECT_EQ(undo.Counter(), 1);
}

// After the undo the counter is 2. The next edit writes snapshot 3 again, so "abX" replaces "abc"
// there.
TEST_F(UndoSnapshotsTest, AnEditAfterUndoOverwritesTheSnapshotsAbove) {
  LoadBlockText("a");
  EXPECT_TRUE(undo.OnTextChanged("ab"));
  EXPECT_TRUE(undo.OnTextChanged("abc"));
  EXPECT_TRUE(undo.OnTextChanged(*undo.Undo()));
  EXPECT_TRUE(undo.OnTextChanged("abX"));
  EXPECT_EQ(undo.Counter(), 3);
  EXPECT_EQ(ReadBytes(undo.SnapshotPath(3)), "abX\r\n");
  EXPECT_EQ(undo.Undo(), "ab");
}

// With no history, Undo gives std::nullopt. With snapshot 1 removed, Undo also gives nothing, yet
// the counter still drops from 2 to 1.
TEST_F(UndoSnapshotsTest, MissingSnapshotOrNoHistoryRestoresNothing) {
  EXPECT_EQ(undo.Undo(), std::nullopt);
  EXPECT_EQ(undo.Counter(), 0);

  LoadBlockText("a");
  EXPECT_TRUE(undo.OnTextChanged("ab"));
  std::filesystem::remove(undo.SnapshotPath(1));
  EXPECT_EQ(undo.Undo(), std::nullopt);
  EXPECT_EQ(undo.Counter(), 1);
}

// Clear removes every file with a bkg extension in any letter case, whatever its name and even if
// it is read-only. Files with other extensions stay.
TEST_F(UndoSnapshotsTest, ClearDeletesEverySnapshotWhoeverWroteIt) {
  LoadBlockText("a");
  WriteBytes(work / "BKG0042.bkg", "stray");
  WriteBytes(work / "other.BKG", "stray");
  WriteBytes(work / "Temp001.edt", "block");
  std::filesystem::permissions(work / "BKG0042.bkg", std::filesystem::perms::owner_read);
  undo.Clear();
  EXPECT_EQ(undo.Counter(), 0);
  EXPECT_FALSE(undo.UndoEnabled());
  EXPECT_FALSE(std::filesystem::exists(work / "BKG0001.bkg"));
  EXPECT_FALSE(std::filesystem::exists(work / "BKG0042.bkg"));
  EXPECT_FALSE(std::filesystem::exists(work / "other.BKG"));
  EXPECT_TRUE(std::filesystem::exists(work / "Temp001.edt"));
}

}  // namespace
}  // namespace brevora
