// The newsletter being edited: its settings (one field per template key), its blocks and
// its save state. Values are Windows-1252 text exactly as they stand in the template file.
#pragma once

#include <string>
#include <vector>

#include "platform/InterfaceLanguage.h"

namespace brevora {

// One field per key of the [SETTINGS] section, named and ordered as the template writer
// writes them. The misspelt names ("Berteff", "Seperator", "Bordesize") are the file format.
struct TNewsletterSettings {
  std::string Berteff;
  std::string KopfLogo;
  std::string LogoAlign;
  std::string Titel1;
  std::string Titel2;
  std::string DateText;
  std::string SeperatorNews;
  std::string SeperatorAlign;
  std::string SeperatorImpressum;
  std::string ImpressumAlign;
  std::string ImpressumText;
  std::string ImpressumZusatz;
  std::string ImpressumMailTo;
  std::string ImpressumURL;
  std::string TextColor;
  std::string LinkColor;
  std::string BKGColor = "#000000";
  std::string Font = "Arial";
  std::string UnsubscribeLink;
  std::string UnsubscribeText;
  std::string Uebersicht = "FALSE";
  std::string Anchor = "FALSE";
  std::string Anchortext = "nach oben";
  std::string Anchoralign = "right";
  std::string Nummern = "TRUE";
  std::string UebersichtText = "TOPICS:";
  std::string Bordercolor = "#000000";
  std::string Bordesize = "1";
  std::string Border = "FALSE";
  std::string DateOn = "TRUE";
  std::string HeadSeperator = "FALSE";
  // Optimised for phones: a style block lets phones stack the page; without it the page is
  // the table page alone, byte for byte as templates without the key have always made it.
  std::string Smartphone = "FALSE";
};

// A settings flag counts as true only when it is exactly "TRUE".
inline bool IsTrue(const std::string& flag) { return flag == "TRUE"; }

// The 28 key=value settings, in the writer's order, with their member (the flags follow them).
struct SettingsKey {
  const char* name;
  std::string TNewsletterSettings::*field;
};
const std::vector<SettingsKey>& SettingsValueKeys();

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
