// Snapshot files of the HTML source editor's undo.
#include "editing/UndoSnapshots.h"

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

UndoSnapshots::UndoSnapshots(std::filesystem::path tempDir) : tempDir_(std::move(tempDir)) {}

std::filesystem::path UndoSnapshots::SnapshotPath(int number) const {
  // Number 12 gives "BKG0012.bkg"; OnTextChanged and Undo both find their file through this name.
  return tempDir_ / ("BKG" + PadLeft(std::to_string(number), '0', 4) + ".bkg");
}

Outcome UndoSnapshots::OnTextChanged(const std::string& text) {
  Outcome written;
  if (recording_) {
    // Counted first, so the first snapshot is number 1; after an undo, the next change overwrites
    // the snapshot after the restored one.
    ++counter_;
    undoEnabled_ = true;
    // Snapshots are scratch copies rebuilt on every keystroke; they need no disk sync.
    written = WriteFileAtomically(SnapshotPath(counter_), JoinLinesCrLf(SplitLines(text)), Durability::WorkingCopy,
                                ReadOnlyFile::Replace);
  }
  recording_ = true;
  return written;
}

std::optional<std::string> UndoSnapshots::Undo() {
  // At counter 1, undo is switched off and snapshot 1 is read again; at 0, nothing is read.
  if (counter_ < 2)
    undoEnabled_ = false;
  else
    --counter_;
  // Putting the text back changes the editor, and that call of OnTextChanged must write no
  // snapshot; it only switches recording on again.
  recording_ = false;
  if (counter_ == 0) return std::nullopt;
  const auto bytes = ReadFileBytes(SnapshotPath(counter_));
  if (!bytes) return std::nullopt;
  std::string text;
  // The snapshots are stored with CRLF line ends and are joined again with "\n" for the editor.
  const auto lines = SplitLines(*bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

void UndoSnapshots::Clear() {
  DeleteFilesByMask(tempDir_ / "*.bkg");
  // The next recorded change writes number 1 again; recording_ is left as it is.
  counter_ = 0;
  undoEnabled_ = false;
}

}  // namespace brevora
