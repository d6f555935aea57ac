// The block files of the open newsletter and the operations of the block list.
#include "document/BlockWorkspace.h"

#include <set>

#include "document/TemplateReader.h"
#include "document/TemplateWriter.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {
// Intermediate name for swapping two block files in MoveBlock; it has the block-file ending, so it
// lives in the same storage as the blocks.
constexpr const char* kSwapFile = "temptemp.edt";

}  // namespace

// The desktop form keeps the block files as files in tempDir.
BlockWorkspace::BlockWorkspace(fs::path tempDir, std::string programDir, std::string imagesDir, Language language)
    : BlockWorkspace(std::make_unique<FolderBlockStorage>(std::move(tempDir)), std::move(programDir),
                     std::move(imagesDir), language) {}

// The workspace takes ownership of the storage; every block operation below goes through it.
BlockWorkspace::BlockWorkspace(std::unique_ptr<BlockStorage> storage, std::string programDir, std::string imagesDir,
                               Language language)
    : storage_(std::move(storage)), programDir_(std::move(programDir)), imagesDir_(std::move(imagesDir)),
      language_(language) {}

// Chooses the German texts only for Language::German; any other language gets the English ones.
WorkspaceMessage BlockWorkspace::Message(const char* german, const char* english, const char* captionGerman,
                                         const char* captionEnglish, bool isError) const {
  const bool de = language_ == Language::German;
  WorkspaceMessage message;
  message.caption = de ? captionGerman : captionEnglish;
  message.text = de ? german : english;
  message.isError = isError;
  return message;
}

WorkspaceMessage BlockWorkspace::Error(const std::string& text) const {
  WorkspaceMessage message;
  message.caption = language_ == Language::German ? "Fehler" : "Error";
  message.text = text;
  message.isError = true;
  return message;
}

// The failure is kept next to its sentence so that the caller can still see its kind.
WorkspaceMessage BlockWorkspace::Error(Failure failure) const {
  WorkspaceMessage message = Error(FailureSentence(failure));
  message.failure = std::move(failure);
  return message;
}

void BlockWorkspace::Clear() {
  // Forgetting the loaded text as well ensures the next reload is not skipped as unchanged.
  loadedText_.clear();
  storage_->Clear();
}

// Paths come in the storage's name order; a memory storage gives empty paths.
std::vector<fs::path> BlockWorkspace::BlockFiles() const {
  std::vector<fs::path> files;
  for (const std::string& name : storage_->Names()) files.push_back(storage_->PathOf(name));
  return files;
}

std::vector<std::string> BlockWorkspace::BlockTexts() const {
  std::vector<std::string> texts;
  // An unreadable file gives an empty text, so each text stays at the same index as its name.
  for (const std::string& name : storage_->Names()) texts.push_back(storage_->Read(name).value_or(std::string()));
  return texts;
}

std::vector<std::string> BlockWorkspace::TakeBlockTexts() {
  // The files are handed over and no longer match the loaded text, so that text is forgotten.
  loadedText_.clear();
  std::vector<std::string> texts;
  for (const std::string& name : storage_->Names()) texts.push_back(storage_->Take(name).value_or(std::string()));
  return texts;
}

std::string BlockWorkspace::BlockFileName(int position) {
  // Positions count from 1 and are padded to three digits, for example 7 becomes "Temp007.edt", so
  // that name order equals position order for positions up to 999.
  return "Temp" + PadLeft(std::to_string(position), '0', 3) + ".edt";
}

fs::path BlockWorkspace::BlockFilePath(int position) const { return storage_->PathOf(BlockFileName(position)); }

// Any index out of range, -1 included, leaves no selection; restoring a remembered index after a
// reload with fewer blocks therefore clears it.
void BlockWorkspace::Select(int index) { selection_ = (index >= 0 && index < BlockCount()) ? index : -1; }

WorkspaceMessage BlockWorkspace::LoadBlocks(const fs::path& workingFile) {
  LimitedRead read = ReadTemplateBytes(workingFile);
  if (read) return LoadBlocksFromText(read.bytes, workingFile);
  // An unreadable template empties the list, the selection and the stored files before the error
  // is built from the read result.
  captions_.clear();
  selection_ = -1;
  Clear();
  BlockCutResult unreadable;
  unreadable.error = BlockCutError::CannotOpen;
  unreadable.read = std::move(read);
  return Error(BlockCutMessage(unreadable, workingFile, language_));
}

