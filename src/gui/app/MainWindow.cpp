// The main window's frame and its start-up and closing steps.
#include "app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "check/CheckWindow.h"
#include "check/NewsletterPlaces.h"
#include "common/AfterFirstPaint.h"
#include "common/WhenIdle.h"
#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/GradientColouring.h"
#include "common/Icons.h"
#include "common/Language.h"
#include "common/PlacementStore.h"
#include "common/SystemServices.h"
#include "common/Text1252.h"
#include "common/WebLinkLabel.h"
#include "delivery/DeliveryPage.h"
#include "delivery/ExternalPicturesNotice.h"
#include "editing/BlockPage.h"
#include "editing/ColoursFontsPage.h"
#include "editing/GraphicsPage.h"
#include "editing/HeaderFooterPage.h"
#include "info/AboutBox.h"
#include "info/ProductWindow.h"
#include "info/TipWindow.h"
#include "platform/FileUtils.h"
#include "platform/MarkerFiles.h"
#include "preview/PreviewPage.h"
#include "update/OnlineUpdate.h"
#include "spelling/SpellAttach.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// The pages of the pager, by index.
constexpr int kPreviewPage = 4;
constexpr int kSingleMailPage = 5;
constexpr int kMassMailPage = 6;
// How long the program is left alone before the browser engine is brought up.
constexpr int kEngineWarmUpQuietMs = 1000;

// The run-time messages of the main window, by key number.
const char* const kMessages[] = {
    nullptr,
    QT_TRANSLATE_NOOP("brevora::MainWindow",
                      "\"Language.ini\" konnte im Programmordner nicht geschrieben werden; die gewählte Sprache "
                      "gilt daher nur bis zum Programmende.\n%1"),
    QT_TRANSLATE_NOOP("brevora::MainWindow", "Diese Seite folgt mit einer späteren Version von Brevora pro."),
    QT_TRANSLATE_NOOP("brevora::MainWindow", "Der Ordner für die Benutzerdaten konnte nicht angelegt werden.\n%1"),
    QT_TRANSLATE_NOOP("brevora::MainWindow", "help.html"),
};

// The header across the top: the header picture, or the program title on the gradient
// when the picture is missing.
class HeaderBanner : public QLabel {
 public:
  // A picture file that cannot be loaded gives a null pixmap, which selects the drawn title at 56
  // pixels high. With a picture, the banner is as high as the picture but at most 90 pixels, and a
  // taller picture is scaled down in paintEvent.
  HeaderBanner(const QString& picture, QWidget* parent) : QLabel(parent), picture_(picture) {
    setObjectName("HeaderPicture");
    setFixedHeight(picture_.isNull() ? 56 : std::min(90, picture_.height()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!picture_.isNull()) {
      // Made once per size: the picture keeps its proportions at the window's height, and a
      // wider window continues its right edge (the banner's plain background) to the end.
      if (scaledFor_ != size()) {
        // No scaling when the picture already has the banner's height.
        const QPixmap fitted = picture_.height() == height()
                                   ? picture_
                                   : picture_.scaledToHeight(height(), Qt::SmoothTransformation);
        // scaledFor_ starts as an invalid size, so the first paint always builds the cache.
        scaled_ = QPixmap(size());
        QPainter compose(&scaled_);
        compose.drawPixmap(0, 0, fitted);
        if (fitted.width() < width())
          compose.drawPixmap(QRect(fitted.width(), 0, width() - fitted.width(), height()), fitted,
                             QRect(fitted.width() - 1, 0, 1, fitted.height()));
        scaledFor_ = size();
      }
      painter.drawPixmap(0, 0, scaled_);
      return;
    }
    // Without the picture: a left-to-right gradient between two blues, with the program title in
    // 18-point bold white, 18 pixels in from the left.
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    gradient.setColorAt(1, QColor(0x6F, 0x9F, 0xD8));
    painter.fillRect(rect(), gradient);
    QFont font = this->font();
    font.setPointSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ProgramTitle());
  }

 private:
  QPixmap picture_;
  QPixmap scaled_;
  QSize scaledFor_;
};

}  // namespace

// Looks up a message by its key number. Key 0 (the nullptr entry), negatives and numbers past the
// table give an empty string. Otherwise the source text is translated in the context named in
// kMessages, so it comes back in the current language.
QString MainWindow::ids(int number) {
  constexpr int count = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
  if (number <= 0 || number >= count) return {};
  return QCoreApplication::translate("brevora::MainWindow", kMessages[number]);
}

