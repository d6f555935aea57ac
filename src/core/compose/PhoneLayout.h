// The page's layout for phones, for newsletters that have it switched on: a viewport
// declaration and a style block whose media query lets a narrow screen stack the 600-pixel
// tables. Mail programs that ignore style blocks see the table page as before; its markup
// only gains class, role and lang attributes, which change nothing they show.
#pragma once

#include <string>
#include <vector>

#include "compose/ComposeInput.h"

namespace brevora {

// Screens up to this width (CSS pixels) get the phone layout: there the 600-pixel page with
// the body's margins no longer fits.
inline constexpr int kPhoneLayoutMaxWidth = 620;
// The smallest size of the page's text on such screens, in CSS pixels.
inline constexpr int kPhoneMinTextPixels = 14;

bool PhoneLayoutOn(const NewsletterDesign& design);

// The class names the style block addresses.
inline constexpr const char kPhoneFullWidth[] = "brv-full";  // a 600-pixel table: the screen's width
inline constexpr const char kPhoneBlock[] = "brv-block";     // a block's row: its cells one above the other
inline constexpr const char kPhoneText[] = "brv-text";       // a block's text cell: below the picture
inline constexpr const char kPhonePicture[] = "brv-pic";     // a block's picture cell: on top

// The head lines of the phone layout: the viewport declaration and the style block.
const std::vector<std::string>& PhoneHeadLines();

// The attributes a layout table gains: role="presentation", so that screen readers read the
// content and not the tables, and the classes given (none when classes is empty). Begins with
// a blank.
std::string PhoneTableAttributes(const std::string& classes);

// The language of the newsletter's own words, "de" or "en", for the page's lang attribute:
// the language whose common words its subject, header lines and blocks use more. German,
// the language of the program's own templates, when neither does.
std::string NewsletterLanguage(const ComposeInput& input);

}  // namespace brevora
