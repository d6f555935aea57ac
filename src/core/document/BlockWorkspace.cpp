// The block files of the open newsletter and the operations of the block list.
#include "document/BlockWorkspace.h"

#include "document/TemplateReader.h"
#include "document/TemplateWriter.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {
constexpr const char* kSwapFile = "temptemp.edt";
}

BlockWorkspace::BlockWorkspace(fs::path tempDir, std::string programDir, std::string imagesDir, Language language)
    : tempDir_(std::move(tempDir)), programDir_(std::move(programDir)), imagesDir_(std::move(imagesDir)),
      language_(language) {}

WorkspaceMessage BlockWorkspace::Message(const char* german, const char* english, const char* captionGerman,
                                         const char* captionEnglish, bool isError) const {
  const bool de = language_ == Language::German;
  return WorkspaceMessage{de ? captionGerman : captionEnglish, de ? german : english, isError};
}

void BlockWorkspace::Clear() {
  // Files that cannot be deleted are left behind silently: a later load overwrites them.
  DeleteFilesByMask(tempDir_ / "*.edt");
}

std::vector<fs::path> BlockWorkspace::BlockFiles() const { return ListFilesByMask(tempDir_, "*.edt"); }

fs::path BlockWorkspace::BlockFilePath(int position) const {
  return tempDir_ / ("Temp" + PadLeft(std::to_string(position), '0', 3) + ".edt");
}

void BlockWorkspace::Select(int index) { selection_ = (index >= 0 && index < BlockCount()) ? index : -1; }

WorkspaceMessage BlockWorkspace::LoadBlocks(const fs::path& workingFile) {
  captions_.clear();
  selection_ = -1;
  Clear();

  const BlockCutResult cut = CutBlockSections(workingFile);
  for (std::size_t k = 0; k < cut.blocks.size(); ++k) {
    const int position = static_cast<int>(k) + 1;
    const std::string error =
        WriteFileAtomically(BlockFilePath(position), JoinLinesCrLf(cut.blocks[k].lines), Durability::WorkingCopy);
    if (!error.empty()) return WorkspaceMessage{language_ == Language::German ? "Fehler" : "Error", error, true};
    captions_.push_back(BlockCaption(position, cut.blocks[k].headline));
  }
  const std::string text = BlockCutMessage(cut, workingFile, language_);
  return WorkspaceMessage{language_ == Language::German ? "Fehler" : "Error", text, true};
}

ShownBlock BlockWorkspace::ShowSelectedBlock() const {
  if (selection_ < 0) {
    ShownBlock shown;
    shown.message = Message("Bitte zuerst einen Block zum Bearbeiten auswählen!",
                            "Please select a Newsblock before editing", "Information", "Information", true);
    return shown;
  }
  return ShowBlockFile(BlockFilePath(selection_ + 1));
}

ShownBlock BlockWorkspace::ShowBlockFile(const fs::path& blockFile) const {
  ShownBlock shown;
  const auto bytes = ReadFileBytes(blockFile);
  const std::vector<std::string> lines = bytes ? SplitLines(*bytes) : std::vector<std::string>{};
  const bool sideLine = lines.size() >= 5 && (Trim(lines[4]) == "left" || Trim(lines[4]) == "right");
  const std::size_t needed = sideLine ? 6 : 5;

  TNewsBlock& block = shown.block;
  if (lines.size() >= 1) block.Headline = lines[0];
  if (lines.size() >= 2) block.PictureFile = ReplaceFirst(lines[1], "$STARTPATH$", programDir_);
  if (lines.size() >= 3) block.LinkText = lines[2];
  if (lines.size() >= 4) block.LinkUrl = lines[3];
  if (lines.size() >= 5) block.PictureSide = lines[4] == "right" ? "right" : "left";
  if (lines.size() >= needed) block.TextHtml = lines[needed - 1];

  shown.complete = bytes && lines.size() >= needed;
  if (!bytes) {
    shown.message = WorkspaceMessage{language_ == Language::German ? "Fehler" : "Error",
                                     (language_ == Language::German ? "Die Blockdatei kann nicht gelesen werden: "
                                                                    : "The block file cannot be read: ") +
                                         blockFile.string(),
                                     true};
  } else if (!shown.complete) {
    shown.message = WorkspaceMessage{language_ == Language::German ? "Fehler" : "Error",
                                     (language_ == Language::German ? "Die Blockdatei ist unvollständig: "
                                                                    : "The block file is incomplete: ") +
                                         blockFile.string(),
                                     true};
  }
  return shown;
}

