// Marks and menu of a spell-checked one-line field.
#include "spelling/LineEditSpelling.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextCharFormat>

#include "spelling/SpellChecker.h"
#include "spelling/SpellHighlighter.h"
#include "spelling/SpellWords.h"

namespace brevora {

LineEditSpelling* LineEditSpelling::Attach(QLineEdit* edit) { return new LineEditSpelling(edit); }

// The field becomes the parent, so this helper is deleted with the field and the caller never owns
// the pointer that Attach returns.
LineEditSpelling::LineEditSpelling(QLineEdit* edit) : QObject(edit), edit_(edit) {
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, &LineEditSpelling::mark);
  // Loading a dictionary, switching the language or adding a word all emit this signal, so the
  // field's marks are redrawn without any typing.
  connect(&Spelling(), &SpellChecker::dictionaryChanged, this, &LineEditSpelling::mark);
  // Text already in the field gets its marks now, or as soon as the dictionary arrives.
  mark();
}

void LineEditSpelling::mark() {
  QList<QPair<int, int>> marks;
  // Without a dictionary the list stays empty, and sending the event with no attributes clears the
  // underlines left from before.
  if (Spelling().ready()) {
    for (const SpellWord& word : PlainTextWords(edit_->text()))
      if (!Spelling().isCorrect(word.word)) marks << QPair<int, int>(word.start, word.length);
  }
  marks_ = marks;
  QTextCharFormat format;
  format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  format.setUnderlineColor(Qt::red);
  // The field takes the formats relative to its cursor, as an input method gives them.
  const int cursor = edit_->cursorPosition();
  QList<QInputMethodEvent::Attribute> attributes;
  // For example, with the cursor at 12, a word at 5 with length 4 becomes the attribute (-7, 4).
  for (const auto& [start, length] : marks_)
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start - cursor, length, format);
  // The empty string commits nothing, so the field's text and undo history stay as they are; only
  // the formats change.
  QInputMethodEvent event(QString(), attributes);
  QCoreApplication::sendEvent(edit_, &event);
}

bool LineEditSpelling::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    showMenu(menuEvent->pos(), menuEvent->globalPos());
    // Eating the event keeps the field from opening its own menu, since the standard menu is built
    // below with the spelling entries added.
    return true;
  }
  return false;
}

void LineEditSpelling::showMenu(const QPoint& pos, const QPoint& globalPos) {
  const int at = edit_->cursorPositionAt(pos);
  std::optional<SpellWord> misspelled;
  if (!edit_->isReadOnly() && Spelling().ready()) {
    for (const SpellWord& word : PlainTextWords(edit_->text())) {
      // The end is inclusive, so a click just after the last letter still hits the word: start 4
      // and length 5 match positions 4 to 9.
      if (at >= word.start && at <= word.start + word.length && !Spelling().isCorrect(word.word)) misspelled = word;
    }
  }
  QMenu* menu = edit_->createStandardContextMenu();
  // The lambda dereferences misspelled; AddSpellingEntries only creates replacement actions when a
  // word is given.
  AddSpellingEntries(menu, misspelled, [this, misspelled](const QString& replacement) {
    edit_->setSelection(misspelled->start, misspelled->length);
    edit_->insert(replacement);  // an edit like typing: undo and change signals as usual
  });
  // popup() does not block, so the menu deletes itself once it closes instead of being owned here.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPos);
}

}  // namespace brevora
