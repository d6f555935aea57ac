// Which fields are spell-checked.
#include "spelling/SpellAttach.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "common/AfterFirstPaint.h"
#include "editing/BlockPage.h"
#include "editing/HeaderFooterPage.h"
#include "editing/HtmlSourceEditor.h"
#include "editing/WysiwygEditor.h"
#include "spelling/LineEditSpelling.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellHighlighter.h"

namespace brevora {

void AttachSpellChecking(const QString& userDataDir, QWidget* window, BlockPage* blocks) {
  // The language and own words are read before loading can start, so the first dictionary loaded
  // is already the user's choice.
  Spelling().setUserDataDir(userDataDir);
  // With a null window nothing starts the loading here; it waits for a later startLoading() or
  // waitUntilReady().
  if (window) AfterFirstPaint::Run(window, [] { Spelling().startLoading(); });
  SpellHighlighter::Attach(blocks->wysiwygEditor()->rve());
  SpellHighlighter::Attach(blocks->htmlEditor()->memo(), SpellHighlighter::Text::HtmlSource);
  LineEditSpelling::Attach(blocks->headlineEdit());
  LineEditSpelling::Attach(blocks->linkTextEdit());
}

void AttachSpellChecking(HeaderFooterPage* headerFooter) {
  LineEditSpelling::Attach(headerFooter->subjectEdit());
  // A key for which the page returns no field is skipped.
  for (const char* key : {"Titel1", "Titel2", "DateText", "ImpressumText", "ImpressumZusatz", "UnsubscribeText"})
    if (QLineEdit* field = headerFooter->field(QString::fromLatin1(key))) LineEditSpelling::Attach(field);
}

}  // namespace brevora
