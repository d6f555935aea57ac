// The settings keys in the writer's order and the one conversion between the file's
// spellings and the design record.
#include "document/TemplateSettings.h"

namespace brevora {

namespace {

// The comparison is exact and case-sensitive, so "True" or "1" read from a file counts as off and
// is written back by FlagText as "FALSE".
bool IsOn(const std::string& flag) { return flag == "TRUE"; }

// Writes the one spelling IsOn accepts as on, so a switch that is written and read back keeps its
// state.
const char* FlagText(bool on) { return on ? "TRUE" : "FALSE"; }

}  // namespace

// ComposeTemplate writes these keys in this order, and ReadDesignFromText reads them by name.
// Uebersicht, Anchor and Nummern are switches but are stored among these values. Border, DateOn,
// HeadSeperator and Smartphone are not listed; both callers handle those four themselves, after
// these keys.
const std::vector<SettingsKey>& SettingsValueKeys() {
  using S = TNewsletterSettings;
  // The local static table is built once, on the first call, and returned by reference, so callers
  // may keep it.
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

namespace {

// The texts and pictures, which the file holds as they are.
struct TextKey {
  // This pairs the file's field with its design field, so one table serves both directions of the
  // conversion.
  std::string TNewsletterSettings::*file;
  std::string NewsletterDesign::*design;
};

// These sixteen texts are copied unchanged both ways. A text added here on its own stays
// consistent in reading and writing; alignments, colours, width and switches need their own lines
// in both functions.
constexpr TextKey kTextKeys[] = {
    {&TNewsletterSettings::Berteff, &NewsletterDesign::subject},
    {&TNewsletterSettings::Titel1, &NewsletterDesign::headerLine},
    {&TNewsletterSettings::Titel2, &NewsletterDesign::secondHeadline},
    {&TNewsletterSettings::DateText, &NewsletterDesign::dateText},
    {&TNewsletterSettings::ImpressumText, &NewsletterDesign::imprintText},
    {&TNewsletterSettings::ImpressumZusatz, &NewsletterDesign::imprintExtra},
    {&TNewsletterSettings::ImpressumMailTo, &NewsletterDesign::contactAddress},
    {&TNewsletterSettings::ImpressumURL, &NewsletterDesign::homePage},
    {&TNewsletterSettings::UnsubscribeText, &NewsletterDesign::unsubscribeText},
    {&TNewsletterSettings::UnsubscribeLink, &NewsletterDesign::unsubscribeLink},
    {&TNewsletterSettings::UebersichtText, &NewsletterDesign::overviewHeading},
    {&TNewsletterSettings::Anchortext, &NewsletterDesign::jumpLinkText},
    {&TNewsletterSettings::KopfLogo, &NewsletterDesign::headerPicture},
    {&TNewsletterSettings::SeperatorNews, &NewsletterDesign::newsSeparator},
    {&TNewsletterSettings::SeperatorImpressum, &NewsletterDesign::footerSeparator},
    {&TNewsletterSettings::Font, &NewsletterDesign::font},
};

}  // namespace

NewsletterDesign DesignFromSettings(const TNewsletterSettings& s) {
  NewsletterDesign d;
  for (const TextKey& key : kTextKeys) d.*key.design = s.*key.file;
  // The alignment words are parsed here and turned back into text by Text() in SettingsFromDesign.
  d.headerPictureAlign = Alignment::FromText(s.LogoAlign);
  d.newsSeparatorAlign = Alignment::FromText(s.SeperatorAlign);
  d.footerSeparatorAlign = Alignment::FromText(s.ImpressumAlign);
  d.jumpLinkAlign = Alignment::FromText(s.Anchoralign);
  // Colours and the border width keep the file's text as it is; SettingsFromDesign writes back
  // their .text unchanged.
  d.textColour = {s.TextColor};
  d.linkColour = {s.LinkColor};
  d.backgroundColour = {s.BKGColor};
  d.borderColour = {s.Bordercolor};
  d.borderWidth = {s.Bordesize};
  // Each switch goes through IsOn. For example, DateOn missing from the file keeps the "TRUE"
  // default and shows the date.
  d.dateShown = IsOn(s.DateOn);
  d.overview = IsOn(s.Uebersicht);
  d.numbering = IsOn(s.Nummern);
  d.jumpLink = IsOn(s.Anchor);
  d.border = IsOn(s.Border);
  d.headerSeparator = IsOn(s.HeadSeperator);
  d.optimisedForPhones = IsOn(s.Smartphone);
  return d;
}

// This is the inverse of DesignFromSettings. A design read from a file and written again
// reproduces the texts and colours, but every switch is in its canonical spelling.
TNewsletterSettings SettingsFromDesign(const NewsletterDesign& d) {
  TNewsletterSettings s;
  for (const TextKey& key : kTextKeys) s.*key.file = d.*key.design;
  s.LogoAlign = d.headerPictureAlign.Text();
  s.SeperatorAlign = d.newsSeparatorAlign.Text();
  s.ImpressumAlign = d.footerSeparatorAlign.Text();
  s.Anchoralign = d.jumpLinkAlign.Text();
  s.TextColor = d.textColour.text;
  s.LinkColor = d.linkColour.text;
  s.BKGColor = d.backgroundColour.text;
  s.Bordercolor = d.borderColour.text;
  s.Bordesize = d.borderWidth.text;
  s.DateOn = FlagText(d.dateShown);
  s.Uebersicht = FlagText(d.overview);
  s.Nummern = FlagText(d.numbering);
  s.Anchor = FlagText(d.jumpLink);
  s.Border = FlagText(d.border);
  // "False" rather than "FALSE" is what the format has always held here.
  s.HeadSeperator = d.headerSeparator ? "TRUE" : "False";
  s.Smartphone = FlagText(d.optimisedForPhones);
  return s;
}

}  // namespace brevora
