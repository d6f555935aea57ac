// The print view.
#include "preview/PrintForm.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/DialogService.h"
#include "common/WaitCursor.h"
#include "common/GradientColouring.h"
#include "common/SystemServices.h"
#include "preview/BrowserEngine.h"
#include "preview/HtmlView.h"
#include "preview/PreviewFiles.h"

namespace brevora {

namespace {

// The panel above the page, in the colours of the program's pages.
class GradientPanel : public QWidget {
 public:
  explicit GradientPanel(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override { PaintPageGradient(this, height()); }
};

}  // namespace

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintForm"));
  // The title is the same in both languages.
  setWindowTitle(QStringLiteral("Printview"));
  setModal(true);
  setSizeGripEnabled(false);
  panel_ = new GradientPanel(this);
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setFixedHeight(48);
  printButton_ = new QPushButton(panel_);
  printButton_->setObjectName(QStringLiteral("PrintBtn"));
  printButton_->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  printButton_->setAutoDefault(false);
  connect(printButton_, &QPushButton::clicked, this, &TPrintForm::print);
  auto* panelLayout = new QHBoxLayout(panel_);
  panelLayout->setContentsMargins(12, 8, 12, 8);
  panelLayout->addWidget(printButton_);
  panelLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_);
  layout->addStretch(1);  // replaced by the view when it is first shown
  retranslate();

  // A dialog gets no maximise button of its own, and some window managers refuse to maximise
  // a window without one.
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(900, 700);
}

void TPrintForm::fillScreen() {
  // Maximised over the main window's screen at every showing; where no window manager acts
  // on the state, the window still covers the screen's free area.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* screen = owner ? owner->screen() : this->screen();
  if (screen && !isMaximized()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TPrintForm::retranslate() { printButton_->setText(tr("Drucken")); }

void TPrintForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

void TPrintForm::showEvent(QShowEvent* event) {
  fillScreen();
  QDialog::showEvent(event);
  WaitCursor wait;
  if (!view_) {
    HtmlViewHooks hooks;
    hooks.openLink = [](const QUrl& link) {
      if (PreviewFiles::MayOpenLink(link)) OpenWithDefaultBrowser(link.toString(QUrl::FullyEncoded));
    };
    hooks.mayReadFile = &PreviewFiles::MayReadFile;
    hooks.loaded = [this](bool ok) { emit pageLoaded(ok); };
    QString error;
    view_ = CreateHtmlView(this, hooks, &error);
    if (!view_) {
      tell(error);
      return;
    }
    view_->widget()->setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    delete layout->takeAt(1);
    layout->addWidget(view_->widget(), 1);
  }
  view_->showFile(fileToShow_);
}

void TPrintForm::tell(const QString& text) {
  MessageRequest request;
  request.text = text;
  Dialogs().message(this, request);
}

void TPrintForm::print() {
  if (printing_) return;
  if (!view_ || !view_->hasDocument()) {
    tell(tr("Drucken nicht möglich"));
    return;
  }
  printing_ = true;
  bool finished = false;
  bool printed = false;
  QEventLoop waiting;
  auto done = [&](bool ok) {
    finished = true;
    printed = ok;
    waiting.quit();
  };
  if (!view_->printThroughDialog(this, [](QDialog* dialog) { return Dialogs().exec(dialog); }, done)) {
    printing_ = false;
    tell(tr("Abbruch durch User"));
    return;
  }
  if (!finished) {
    WaitCursor wait;
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
  }
  printing_ = false;
  if (!printed) tell(tr("Fehler!!!"));
}

}  // namespace brevora
