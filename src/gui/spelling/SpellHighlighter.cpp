// Marking unknown words and the spelling entries of the context menu.
#include "spelling/SpellHighlighter.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "common/DialogService.h"
#include "spelling/SpellChecker.h"

namespace brevora {

namespace {

QTextCharFormat MisspelledFormat() {
  QTextCharFormat format;
  format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  format.setUnderlineColor(Qt::red);
  return format;
}

// Shows the menu of a text control with the spelling entries for the word under the mouse.
template <typename Edit>
class SpellMenuFilter : public QObject {
 public:
  // The filter is parented to the control, so it is deleted with it.
  SpellMenuFilter(Edit* edit, SpellHighlighter* highlighter)
      : QObject(edit), edit_(edit), highlighter_(highlighter) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    const QPoint pos = menuEvent->pos();
    QTextCursor cursor = edit_->cursorForPosition(pos);
    // A read-only control gets no word, so only the language entries are offered.
    std::optional<SpellWord> word =
        edit_->isReadOnly() ? std::nullopt : highlighter_->misspelledAt(cursor.position());
    QMenu* menu = edit_->createStandardContextMenu(pos);
    // Replacing through a cursor on the document makes one ordinary edit: it can be undone and the
    // change signals fire. word->start is a document position, as misspelledAt returns it.
    AddSpellingEntries(menu, word, [this, word](const QString& replacement) {
      QTextCursor replace(edit_->document());
      replace.setPosition(word->start);
      replace.setPosition(word->start + word->length, QTextCursor::KeepAnchor);
      replace.insertText(replacement);
    });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(menuEvent->globalPos());
    // Eating the event keeps the control's own menu from opening.
    return true;
  }

 private:
  Edit* edit_;
  SpellHighlighter* highlighter_;
};

}  // namespace

SpellHighlighter::SpellHighlighter(QTextDocument* document, Text text) : QSyntaxHighlighter(document), text_(text) {
  // Every highlighter redraws its document when the dictionary changes.
  connect(&Spelling(), &SpellChecker::dictionaryChanged, this, &SpellHighlighter::remark);
}

void SpellHighlighter::remark() {
  // New marks are no change to the newsletter: the editors count the document's change
  // signals as edits, so those stay quiet while the marks are drawn again (the layout is
  // told directly and still repaints).
  QTextDocument* text = document();
  if (!text) return;
  // The previous blocking state is restored rather than set to false, so a caller that had blocked
  // signals keeps them blocked.
  const bool wasBlocked = text->blockSignals(true);
  rehighlight();
  text->blockSignals(wasBlocked);
}

QList<SpellWord> SpellHighlighter::wordsOf(const QTextBlock& block) const {
  if (text_ == Text::Plain) return PlainTextWords(block.text());
  // The HTML scanner's state at the start of the line is the state the previous line ended in.
  const int previous = block.previous().isValid() ? block.previous().userState() : -1;
  HtmlScanState state = previous < 0 ? HtmlScanState::Text : static_cast<HtmlScanState>(previous);
  return HtmlSourceWords(block.text(), state);
}

void SpellHighlighter::highlightBlock(const QString& text) {
  QList<SpellWord> words;
  if (text_ == Text::Plain) {
    words = PlainTextWords(text);
  } else {
    const int previous = previousBlockState();
    HtmlScanState state = previous < 0 ? HtmlScanState::Text : static_cast<HtmlScanState>(previous);
    words = HtmlSourceWords(text, state);
    // When this state differs from the one stored before, QSyntaxHighlighter also highlights the
    // next line, so a tag left open carries forward.
    setCurrentBlockState(static_cast<int>(state));  // a changed end state re-marks the next line
  }
  SpellChecker& spelling = Spelling();
  // The block state is set before this return, so the HTML chain stays right even while no
  // dictionary is loaded.
  if (!spelling.ready()) return;
  static const QTextCharFormat misspelled = MisspelledFormat();
  for (const SpellWord& word : words) {
    if (spelling.isCorrect(word.word)) continue;
    // Only the runs of source characters are underlined; characters that came from an entity are
    // left without a mark.
    for (const auto& [start, length] : word.marks) setFormat(start, length, misspelled);
  }
}

