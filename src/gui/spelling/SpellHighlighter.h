// Wavy red underlines under the words the dictionary does not know, in a text document (the
// visual editor's, or the HTML editor's, where only the text between the tags is looked at),
// and the context menu with suggestions, "add to dictionary" and the language.
#pragma once

#include <QSyntaxHighlighter>
#include <optional>

#include "spelling/SpellWords.h"

class QMenu;
class QPlainTextEdit;
class QTextEdit;

namespace brevora {

class SpellHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  enum class Text { Plain, HtmlSource };
  SpellHighlighter(QTextDocument* document, Text text);

  // The unknown word at a position of the document, with its place in the document.
  std::optional<SpellWord> misspelledAt(int position) const;

  // Spell checking for a rich-text or plain-text control: marks and the context menu.
  static SpellHighlighter* Attach(QTextEdit* edit);
  static SpellHighlighter* Attach(QPlainTextEdit* edit, Text text);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  QList<SpellWord> wordsOf(const QTextBlock& block) const;
  // Marks the whole document again after the dictionary changed.
  void remark();
  Text text_;
};

// Puts the spelling entries for word (suggestions that call replace, "add to dictionary",
// the language) in front of menu's own entries. Without a word only the language is offered.
void AddSpellingEntries(QMenu* menu, const std::optional<SpellWord>& word, const std::function<void(const QString&)>& replace);

}  // namespace brevora
