// Which fields are spell-checked.
#include "spelling/SpellAttach.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "editing/BlockPage.h"
#include "editing/HeaderFooterPage.h"
#include "editing/HtmlSourceEditor.h"
#include "editing/WysiwygEditor.h"
#include "spelling/LineEditSpelling.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellHighlighter.h"

namespace brevora {

void AttachSpellChecking(const QString& userDataDir, BlockPage* blocks, HeaderFooterPage* headerFooter) {
  Spelling().setUserDataDir(userDataDir);
  if (blocks) {
    SpellHighlighter::Attach(blocks->wysiwygEditor()->rve());
    SpellHighlighter::Attach(blocks->htmlEditor()->memo(), SpellHighlighter::Text::HtmlSource);
    LineEditSpelling::Attach(blocks->headlineEdit());
    LineEditSpelling::Attach(blocks->linkTextEdit());
  }
  if (headerFooter) {
    LineEditSpelling::Attach(headerFooter->subjectEdit());
    for (const char* key : {"Titel1", "Titel2", "DateText", "ImpressumText", "ImpressumZusatz", "UnsubscribeText"})
      if (QLineEdit* field = headerFooter->field(QString::fromLatin1(key))) LineEditSpelling::Attach(field);
  }
}

}  // namespace brevora
