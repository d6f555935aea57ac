// Page "Vorschau" / "Preview" of the main window: the newsletter as its readers will see it,
// on a desktop (the 600-pixel page), on a phone (a screen 375 pixels wide, whose width the
// page's layout for phones takes) or as the plain text the e-mail carries, in light or, as
// mail programs in dark mode show it, dark; with a button that opens it in the user's web
// browser. The page also runs the print command ("Newsletter ausdrucken"), which shares its
// preview files.
// The browser engine is created the first time the page is shown, not before.
#pragma once

#include <QWidget>

#include "document/NewsletterSession.h"
#include "preview/PreviewFiles.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;

namespace brevora {

class HtmlView;
class TPrintForm;

class PreviewPage : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { Desktop, Smartphone, PlainText };
  static constexpr int kPhoneWidth = 375;

  PreviewPage(const NewsletterSession& session, QWidget* parent = nullptr);
  ~PreviewPage() override;

  // Writes the preview files and shows the next one (the preview page was selected).
  void showPreview();
  // The print command: writes the preview files and shows the next one in the print view.
  void printNewsletter();
  // Brings the browser engine up while the page is hidden, with a blank page in a view of
  // its own, so that the first preview does not wait for it. Quiet when the engine cannot be
  // loaded: the first preview says why. Called once, when the drawn window is first idle.
  void warmUpEngine();
  // The warm-up's blank page has loaded: the engine is up.
  bool warmedUp() const { return warmedUp_; }

  void setMode(Mode mode);
  Mode mode() const { return mode_; }
  // The page as mail programs in dark mode show it (desktop and phone views).
  void setDark(bool dark);
  bool isDark() const { return dark_; }
  void retranslate();

  PreviewFiles& files() { return files_; }
  // The file shown last (empty before the first preview).
  QString shownFile() const { return shownFile_; }
  // The engine's view; null until the page was first shown with a preview.
  HtmlView* view() const { return view_; }
  QPlainTextEdit* plainTextView() const { return plainText_; }
  QWidget* phoneFrame() const;
  TPrintForm* printForm() const { return printForm_; }

 signals:
  // The view finished loading the shown file (false: it could not be shown).
  void previewLoaded(bool ok);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildToolBar();
  void createView();
  bool makeView(QString* error);
  void loadShownFile();
  void fitToPhone();
  void measureForPhone(int triesLeft);
  void openLink(const QUrl& link);
  void showEngineFailure(const QString& reason);
  void showPlainText();
  void pageLoaded(bool ok);

  PreviewFiles files_;
  Mode mode_ = Mode::Desktop;
  bool dark_ = false;
  QString shownFile_;
  bool loadPending_ = false;
  bool creationScheduled_ = false;
  bool warmedUp_ = false;
  bool plainTextDue_ = false;   // the text view does not yet hold the shown newsletter's text

  QToolBar* toolBar_ = nullptr;
  QActionGroup* modes_ = nullptr;
  QAction* desktopAction_ = nullptr;
  QAction* phoneAction_ = nullptr;
  QAction* plainTextAction_ = nullptr;
  QAction* darkAction_ = nullptr;
  QAction* browserAction_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QWidget* pageArea_ = nullptr;   // grey surround of the page or the phone
  QFrame* screenFrame_ = nullptr;  // holds the view; the phone's case in phone mode
  QLabel* failure_ = nullptr;
  QPlainTextEdit* plainText_ = nullptr;
  HtmlView* view_ = nullptr;
  TPrintForm* printForm_ = nullptr;
};

}  // namespace brevora
