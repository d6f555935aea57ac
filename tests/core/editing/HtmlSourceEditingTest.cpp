// The text operations of the HTML source editor: tags around a selection, font sizes, the
// link and colour tools, Enter as "<br>" and the undo shortcut.
#include "editing/HtmlSourceEditing.h"

#include <gtest/gtest.h>

namespace brevora {
namespace {

// The opening tag goes before the selection and the closing tag after it. The new selection starts
// after the opening tag, at 0 + 3 = 3, and keeps its length of 5.
TEST(WrapSelection, WrapsAndSelectsTheSameTextInsideTheTags) {
  const SourceEdit edit = WrapSelection("Hallo Welt", 0, 5, "<b>", "</b>");
  EXPECT_EQ(edit.text, "<b>Hallo</b> Welt");
  EXPECT_EQ(edit.selectionStart, 3);
  EXPECT_EQ(edit.selectionLength, 5);
  EXPECT_EQ(edit.text.substr(edit.selectionStart, edit.selectionLength), "Hallo");
}

// A line break inside the selection stays inside the tags.
TEST(WrapSelection, SelectionAcrossLinesAndAtTheEnd) {
  EXPECT_EQ(WrapSelection("a\nbc", 1, 3, "<i>", "</i>").text, "a<i>\nbc</i>");
  // A selection reaching past the end is cut to the text.
  EXPECT_EQ(WrapSelection("abc", 2, 9, "<u>", "</u>").text, "ab<u>c</u>");
}

// An index below 1 gives std::nullopt whatever text is shown. Otherwise the text is used after the
// first "(standard)", in any letter case, is removed, and the blanks around it stay.
TEST(FontSizeOpeningTag, EntriesCaptionAndTypedText) {
  EXPECT_EQ(FontSizeOpeningTag(2, "2 (Standard)"), "<font size=\"2 \">");
  EXPECT_EQ(FontSizeOpeningTag(2, "2 (STANDARD) (standard)"), "<font size=\"2  (standard)\">");
  EXPECT_EQ(FontSizeOpeningTag(5, "5"), "<font size=\"5\">");
  EXPECT_EQ(FontSizeOpeningTag(0, "Schriftgr\xF6\xDF" "e"), std::nullopt);
  EXPECT_EQ(FontSizeOpeningTag(-1, "4"), std::nullopt);
}

TEST(LinkOpeningTag, BlankAddressInsertsNothing) {
  EXPECT_EQ(LinkOpeningTag("   "), std::nullopt);
  EXPECT_EQ(LinkOpeningTag(""), std::nullopt);
}

// The address, leading blank included, goes through the same NormalizeTextLink as plain-text
// links.
TEST(LinkOpeningTag, AddressIsCompletedAsInTheTextVersion) {
  EXPECT_EQ(LinkOpeningTag("www.korvane.example"), "<a href=\"" + NormalizeTextLink("www.korvane.example") + "\">");
  EXPECT_EQ(LinkOpeningTag(" mailto:info@korvane.example"),
            "<a href=\"" + NormalizeTextLink(" mailto:info@korvane.example") + "\">");
}

// The value holds red in its low byte and blue in its high byte, so the bytes are written in
// reverse: 0xABCDEF gives #EFCDAB.
TEST(ColorOpeningTag, UpperCaseHexWithoutQuotes) {
  EXPECT_EQ(ColorOpeningTag(0x0000FF), "<font color=#FF0000>");  // red sits in the low byte
  EXPECT_EQ(ColorOpeningTag(0xABCDEF), "<font color=#EFCDAB>");
}

// The caret at 5 sits right after "Zeile". The blanks and the "\n" before "weiter" are dropped,
// "<br>" is inserted, and the caret ends after it at 5 + 4 = 9.
TEST(InsertBreakAtCaret, DropsBlanksAndLineBreaksAfterTheCaret) {
  const SourceEdit edit = InsertBreakAtCaret("Zeile   \n  weiter", 5);
  EXPECT_EQ(edit.text, "Zeile<br>weiter");
  EXPECT_EQ(edit.selectionStart, 9);
  EXPECT_EQ(edit.selectionLength, 0);
}

// Caret 4 in "  ab cd \t\n": the blank after the caret and the closing " \t\n" are dropped, while
// the two leading blanks stay.
TEST(InsertBreakAtCaret, TrailingBlanksOfTheTextGoAndTheStartIsKept) {
  EXPECT_EQ(InsertBreakAtCaret("  ab cd \t\n", 4).text, "  ab<br>cd");
  EXPECT_EQ(InsertBreakAtCaret("", 0).text, "<br>");
  EXPECT_EQ(InsertBreakAtCaret("x", 1).text, "x<br>");
}

// Only 'Z' counts, and only with the second argument true and the third and fourth false.
TEST(IsUndoShortcut, OnlyCtrlAlone) {
  EXPECT_TRUE(IsUndoShortcut('Z', true, false, false));
  EXPECT_FALSE(IsUndoShortcut('Z', true, true, false));
  EXPECT_FALSE(IsUndoShortcut('Z', true, false, true));
  EXPECT_FALSE(IsUndoShortcut('Z', false, false, false));
  EXPECT_FALSE(IsUndoShortcut('Y', true, false, false));
}

// LF and CRLF line ends are both removed entirely, so "<br>" is the only break left.
TEST(JoinEditorLines, LinesAreJoinedWithNothingBetween) {
  EXPECT_EQ(JoinEditorLines("a\nb\r\nc"), "abc");
  EXPECT_EQ(JoinEditorLines("x<br>\n"), "x<br>");
}

}  // namespace
}  // namespace brevora