std::vector<std::string> BlockFileLines(const TNewsBlock& block) {
  return {block.Headline, block.PictureFile, block.LinkText, block.LinkUrl,
          block.PictureSide == "right" ? "right" : "left", block.TextHtml};
}

std::string BlockWorkspace::WriteTemplateFile(const TNewsletterSettings& settings, const fs::path& workingFile) const {
  return WriteTemplate(workingFile, settings, BlockFiles());
}

WorkspaceMessage BlockWorkspace::RewriteAndReload(TNewsletterSettings& settings, const fs::path& workingFile) {
  const std::string error = WriteTemplateFile(settings, workingFile);
  if (!error.empty()) return WorkspaceMessage{language_ == Language::German ? "Fehler" : "Error", error, true};
  settings = ReadTemplateSettings(workingFile, programDir_, imagesDir_).settings;
  return LoadBlocks(workingFile);
}

WorkspaceMessage BlockWorkspace::StoreBlock(const TNewsBlock& editor, TNewsletterSettings& settings,
                                            const fs::path& workingFile) {
  const int remembered = selection_;
  if (selection_ >= 0) {
    const std::string error =
        WriteFileAtomically(BlockFilePath(selection_ + 1), JoinLinesCrLf(BlockFileLines(editor)));
    if (!error.empty()) return WorkspaceMessage{language_ == Language::German ? "Fehler" : "Error", error, true};
  }
  WorkspaceMessage message = RewriteAndReload(settings, workingFile);
  Select(remembered);
  return message;
}

WorkspaceMessage BlockWorkspace::NewBlock() {
  if (BlockCount() >= kMaxBlocks)
    return Message("Ein Newsletter kann höchstens 999 Blöcke enthalten. Es wurde kein neuer Block angelegt.",
                   "A newsletter can hold at most 999 blocks. No block was added.", "Information", "Information",
                   true);
  if (selection_ >= 0) {
    const std::string error = WriteFileAtomically(BlockFilePath(BlockCount() + 1), std::string());
    if (!error.empty()) return WorkspaceMessage{language_ == Language::German ? "Fehler" : "Error", error, true};
  }
  captions_.push_back(NewBlockCaption(language_));
  selection_ = BlockCount() - 1;
  return {};
}

WorkspaceMessage BlockWorkspace::DeleteBlock(TNewsletterSettings& settings, const fs::path& workingFile) {
  if (selection_ < 0)
    return Message("Bitte zuerst einen Block zum Löschen auswählen!", "Please select a Newsblock before deleting",
                   "Fehler", "Error", true);
  std::error_code ignored;  // a block file that is already gone needs no deleting
  fs::remove(BlockFilePath(selection_ + 1), ignored);
  captions_.erase(captions_.begin() + selection_);
  selection_ = -1;
  return RewriteAndReload(settings, workingFile);
}

WorkspaceMessage BlockWorkspace::MoveBlock(bool up, bool editorIsEmpty, TNewsletterSettings& settings,
                                           const fs::path& workingFile) {
  if (editorIsEmpty)
    return Message("Achtung! Es können keine leeren Blöcke verschoben werden!",
                   "Attention! Empty blocks cannot be moved!", "Information", "Information", false);
  if (selection_ < 0) return {};

  const int count = BlockCount();
  const int target = up ? (selection_ == 0 ? count - 1 : selection_ - 1)
                        : (selection_ == count - 1 ? 0 : selection_ + 1);
  if (target != selection_) {
    // Renames that fail leave the files as they are; the reload shows what is on disk.
    std::error_code ignored;
    const fs::path swap = tempDir_ / kSwapFile;
    const fs::path selected = BlockFilePath(selection_ + 1);
    const fs::path other = BlockFilePath(target + 1);
    fs::remove(swap, ignored);
    fs::rename(selected, swap, ignored);
    fs::rename(other, selected, ignored);
    fs::rename(swap, other, ignored);
  }
  WorkspaceMessage message = RewriteAndReload(settings, workingFile);
  Select(target);
  return message;
}

}  // namespace brevora