// The session is made before the command objects, which are built on it. buildFrame must run
// before retranslate, which sets texts on the tabs, menus and tools that buildFrame creates.
// startingUp_ stays set while startUp loads the first template, so that loading counts as no edit.
MainWindow::MainWindow(StartContext context, LanguageManager& languages, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)), languages_(languages) {
  setObjectName("MainForm");
  startingUp_ = true;
  session_ = std::make_unique<NewsletterSession>(context_.paths, languages_.language());
  commands_ = std::make_unique<TemplateCommands>(*session_, *this);
  delivery_ = std::make_unique<DeliveryCommands>(*session_, *this);
  session_->newsletterDate = QDate::currentDate().toString("dd.MM.yyyy").toStdString();

  setMinimumSize(950, 650);
  resize(950, 652);
  buildFrame();
  retranslate();
  // The window is centred on the primary screen's free area only when no stored placement was
  // restored.
  if (!RestoreWindowPlacement(this, "brevora", "MainForm")) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  startUp();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::page(int index) {
  if (index < 0 || index >= kPageCount) return nullptr;
  if (index > 0) buildHiddenPages();
  return pages_->widget(index);
}

// previewPage_ exists only once buildHiddenPages has run, so it is built on demand here.
PreviewPage* MainWindow::previewPage() {
  buildHiddenPages();
  return previewPage_;
}

// places_ is made in buildHiddenPages, so it is built on demand here.
NewsletterPlaces& MainWindow::newsletterPlaces() {
  buildHiddenPages();
  return *places_;
}

void MainWindow::buildFrame() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The path is built by plain joining, so ProgramDir must end in a separator.
  header_ = new HeaderBanner(QString::fromStdString(context_.paths.ProgramDir) + "recom/m_head.jpg", central);
  socialLink_ = new WebLinkLabel(QStringLiteral("Korvane Community"), QUrl(QStringLiteral("https://korvane.example/community")),
                                 Qt::white, header_);
  socialLink_->setObjectName("SocialMediaLink");
  // The stretch pushes the link to the banner's bottom right.
  auto* headerLayout = new QHBoxLayout(header_);
  headerLayout->addStretch(1);
  headerLayout->addWidget(socialLink_, 0, Qt::AlignBottom | Qt::AlignRight);
  layout->addWidget(header_);

  pages_ = new QTabWidget(central);
  pages_->setObjectName("AdvToolBarPager1");
  pages_->setDocumentMode(true);
  layout->addWidget(pages_, 1);
  createPages();
  // Connected only after createPages, so the tabs added there report no change of page.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int) { pageChangeHandling(); });

  setCentralWidget(central);
  buildMenus();
  buildToolBar();
  statusBar()->setObjectName("StatusBar1");
  statusBar()->addPermanentWidget(new ExternalPicturesNotice(*delivery_, *session_, this));
  // The tool tip of a shortened message goes with the message.
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
    if (message.isEmpty()) statusBar()->setToolTip(QString());
  });
}

// The block page is always built at once and holds tab 0. With AllAtOnce the other pages follow
// directly. Otherwise they are built by whichever comes first: a tab click, the first paint, or
// any call that needs them.
void MainWindow::createPages() {
  auto* blocks = new BlockPage(*session_, pages_);
  blocks->setObjectName("BlockPage");
  pages_->addTab(blocks, QString());
  // Each page adds two hooks, one that loads it from the session and one that retranslates it.
  // showLoadedTemplate runs the load hooks in the order the pages were added.
  pageHooks_.push_back({[blocks] { blocks->loadFromSession(); }, [blocks] { blocks->retranslate(); }});
  blockPage_ = blocks;
  connect(blocks, &BlockPage::documentChanged, this, &MainWindow::markChanged);
  connect(blocks, &BlockPage::workingFileRefused, this,
          [this](const QString& reason) { commands_->continueAsUntitledCopy(reason); });
  AttachSpellChecking(QString::fromStdString(session_->paths().UserDataDir), this, blocks);

  if (context_.pages == PageBuilding::AllAtOnce) {
    buildHiddenPages();
    return;
  }
  // Until the other pages are built, empty stand-ins hold their tabs. A click on a tab
  // builds them before the tab changes.
  for (int index = 1; index < kPageCount; ++index) pages_->addTab(new QWidget(pages_), QString());
  // buildHiddenPages returns at once after its first run, so later clicks cost nothing.
  connect(pages_->tabBar(), &QTabBar::tabBarClicked, this, [this] { buildHiddenPages(); });
  AfterFirstPaint::Run(this, [this] {
    buildHiddenPages();
    // The browser engine takes seconds to come up, which the first preview would wait for:
    // it comes up in the background once the user has left the drawn window alone a moment.
    WhenIdle::Run(this, kEngineWarmUpQuietMs, [this] { previewPage_->warmUpEngine(); });
  });
}

