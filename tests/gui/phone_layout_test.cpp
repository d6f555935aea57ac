// The newsletter on phones and in dark mode, rendered offscreen by the real browser engine: the
// page optimised for phones on a screen 375 pixels wide (no sideways scrolling, text of 14
// pixels and more, each block's picture above its text), the same page on screens wide enough
// for 600 pixels pixel for pixel the table page, the dark view's script, and the preview with
// its phone and dark views and the switch on the colours page.
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Language.h"
#include "common/SingleInstance.h"
#include "common/Text1252.h"
#include "compose/ComposeInput.h"
#include "compose/NewsletterHtml.h"
#include "document/TemplateReader.h"
#include "preview/BrowserEngine.h"
#include "preview/DarkMode.h"
#include "preview/HtmlView.h"
#include "preview/PreviewPage.h"
#include "support/GuiSandbox.h"
#include "support/PreviewSupport.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;
using brevora::testing::Inspect;
using brevora::testing::PreviewAfter;

namespace {

constexpr int kLoadTimeout = 60000;
constexpr int kColoursPage = 3;
constexpr int kPreviewPage = 4;

// The widths of the document and of the screen, the smallest computed size of the blocks'
// text, and for each block with a picture whether the picture stands above its text.
const char* const kPhoneMeasures = R"JS(
(function () {
  var root = document.documentElement, smallest = 1000, above = [], pictures = true;
  document.querySelectorAll('td.brv-text').forEach(function (cell) {
    var walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    while (walker.nextNode())
      if (walker.currentNode.textContent.trim())
        smallest = Math.min(smallest, parseFloat(getComputedStyle(walker.currentNode.parentElement).fontSize));
  });
  document.querySelectorAll('tr.brv-block').forEach(function (row) {
    var picture = row.querySelector('td.brv-pic'), text = row.querySelector('td.brv-text');
    if (picture && text) above.push(picture.getBoundingClientRect().bottom <= text.getBoundingClientRect().top + 0.5);
  });
  document.querySelectorAll('img').forEach(function (img) {
    if (img.getBoundingClientRect().right > root.clientWidth + 0.5) pictures = false;
  });
  return [root.scrollWidth, root.clientWidth, smallest, above.join(','), pictures];
})()
)JS";

// A view of the engine alone, its width fixed, with the pages and pictures of one folder.
class EngineWindow {
 public:
  EngineWindow() {
    auto* layout = new QVBoxLayout(&host_);
    layout->setContentsMargins(0, 0, 0, 0);
    HtmlViewHooks hooks;
    hooks.mayReadFile = [](const QString&, const QString&) { return true; };
    hooks.loaded = [this](bool ok) {
      loaded_ = true;
      ok_ = ok;
    };
    hooks_ = hooks;
    QString error;
    view_ = CreateHtmlView(&host_, hooks_, &error);
    if (view_) layout->addWidget(view_->widget());
    error_ = error;
  }

  HtmlView* view() const { return view_; }
  QString error() const { return error_; }

  // Shows file on a screen width pixels wide (without scroll bars, as a phone's).
  bool show(const QString& file, int width) {
    view_->setScrollBarsShown(false);
    view_->widget()->setFixedSize(width, 1400);
    host_.show();
    loaded_ = false;
    view_->showFile(file);
    if (!QTest::qWaitFor([&] { return loaded_; }, kLoadTimeout) || !ok_) return false;
    // The pictures are in and laid out before anything is measured or drawn.
    return QTest::qWaitFor(
        [&] {
          return Inspect(view_, "document.readyState === 'complete' && Array.prototype.every.call("
                                "document.images, function (i) { return i.complete; }) && "
                                "document.documentElement.clientWidth === " + QString::number(width))
              .toBool();
        },
        10000);
  }

  QImage shot() {
    QTest::qWait(300);  // the engine draws the last layout
    return view_->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

 private:
  QWidget host_;
  HtmlViewHooks hooks_;
  HtmlView* view_ = nullptr;
  QString error_;
  bool loaded_ = false;
  bool ok_ = false;
};

// With BREVORA_SHOTS set, the window as the screen shows it (the engine's page included).
void Shot(QWidget* window, const QString& name) {
  if (qEnvironmentVariableIsEmpty("BREVORA_SHOTS")) return;
  QTest::qWait(500);
  window->screen()->grabWindow(window->winId()).save(qEnvironmentVariable("BREVORA_SHOTS") + "/" + name + ".png");
}

int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  return colours.size();
}

}  // namespace

class PhoneLayoutTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Sandbox> box;
  QString phonePage;
  QString tablePage;

  // The shipped default template (optimised for phones; a block with its picture on the
  // right among those on the left) as a page, and as the page of the same template without
  // the key.
  QString WritePage(bool phone, const QString& name) {
    const std::string programDir = ToNativePath(box->programDir());
    const QByteArray bytes = Sandbox::read(box->programDir() + "Brevora_Vorlage.brv");
    auto held = std::make_shared<std::string>(bytes.toStdString());
    ComposeInput input;
    input.design = ReadDesignFromText(*held, programDir, programDir + "Images/");
    if (!phone) input.design.optimisedForPhones = false;
    CutBlockFilesIntoInput(*held, held, input);
    input.programDir = programDir;
    input.tempDir = ToNativePath(box->root() + "/tmp");
    input.newsletterDate = "05.03.2012";
    const QString file = box->root() + "/" + name + "/newsletter.html";
    QDir().mkpath(box->root() + "/" + name);
    if (!BuildNewsletterHtml(input, ToNativePath(file))) return {};
    return file;
  }

 private slots:
  void initTestCase() {
    box = std::make_unique<Sandbox>();
    QVERIFY(Sandbox::read(box->programDir() + "Brevora_Vorlage.brv").contains("Smartphone=TRUE"));
    phonePage = WritePage(true, "phone");
    tablePage = WritePage(false, "table");
    QVERIFY(!phonePage.isEmpty() && !tablePage.isEmpty());
    QVERIFY(Sandbox::read(tablePage).contains("width=\"600\""));
    QVERIFY(!Sandbox::read(tablePage).contains("<style"));
  }

  void onAPhoneThePageTakesTheScreenWithReadableTextAndPicturesOnTop() {
    EngineWindow window;
    QVERIFY2(window.view(), qPrintable(window.error()));
    QVERIFY(window.show(phonePage, 375));
    const QVariantList phone = Inspect(window.view(), kPhoneMeasures).toList();
    QCOMPARE(phone.size(), 5);
    QCOMPARE(phone[1].toInt(), 375);
    QVERIFY2(phone[0].toInt() <= phone[1].toInt(), qPrintable(phone[0].toString()));  // no sideways scrolling
    QVERIFY2(phone[2].toDouble() >= 14, qPrintable(phone[2].toString()));
    // Three blocks with pictures, the second on the right: every picture on top.
    QCOMPARE(phone[3].toString(), QString("true,true,true"));
    QVERIFY(phone[4].toBool());
    if (!qEnvironmentVariableIsEmpty("BREVORA_SHOTS"))
      window.shot().save(qEnvironmentVariable("BREVORA_SHOTS") + "/page_phone_375.png");

    // The table page on the same screen is wider than it, with text of 13 pixels.
    QVERIFY(window.show(tablePage, 375));
    const QVariantList table =
        Inspect(window.view(), "[document.documentElement.scrollWidth, document.documentElement.clientWidth]").toList();
    QVERIFY(table[0].toInt() > table[1].toInt());
  }

  void onScreensWideEnoughForThePageItLooksAsWithoutTheSetting_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("just above the phone layout") << 640;
    QTest::newRow("desktop") << 1000;
  }
  void onScreensWideEnoughForThePageItLooksAsWithoutTheSetting() {
    QFETCH(int, width);
    EngineWindow window;
    QVERIFY2(window.view(), qPrintable(window.error()));
    QVERIFY(window.show(tablePage, width));
    const QImage table = window.shot();
    QVERIFY(window.show(phonePage, width));
    const QImage phone = window.shot();
    QCOMPARE(phone.size(), QSize(width, 1400));
    QVERIFY(DistinctColours(table) > 20);  // a drawn page, not an empty view
    if (phone != table) {
      table.save(box->root() + "/table.png");
      phone.save(box->root() + "/phone.png");
      QFAIL(qPrintable("the pages differ; see " + box->root()));
    }
  }

  void theDarkViewTurnsLightColoursAndAppliesTheRulesForDarkScreens() {
    const QString file = box->root() + "/dark.html";
    Sandbox::write(file,
                   "<html><head><style>"
                   "@media (prefers-color-scheme: dark) { #own { background-color: rgb(10, 20, 30); color: rgb(250, 240, 200); } }"
                   "@media (prefers-color-scheme: light) { #light { color: rgb(1, 2, 3); } }"
                   "</style></head><body bgcolor=\"#FFFFFF\"><p id=\"plain\">Text</p>"
                   "<p id=\"own\">Eigene Farben</p><p id=\"light\">Hell</p>"
                   "<p id=\"night\" style=\"background: #202020; color: #F0F0F0\">Schon dunkel</p></body></html>");
    EngineWindow window;
    QVERIFY2(window.view(), qPrintable(window.error()));
    QVERIFY(window.show(file, 600));
    QCOMPARE(Inspect(window.view(), "getComputedStyle(document.getElementById('light')).color").toString(),
             QString("rgb(1, 2, 3)"));
    QVERIFY(Inspect(window.view(), DarkModeScript()).toInt() > 0);
    auto colours = [&](const char* id) {
      return Inspect(window.view(), QString("(function (s) { return s.backgroundColor + ' / ' + s.color; })"
                                            "(getComputedStyle(document.getElementById('%1')))")
                                        .arg(id))
          .toString();
    };
    // The white page becomes a near-black grey, its black text a light grey.
    QCOMPARE(Inspect(window.view(), "getComputedStyle(document.body).backgroundColor").toString(),
             QString("rgb(24, 24, 24)"));
    QCOMPARE(colours("plain"), QString("rgba(0, 0, 0, 0) / rgb(232, 232, 232)"));
    // The page's own colours for dark screens stay, as do colours already dark and light.
    QCOMPARE(colours("own"), QString("rgb(10, 20, 30) / rgb(250, 240, 200)"));
    QCOMPARE(colours("night"), QString("rgb(32, 32, 32) / rgb(240, 240, 240)"));
    // The rule for light screens no longer applies.
    QVERIFY(colours("light").endsWith("rgb(232, 232, 232)"));
  }

  void thePreviewShowsThePhoneLayoutAndTheSwitchTurnsItOff() {
    ScriptedDialogs dialogs;
    StartResult start = StartProgram({box->programFile()}, box->programFile());
    MainWindow* window = start.window.get();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PreviewPage* preview = window->previewPage();
    auto showPreview = [&] {
      QSignalSpy loaded(preview, &PreviewPage::previewLoaded);
      window->pages()->setCurrentIndex(0);
      window->pages()->setCurrentIndex(kPreviewPage);
      return loaded.wait(kLoadTimeout) && loaded.last().first().toBool();
    };
    QVERIFY(showPreview());
    QVERIFY(PreviewAfter(preview, [&] { window->findChild<QAction*>("SmartphoneButton")->trigger(); }));
    HtmlView* view = preview->view();
    QTRY_COMPARE(view->widget()->width(), PreviewPage::kPhoneWidth);
    // The phone's width is the page's: no scaling, the layout for phones applies.
    QTRY_VERIFY_WITH_TIMEOUT(Inspect(view, "window.innerWidth === 375 && document.documentElement.clientWidth === 375 "
                                           "&& document.documentElement.scrollWidth <= 375")
                                 .toBool(),
                             10000);
    QVERIFY(Inspect(view, "getComputedStyle(document.querySelector('tr.brv-block')).display === 'table'").toBool());
    Shot(window, "preview_phone_de");

    // Dark: the white page turns dark, the pictures stay.
    QSignalSpy darkLoaded(preview, &PreviewPage::previewLoaded);
    window->findChild<QAction*>("DarkButton")->trigger();
    QVERIFY(preview->isDark());
    QVERIFY(darkLoaded.wait(kLoadTimeout));
    QCOMPARE(Inspect(view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(24, 24, 24)"));
    QVERIFY(Inspect(view, "Array.prototype.every.call(document.images, function (i) { return !i.style.filter; })").toBool());
    Shot(window, "preview_phone_dark_de");
    if (!qEnvironmentVariableIsEmpty("BREVORA_SHOTS")) {
      window->switchLanguage(Language::English);
      Shot(window, "preview_phone_dark_en");
      window->pages()->setCurrentIndex(kColoursPage);
      Shot(window, "colours_en");
      window->switchLanguage(Language::German);
      Shot(window, "colours_de");
      window->pages()->setCurrentIndex(kPreviewPage);
      QTest::qWait(1000);
    }
    window->findChild<QAction*>("DarkButton")->trigger();
    QVERIFY(!preview->isDark());

    // Switched off on the colours page, the page is the table page again, shrunk to the phone.
    window->pages()->setCurrentIndex(kColoursPage);
    auto* phoneCheck = window->findChild<QCheckBox*>("SmartphoneCheckBox");
    QVERIFY(phoneCheck && phoneCheck->isChecked());
    window->session().saved = true;
    phoneCheck->click();
    QVERIFY(!window->session().design.optimisedForPhones);
    QVERIFY(!window->session().saved);
    QVERIFY(showPreview());
    QTRY_VERIFY_WITH_TIMEOUT(Inspect(view, "window.innerWidth >= 600 && !document.querySelector('style')").toBool(),
                             10000);
    window->session().saved = true;
  }

  void cleanupTestCase() { box.reset(); }
};

QTEST_MAIN(PhoneLayoutTest)
#include "phone_layout_test.moc"
