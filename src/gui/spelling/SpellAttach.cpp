// Which fields are spell-checked.
#include "spelling/SpellAttach.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include "editing/BlockPage.h"
#include "editing/HeaderFooterPage.h"
#include "editing/HtmlSourceEditor.h"
#include "editing/WysiwygEditor.h"
#include "spelling/LineEditSpelling.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellHighlighter.h"

namespace brevora {

namespace {

// Starts loading the dictionary right after the window's first paint, then goes away.
class LoadAfterFirstPaint : public QObject {
 public:
  explicit LoadAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, [] { Spelling().startLoading(); });
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void AttachSpellChecking(const QString& userDataDir, QWidget* window, BlockPage* blocks, HeaderFooterPage* headerFooter) {
  Spelling().setUserDataDir(userDataDir);
  if (window) new LoadAfterFirstPaint(window);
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