WorkspaceMessage BlockWorkspace::LoadBlocksFromText(const std::string& templateBytes, const fs::path& workingFile) {
  loadedText_.clear();
  captions_.clear();
  selection_ = -1;
  // The template is read back after every change of one block: the block files that already
  // hold what it gives stay as they are, so that a store writes one file, not a thousand.
  // Afterwards the folder holds exactly the template's block files, as if it had been emptied.
  std::set<std::string> stale;
  // Every file present now starts out as stale; each block the template gives takes its name out
  // of the set again.
  for (std::string& name : storage_->Names()) stale.insert(std::move(name));

  // Each block file is joined straight from the template's lines: one copy of the text.
  Outcome written;
  const BlockCutResult cut =
      CutBlockSectionViews(templateBytes, [&](const std::vector<std::string_view>& lines) {
        // Each cut block takes the next position, so the third block goes to "Temp003.edt".
        const int position = BlockCount() + 1;
        const std::string name = BlockFileName(position);
        std::string bytes = JoinBlockFileLines(lines);
        // A new name is written without reading anything; an existing one is rewritten only when
        // its bytes differ, and either way it leaves the stale set.
        if (stale.erase(name) == 0 || storage_->Read(name) != bytes) {
          written = storage_->Write(name, std::move(bytes));
          // A failed write removes that file and returning false ends the cut; the stale files are
          // still removed, and the failure is reported afterwards.
          if (!written) {
            storage_->Remove(name);
            return false;
          }
        }
        // The caption shows the block's position and its trimmed first line, the headline.
        captions_.push_back(BlockCaption(position, Trim(lines.front())));
        return true;
      });
  // Files beyond the template's last block go away: with five files and three blocks,
  // "Temp004.edt" and "Temp005.edt" are removed.
  for (const std::string& name : stale) storage_->Remove(name);
  if (!written) return Error(written.failure());
  // The text is remembered only after a complete cut, so a reload is skipped only for text known
  // to be fully loaded.
  if (cut.error == BlockCutError::None) loadedText_ = templateBytes;
  return Error(BlockCutMessage(cut, workingFile, language_));
}

ShownBlock BlockWorkspace::ShowSelectedBlock() const {
  // With no selection, the result holds only an information message and an empty block.
  if (selection_ < 0) {
    ShownBlock shown;
    shown.message = Message("Bitte zuerst einen Block zum Bearbeiten auswählen!",
                            "Please select a Newsblock before editing", "Information", "Information", false);
    return shown;
  }
  // The selection counts from 0, while file positions count from 1.
  const std::string name = BlockFileName(selection_ + 1);
  return ShowBlockBytes(storage_->Read(name), name);
}

ShownBlock BlockWorkspace::ShowBlockFile(const fs::path& blockFile) const {
  return ShowBlockBytes(ReadFileBytes(blockFile), blockFile.string());
}

ShownBlock BlockWorkspace::ShowBlockBytes(const std::optional<std::string>& bytes, const std::string& fileName) const {
  ShownBlock shown;
  const std::vector<std::string> lines = bytes ? SplitLines(*bytes) : std::vector<std::string>{};
  // A fifth line reading "left" or "right" marks the six-line form with the text on line six;
  // otherwise the text is on line five, so {headline, picture, link text, address, "<p>x</p>"}
  // gives that text and the left side.
  const bool sideLine = lines.size() >= 5 && (Trim(lines[4]) == "left" || Trim(lines[4]) == "right");
  const std::size_t needed = sideLine ? 6 : 5;

  TNewsBlock& block = shown.block;
  if (lines.size() >= 1) block.Headline = lines[0];
  // Only the first "$STARTPATH$" is replaced by the program folder.
  if (lines.size() >= 2) block.PictureFile = ReplaceFirst(lines[1], "$STARTPATH$", programDir_);
  if (lines.size() >= 3) block.LinkText = lines[2];
  if (lines.size() >= 4) block.LinkUrl = lines[3];
  if (lines.size() >= 5) block.PictureSide = lines[4] == "right" ? "right" : "left";
  if (lines.size() >= needed) block.TextHtml = lines[needed - 1];

  // Fields are filled from whatever lines exist, but only a readable file with all the needed
  // lines counts as complete.
  shown.complete = bytes && lines.size() >= needed;
  const bool de = language_ == Language::German;
  if (!bytes) {
    shown.message = Error((de ? "Die Blockdatei kann nicht gelesen werden: " : "The block file cannot be read: ") +
                          fileName);
  } else if (!shown.complete) {
    shown.message = Error((de ? "Die Blockdatei ist unvollständig: " : "The block file is incomplete: ") + fileName);
  }
  return shown;
}