void MainWindow::putPage(int index, QWidget* page) {
  if (index >= pages_->count()) {
    pages_->addTab(page, QString());
    return;
  }
  // The page takes its stand-in's place; the page shown stays shown, and no change of page
  // is reported for the exchange.
  const QSignalBlocker quiet(pages_);
  // Removing the current tab moves the selection, so the current index is noted and set back after
  // the insert.
  const int current = pages_->currentIndex();
  QWidget* standIn = pages_->widget(index);
  const QString text = pages_->tabText(index);
  pages_->removeTab(index);
  pages_->insertTab(index, page, text);
  pages_->setCurrentIndex(current);
  standIn->deleteLater();
}

// The flag is set before anything is built, so a call made during the building returns at once
// instead of building the pages twice.
void MainWindow::buildHiddenPages() {
  if (hiddenPagesBuilt_) return;
  hiddenPagesBuilt_ = true;
  // A page showing the newsletter it is built for is no edit of it.
  const bool startingUp = std::exchange(startingUp_, true);
  NewsletterSession& session = *session_;
  auto* headerFooter = new HeaderFooterPage(session, pages_);
  headerFooter->setObjectName("HeaderFooterPage");
  putPage(1, headerFooter);
  pageHooks_.push_back({[headerFooter] { headerFooter->loadFromSession(); }, [headerFooter] { headerFooter->retranslate(); }});
  connect(headerFooter, &HeaderFooterPage::documentChanged, this, &MainWindow::markChanged);
  auto* graphics = new GraphicsPage(session, pages_);
  graphics->setObjectName("GraphicsPage");
  putPage(2, graphics);
  pageHooks_.push_back({[graphics] { graphics->loadFromSession(); }, [graphics] { graphics->retranslate(); }});
  connect(graphics, &GraphicsPage::documentChanged, this, &MainWindow::markChanged);
  auto* colours = new ColoursFontsPage(session, pages_);
  colours->setObjectName("ColoursFontsPage");
  putPage(3, colours);
  pageHooks_.push_back({[colours] { colours->loadFromSession(); }, [colours] { colours->retranslate(); }});
  connect(colours, &ColoursFontsPage::documentChanged, this, &MainWindow::markChanged);
  previewPage_ = new PreviewPage(session, pages_);
  putPage(kPreviewPage, previewPage_);
  auto* singleMail = new DeliveryPage(true, pages_);
  singleMail->setObjectName("SingleMailPage");
  putPage(kSingleMailPage, singleMail);
  auto* massMail = new DeliveryPage(false, pages_);
  massMail->setObjectName("SerialMailPage");
  putPage(kMassMailPage, massMail);
  // Made after the block, header-and-footer and graphics pages, which it is handed.
  places_ = std::make_unique<NewsletterPlaces>(session, *this, blockPage_, headerFooter, graphics);
  AttachSpellChecking(headerFooter);

  // Long texts show their beginning, not their end. The controls on the gradient take their
  // colours once their page is shown, laid out (pageChangeHandling).
  for (int index = 1; index < kPageCount; ++index)
    for (QLineEdit* field : pages_->widget(index)->findChildren<QLineEdit*>()) field->setCursorPosition(0);
  startingUp_ = startingUp;
}

