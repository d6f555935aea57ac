// Settings keys in the writer's order and the captions of the block list.
#include "document/NewsletterDocument.h"

namespace brevora {

const std::vector<SettingsKey>& SettingsValueKeys() {
  using S = TNewsletterSettings;
  static const std::vector<SettingsKey> keys = {
      {"Berteff", &S::Berteff},
      {"KopfLogo", &S::KopfLogo},
      {"LogoAlign", &S::LogoAlign},
      {"Titel1", &S::Titel1},
      {"Titel2", &S::Titel2},
      {"DateText", &S::DateText},
      {"SeperatorNews", &S::SeperatorNews},
      {"SeperatorAlign", &S::SeperatorAlign},
      {"SeperatorImpressum", &S::SeperatorImpressum},
      {"ImpressumAlign", &S::ImpressumAlign},
      {"ImpressumText", &S::ImpressumText},
      {"ImpressumZusatz", &S::ImpressumZusatz},
      {"ImpressumMailTo", &S::ImpressumMailTo},
      {"ImpressumURL", &S::ImpressumURL},
      {"TextColor", &S::TextColor},
      {"LinkColor", &S::LinkColor},
      {"BKGColor", &S::BKGColor},
      {"Font", &S::Font},
      {"UnsubscribeLink", &S::UnsubscribeLink},
      {"UnsubscribeText", &S::UnsubscribeText},
      {"Uebersicht", &S::Uebersicht},
      {"Anchor", &S::Anchor},
      {"Anchortext", &S::Anchortext},
      {"Anchoralign", &S::Anchoralign},
      {"Nummern", &S::Nummern},
      {"UebersichtText", &S::UebersichtText},
      {"Bordercolor", &S::Bordercolor},
      {"Bordesize", &S::Bordesize},
  };
  return keys;
}

std::string BlockCaption(int n, const std::string& headline) {
  // Colon and two blanks; "Meldung" is the same word in both interface languages.
  return "Meldung" + std::to_string(n) + ":  " + headline;
}

std::string NewBlockCaption(Language language) {
  return language == Language::German ? "Neue  Meldung:" : "New Message:";
}

}  // namespace brevora
