// Text operations of the HTML source editor.
#include "editing/HtmlSourceEditing.h"

#include <algorithm>

#include "platform/TextUtils.h"

namespace brevora {

namespace {

// This requires low <= high; each caller passes 0 and a value that is not negative.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

// Start and length are clamped into the text. For example, "abc" with start 1, length 5 and "<b>",
// "</b>" gives "a<b>bc</b>" with a selection at 4 of length 2, the same letters still selected
// inside the tags.
SourceEdit WrapSelection(std::string_view text, int selectionStart, int selectionLength,
                         std::string_view opening, std::string_view closing) {
  const int size = static_cast<int>(text.size());
  const int start = Clamp(selectionStart, 0, size);
  const int length = Clamp(selectionLength, 0, size - start);
  SourceEdit edit;
  edit.text.reserve(text.size() + opening.size() + closing.size());
  edit.text.append(text.substr(0, start));
  edit.text.append(opening);
  edit.text.append(text.substr(start, length));
  edit.text.append(closing);
  edit.text.append(text.substr(start + length));
  edit.selectionStart = start + static_cast<int>(opening.size());
  edit.selectionLength = length;
  return edit;
}

// Entry 0 or below gives none. The upper-cased copy has the same byte positions, so the offset
// found in it erases from the original text. For example, "3 (standard)" gives <font size="3 ">.
std::optional<std::string> FontSizeOpeningTag(int entryIndex, std::string_view entryText) {
  if (entryIndex <= 0) return std::nullopt;
  // Only the first "(standard)" goes, whatever its case; the blank before it stays.
  const std::string upper = UpperAscii(entryText);
  std::string size(entryText);
  const std::size_t at = upper.find("(STANDARD)");
  if (at != std::string::npos) size.erase(at, 10);
  return "<font size=\"" + size + "\">";
}

// An address of blanks only gives none, and no tag is inserted.
std::optional<std::string> LinkOpeningTag(std::string_view address) {
  if (Trim(address).empty()) return std::nullopt;
  return "<a href=\"" + NormalizeTextLink(address) + "\">";
}

std::string ColorOpeningTag(ColorValue color) { return "<font color=" + ColorToHtmlHex(color) + ">"; }

// All of the text after the caret is trimmed, at both ends. The caret ends right after the four
// characters of "<br>".
SourceEdit InsertBreakAtCaret(std::string_view text, int caret) {
  const int start = Clamp(caret, 0, static_cast<int>(text.size()));
  SourceEdit edit;
  edit.text.append(text.substr(0, start));
  edit.text.append("<br>");
  edit.text.append(Trim(text.substr(start)));
  edit.selectionStart = start + 4;
  edit.selectionLength = 0;
  return edit;
}

// Only Ctrl+Z with neither Shift nor Alt counts as undo, so Ctrl+Shift+Z is not taken for it.
bool IsUndoShortcut(int key, bool ctrl, bool shift, bool alt) { return key == 'Z' && ctrl && !shift && !alt; }

// The lines are joined with nothing between them, so "a", break, "b" becomes "ab".
std::string JoinEditorLines(std::string_view text) {
  std::string joined;
  for (const std::string& line : SplitLines(text)) joined += line;
  return joined;
}

}  // namespace brevora