void MainWindow::buildMenus() {
  // Makes an action owned by the window, named for lookup and wired to slot. Its text comes later,
  // from retranslate.
  auto action = [this](const char* name, auto slot) {
    auto* result = new QAction(this);
    result->setObjectName(name);
    connect(result, &QAction::triggered, this, slot);
    return result;
  };
  auto later = [this](const char* name) {
    // The command comes with a later version: present, not yet usable.
    auto* result = new QAction(this);
    result->setObjectName(name);
    result->setEnabled(false);
    return result;
  };

  fileMenu_ = menuBar()->addMenu(QString());
  fileMenu_->setObjectName("Datei1");
  newAction_ = action("NeueVorlage1", [this] { commands_->newTemplate(); });
  openAction_ = action("Vorlageffnen1", [this] { commands_->openTemplate(); });
  openSampleAction_ = action("Mustervorlageffnen1", [this] { commands_->openSampleTemplate(); });
  saveAction_ = action("Vorlagespeichern1", [this] { commands_->save(); });
  saveAsAction_ = action("Vorlagespeichernunter1", [this] { commands_->saveAs(); });
  newAction_->setShortcut(QKeySequence::New);
  openAction_->setShortcut(QKeySequence::Open);
  saveAction_->setShortcut(QKeySequence::Save);
  fileMenu_->addActions({newAction_, openAction_, openSampleAction_, saveAction_, saveAsAction_});
  fileMenu_->addSeparator();
  exportMenu_ = fileMenu_->addMenu(QString());
  exportMenu_->setObjectName("Exportierenals1");
  exportMailAction_ = action("EMailDatei1", [this] { delivery_->exportMail(); });
  exportHtmlAction_ = action("HTMLDatei1", [this] { delivery_->exportHtml(); });
  exportTextAction_ = action("TextDatei1", [this] { delivery_->exportText(); });
  exportMenu_->addActions({exportMailAction_, exportHtmlAction_, exportTextAction_});
  printAction_ = action("Newsletterausdrucken1", [this] { previewPage()->printNewsletter(); });
  printAction_->setShortcut(QKeySequence::Print);
  fileMenu_->addAction(printAction_);
  listSendAction_ = action("AnListesenden1", [this] { delivery_->listSend(); });
  fileMenu_->addAction(listSendAction_);
  fileMenu_->addSeparator();
  quitAction_ = action("Programmbeenden1", [this] { close(); });
  fileMenu_->addAction(quitAction_);

  expertMenu_ = menuBar()->addMenu(QString());
  expertMenu_->setObjectName("Expertenoptionen1");
  externalMenu_ = expertMenu_->addMenu(QString());
  externalMenu_->setObjectName("NewslettermitexternenBildern1");
  // Captures action by reference, which holds because it is used only inside this function.
  auto external = [this, &action](const char* name, ExternalPicturesCommand command) {
    return action(name, [this, command] { delivery_->externalPictures(command); });
  };
  externalMailClientAction_ = external("mitEMailProgrammversenden2", ExternalPicturesCommand::SendWithMailProgram);
  externalOutlookAction_ = external("mitOutlookversenden2", ExternalPicturesCommand::SendWithOutlook);
  externalEmlAction_ = external("EMailDateispeichern1", ExternalPicturesCommand::SaveEml);
  externalMsgAction_ = external("OutlookVorlagespeichern1", ExternalPicturesCommand::SaveMsg);
  externalMenu_->addActions({externalMailClientAction_, externalOutlookAction_, externalEmlAction_, externalMsgAction_});
  rssAction_ = action("RSSFeedausNewsletter1", [this] { delivery_->exportRss(); });
  expertMenu_->addAction(rssAction_);

  helpMenu_ = menuBar()->addMenu(QString());
  helpMenu_->setObjectName("Hilfe1");
  helpFileAction_ = action("Hilfedatei1", [this] { showHelp(); });
  helpFileAction_->setShortcut(QKeySequence::HelpContents);
  // The check mark is set from what toggleNoOutlook returns, not left at the state Qt toggled on
  // the click.
  noOutlookAction_ = action("OhneOutlookIntegrationstarten1",
                           [this] { noOutlookAction_->setChecked(delivery_->toggleNoOutlook()); });
  noOutlookAction_->setCheckable(true);
  updateAtStartAction_ = later("NachUpdatessuchen1");
  updateAtStartAction_->setCheckable(true);
  updateNowAction_ = later("Update1");
  // The lambda uses onlineUpdate_, which is only made further down. It runs on a click, by which
  // time it is set.
  infoAction_ = action("Info1", [this] {
    AboutBox about(context_.paths, this);
    about.setOutlookState(delivery_->outlookState().IntegrationOn, delivery_->outlookState().Outlook64Bit);
    // Passes OnlineUpdate's administrator answer and a callback that runs checkForUpdates(true).
    about.offerUpdateCheck(onlineUpdate_->administrator(), [this] { onlineUpdate_->checkForUpdates(true); });
    Dialogs().exec(&about);
  });
  helpMenu_->addActions({helpFileAction_, noOutlookAction_, updateAtStartAction_, updateNowAction_});
  // The administrator check runs once, here, and its result is handed to OnlineUpdate.
  onlineUpdate_ = new OnlineUpdate(context_.paths, this, IsAdministrator());
  onlineUpdate_->attach(updateAtStartAction_, updateNowAction_);
  helpMenu_->addSeparator();
  helpMenu_->addAction(infoAction_);

  // The language menu is the same in both languages.
  languageMenu_ = menuBar()->addMenu("Language");
  languageMenu_->setObjectName("Language1");
  // The group makes the two entries exclusive: checking one unchecks the other.
  auto* group = new QActionGroup(this);
  germanAction_ = languageMenu_->addAction("Deutsch");
  germanAction_->setObjectName("Deutsch1");
  englishAction_ = languageMenu_->addAction("English");
  englishAction_->setObjectName("English1");
  for (QAction* entry : {germanAction_, englishAction_}) {
    entry->setCheckable(true);
    group->addAction(entry);
  }
  connect(germanAction_, &QAction::triggered, this, [this] { switchLanguage(Language::German); });
  connect(englishAction_, &QAction::triggered, this, [this] { switchLanguage(Language::English); });

  // exportMailAction_ and externalEmlAction_ share the mail-file icon.
  const std::pair<QAction*, const char*> icons[] = {
      {newAction_, "new"}, {openAction_, "open"}, {openSampleAction_, "open-sample"}, {saveAction_, "save"},
      {saveAsAction_, "save-as"}, {exportMailAction_, "mail-file"}, {exportHtmlAction_, "html-file"},
      {exportTextAction_, "text-file"}, {printAction_, "print"}, {quitAction_, "quit"},
      {externalMailClientAction_, "send"}, {externalOutlookAction_, "outlook"}, {externalEmlAction_, "mail-file"},
      {externalMsgAction_, "msg-file"}, {rssAction_, "rss"}, {helpFileAction_, "help-file"},
      {updateNowAction_, "update"}, {infoAction_, "info"}, {listSendAction_, "serial-mail"}};
  // The two switches of the Help menu carry no icon: a menu shows the checked state of an
  // entry with an icon only as a sunken frame round the icon, where a check mark is plain.
  for (const auto& [entry, icon] : icons) entry->setIcon(ProgramIcon(QString::fromLatin1(icon)));
}

