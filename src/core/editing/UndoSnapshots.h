// The undo of the HTML source editor: every recorded change of the block text is kept as a
// snapshot file "BKG" + four-digit number + ".bkg" in the working folder; an undo step goes
// back one snapshot. There is no redo, and no limit on the number of snapshots.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Failure.h"

namespace brevora {

class UndoSnapshots {
 public:
  explicit UndoSnapshots(std::filesystem::path tempDir);

  // "BKG0001.bkg" for 1; five or more digits are written in full.
  std::filesystem::path SnapshotPath(int number) const;

  int Counter() const { return counter_; }
  bool UndoEnabled() const { return undoEnabled_; }
  bool Recording() const { return recording_; }
  // Block selection switches recording on before the block's text is loaded.
  void SetRecording(bool on) { recording_ = on; }

  // A change of the editor's text (lines separated by "\n"): recorded as the next snapshot
  // when recording is on; recording is on afterwards in any case. Fails when the snapshot
  // could not be written (the change itself stands).
  Outcome OnTextChanged(const std::string& text);

  // One undo step: the text to put back into the editor, or none (no snapshot, or its file
  // is gone). The change the restore causes is not recorded.
  std::optional<std::string> Undo();

  // Deletes every "*.bkg" file in the working folder, whoever wrote it; errors are ignored
  // because a left-over snapshot is overwritten or never read again.
  void Clear();

 private:
  std::filesystem::path tempDir_;
  int counter_ = 0;
  bool undoEnabled_ = false;
  bool recording_ = false;
};

}  // namespace brevora
