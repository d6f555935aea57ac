// What the generators read: the design, the block files in list order with their
// captions, the folders and the main window's picture mode. They never read an editor.
// The block files are taken as their bytes, wherever the workspace keeps them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/NewsletterDocument.h"
#include "document/NewsletterSession.h"
#include "document/TemplateReader.h"

namespace brevora {

struct ComposeInput {
  NewsletterDesign design;
  // The block files' bytes in workspace order, as views into blockBytes, which holds them
  // and is shared by every copy of the input: a headless export points them into the
  // template it read instead of copying a thousand texts. Set them with SetBlockFiles or
  // CutBlockFilesIntoInput: a view of a text the input does not hold would outlive it.
  std::vector<std::string_view> blocks;
  std::shared_ptr<const void> blockBytes;
  std::vector<std::string> captions;              // block list captions, same order
  std::string programDir;                         // what "$STARTPATH$" stands for, ends in "/"
  std::filesystem::path tempDir;                  // working folder of the text version
  std::string newsletterDate;                     // as the date picker shows it
  bool externalPictures = false;
  std::string pictureBaseUrl;                     // used when externalPictures is on
  std::filesystem::path templateFile;             // the template shown; never replaced by a picture copy
  // The newsletter's own picture folders (NewsletterPictureFolders): a picture from
  // anywhere else is named by the check before the newsletter goes out.
  std::vector<std::filesystem::path> ownPictureFolders;
  // The sender address the user set for list sending; empty when there is none. The single
  // mail carries it as its From.
  std::string senderAddress;
};

// What the generators read of the desktop program's newsletter, as it stands now.
ComposeInput ComposeInputOf(const NewsletterSession& session);

// Makes files the input's block files; the input holds them.
void SetBlockFiles(ComposeInput& input, std::vector<std::string> files);

// Cuts the block sections of a template's bytes into the input's block files and captions,
// as the workspace cuts them into its block files, without storing a file anywhere. A block
// whose lines stand in the template one after the other, each ended by CR LF (as the program
// writes templates), is a view into templateBytes, which bytesOwner keeps alive for as long
// as the input; any other block's lines are joined. The result tells how the cut ended.
BlockCutResult CutBlockFilesIntoInput(std::string_view templateBytes, std::shared_ptr<const void> bytesOwner,
                                      ComposeInput& input);

// A block as the generators read it from its block file.
struct OutputBlock {
  std::string Headline;
  std::string PictureFile;
  std::string LinkText;
  std::string LinkUrl;
  bool rightSide = false;
  std::string TextHtml;  // already passed through ConvertString
};

// Reads a block file's bytes for output. Missing lines leave the remaining values empty;
// nothing is reported, as a broken block still gets its rows in the page.
OutputBlock ReadBlockForOutput(std::string_view blockFile, const std::string& programDir);

// Only the block's PictureFile, as ReadBlockForOutput reads it.
std::string ReadBlockPicture(std::string_view blockFile, const std::string& programDir);

}  // namespace brevora