// The tool buttons are actions of their own, not the menu's, so retranslate sets their texts and
// tool tips separately. The bar sits at the window's bottom and cannot be moved.
void MainWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("AdvToolBar1");
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setIconSize(QSize(24, 24));
  addToolBar(Qt::BottomToolBarArea, toolBar_);
  auto tool = [this](const char* name, const char* icon) {
    QAction* result = toolBar_->addAction(ProgramIcon(QString::fromLatin1(icon)), QString());
    result->setObjectName(name);
    return result;
  };
  helpTool_ = tool("HilfeButton", "help");
  connect(helpTool_, &QAction::triggered, this, &MainWindow::showHelp);
  toolBar_->addSeparator();
  openTool_ = tool("OpenButton", "open");
  connect(openTool_, &QAction::triggered, this, [this] { commands_->openTemplate(); });
  openSampleTool_ = tool("OpenSampleButton", "open-sample");
  connect(openSampleTool_, &QAction::triggered, this, [this] { commands_->openSampleTemplate(); });
  toolBar_->addSeparator();
  saveTool_ = tool("SaveButton", "save");
  connect(saveTool_, &QAction::triggered, this, [this] { commands_->save(); });
  saveAsTool_ = tool("SaveAsButton", "save-as");
  connect(saveAsTool_, &QAction::triggered, this, [this] { commands_->saveAs(); });
  toolBar_->addSeparator();
  singleMailTool_ = tool("DBAdvGlowButton2", "mail");
  connect(singleMailTool_, &QAction::triggered, this, [this] { delivery_->singleMailCommand(); });
  serialMailTool_ = tool("AdvGlowButton5", "serial-mail");
  connect(serialMailTool_, &QAction::triggered, this, [this] { delivery_->handOff(); });
  toolBar_->addSeparator();
  checkTool_ = tool("CheckButton", "check");
  connect(checkTool_, &QAction::triggered, this, &MainWindow::checkNewsletter);
}

CheckWindow* MainWindow::checkWindow() const { return checkWindow_.data(); }

void MainWindow::checkNewsletter() {
  // A new check window is made only while none is held, and it is set to delete itself when
  // closed.
  if (!checkWindow_) {
    checkWindow_ = new CheckWindow(newsletterPlaces(), CheckWindow::Mode::Tool, this);
    checkWindow_->setAttribute(Qt::WA_DeleteOnClose);
  }
  checkWindow_->show();
  checkWindow_->raise();
  checkWindow_->activateWindow();
  // Each call starts a check, also when the window was already open.
  checkWindow_->startCheck();
}

