// The newsletter's design as the program works with it: switches as booleans, colours,
// alignments and the border width as types of their own, texts named for what they show.
// Only the template reader and writer know the file's keys and spellings (TemplateSettings).
// Texts are Windows-1252, as the template holds them.
#pragma once

#include <optional>
#include <string>

namespace brevora {

// An HTML colour. The program sets "#RRGGBB"; a hand-edited template may hold anything
// ("red", "#GGG", nothing), and the page shows the text as it stands.
struct Colour {
  std::string text;
  bool operator==(const Colour&) const = default;
};

// Alignment of a picture or the jump link. Only the exact words "left", "center" and
// "right" are one of the three; anything else (empty, "Center", "middle") is Other and keeps
// its text, which the page copies as it stands.
enum class Side { Left, Center, Right, Other };

struct Alignment {
  Side side = Side::Other;
  std::string other;  // the text of an Other alignment

  static Alignment Of(Side side) { return {side, {}}; }
  static Alignment FromText(const std::string& text);
  // The word as the template and the page hold it.
  std::string Text() const;
  bool operator==(const Alignment&) const = default;
};

// Width of the border around the page, in pixels. The page copies the text as it stands
// (a hand-edited "1px" or nothing included); Pixels() is its meaning as a whole number.
struct BorderWidth {
  std::string text;

  // The whole decimal number the text holds (a sign allowed), none for anything else.
  std::optional<long> Pixels() const;
  bool operator==(const BorderWidth&) const = default;
};

struct NewsletterDesign {
  // Texts of the page and the mail.
  std::string subject;
  std::string headerLine;
  std::string secondHeadline;
  std::string dateText;        // shown before the newsletter date
  std::string imprintText;
  std::string imprintExtra;    // the imprint's additional line
  std::string contactAddress;  // mail address of the imprint
  std::string homePage;
  std::string unsubscribeText;
  std::string unsubscribeLink;
  std::string overviewHeading = "TOPICS:";
  std::string jumpLinkText = "nach oben";

  // Pictures (paths as the template holds them; an empty separator means none).
  std::string headerPicture;
  Alignment headerPictureAlign;
  std::string newsSeparator;
  Alignment newsSeparatorAlign;
  std::string footerSeparator;
  Alignment footerSeparatorAlign;  // also of the imprint below it
  Alignment jumpLinkAlign = Alignment::Of(Side::Right);

  // Colours and font.
  Colour textColour;
  Colour linkColour;
  Colour backgroundColour{"#000000"};
  Colour borderColour{"#000000"};
  std::string font = "Arial";
  BorderWidth borderWidth{"1"};

  // Switches.
  bool dateShown = true;
  bool overview = false;         // list of the news at the top
  bool numbering = true;         // news numbered in the overview
  bool jumpLink = false;         // "back to the top" under each news
  bool border = false;
  bool headerSeparator = false;  // news separator also under the header
  // Optimised for phones: a style block lets phones stack the page; without it the page is
  // the table page alone, byte for byte as templates without the switch have always made it.
  bool optimisedForPhones = false;
};

}  // namespace brevora
