// The preview page and the print command.
#include "preview/PreviewPage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

#include "common/DialogService.h"
#include "common/WaitCursor.h"
#include "common/SystemServices.h"
#include "preview/BrowserEngine.h"
#include "preview/DarkMode.h"
#include "preview/HtmlView.h"
#include "preview/PrintForm.h"

namespace brevora {

namespace {

constexpr int kPagesOfTheView = 0;
constexpr int kPageOfTheText = 1;
constexpr int kPhoneBezel = 12;

void ShowError(QWidget* parent, const QString& text) {
  MessageRequest request;
  request.text = text;
  request.icon = MessageIcon::Error;
  Dialogs().message(parent, request);
}

}  // namespace

PreviewPage::PreviewPage(const NewsletterSession& session, QWidget* parent)
    : QWidget(parent), files_(session) {
  setObjectName(QStringLiteral("PreviewPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildToolBar();
  layout->addWidget(toolBar_);

  stack_ = new QStackedWidget(this);
  layout->addWidget(stack_, 1);

  pageArea_ = new QWidget(stack_);
  pageArea_->setObjectName(QStringLiteral("PreviewArea"));
  pageArea_->setAutoFillBackground(true);
  auto* areaLayout = new QHBoxLayout(pageArea_);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  screenFrame_ = new QFrame(pageArea_);
  screenFrame_->setObjectName(QStringLiteral("PreviewScreen"));
  auto* screenLayout = new QVBoxLayout(screenFrame_);
  screenLayout->setContentsMargins(0, 0, 0, 0);
  failure_ = new QLabel(screenFrame_);
  failure_->setObjectName(QStringLiteral("PreviewFailure"));
  failure_->setWordWrap(true);
  failure_->setAlignment(Qt::AlignCenter);
  failure_->hide();
  screenLayout->addWidget(failure_);
  areaLayout->addStretch(0);
  areaLayout->addWidget(screenFrame_, 1);
  areaLayout->addStretch(0);
  stack_->insertWidget(kPagesOfTheView, pageArea_);

  plainText_ = new QPlainTextEdit(stack_);
  plainText_->setObjectName(QStringLiteral("PlainTextView"));
  plainText_->setReadOnly(true);
  plainText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  stack_->insertWidget(kPageOfTheText, plainText_);

  retranslate();
  setMode(Mode::Desktop);
}

PreviewPage::~PreviewPage() = default;

void PreviewPage::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("PreviewToolBar"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  modes_ = new QActionGroup(this);
  modes_->setExclusive(true);
  auto modeAction = [this](const char* name, Mode mode) {
    QAction* action = toolBar_->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    modes_->addAction(action);
    connect(action, &QAction::triggered, this, [this, mode] { setMode(mode); });
    return action;
  };
  desktopAction_ = modeAction("DesktopButton", Mode::Desktop);
  phoneAction_ = modeAction("SmartphoneButton", Mode::Smartphone);
  plainTextAction_ = modeAction("PlainTextButton", Mode::PlainText);
  toolBar_->addSeparator();
  darkAction_ = toolBar_->addAction(QString());
  darkAction_->setObjectName(QStringLiteral("DarkButton"));
  darkAction_->setCheckable(true);
  connect(darkAction_, &QAction::toggled, this, &PreviewPage::setDark);
  toolBar_->addSeparator();
  browserAction_ = toolBar_->addAction(QString());
  browserAction_->setObjectName(QStringLiteral("OpenInBrowserButton"));
  browserAction_->setEnabled(false);
  connect(browserAction_, &QAction::triggered, this, [this] {
    if (!shownFile_.isEmpty()) OpenWithDefaultBrowser(shownFile_);
  });
}

void PreviewPage::retranslate() {
  desktopAction_->setText(tr("Desktop"));
  desktopAction_->setToolTip(tr("Der Newsletter, wie ihn ein E-Mail-Programm am Bildschirm zeigt"));
  phoneAction_->setText(tr("Smartphone"));
  phoneAction_->setToolTip(tr("Der Newsletter auf einem Smartphone-Bildschirm von 375 Pixeln Breite"));
  plainTextAction_->setText(tr("Nur Text"));
  plainTextAction_->setToolTip(tr("Der reine Text, den die E-Mail für Programme ohne HTML mitführt"));
  darkAction_->setText(tr("Dunkel"));
  darkAction_->setToolTip(tr("Der Newsletter, wie ihn E-Mail-Programme im dunklen Modus zeigen: helle Hintergründe "
                             "werden dunkel, dunkle Schrift hell, Bilder bleiben, wie sie sind"));
  browserAction_->setText(tr("Im Browser öffnen"));
  browserAction_->setToolTip(tr("Die Vorschau im eigenen Web-Browser öffnen"));
}

void PreviewPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QWidget::changeEvent(event);
}

QWidget* PreviewPage::phoneFrame() const { return screenFrame_; }

void PreviewPage::setMode(Mode mode) {
  const bool phoneChanged = (mode == Mode::Smartphone) != (mode_ == Mode::Smartphone);
  mode_ = mode;
  (mode == Mode::Desktop ? desktopAction_ : mode == Mode::Smartphone ? phoneAction_ : plainTextAction_)
      ->setChecked(true);
  if (mode == Mode::PlainText) showPlainText();
  stack_->setCurrentIndex(mode == Mode::PlainText ? kPageOfTheText : kPagesOfTheView);
  darkAction_->setEnabled(mode != Mode::PlainText);
  const bool phone = mode == Mode::Smartphone;
  auto* areaLayout = static_cast<QHBoxLayout*>(pageArea_->layout());
  // On a phone the page sits in a dark case in the middle of a grey surround.
  areaLayout->setStretch(0, phone ? 1 : 0);
  areaLayout->setStretch(1, phone ? 0 : 1);
  areaLayout->setStretch(2, phone ? 1 : 0);
  screenFrame_->setStyleSheet(phone ? QStringLiteral("#PreviewScreen { background: #2b2b2b; border-radius: 22px; }")
                                    : QString());
  screenFrame_->layout()->setContentsMargins(phone ? QMargins(kPhoneBezel, 3 * kPhoneBezel, kPhoneBezel, 3 * kPhoneBezel)
                                                   : QMargins());
  QPalette surround = pageArea_->palette();
  surround.setColor(QPalette::Window, phone ? QColor(0xD6, 0xD9, 0xDE) : palette().color(QPalette::Window));
  pageArea_->setPalette(surround);
  if (phone)
    screenFrame_->setFixedWidth(kPhoneWidth + 2 * kPhoneBezel);
  else {
    screenFrame_->setMinimumWidth(0);
    screenFrame_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  if (view_) {
    // A phone's scroll bar lies over the page: the page has the screen's whole width. The
    // engine takes the change with the next load, so the page is loaded again.
    view_->setScrollBarsShown(!phone);
    if (phone)
      view_->widget()->setFixedWidth(kPhoneWidth);
    else {
      view_->widget()->setMinimumWidth(0);
      view_->widget()->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (phoneChanged && !shownFile_.isEmpty()) {
      loadPending_ = true;
      loadShownFile();
    } else {
      fitToPhone();
    }
  }
}

void PreviewPage::showPreview() {
  WaitCursor wait;
  const PreviewFiles::Built built = files_.buildNext();
  if (!built.error.isEmpty()) {
    // An old preview would show a newsletter that is no longer the one being edited.
    shownFile_.clear();
    plainTextDue_ = false;
    plainText_->clear();
    browserAction_->setEnabled(false);
    if (view_) view_->showFile(QString());
    ShowError(this, built.error);
    return;
  }
  shownFile_ = built.file;
  browserAction_->setEnabled(true);
  // The text version is made once the page has loaded, or at once when it is what is shown:
  // on a big newsletter it takes tens of milliseconds, which the page should not wait for.
  plainTextDue_ = true;
  if (mode_ == Mode::PlainText) showPlainText();
  loadPending_ = true;
  loadShownFile();
}

void PreviewPage::showPlainText() {
  if (!plainTextDue_) return;
  plainTextDue_ = false;
  WaitCursor wait;
  // The fixed-width font is looked up with the first text version, not while the program starts.
  if (plainText_->font() != QFontDatabase::systemFont(QFontDatabase::FixedFont))
    plainText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  plainText_->setPlainText(files_.plainText());
}

void PreviewPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  loadShownFile();
}

void PreviewPage::loadShownFile() {
  if (!loadPending_) return;
  if (view_) {
    loadPending_ = false;
    if (mode_ == Mode::Smartphone) view_->setZoom(1);
    view_->showFile(shownFile_);
    return;
  }
  // The engine comes when the page is on screen, after the window has been drawn: a start
  // on a template opens on this page, and the window appears without waiting for the engine.
  if (!isVisible() || creationScheduled_ || !failure_->isHidden()) return;
  creationScheduled_ = true;
  QTimer::singleShot(0, this, &PreviewPage::createView);
}

void PreviewPage::createView() {
  if (view_) return;
  // Loading the engine holds the program up for a moment: the window is drawn first.
  if (!isVisible()) {
    creationScheduled_ = false;  // shown again later, the page asks again
    return;
  }
  QWindow* shown = window()->windowHandle();
  if (!shown || !shown->isExposed()) {
    QTimer::singleShot(50, this, &PreviewPage::createView);
    return;
  }
  creationScheduled_ = false;
  QString error;
  bool made = false;
  {
    WaitCursor wait;
    made = makeView(&error);
  }
  if (!made) {
    showEngineFailure(error);
    return;
  }
  loadShownFile();
}

bool PreviewPage::makeView(QString* error) {
  HtmlViewHooks hooks;
  hooks.openLink = [this](const QUrl& link) { openLink(link); };
  hooks.mayReadFile = &PreviewFiles::MayReadFile;
  hooks.loaded = [this](bool ok) { pageLoaded(ok); };
  view_ = CreateHtmlView(screenFrame_, hooks, error);
  if (!view_) return false;
  view_->widget()->setObjectName(QStringLiteral("WebBrowser5"));
  screenFrame_->layout()->addWidget(view_->widget());
  setMode(mode_);
  return true;
}

void PreviewPage::warmUpEngine() {
  if (view_ || !failure_->isHidden()) return;
  // The preview's own view is made when the page is shown: a view made on the hidden page
  // often held the newsletter's first paint back until the whole page had loaded (a second
  // and more on a big newsletter). The engine stays up after this view has gone, and the
  // preview's view is then made in no time.
  auto blankView = std::make_shared<QPointer<QWidget>>();
  HtmlViewHooks hooks;
  hooks.loaded = [this, blankView](bool) {
    warmedUp_ = true;
    if (*blankView) (*blankView)->deleteLater();
  };
  QString ignored;  // the first preview makes its view and says why the engine is missing
  HtmlView* blank = CreateHtmlView(this, hooks, &ignored);
  if (!blank) return;
  *blankView = blank->widget();
  blank->widget()->hide();  // stays hidden when the page is shown
  blank->showFile(QString());
}

void PreviewPage::setDark(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  darkAction_->setChecked(dark);
  // The page is loaded again: darkening changes it in place, and light is how it was written.
  if (!shownFile_.isEmpty()) {
    loadPending_ = true;
    loadShownFile();
  }
}

void PreviewPage::pageLoaded(bool ok) {
  // The page is on screen: now the text version may take its moment.
  showPlainText();
  if (ok && dark_ && view_ && !shownFile_.isEmpty()) {
    view_->inspect(DarkModeScript(), [this, ok](const QVariant&) {
      fitToPhone();
      emit previewLoaded(ok);
    });
    return;
  }
  fitToPhone();
  emit previewLoaded(ok);
}

void PreviewPage::showEngineFailure(const QString& reason) {
  // Said once in a message, and kept on the page for as long as there is no preview.
  failure_->setText(reason);
  failure_->show();
  showPlainText();  // the text version needs no engine
  ShowError(this, reason);
}

void PreviewPage::fitToPhone() {
  if (!view_) return;
  view_->setZoom(1);
  if (mode_ != Mode::Smartphone) return;
  measureForPhone(20);
}

void PreviewPage::measureForPhone(int triesLeft) {
  // Phones' mail programs shrink a page wider than the screen until it fits, as here: the
  // page is measured at its natural size against the screen's width, then scaled. A page laid
  // out for phones fits as it is; its style block has taken the screen's width.
  view_->inspect(QStringLiteral("[document.documentElement.scrollWidth, document.documentElement.clientWidth]"),
                 [this, triesLeft](const QVariant& widths) {
                   const QVariantList sizes = widths.toList();
                   if (!view_ || mode_ != Mode::Smartphone || sizes.size() != 2) return;
                   const double pageWidth = sizes[0].toDouble();
                   const double room = sizes[1].toDouble();
                   if (room > kPhoneWidth && triesLeft > 0) {
                     // The engine has not yet taken the phone's width: measured again shortly.
                     QTimer::singleShot(100, this, [this, triesLeft] {
                       if (view_ && mode_ == Mode::Smartphone) measureForPhone(triesLeft - 1);
                     });
                     return;
                   }
                   // Two pixels spare: the engine rounds the scaled widths.
                   view_->setZoom(pageWidth > room && room > 0 ? room / (pageWidth + 2) : 1.0);
                 });
}

void PreviewPage::openLink(const QUrl& link) {
  if (PreviewFiles::MayOpenLink(link)) {
    OpenWithDefaultBrowser(link.toString(QUrl::FullyEncoded));
    return;
  }
  MessageRequest request;
  request.text = tr("Der Link „%1“ wird nicht geöffnet: Aus dem Newsletter öffnen sich nur Web- und "
                    "E-Mail-Adressen.")
                     .arg(link.toDisplayString());
  request.icon = MessageIcon::Information;
  Dialogs().message(this, request);
}

void PreviewPage::printNewsletter() {
  const PreviewFiles::Built built = [this] {
    WaitCursor wait;
    return files_.buildNext();
  }();
  if (!built.error.isEmpty()) {
    ShowError(this, built.error);
    return;
  }
  if (!printForm_) printForm_ = new TPrintForm(window());
  printForm_->setFileToShow(built.file);
  Dialogs().exec(printForm_);
}

}  // namespace brevora