// Called from the constructor and on every LanguageChange. It only sets texts, so it can run any
// number of times.
void MainWindow::retranslate() {
  const QString tabs[] = {tr("Newsmeldungen "),     tr("Kopf- u. Fußzeile  "),   tr("Grafiken "),
                          tr("Farben und Schriften "), tr("Vorschau "),            tr("Einzelmail senden  "),
                          tr("Serienmail Programm  ")};
  // Bounded by both the tab count and the seven texts.
  for (int i = 0; i < pages_->count() && i < 7; ++i) pages_->setTabText(i, tabs[i]);

  fileMenu_->setTitle(tr("Datei"));
  newAction_->setText(tr("Neue Vorlage"));
  openAction_->setText(tr("Vorlage öffnen"));
  openSampleAction_->setText(tr("Mustervorlage öffnen"));
  saveAction_->setText(tr("Vorlage speichern"));
  saveAsAction_->setText(tr("Vorlage speichern unter..."));
  exportMenu_->setTitle(tr("Exportieren als..."));
  exportMailAction_->setText(tr("E-Mail Datei"));
  exportHtmlAction_->setText(tr("HTML Datei"));
  exportTextAction_->setText(tr("Text Datei"));
  printAction_->setText(tr("Newsletter ausdrucken"));
  listSendAction_->setText(tr("Newsletter an Liste senden …"));
  quitAction_->setText(tr("Programm beenden"));

  expertMenu_->setTitle(tr("Expertenoptionen"));
  externalMenu_->setTitle(tr("Newsletter mit externen Bildern"));
  externalMailClientAction_->setText(tr("mit E-Mail-Programm versenden"));
  externalOutlookAction_->setText(tr("mit Outlook versenden"));
  externalEmlAction_->setText(tr("E-Mail Datei speichern..."));
  externalMsgAction_->setText(tr("Outlook Datei speichern..."));
  rssAction_->setText(tr("RSS-Feed aus Newsletter"));

  helpMenu_->setTitle(tr("Hilfe"));
  helpFileAction_->setText(tr("Hilfedatei"));
  noOutlookAction_->setText(tr("Ohne Outlook Integration starten"));
  updateAtStartAction_->setText(tr("beim Programmstart auf Updates überprüfen"));
  updateNowAction_->setText(tr("Jetzt auf Updates überprüfen"));
  infoAction_->setText(tr("Info"));

  helpTool_->setText(tr("Hilfe"));
  helpTool_->setToolTip(tr("Programmhilfe anzeigen"));
  openTool_->setText(tr("Vorlage öffnen"));
  // The disambiguation lets the open-sample tool have a translation of its own, although its
  // source text equals the open tool's.
  openSampleTool_->setText(tr("Vorlage öffnen", "Werkzeugleiste: Mustervorlage"));
  saveTool_->setText(tr("Speichern"));
  saveAsTool_->setText(tr("Speichern unter..."));
  // A tool button drops the "..." of its action's text unless it is given as icon text.
  saveAsTool_->setIconText(saveAsTool_->text());
  singleMailTool_->setText(tr("Einzelmail senden"));
  serialMailTool_->setText(tr("Serienmail Programm"));
  serialMailTool_->setToolTip(DeliveryCommands::handOffHint());
  delivery_->retranslate();
  // Taken from CheckWindow's translation context, so it matches that window's own wording.
  checkTool_->setText(CheckWindow::tr("Newsletter prüfen"));
  socialLink_->setToolTip(tr("Korvane im Netz"));
}

// Order matters. The language check mark and the social link follow the language in use. The first
// template is loaded while startingUp_ is still set, and only then is saved set and startingUp_
// cleared.
void MainWindow::startUp() {
  session_->workspace().Clear();
  const bool english = languages_.language() == Language::English;
  (english ? englishAction_ : germanAction_)->setChecked(true);
  // The social link is shown only with German.
  socialLink_->setVisible(!english);
  pages_->setCurrentIndex(0);
  session_->workspace().Clear();

  if (!context_.startFile.isEmpty()) openStartFile();
  else openLastOrDefault();
  delivery_->detectOutlook();
  applyOutlookState();

  session_->saved = true;
  startingUp_ = false;
  // The tip window appears unless the marker file NoTip.ini is found.
  if (!fs::exists(OwnFileToRead(context_.paths, "NoTip.ini"))) {
    TipWindow tip(context_.paths, this);
    Dialogs().exec(&tip);
  }
  // A list send cut off by a crash or a power loss is offered over the drawn window.
  AfterFirstPaint::Run(this, [this] { delivery_->offerResume(true); });
}