// Always writes the six-line form; any side other than exactly "right" is stored as "left".
std::vector<std::string> BlockFileLines(const TNewsBlock& block) {
  return {block.Headline, block.PictureFile, block.LinkText, block.LinkUrl,
          block.PictureSide == "right" ? "right" : "left", block.TextHtml};
}

Outcome BlockWorkspace::ComposeTemplateBytes(const NewsletterDesign& design, std::string& bytes) const {
  std::vector<std::vector<std::string>> blockLines;
  for (const std::string& name : storage_->Names()) {
    const std::optional<std::string> block = storage_->Read(name);
    // One unreadable block stops the composition with a failure naming that file, and bytes is
    // left unchanged.
    if (!block) return Failure::Of(FailureKind::BlockFileUnreadable, name);
    blockLines.push_back(SplitLines(*block));
  }
  // The blocks enter the template in the storage's name order, which is their position order.
  bytes = ComposeTemplate(design, blockLines);
  return {};
}

Outcome BlockWorkspace::WriteTemplateBytes(const std::string& bytes, const fs::path& workingFile) const {
  // Every store of a block and every Save writes the template; most of them find it as the
  // last one left it. Those skip the write and the wait for the disk: the file already holds
  // these bytes, on disk since that write.
  if (workingFile == written_.file && bytes == written_.bytes && !written_.stamp.empty() &&
      StampOf(workingFile) == written_.stamp)
    return {};
  // The memo is cleared before writing so that a failed write cannot make a later identical call
  // skip the write.
  written_ = WrittenTemplate();
  Outcome written = WriteFileAtomically(workingFile, bytes);
  // The stamp is taken after the write so that a later change to the file makes the next
  // comparison fail.
  if (written) written_ = WrittenTemplate{workingFile, bytes, StampOf(workingFile)};
  return written;
}

Outcome BlockWorkspace::WriteTemplateFile(const NewsletterDesign& design, const fs::path& workingFile) const {
  std::string bytes;
  if (Outcome composed = ComposeTemplateBytes(design, bytes); !composed) return composed;
  return WriteTemplateBytes(bytes, workingFile);
}

WorkspaceMessage BlockWorkspace::RewriteAndReload(NewsletterDesign& design, const fs::path& workingFile) {
  // Loading resets the selection, so the selection is remembered here and restored afterwards.
  const int remembered = selection_;
  std::string bytes;
  Outcome written = ComposeTemplateBytes(design, bytes);
  // The template is written only when every block could be read.
  if (written) written = WriteTemplateBytes(bytes, workingFile);
  if (!written) {
    WorkspaceMessage failed = Error(written.failure());
    // The flag tells the caller that the template file, not a block file, failed.
    failed.templateWriteFailed = true;
    return failed;
  }
  WorkspaceMessage message;
  if (bytes.size() <= kMaxTemplateBytes) {
    // The file holds exactly these bytes now: they are read back from memory.
    design = ReadDesignFromText(bytes, programDir_, imagesDir_);
    // A store without an edit composes the text the blocks were loaded from: nothing to load.
    if (bytes != loadedText_) message = LoadBlocksFromText(bytes, workingFile);
  } else {
    // Too big to be read as a template: reading the file says so, as it always did.
    design = ReadTemplateDesign(workingFile, programDir_, imagesDir_).design;
    // If the file cannot be read back, LoadBlocks empties the list and reports why.
    message = LoadBlocks(workingFile);
  }
  Select(remembered);
  return message;
}

