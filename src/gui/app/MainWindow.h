// The main window: menu bar, header picture, the seven pages, tool bar and status bar; the
// start-up steps that open the first template, and the close query.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "delivery/DeliveryCommands.h"
#include "document/NewsletterSession.h"
#include "document/TemplateCommands.h"
#include "platform/WindowsInfo.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace brevora {

class BlockPage;
class OnlineUpdate;
class PreviewPage;
class CheckWindow;
class NewsletterPlaces;

class LanguageManager;

// How much of the main window is built before it is shown.
enum class PageBuilding {
  AllAtOnce,        // every page with the window
  AfterFirstPaint,  // the first page with the window, the six behind it once it has been drawn,
                    // or at once when anything asks for one of them; the browser engine once
                    // the drawn window has been left alone for a moment
};

// What the program entry hands the main window.
struct StartContext {
  TWindowsInfo info;
  TAppPaths paths;
  QString startFile;  // first command-line argument, empty when none
  PageBuilding pages = PageBuilding::AllAtOnce;
};

class MainWindow : public QMainWindow, public TemplateHost, public DeliveryHost {
  Q_OBJECT
 public:
  MainWindow(StartContext context, LanguageManager& languages, QWidget* parent = nullptr);
  ~MainWindow() override;

  NewsletterSession& session() { return *session_; }
  TemplateCommands& commands() { return *commands_; }
  DeliveryCommands& delivery() { return *delivery_; }
  QTabWidget* pages() const { return pages_; }
  OnlineUpdate* onlineUpdate() const { return onlineUpdate_; }
  PreviewPage* previewPage();
  // The page of a tab, built if it was not yet.
  QWidget* page(int index);

  // Switches the interface language (the language menu).
  void switchLanguage(Language language);
  // Opens the help page of the interface language.
  void showHelp();
  // The newsletter check window (tool bar), started anew; and the places it leads to.
  void checkNewsletter();
  CheckWindow* checkWindow() const;
  NewsletterPlaces& newsletterPlaces();
  // A run-time message of this window by its key number ("IDS_" + n) in the active language.
  static QString ids(int number);

  // TemplateHost
  QWidget* window() override { return this; }
  void storeBlockEditor() override;
  void showLoadedTemplate() override;
  int currentPage() const override;
  void selectPage(int index) override;
  void pageChangeHandling() override;
  void updateTitle() override;
  void clearUndoHistory() override;
  void focusBlockList() override;
  void showStatus(const QString& text) override;
  void templateOpened() override;

  // DeliveryHost
  void selectFirstBlock() override;
  bool readyForMailOut() override;
  bool openTemplateFile(const std::filesystem::path& file) override;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildFrame();
  void buildMenus();
  void buildToolBar();
  void createPages();
  void buildHiddenPages();
  void putPage(int index, QWidget* page);
  void retranslate();
  void startUp();
  void openStartFile();
  void openLastOrDefault();
  void copySampleTemplates();
  void layoutAndColour();
  void markChanged();
  void applyOutlookState();
  // What selecting the single-mail and the mass-mail page runs.
  void singleMailPageSelected();
  void massMailPageSelected();

  StartContext context_;
  LanguageManager& languages_;
  std::unique_ptr<NewsletterSession> session_;
  std::unique_ptr<TemplateCommands> commands_;
  std::unique_ptr<DeliveryCommands> delivery_;

  // What the shell calls on each page of the editing pages.
  struct PageHooks {
    std::function<void()> loadFromSession;
    std::function<void()> retranslate;
  };
  std::vector<PageHooks> pageHooks_;
  static constexpr int kPageCount = 7;
  BlockPage* blockPage_ = nullptr;
  PreviewPage* previewPage_ = nullptr;
  bool hiddenPagesBuilt_ = false;  // the six pages behind the first
  bool previewShown_ = false;  // the preview page was the last page selected
  std::unique_ptr<NewsletterPlaces> places_;
  QPointer<CheckWindow> checkWindow_;

  QLabel* header_ = nullptr;
  QLabel* socialLink_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  bool startingUp_ = true;
  bool closing_ = false;

  QMenu* fileMenu_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  QMenu* expertMenu_ = nullptr;
  QMenu* externalMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  QAction* newAction_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* openSampleAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* exportMailAction_ = nullptr;
  QAction* exportHtmlAction_ = nullptr;
  QAction* exportTextAction_ = nullptr;
  QAction* printAction_ = nullptr;
  QAction* listSendAction_ = nullptr;
  QAction* quitAction_ = nullptr;
  QAction* externalMailClientAction_ = nullptr;
  QAction* externalOutlookAction_ = nullptr;
  QAction* externalEmlAction_ = nullptr;
  QAction* externalMsgAction_ = nullptr;
  QAction* rssAction_ = nullptr;
  QAction* helpFileAction_ = nullptr;
  QAction* noOutlookAction_ = nullptr;
  QAction* updateAtStartAction_ = nullptr;
  QAction* updateNowAction_ = nullptr;
  OnlineUpdate* onlineUpdate_ = nullptr;
  bool updateCheckStarted_ = false;
  QAction* infoAction_ = nullptr;
  QAction* germanAction_ = nullptr;
  QAction* englishAction_ = nullptr;
  QAction* helpTool_ = nullptr;
  QAction* openTool_ = nullptr;
  QAction* openSampleTool_ = nullptr;
  QAction* saveTool_ = nullptr;
  QAction* saveAsTool_ = nullptr;
  QAction* singleMailTool_ = nullptr;
  QAction* serialMailTool_ = nullptr;
  QAction* checkTool_ = nullptr;
};

}  // namespace brevora