// After a template is opened, an interrupted list send is offered again, this time with false
// instead of the start-up's true.
void MainWindow::templateOpened() { delivery_->offerResume(false); }

// Returns false while there are unsaved changes, without asking, just as it does when the file
// cannot be opened. On success the current page is refreshed as after a change of page.
bool MainWindow::openTemplateFile(const fs::path& file) {
  if (!session_->saved) return false;
  if (!commands_->openAsWorkingFile(PathText(file))) return false;
  pageChangeHandling();
  return true;
}

void MainWindow::openStartFile() {
  // The start file is opened as given: the file system tells names apart by case.
  if (!commands_->openAsWorkingFile(context_.startFile, true)) {
    // A start file that cannot be opened leaves the program on the last or default one.
    openLastOrDefault();
    return;
  }
  pageChangeHandling();
}

// Sets the working and save file names and takes the revert copy before loading. The pages are
// filled from the session before any load message is reported, and the sample templates are copied
// at the end.
void MainWindow::openLastOrDefault() {
  const StartTemplate start = ChooseStartTemplate(context_.paths);
  session_->workingFile = start.workingFile;
  session_->saveFileName = start.saveFileName;
  commands_->takeRevertCopy();
  updateTitle();
  const WorkspaceMessage message = session_->loadWorkingFile();
  showLoadedTemplate();
  commands_->continueAsCopyWhenReadOnly();
  if (message) commands_->report(MessageText(message), message.isError);
  copySampleTemplates();
}

void MainWindow::copySampleTemplates() {
  const fs::path samples(context_.paths.SampleTemplatesDir);
  for (const fs::path& file : ListFilesByMask(samples, "*.brv")) {
    // Files whose names start with a dot are skipped.
    if (file.filename().string().rfind('.', 0) == 0) continue;
    // A copy that fails (documents folder missing) is left out: the sample then opens with
    // its defaults and says so. A copy that is already the same is left as it is, so that an
    // ordinary start writes nothing.
    const fs::path target = fs::path(context_.paths.UserTemplatesDir) / file.filename();
    const std::optional<std::string> sample = ReadFileBytes(file);
    // An unreadable target gives an empty optional, which never equals a read sample, so the
    // sample is written.
    if (!sample || ReadFileBytes(target) == sample) continue;
    static_cast<void>(WriteFileAtomically(target, *sample, Durability::WorkingCopy));
  }
}

void MainWindow::storeBlockEditor() {
  blockPage_->storeBlockEditor();
}

// Pages not yet built have no hook and are not filled here.
void MainWindow::showLoadedTemplate() {
  for (const PageHooks& hooks : pageHooks_) hooks.loadFromSession();
  blockPage_->showBlocksAfterLoad();
  // Long texts show their beginning, not their end.
  for (QLineEdit* field : pages_->findChildren<QLineEdit*>()) field->setCursorPosition(0);
}

int MainWindow::currentPage() const { return pages_->currentIndex(); }

void MainWindow::selectPage(int index) { pages_->setCurrentIndex(index); }

void MainWindow::pageChangeHandling() {
  // Runs after every change of page, the user's or the program's own. The WYSIWYG tool bar
  // belongs to its tab and comes back with it without help.
  if (!blockPage_) return;  // the pages are still being made
  buildHiddenPages();
  QListWidget* list = blockPage_->blockList();
  // The block list's selection is noted and restored with the list's signals blocked, so setting
  // it back does not count as a new choice.
  const int selected = list->currentRow();
  const int index = pages_->currentIndex();
  // Back from the preview, the editor shows the block as it was stored for the preview.
  if (index < kPreviewPage && previewShown_) blockPage_->showStoredBlock();
  // previewShown_ records whether the preview is the page now shown, so the stored block comes
  // back only on leaving the preview.
  previewShown_ = index == kPreviewPage;
  ColourControlsOnGradient(pages_->widget(index));
  if (index == kPreviewPage) {
    // The block editor is stored before the preview is drawn, so the preview includes edits not
    // yet stored.
    storeBlockEditor();
    previewPage_->showPreview();
  } else if (index == kSingleMailPage) {
    singleMailPageSelected();
  } else if (index == kMassMailPage) {
    massMailPageSelected();
  }
  const QSignalBlocker quiet(list);
  list->setCurrentRow(selected);
}

