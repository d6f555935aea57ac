// The preview page and the print view on the real program and the real browser engine,
// offscreen: the engine is not loaded at start, the two preview files take turns (with the
// print command in between), the page holds the blocks and its pictures, nothing else is
// read from disk and no script runs, links go to the user's browser, the phone and plain-text
// views, and printing into a PDF file.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Language.h"
#include "common/SingleInstance.h"
#include "common/Text1252.h"
#include "compose/ComposeInput.h"
#include "editing/BlockPage.h"
#include "editing/HtmlSourceEditor.h"
#include "mail/MailBuilder.h"
#include "preview/BrowserEngine.h"
#include "preview/HtmlView.h"
#include "preview/PreviewFiles.h"
#include "preview/PreviewPage.h"
#include "preview/PrintForm.h"
#include "support/GuiSandbox.h"
#include "support/PreviewSupport.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;
using brevora::testing::Inspect;
using brevora::testing::PreviewAfter;

namespace {

constexpr int kLoadTimeout = 60000;

StartResult Start(const Sandbox& box) { return StartProgram({box.programFile()}, box.programFile()); }

QString TempDir(MainWindow& window) { return FromNativePath(window.session().paths().TempDir); }

// The headlines of the open newsletter, as the block files hold them.
QStringList Headlines(MainWindow& window) {
  QStringList headlines;
  const ComposeInput input = ComposeInputOf(window.session());
  for (const std::string_view block : input.blocks)
    headlines << FromCp1252(ReadBlockForOutput(block, input.programDir).Headline);
  return headlines;
}

QString ShownFileName(HtmlView* view) { return QFileInfo(view->url().toLocalFile()).fileName(); }

// The decoded text/plain part of an .eml file, read by Python's own mail library.
QString MailTextPart(const QString& eml) {
  QProcess python;
  python.start("python3", {"-c",
                           "import email, sys\n"
                           "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                           "p = next(p for p in m.walk() if p.get_content_type() == 'text/plain')\n"
                           "sys.stdout.buffer.write(p.get_payload(decode=True).decode(p.get_content_charset()).encode())",
                           eml});
  python.waitForFinished(30000);
  return QString::fromUtf8(python.readAllStandardOutput());
}

}  // namespace

class PreviewPrintTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Sandbox> box;
  std::unique_ptr<ScriptedDialogs> dialogs;
  StartResult start;
  MainWindow* window = nullptr;
  PreviewPage* preview = nullptr;

 private slots:
  void init() {
    box = std::make_unique<Sandbox>();
    dialogs = std::make_unique<ScriptedDialogs>();
    start = Start(*box);
    window = start.window.get();
    QVERIFY(window);
    preview = window->previewPage();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
  }
  void cleanup() {
    if (window) window->session().saved = true;  // no save prompt at the end
    start = StartResult();
    dialogs.reset();
    box.reset();
  }

  // Runs first: nothing of the engine is there until a preview is shown.
  void theEngineComesWithTheFirstPreviewOnly() {
    QCoreApplication::processEvents();
    QVERIFY(!BrowserEngineLoaded());
    QVERIFY(!preview->view());
    QFile maps("/proc/self/maps");
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libQt6WebEngineCore"));

    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    QVERIFY(BrowserEngineLoaded());
    QCOMPARE(preview->view()->widget()->objectName(), QString("WebBrowser5"));
  }

  void previewFilesTakeTurnsAndThePrintViewTakesTheNext() {
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    QCOMPARE(ShownFileName(preview->view()), QString("preview1.html"));
    QVERIFY(QFile::exists(TempDir(*window) + "preview2.html"));

    // The print view in between shows the next file of the turn.
    QString printed;
    QString title;
    dialogs->execAnswers.push_back([&](QDialog* dialog) -> int {
      auto* form = qobject_cast<TPrintForm*>(dialog);
      QSignalSpy loaded(form, &TPrintForm::pageLoaded);
      form->show();
      if (loaded.wait(kLoadTimeout)) printed = ShownFileName(form->view());
      title = form->windowTitle();
      QTest::keyClick(form, Qt::Key_Escape);
      return QDialog::Rejected;
    });
    window->findChild<QAction*>("Newsletterausdrucken1")->trigger();
    QCOMPARE(printed, QString("preview2.html"));
    QCOMPARE(title, QString("Printview"));
    QCOMPARE(dialogs->executed, std::vector<QString>{"PrintForm"});

    window->pages()->setCurrentIndex(0);
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    QCOMPARE(ShownFileName(preview->view()), QString("preview1.html"));
    window->pages()->setCurrentIndex(1);
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    QCOMPARE(ShownFileName(preview->view()), QString("preview2.html"));
    QVERIFY2(dialogs->messages.empty(), qPrintable(dialogs->shownTexts()));
  }

  void thePageHoldsTheBlocksWithTheirPicturesAndNothingElseFromDisk() {
    // A block text that reaches for a private file and tries to run a script.
    const QString secret = box->root() + "/secret.png";
    QVERIFY(QFile::copy(box->programDir() + "Images/NEW1.jpg", secret));
    BlockPage* blocks = qobject_cast<BlockPage*>(window->page(0));
    blocks->blockList()->setCurrentRow(2);
    blocks->headlineEdit()->setText("Geänderte Überschrift & mehr");
    blocks->htmlEditor()->loadText("Text <img id=\"private\" src=\"file://" + secret +
                                   "\"><script>document.title = 'script ran';</script>");

    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    HtmlView* view = preview->view();
    const QString text = Inspect(view, "document.body.textContent").toString();
    const QStringList headlines = Headlines(*window);
    QCOMPARE(headlines.size(), window->session().workspace().BlockCount());
    QVERIFY(headlines.contains("Geänderte Überschrift & mehr"));
    for (const QString& headline : headlines) QVERIFY2(text.contains(headline), qPrintable(headline));

    const QStringList broken =
        Inspect(view, "Array.from(document.images).filter(i => i.id != 'private' && !(i.complete && i.naturalWidth > 0))"
                      ".map(i => i.src)")
            .toStringList();
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));
    QVERIFY(Inspect(view, "document.images.length").toInt() >= 4);
    QCOMPARE(Inspect(view, "document.getElementById('private').naturalWidth").toInt(), 0);
    QCOMPARE(Inspect(view, "document.scripts.length").toInt(), 1);  // there, but never run
    QVERIFY(Inspect(view, "document.title").toString() != "script ran");
  }

  void returningToTheBlocksShowsTheStoredBlock() {
    BlockPage* blocks = qobject_cast<BlockPage*>(window->page(0));
    blocks->blockList()->setCurrentRow(1);
    blocks->headlineEdit()->setText("Vor der Vorschau gespeichert");
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    // Whatever the editor holds meanwhile, coming back shows the block file.
    blocks->headlineEdit()->setText("nicht gespeichert");
    window->pages()->setCurrentIndex(0);
    QCOMPARE(blocks->headlineEdit()->text(), QString("Vor der Vorschau gespeichert"));
    QCOMPARE(blocks->blockList()->currentRow(), 1);
    QVERIFY(Sandbox::read(TempDir(*window) + "Temp002.edt").startsWith(ToCp1252("Vor der Vorschau gespeichert").c_str()));
  }

  void aClickedLinkOpensInTheBrowserNotInTheView() {
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    HtmlView* view = preview->view();
    const QUrl shown = view->url();
    const QString link = Inspect(view, "document.querySelector('a[target=_blank]').href").toString();
    QCOMPARE(link, QString("http://www.morgenrot.example/shop/hochland"));
    const QVariantList centre = Inspect(view,
                                     "(a => { a.scrollIntoView({block: 'center'}); const r = a.getBoundingClientRect();"
                                     " return [r.left + r.width / 2, r.top + r.height / 2]; })"
                                     "(document.querySelector('a[target=_blank]'))")
                                 .toList();
    QCOMPARE(centre.size(), 2);
    QWidget* surface = view->widget()->focusProxy() ? view->widget()->focusProxy() : view->widget();
    const QPoint at(centre[0].toInt(), centre[1].toInt());
    // The engine takes mouse input only once its first frame is up, which a loaded machine
    // may delay: the click is repeated until it lands (once).
    for (int attempt = 0; attempt < 10 && box->opened().isEmpty(); ++attempt) {
      QTest::mouseMove(surface, at);
      QTest::mouseClick(surface, Qt::LeftButton, {}, at);
      (void)QTest::qWaitFor([&] { return !box->opened().isEmpty(); }, 1000);
    }
    QCOMPARE(box->opened(), QByteArray("http://www.morgenrot.example/shop/hochland\n"));
    QTest::qWait(300);
    QCOMPARE(view->url(), shown);

    // "Im Browser öffnen" hands the shown file to the browser.
    window->findChild<QAction*>("OpenInBrowserButton")->trigger();
    QTRY_VERIFY(box->opened().endsWith((shown.toLocalFile() + "\n").toUtf8()));
  }

  void linksAndFilesThePreviewMayUse_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("web") << "https://example.org/a?b=c" << true;
    QTest::newRow("plain web") << "http://example.org" << true;
    QTest::newRow("mail") << "mailto:info@example.org" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("program") << "javascript:alert(1)" << false;
    QTest::newRow("other scheme") << "smb://server/share" << false;
  }
  void linksAndFilesThePreviewMayUse() {
    QFETCH(QString, link);
    QFETCH(bool, opens);
    QCOMPARE(PreviewFiles::MayOpenLink(QUrl(link)), opens);
    const QString temp = TempDir(*window);
    const QString page = temp + "preview1.html";
    Sandbox::write(temp + "picture.jpg", Sandbox::read(box->programDir() + "Images/NEW1.jpg"));
    Sandbox::write(temp + "notes.txt", "private");
    Sandbox::write(box->root() + "/elsewhere.jpg", Sandbox::read(box->programDir() + "Images/NEW1.jpg"));
    QVERIFY(PreviewFiles::MayReadFile(temp + "picture.jpg", page));
    QVERIFY(!PreviewFiles::MayReadFile(temp + "notes.txt", page));
    QVERIFY(!PreviewFiles::MayReadFile(box->root() + "/elsewhere.jpg", page));
  }

  void thePhoneShowsThePageOnAScreen375PixelsWide() {
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    window->findChild<QAction*>("SmartphoneButton")->trigger();
    QCOMPARE(preview->mode(), PreviewPage::Mode::Smartphone);
    HtmlView* view = preview->view();
    QTRY_COMPARE(view->widget()->width(), PreviewPage::kPhoneWidth);
    // The default newsletter is laid out for phones: it takes the phone's width as it is.
    // (A page without that layout is shrunk until it fits: phone_layout_test.)
    QTRY_VERIFY_WITH_TIMEOUT(
        Inspect(view, "document.documentElement.scrollWidth <= document.documentElement.clientWidth + 1 && "
                      "window.innerWidth === 375").toBool(),
        10000);
    QVERIFY(preview->phoneFrame()->width() > PreviewPage::kPhoneWidth);

    // A new preview in phone mode fits again; back on the desktop the page is at full size.
    window->pages()->setCurrentIndex(0);
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    QTRY_VERIFY_WITH_TIMEOUT(Inspect(view, "window.innerWidth === 375").toBool(), 10000);
    window->findChild<QAction*>("DesktopButton")->trigger();
    QTRY_VERIFY(view->widget()->width() > PreviewPage::kPhoneWidth + 100);
    QTRY_COMPARE(Inspect(view, "window.innerWidth").toInt(), view->widget()->width());
  }

  void thePlainTextIsTheMailsTextPart() {
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    window->findChild<QAction*>("PlainTextButton")->trigger();
    QVERIFY(preview->plainTextView()->isVisible());
    const QString eml = box->root() + "/newsletter.eml";
    QVERIFY(BuildMailFile(ComposeInputOf(window->session()), ToNativePath(eml)).ok());
    QString mailText = MailTextPart(eml);
    mailText.replace("\r\n", "\n");
    QVERIFY(mailText.contains(Headlines(*window).first()));
    QVERIFY(mailText.contains("Röstkurs"));
    QCOMPARE(preview->plainTextView()->toPlainText(), mailText);

    // The text follows the newsletter: shown again in text mode, and ready once a preview on
    // the desktop has loaded.
    BlockPage* blocks = qobject_cast<BlockPage*>(window->page(0));
    for (const QString& headline : {QString("Neu im Textmodus"), QString("Neu auf dem Desktop")}) {
      window->pages()->setCurrentIndex(0);
      blocks->blockList()->setCurrentRow(0);
      blocks->headlineEdit()->setText(headline);
      QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
      QVERIFY2(preview->plainTextView()->toPlainText().contains(headline), qPrintable(headline));
      window->findChild<QAction*>("DesktopButton")->trigger();
    }
  }

  void printingIntoAPdfFileKeepsTheHeadlines() {
    const QString pdf = box->root() + "/newsletter.pdf";
    bool loadedForPrint = false;
    dialogs->execAnswers.push_back([&](QDialog* dialog) -> int {
      auto* form = qobject_cast<TPrintForm*>(dialog);
      QSignalSpy loaded(form, &TPrintForm::pageLoaded);
      form->show();
      loadedForPrint = loaded.wait(kLoadTimeout);
      // The system's print dialog: "print to file" as PDF.
      dialogs->execAnswers.push_back([&](QDialog* printDialog) -> int {
        QPrinter* printer = qobject_cast<QPrintDialog*>(printDialog)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return QDialog::Accepted;
      });
      QTest::mouseClick(form->printButton(), Qt::LeftButton);
      // Then cancelled in the print dialog.
      QTest::mouseClick(form->printButton(), Qt::LeftButton);
      form->reject();
      return QDialog::Rejected;
    });
    window->findChild<QAction*>("Newsletterausdrucken1")->trigger();
    QVERIFY(loadedForPrint);
    QCOMPARE(dialogs->executed, (std::vector<QString>{"PrintForm", "PrintDialog", "PrintDialog"}));
    QCOMPARE(dialogs->shownTexts(), QString("Abbruch durch User"));

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    QVERIFY2(pdftotext.waitForFinished(30000), "pdftotext (poppler-utils) is needed");
    QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    text.replace('\n', ' ');
    for (const QString& headline : Headlines(*window)) QVERIFY2(text.contains(headline), qPrintable(headline));
  }

  void printingWithoutAPageIsRefused() {
    TPrintForm form(window);
    form.setFileToShow(box->root() + "/missing.html");
    QSignalSpy loaded(&form, &TPrintForm::pageLoaded);
    form.show();
    QVERIFY(loaded.wait(kLoadTimeout));
    QVERIFY(!form.view()->hasDocument());
    // The print view fills the screen, also where no window manager maximises it.
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    const QRect screen = form.screen()->availableGeometry();
    QVERIFY(form.frameGeometry().width() >= screen.width() - 10 && form.frameGeometry().height() >= screen.height() - 10);
    form.print();
    QCOMPARE(dialogs->shownTexts(), QString("Drucken nicht möglich"));
    QVERIFY(dialogs->executed.empty());
  }

  void theViewsMenuSpeaksTheInterfaceLanguage() {
    QVERIFY(PreviewAfter(preview, [&] { window->pages()->setCurrentIndex(4); }));
    auto entries = [&] {
      QStringList texts;
      for (const QAction* action : preview->view()->widget()->actions()) texts << action->text();
      return texts;
    };
    QCOMPARE(entries(), (QStringList{"Kopieren", "Alles auswählen"}));
    window->switchLanguage(Language::English);
    QCOMPARE(entries(), (QStringList{"Copy", "Select All"}));
    window->switchLanguage(Language::German);
    QCOMPARE(entries(), (QStringList{"Kopieren", "Alles auswählen"}));
  }

  // Started as the user starts it, the program brings the engine up once its drawn window has
  // been left alone, changing neither the page nor the newsletter; the first preview then
  // shows the newsletter in a view of its own, not the blank page of the warm-up.
  void theEngineWarmsUpOnceTheDrawnWindowIsLeftAlone() {
    start = StartResult();
    start = StartProgram({box->programFile()}, box->programFile(), PageBuilding::AfterFirstPaint);
    window = start.window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PreviewPage* page = window->previewPage();
    QVERIFY(!page->warmedUp());
    QTRY_VERIFY_WITH_TIMEOUT(page->warmedUp(), brevora::testing::kPreviewLoadTimeout);
    QVERIFY(!page->view());
    auto engineViews = [page] {
      const QList<QWidget*> children = page->findChildren<QWidget*>();
      return std::count_if(children.begin(), children.end(), [](QWidget* w) { return w->inherits("QWebEngineView"); });
    };
    QTRY_COMPARE(engineViews(), 0);  // the warm-up's view is gone
    QCOMPARE(window->pages()->currentIndex(), 0);
    QVERIFY(window->session().saved);
    QVERIFY(PreviewAfter(page, [&] { window->pages()->setCurrentIndex(4); }));
    QCOMPARE(ShownFileName(page->view()), QString("preview1.html"));
    QCOMPARE(engineViews(), 1);
  }
};

QTEST_MAIN(PreviewPrintTest)
#include "preview_print_test.moc"
