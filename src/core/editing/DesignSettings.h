// Rules of the design-settings pages that do not depend on any window: the subject check and
// its extensions, the colour choice with its clash test, the border width filter and arrows,
// the jump-link and picture alignments, and which edits mark the newsletter changed.
// Texts are Windows-1252, as the design holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/NewsletterDocument.h"

namespace brevora {

// --- Subject ---------------------------------------------------------------------------

// A subject holding "&", a lower-case "ü", "ö", "ä" or "ß" is replaced: "&" by "und"
// (German interface) or "and" (English), then the umlauts of both cases and "ß" spelled
// out. None when the subject holds no such character (upper-case umlauts alone do not count).
std::optional<std::string> CheckedSubject(std::string_view subject, Language language);

// The prompt entry is not in the list; these follow it.
std::vector<std::string> SubjectExtensions(Language language);

// "[Newsletter]" and "Juni" give "[Newsletter] Juni".
std::string ExtendSubject(std::string_view extension, std::string_view subject);

// --- Colours ---------------------------------------------------------------------------

enum class ColourField { Text, Link, Background, Border };

Colour& ColourFieldValue(NewsletterDesign& design, ColourField field);

// True when the new colour equals (its text exactly, case included) a colour it must differ
// from: text and link against the background, the background against the link and then
// the text colour. The border colour is never compared.
bool ColourClashes(const NewsletterDesign& design, ColourField field, const Colour& colour);

// --- Border width ------------------------------------------------------------------------

constexpr int kBorderWidthMaxLength = 2;

// Backspace and the digits pass the key filter of the width field.
bool BorderWidthKeyAllowed(char key);

// The width after one arrow step (+1 or -1), or none when the field holds no number. The
// arrows check no range: 99 steps up to 100, 0 down to -1.
std::optional<BorderWidth> StepBorderWidth(const BorderWidth& width, int step);

// --- Alignments ------------------------------------------------------------------------

// Entry of the jump-link alignment list (0 left, 1 center, 2 right); any other index,
// a typed text, gives left.
Alignment AnchorAlignValue(int entryIndex);
// The list entry showing a stored alignment (center 1, right 2, else 0).
int AnchorAlignIndex(const Alignment& alignment);

// Value of an alignment group of the pictures page; none when no button is checked, which
// leaves the field as it is.
std::optional<Alignment> GroupAlignment(bool left, bool center, bool right);

// The fonts offered; every reader is expected to have them.
const std::vector<std::string>& NewsletterFonts();

// --- Marking changed ---------------------------------------------------------------------

enum class DesignEdit {
  Subject, SubjectExtension, HeaderLine, SecondHeadline, DateText, DateSwitch, NewsletterDate,
  ImprintLine, AdditionalLine, ContactAddress, HomePage, UnsubscribeText, UnsubscribeLink,
  Overview, OverviewHeading, Numbering, Anchor, AnchorText, AnchorAlign, HeaderSeparator,
  PictureAlignment, NoSeparatorGraphic, Colour, Border, BorderWidthTyped, BorderWidthArrows,
  Font
};

// Whether the edit clears the saved state: every edit of what the template holds does; the
// newsletter date (never stored) and the subject extension (whose subject change counts) do not.
bool MarksDocumentChanged(DesignEdit edit);

}  // namespace brevora
