// The words that spell checking looks at: in plain text (the line fields and the visual
// editor) and in one line of HTML source, where only the text between the tags counts and
// entities are read as the characters they stand for but never marked themselves.
#pragma once

#include <QList>
#include <QString>

#include "check/HtmlScan.h"

namespace brevora {

struct SpellWord {
  QString word;      // as the dictionary is asked (entities decoded)
  int start = 0;     // position in the text
  int length = 0;    // up to the word's end in the text
  // Where the word may be marked: its characters outside entities, as (start, length).
  QList<QPair<int, int>> marks;
  bool plain = true;  // the text holds the word as it is (no entity inside), so it can be replaced
};

// The words of plain text. Addresses (with "@", "://" or "www."), words with digits, words
// in capitals only and single letters are left out.
QList<SpellWord> PlainTextWords(const QString& text);

// The words of one line of HTML source that starts in state; state becomes the state at its end.
QList<SpellWord> HtmlSourceWords(const QString& line, HtmlScanState& state);

}  // namespace brevora