// The first word that holds the position decides, with an inclusive end: in a line starting at
// 100, position 107 is 7 in the line and matches a word with start 3 and length 4, which is
// returned with start 103.
std::optional<SpellWord> SpellHighlighter::misspelledAt(int position) const {
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid() || !Spelling().ready()) return std::nullopt;
  const int inBlock = position - block.position();
  for (SpellWord word : wordsOf(block)) {
    if (inBlock < word.start || inBlock > word.start + word.length) continue;
    if (Spelling().isCorrect(word.word)) return std::nullopt;
    word.start += block.position();
    return word;
  }
  return std::nullopt;
}

SpellHighlighter* SpellHighlighter::Attach(QTextEdit* edit) {
  // The highlighter is parented to the document and splits its lines as plain text.
  auto* highlighter = new SpellHighlighter(edit->document(), Text::Plain);
  // The filter goes on the viewport, where a scroll area receives its context-menu events.
  edit->viewport()->installEventFilter(new SpellMenuFilter<QTextEdit>(edit, highlighter));
  return highlighter;
}

SpellHighlighter* SpellHighlighter::Attach(QPlainTextEdit* edit, Text text) {
  auto* highlighter = new SpellHighlighter(edit->document(), text);
  edit->viewport()->installEventFilter(new SpellMenuFilter<QPlainTextEdit>(edit, highlighter));
  return highlighter;
}

void AddSpellingEntries(QMenu* menu, const std::optional<SpellWord>& word, const std::function<void(const QString&)>& replace) {
  // The first action is taken before anything is inserted; for an empty menu it is null, and
  // insertActions then appends.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  SpellChecker& spelling = Spelling();
  QList<QAction*> entries;
  if (word) {
    // At most seven suggestions are shown.
    const QStringList suggestions = spelling.suggestions(word->word).mid(0, 7);
    for (const QString& suggestion : suggestions) {
      auto* action = new QAction(suggestion, menu);
      QFont bold = action->font();
      bold.setBold(true);
      action->setFont(bold);
      // Only a word written without entities can be replaced as it stands.
      action->setEnabled(word->plain);
      // Using the menu as the context ties the connection to the menu's lifetime.
      QObject::connect(action, &QAction::triggered, menu, [replace, suggestion] { replace(suggestion); });
      entries << action;
    }
    if (suggestions.isEmpty()) {
      auto* none = new QAction(SpellHighlighter::tr("(keine Vorschläge)"), menu);
      none->setEnabled(false);
      entries << none;
    }
    auto* add = new QAction(SpellHighlighter::tr("„%1“ zum Wörterbuch hinzufügen").arg(word->word), menu);
    add->setObjectName(QStringLiteral("AddToDictionary"));
    // A copy of the word is taken, because the action may fire after word is gone.
    const QString newWord = word->word;
    QObject::connect(add, &QAction::triggered, menu, [newWord] {
      const QString error = Spelling().addToDictionary(newWord);
      if (error.isEmpty()) return;
      // The word counts as known until the program ends; the user learns it is not kept.
      MessageRequest request;
      request.caption = SpellHighlighter::tr("Rechtschreibung");
      request.text = SpellHighlighter::tr("Das Wort kann nicht in Ihr Wörterbuch geschrieben werden: %1").arg(error);
      request.icon = MessageIcon::Warning;
      Dialogs().message(nullptr, request);
    });
    entries << add;
  }
  auto* languages = new QMenu(SpellHighlighter::tr("Sprache der Rechtschreibprüfung"), menu);
  languages->setObjectName(QStringLiteral("SpellingLanguageMenu"));
  // A QActionGroup is exclusive by default, so only the current language is checked; choosing it
  // again does nothing, because setLanguage ignores the current code.
  auto* group = new QActionGroup(languages);
  for (const QString& code : SpellChecker::Languages()) {
    QAction* action = languages->addAction(SpellChecker::LanguageName(code));
    action->setObjectName(code);
    action->setCheckable(true);
    action->setChecked(code == spelling.language());
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, languages, [code] { Spelling().setLanguage(code); });
  }
  entries << languages->menuAction();
  // This entry shows while a load is running and also after loadDictionary found no files and left
  // the dictionary empty.
  if (!spelling.ready() && !spelling.language().isEmpty()) {
    auto* missing = new QAction(SpellHighlighter::tr("Wörterbuch wird geladen oder ist nicht installiert"), menu);
    missing->setEnabled(false);
    entries << missing;
  }
  menu->insertActions(first, entries);
  // The separator goes between the spelling entries and the menu's own entries, or at the end when
  // the menu was empty.
  menu->insertSeparator(first);
}

}  // namespace brevora
