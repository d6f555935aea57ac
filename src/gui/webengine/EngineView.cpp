// The engine library: an HtmlView on QtWebEngine, loaded by the program on first use of the
// preview or the print view. Pages are shown as a mail program shows them: no scripts, no
// plug-ins, nothing read from disk but the page and the pictures the program allows, and
// every followed link handed to the user's web browser.
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <memory>

#include "preview/HtmlView.h"

namespace brevora {
namespace {

// Refuses every request the page may not make: local files other than those the program
// allows, and schemes a mail program would not follow either.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
 public:
  RequestGuard(std::function<bool(const QUrl&)> rule, QObject* parent)
      : QWebEngineUrlRequestInterceptor(parent), rule_(std::move(rule)) {}

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (rule_ && !rule_(info.requestUrl())) info.block(true);
  }

 private:
  std::function<bool(const QUrl&)> rule_;
};

// One private profile for all views: nothing of the preview is kept on disk (no cache, no
// cookies, no history), scripts and plug-ins are off.
QWebEngineProfile* PreviewProfile() {
  static QWebEngineProfile* profile = [] {
    // Parented to the application, so it outlives every view and its page.
    auto* created = new QWebEngineProfile(QCoreApplication::instance());
    created->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    created->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* settings = created->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    // The page's own pictures are local files; which of them it may read, the request
    // guard decides.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    return created;
  }();
  return profile;
}

QUrl WithoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); }

// The page: navigations other than to the shown file (and jumps inside it) leave the view.
class GuardedPage : public QWebEnginePage {
 public:
  GuardedPage(const HtmlViewHooks& hooks, QObject* parent) : QWebEnginePage(PreviewProfile(), parent), hooks_(hooks) {}

  void expect(const QUrl& url) { expected_ = url; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame) return false;  // frames of a newsletter are refused like any other script-ish content
    if (url.scheme() == QLatin1String("about")) return true;
    if (WithoutFragment(url) == WithoutFragment(expected_)) return true;  // the page, or a jump inside it
    if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted) followLink(url);
    return false;
  }

  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {
    // The page runs no scripts; what the inspection scripts might log is of no interest.
  }

 public:
  void followLink(const QUrl& url) {
    if (hooks_.openLink && url.isValid()) hooks_.openLink(url);
  }

 private:
  const HtmlViewHooks& hooks_;
  QUrl expected_;
};

class EngineView : public QWebEngineView, public HtmlView {
 public:
  EngineView(QWidget* parent, const HtmlViewHooks& hooks) : QWebEngineView(parent), hooks_(hooks) {
    page_ = new GuardedPage(hooks_, this);
    setPage(page_);
    page_->setUrlRequestInterceptor(new RequestGuard([this](const QUrl& url) { return mayLoad(url); }, page_));
    // The standard menu offers back, reload and "view source", which lead away from the
    // newsletter; copying is all a preview needs.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(page_->action(QWebEnginePage::Copy));
    addAction(page_->action(QWebEnginePage::SelectAll));
    retranslateMenu();
    // Links with a target ("_blank") ask for a new window: they go to the browser as well.
    connect(page_, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { page_->followLink(request.requestedUrl()); });
    connect(this, &QWebEngineView::loadStarted, this, [this] { loaded_ = false; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
      loaded_ = ok && !shown_.isEmpty();
      if (hooks_.loaded) hooks_.loaded(ok);
    });
  }

  ~EngineView() override {
    // The page goes before the view, while the profile it belongs to is still there.
    setPage(nullptr);
    delete page_;
  }

  QWidget* widget() override { return this; }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) retranslateMenu();
    QWebEngineView::changeEvent(event);
  }

 public:

  void showFile(const QString& path) override {
    shown_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    const QUrl address = shown_.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(shown_);
    page_->expect(address);
    loaded_ = false;
    load(address);
  }

  QUrl url() const override { return QWebEngineView::url(); }
  bool hasDocument() const override { return loaded_; }

  void setZoom(double factor) override { setZoomFactor(factor); }
  double pageWidth() const override {
    const double zoom = page_->zoomFactor();
    return zoom > 0 ? page_->contentsSize().width() / zoom : 0;
  }

  bool printThroughDialog(QWidget* parent, const std::function<int(QDialog*)>& execDialog,
                          std::function<void(bool)> done) override {
    // The printer lives until the engine has finished with it, after this call returns.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Newsletter"));
    {
      QPrintDialog dialog(printer.get(), parent);
      dialog.setObjectName(QStringLiteral("PrintDialog"));
      if (execDialog(&dialog) != QDialog::Accepted) return false;
    }
    auto finished = [printer, done](bool ok) { done(ok); };
    // A PDF file is written by the engine itself, which keeps the text as text; printers get
    // the pages drawn through Qt's printing.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
      printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges(), finished);
    else
      print(printer.get(), finished);
    return true;
  }

 private:
  void print(QPrinter* printer, std::function<void(bool)> done) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &QWebEngineView::printFinished, this, [connection, done](bool ok) {
      disconnect(*connection);
      done(ok);
    });
    QWebEngineView::print(printer);
  }

  void printToPdf(const QString& file, const QPageLayout& layout, const QPageRanges& ranges,
                  std::function<void(bool)> done) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(page_, &QWebEnginePage::pdfPrintingFinished, this,
                          [connection, done](const QString&, bool ok) {
                            disconnect(*connection);
                            done(ok);
                          });
    page_->printToPdf(file, layout, ranges);
  }

 public:
  void inspect(const QString& expression, std::function<void(const QVariant&)> result) override {
    page_->runJavaScript(expression, QWebEngineScript::ApplicationWorld,
                         [result](const QVariant& value) { result(value); });
  }

 private:
  // The engine names its entries in English only; the program's own texts follow the
  // interface language.
  void retranslateMenu() {
    page_->action(QWebEnginePage::Copy)->setText(
        QCoreApplication::translate("brevora::PreviewPage", QT_TRANSLATE_NOOP("brevora::PreviewPage", "Kopieren")));
    page_->action(QWebEnginePage::SelectAll)
        ->setText(QCoreApplication::translate("brevora::PreviewPage",
                                              QT_TRANSLATE_NOOP("brevora::PreviewPage", "Alles auswählen")));
  }

  bool mayLoad(const QUrl& url) const {
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("file")) {
      const QString file = QFileInfo(url.toLocalFile()).absoluteFilePath();
      if (file == shown_) return true;
      return hooks_.mayReadFile && hooks_.mayReadFile(file, shown_);
    }
    // Pictures on the web (the external-pictures mode) load as in a mail program.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("data") ||
           scheme == QLatin1String("about");
  }

  HtmlViewHooks hooks_;
  GuardedPage* page_ = nullptr;
  QString shown_;
  bool loaded_ = false;
};

}  // namespace
}  // namespace brevora

extern "C" Q_DECL_EXPORT const brevora::LibraryTableHeader* brevora_library_table() {
  static const brevora::WebEngineTable table{
      {brevora::kWebEngineVersion, sizeof(brevora::WebEngineTable)},
      [](QWidget* parent, const brevora::HtmlViewHooks& hooks) -> brevora::HtmlView* {
        return new brevora::EngineView(parent, hooks);
      },
  };
  return &table.header;
}
