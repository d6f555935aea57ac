// What the generators read: the settings, the block files in list order with their
// captions, the folders and the main window's picture mode. They never read an editor.
// The block files are taken as their bytes, wherever the workspace keeps them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document/NewsletterDocument.h"
#include "document/NewsletterSession.h"

namespace brevora {

struct ComposeInput {
  TNewsletterSettings settings;
  std::vector<std::string> blocks;                // the block files' bytes, workspace order
  std::vector<std::string> captions;              // block list captions, same order
  std::string programDir;                         // what "$STARTPATH$" stands for, ends in "/"
  std::filesystem::path tempDir;                  // working folder of the text version
  std::string newsletterDate;                     // as the date picker shows it
  bool externalPictures = false;
  std::string pictureBaseUrl;                     // used when externalPictures is on
  std::filesystem::path templateFile;             // the template shown; never replaced by a picture copy
};

// What the generators read of the desktop program's newsletter, as it stands now.
ComposeInput ComposeInputOf(const NewsletterSession& session);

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

}  // namespace brevora