void MainWindow::singleMailPageSelected() { delivery_->singleMailPage(); }

void MainWindow::massMailPageSelected() { delivery_->massMailPage(); }

// The title shows the program title and, in brackets, the working file's name. The tool tip is the
// full path, or for an untitled copy the file it was copied from.
void MainWindow::updateTitle() {
  setWindowTitle(ProgramTitle() + " [" + FromNativePath(session_->workingFile.filename().string()) + "]");
  // The title names only the file; the window's tool tip says where it is.
  const QString path = FromNativePath(session_->workingFile.string());
  setToolTip(session_->isUntitledCopy()
                 ? tr("Unbenannte Kopie von %1").arg(FromNativePath(session_->untitledOriginal.string()))
                 : path);
}

void MainWindow::clearUndoHistory() { blockPage_->clearUndoHistory(); }

void MainWindow::focusBlockList() {
  // Entering the list stores the block editor, as a click into it would.
  blockPage_->blockList()->setFocus();
}

// The two external-pictures commands tied to the integration are usable only while outlookState
// reports IntegrationOn.
void MainWindow::applyOutlookState() {
  noOutlookAction_->setChecked(delivery_->noOutlookMarker());
  externalOutlookAction_->setEnabled(delivery_->outlookState().IntegrationOn);
  externalMsgAction_->setEnabled(delivery_->outlookState().IntegrationOn);
}

void MainWindow::selectFirstBlock() { blockPage_->showBlocksAfterLoad(); }

bool MainWindow::readyForMailOut() {
  // Every send, export and hand-off passes here first.
  return CheckWindow::CheckBeforeDelivery(newsletterPlaces(), this);
}

void MainWindow::showStatus(const QString& text) {
  // A long path is shortened in its middle, where the folders are, so that the file's name
  // stays in sight; the whole text is the tool tip.
  QStatusBar* bar = statusBar();
  // The bar spans the window; before the window is first laid out, only the window knows it.
  const int room = std::max(200, std::max(bar->width(), width()) - 24);
  const QString shown = bar->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
  // The tool tip is set only when the text was shortened.
  bar->setToolTip(shown == text ? QString() : text);
  // The message goes after 20 seconds.
  bar->showMessage(shown, 20000);
}

// Changes reported while startingUp_ is set are ignored; this covers loading a start template and
// building the pages.
void MainWindow::markChanged() {
  if (!startingUp_) session_->saved = false;
}

void MainWindow::switchLanguage(Language language) {
  languages_.apply(language);
  session_->setLanguage(language);
  (language == Language::English ? englishAction_ : germanAction_)->setChecked(true);
  const Outcome written = WriteLanguageFile(OwnFileToWrite(context_.paths, "Language.ini"), language);
  if (!written) {
    MessageRequest request;
    request.text = ids(1).arg(FailureText(written));
    request.icon = MessageIcon::Warning;
    Dialogs().message(this, request);
  }
}

// Message 4 is the help file's name, translated, so each language names its own file in the help
// folder. ProgramDir must end in a separator.
void MainWindow::showHelp() {
  OpenDocument(QString::fromStdString(context_.paths.ProgramDir) + "help/" + ids(4));
}

// fileMenu_ is null until buildMenus has run, so a LanguageChange before then does not
// retranslate.
void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && fileMenu_) retranslate();
  QMainWindow::changeEvent(event);
}

// closing_ makes closeQuery run only once: after it has agreed, a further close request goes
// straight through. The product window appears unless NoWer.ini exists, and the placement is saved
// last.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!closing_ && !commands_->closeQuery()) {
    event->ignore();
    return;
  }
  closing_ = true;
  clearUndoHistory();
  session_->workspace().Clear();
  // This marker is looked up directly in UserDataDir, which must therefore end in a separator.
  if (!QFileInfo::exists(QString::fromStdString(context_.paths.UserDataDir) + "NoWer.ini")) {
    ProductWindow products(context_.paths, this);
    Dialogs().exec(&products);
  }
  SaveWindowPlacement(this, "brevora", "MainForm");
  event->accept();
}

// Every show clears startingUp_, but the online update's start-up work is started only on the
// first show.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  startingUp_ = false;
  if (!updateCheckStarted_) {
    updateCheckStarted_ = true;
    onlineUpdate_->startWithProgram();
  }
  layoutAndColour();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layoutAndColour();
}

void MainWindow::layoutAndColour() {
  for (int i = 0; i < pages_->count(); ++i) ColourControlsOnGradient(pages_->widget(i));
}

}  // namespace brevora
