// Text operations of the HTML source editor of a news block: wrapping a selection in tags,
// the tags of the font-size list, the link and colour tools, and Enter as "<br>". The editor
// hands over its whole text (Windows-1252, line breaks as "\n") with caret and selection;
// the result is the whole new text with the selection to set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compose/TextConversion.h"

namespace brevora {

struct SourceEdit {
  std::string text;
  int selectionStart = 0;
  int selectionLength = 0;
};

// The first selectionStart characters, opening, the selection, closing, the rest; the
// same text is selected again inside the tags. selectionStart and selectionLength are
// clamped to the text.
SourceEdit WrapSelection(std::string_view text, int selectionStart, int selectionLength,
                         std::string_view opening, std::string_view closing);

// Opening tag for an entry of the font-size list ("2 (Standard)" gives a size of "2 ");
// none for the caption entry (index 0) or for text that is no entry (index < 0).
std::optional<std::string> FontSizeOpeningTag(int entryIndex, std::string_view entryText);

// Opening tag of the link tool for the address typed into the link dialog; none when the
// address is empty or blanks only. The address is completed as in the text version.
std::optional<std::string> LinkOpeningTag(std::string_view address);

// Opening tag of the colour tool: "<font color=#RRGGBB>".
std::string ColorOpeningTag(ColorValue color);

// Enter in the source editor: "<br>" at the caret, every character of code 32 or less
// after the caret and at the end of the text dropped; the caret goes behind "<br>". The
// editor then inserts its own line break at the caret.
SourceEdit InsertBreakAtCaret(std::string_view text, int caret);

// Ctrl+Z undoes only with exactly the Ctrl key held.
bool IsUndoShortcut(int key, bool ctrl, bool shift, bool alt);

// The block text as it is stored: the lines of the editor joined with nothing between.
std::string JoinEditorLines(std::string_view text);

}  // namespace brevora
