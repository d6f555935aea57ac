// The [SETTINGS] section as the template file spells it, and its conversion to and from the
// design record. Only the template reader and writer use it; everything else works with
// NewsletterDesign.
#pragma once

#include <string>
#include <vector>

#include "document/NewsletterDesign.h"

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
  std::string Smartphone = "FALSE";
};

// The 28 key=value settings, in the writer's order, with their member (the flags follow them).
struct SettingsKey {
  const char* name;
  std::string TNewsletterSettings::*field;
};
const std::vector<SettingsKey>& SettingsValueKeys();

// A switch is on only when the file holds exactly "TRUE" (every other text, "true" and
// "yes" included, has always meant off).
NewsletterDesign DesignFromSettings(const TNewsletterSettings& settings);
// Switches are written "TRUE" or "FALSE" (the header separator's off as "False", as the
// format has always held it); every other value is the record's text.
TNewsletterSettings SettingsFromDesign(const NewsletterDesign& design);

}  // namespace brevora
