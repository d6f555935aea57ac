// The news blocks of the open newsletter as one small file per block ("Temp001.edt" ...),
// with the captions of the block list. The desktop program keeps the files in its working
// folder, where its editors work on them; a headless export keeps them in memory. The
// generators read the block files it leaves.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/BlockStorage.h"
#include "document/NewsletterDocument.h"
#include "platform/Failure.h"

namespace brevora {

// A message for the user (UTF-8, in the interface language); empty text means none.
struct WorkspaceMessage {
  std::string caption;
  std::string text;
  bool isError = false;
  // The template itself could not be written: the blocks and design are intact, only the
  // working file is behind (the caller may write it elsewhere, see RewriteAndReload).
  bool templateWriteFailed = false;
  // Set when the message is a failure of the files, which text then says in English; the
  // windows word it in the interface language.
  std::optional<Failure> failure;
  explicit operator bool() const { return !text.empty(); }
};

// What the block editor shows for one block file.
struct ShownBlock {
  TNewsBlock block;     // PictureSide is "right" or "left"
  bool complete = false;
  WorkspaceMessage message;  // set when the file could not be read or has too few lines
};

class BlockWorkspace {
 public:
  // tempDir holds the block files; programDir stands for "$STARTPATH$"; imagesDir receives
  // design pictures that are missing. All three end in "/".
  BlockWorkspace(std::filesystem::path tempDir, std::string programDir, std::string imagesDir,
                 Language language = Language::German);
  // The block files in the given storage (MemoryBlockStorage for a workspace without files).
  BlockWorkspace(std::unique_ptr<BlockStorage> storage, std::string programDir, std::string imagesDir,
                 Language language = Language::German);

  void SetLanguage(Language language) { language_ = language; }

  // Deletes every block file and the swap file.
  void Clear();

  // Every "*.edt" file of the workspace, by name with case ignored; the template writer
  // writes them as the blocks, in this order. BlockFiles gives their paths (empty paths in
  // memory), BlockTexts their bytes (an unreadable file gives none).
  std::vector<std::filesystem::path> BlockFiles() const;
  std::vector<std::string> BlockTexts() const;
  // BlockTexts for a caller that needs the workspace no more: the block files are removed
  // as they are read (the captions stay).
  std::vector<std::string> TakeBlockTexts();

  // "Temp" + three-digit position + ".edt", position from 1; the path is empty in memory.
  static std::string BlockFileName(int position);
  std::filesystem::path BlockFilePath(int position) const;

  const std::vector<std::string>& Captions() const { return captions_; }
  int BlockCount() const { return static_cast<int>(captions_.size()); }
  int Selection() const { return selection_; }  // -1 when none
  void Select(int index);

  // Empties the list and the folder, then cuts the template's block sections into block
  // files with one caption each. Reports a template that cannot be read or ends early.
  WorkspaceMessage LoadBlocks(const std::filesystem::path& workingFile);
  // The same for template bytes already read; workingFile only names it in messages.
  WorkspaceMessage LoadBlocksFromText(const std::string& templateBytes, const std::filesystem::path& workingFile);

  // Reads the selected block's file for the editor; a message when nothing is selected.
  ShownBlock ShowSelectedBlock() const;
  ShownBlock ShowBlockFile(const std::filesystem::path& blockFile) const;

  // Writes the editor's block under the selection (when there is one), then writes the
  // template to workingFile, reads its design back into design and reloads the blocks,
  // keeping the selection.
  WorkspaceMessage StoreBlock(const TNewsBlock& editor, NewsletterDesign& design,
                              const std::filesystem::path& workingFile);

  // Adds an empty block at the end and selects it; its file exists at once only when a
  // block was selected. Refused when the list already holds 999 blocks.
  WorkspaceMessage NewBlock();
  // The refusal of NewBlock when the list is full, else nothing: asked before anything else is
  // done for a new block, so that a refused one leaves the newsletter unchanged.
  WorkspaceMessage NewBlockRefusal() const;

  // Removes the selected block, then writes and reloads the template; no selection after.
  WorkspaceMessage DeleteBlock(NewsletterDesign& design, const std::filesystem::path& workingFile);

  // Swaps the selected block with the one above (the last, from the first) or below (the
  // first, from the last) through "temptemp.edt", then writes and reloads the template and
  // selects the new position. editorIsEmpty: headline, first HTML line and picture all empty.
  WorkspaceMessage MoveBlock(bool up, bool editorIsEmpty, NewsletterDesign& design,
                             const std::filesystem::path& workingFile);

  // Writes the design and the block files to workingFile, atomically.
  Outcome WriteTemplateFile(const NewsletterDesign& design, const std::filesystem::path& workingFile) const;

  // Writes the template, reads its design back and reloads the blocks, keeping the
  // selection: what every block operation ends with, and what finishes one whose template
  // write failed once the template has a place that takes it.
  WorkspaceMessage RewriteAndReload(NewsletterDesign& design, const std::filesystem::path& workingFile);

 private:
  WorkspaceMessage Message(const char* german, const char* english, const char* captionGerman,
                           const char* captionEnglish, bool isError) const;
  WorkspaceMessage Error(const std::string& text) const;
  WorkspaceMessage Error(Failure failure) const;
  ShownBlock ShowBlockBytes(const std::optional<std::string>& bytes, const std::string& fileName) const;
  // The template of the design and the block files.
  Outcome ComposeTemplateBytes(const NewsletterDesign& design, std::string& bytes) const;
  // Writes bytes to workingFile, unless the file still holds exactly these bytes from the
  // last write (a block store without an edit, the rewrites of a Save).
  Outcome WriteTemplateBytes(const std::string& bytes, const std::filesystem::path& workingFile) const;

  std::unique_ptr<BlockStorage> storage_;
  std::string programDir_;
  std::string imagesDir_;
  Language language_;
  std::vector<std::string> captions_;
  int selection_ = -1;

  // The file that was written last, its bytes and what the file system said of it right after:
  // a file that was changed, replaced or made read-only since differs in its stamp.
  struct WrittenTemplate {
    std::filesystem::path file;
    std::string bytes;
    FileStamp stamp;
  };
  mutable WrittenTemplate written_;
  // The template text the block files and captions were last loaded from; empty after any
  // change of the block files by the workspace. Reloading the same text again changes nothing.
  std::string loadedText_;
};

// The six lines of a block file for a block as the editor holds it.
std::vector<std::string> BlockFileLines(const TNewsBlock& block);

}  // namespace brevora