WorkspaceMessage BlockWorkspace::StoreBlock(const TNewsBlock& editor, NewsletterDesign& design,
                                            const fs::path& workingFile) {
  // Reloading and rewriting the file can both lose the selection, so it is kept to be restored.
  const int remembered = selection_;
  // Without a selection nothing is written, and the template is rebuilt from the files as they
  // are.
  if (selection_ >= 0) {
    // A block the editor holds unchanged is not written again.
    const std::string name = BlockFileName(selection_ + 1);
    // The editor's block becomes six CRLF-joined lines, the form that ShowBlockBytes reads back.
    std::string bytes = JoinLinesCrLf(BlockFileLines(editor));
    if (storage_->Read(name) != bytes) {
      // The template text changes with this block, so the reload must not be skipped.
      loadedText_.clear();
      const Outcome written = storage_->Write(name, std::move(bytes));
      if (!written) return Error(written.failure());
    }
  }
  WorkspaceMessage message = RewriteAndReload(design, workingFile);
  Select(remembered);
  return message;
}

WorkspaceMessage BlockWorkspace::NewBlockRefusal() const {
  // An empty message means the block may be added; callers test the message as a bool.
  if (BlockCount() < kMaxBlocks) return {};
  return Message("Ein Newsletter kann höchstens 999 Blöcke enthalten. Es wurde kein neuer Block angelegt.",
                 "A newsletter can hold at most 999 blocks. No block was added.", "Information", "Information", false);
}

WorkspaceMessage BlockWorkspace::NewBlock() {
  if (WorkspaceMessage refused = NewBlockRefusal()) return refused;
  loadedText_.clear();
  // With a selection, an empty file is written at the next position; without one, only a caption
  // is added, and the file is first written when the block is stored.
  if (selection_ >= 0) {
    const Outcome written = storage_->Write(BlockFileName(BlockCount() + 1), std::string());
    if (!written) return Error(written.failure());
  }
  captions_.push_back(NewBlockCaption(language_));
  // Either way the new last block is selected, so the next StoreBlock writes the file at that
  // position.
  selection_ = BlockCount() - 1;
  return {};
}

WorkspaceMessage BlockWorkspace::DeleteBlock(NewsletterDesign& design, const fs::path& workingFile) {
  if (selection_ < 0)
    return Message("Bitte zuerst einen Block zum Löschen auswählen!", "Please select a Newsblock before deleting",
                   "Information", "Information", false);
  loadedText_.clear();
  // Deleting leaves a gap: removing "Temp002.edt" of three leaves 001 and 003, and the rewrite and
  // reload renumber them to 001 and 002 and remove 003 as stale.
  storage_->Remove(BlockFileName(selection_ + 1));
  captions_.erase(captions_.begin() + selection_);
  // No block stays selected after a delete, because RewriteAndReload remembers -1.
  selection_ = -1;
  return RewriteAndReload(design, workingFile);
}

WorkspaceMessage BlockWorkspace::MoveBlock(bool up, bool editorIsEmpty, NewsletterDesign& design,
                                           const fs::path& workingFile) {
  // Moving is refused while the editor is empty, before the selection is looked at.
  if (editorIsEmpty)
    return Message("Achtung! Es können keine leeren Blöcke verschoben werden!",
                   "Attention! Empty blocks cannot be moved!", "Information", "Information", false);
  if (selection_ < 0) return {};

  const int count = BlockCount();
  // Moves wrap around: with three blocks, moving the first up targets the last, and moving the
  // last down targets the first; a single block targets itself and nothing is renamed.
  const int target = up ? (selection_ == 0 ? count - 1 : selection_ - 1)
                        : (selection_ == count - 1 ? 0 : selection_ + 1);
  if (target != selection_) {
    loadedText_.clear();
    // Renames that fail leave the files as they are; the reload shows what is stored.
    const std::string selected = BlockFileName(selection_ + 1);
    const std::string other = BlockFileName(target + 1);
    // A swap file left over from an earlier move is removed first so it cannot take part in the
    // swap.
    storage_->Remove(kSwapFile);
    // Three renames exchange the contents of the two positions by way of the swap name.
    storage_->Rename(selected, kSwapFile);
    storage_->Rename(other, selected);
    storage_->Rename(kSwapFile, other);
  }
  WorkspaceMessage message = RewriteAndReload(design, workingFile);
  // The moved block is selected at its new position instead of the old one.
  Select(target);
  return message;
}

}  // namespace brevora
