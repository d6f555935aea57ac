// The newsletter being edited: its design, its blocks and the captions of the block list.
// Texts are Windows-1252 exactly as they stand in the template file.
#pragma once

#include <string>
#include <vector>

#include "document/NewsletterDesign.h"
#include "platform/InterfaceLanguage.h"

namespace brevora {

// One news block, as the six lines of its block file.
struct TNewsBlock {
  std::string Headline;
  std::string PictureFile;
  std::string LinkText;
  std::string LinkUrl;
  std::string PictureSide = "left";
  std::string TextHtml;
};

// Blocks are numbered by position with three digits; there is no room for a 1000th.
constexpr int kMaxBlocks = 999;

// Caption of block number n (from 1) in the block list.
std::string BlockCaption(int n, const std::string& headline);

// Caption of a block that was added and not yet stored, by interface language.
std::string NewBlockCaption(Language language);

}  // namespace brevora
