// The newsletter check window on the real main window: started from the tool bar, checking
// in the background against a web server on loopback, each finding leading to its place, the
// scale command for a heavy picture, and the check before a send with "do not ask again".
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QtTest>

#include "../support/LoopbackServer.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "check/CheckWindow.h"
#include "check/NewsletterPlaces.h"
#include "common/Language.h"
#include "common/SingleInstance.h"
#include "editing/BlockPage.h"
#include "editing/HeaderFooterPage.h"
#include "editing/ResizeForm.h"
#include "support/GuiSandbox.h"
#include "support/RunningProgram.h"

using namespace brevora;
using brevora::testing::LoopbackServer;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;

namespace {

// BREVORA_TESTS_DIR comes from the build, so the path to the server script holds in any working
// folder.
const QString kServerScript = QStringLiteral(BREVORA_TESTS_DIR "/support/check_http_server.py");

// A photo-like picture of noise: JPEG files of it are large.
void WriteNoisyJpeg(const QString& file, int width, int height) {
  // Each pixel gets a random 32-bit value. Noise leaves JPEG little to compress, so the 800 × 400
  // picture saved at quality 100 comes out large.
  QImage image(width, height, QImage::Format_RGB32);
  auto* random = QRandomGenerator::global();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, random->generate());
  QVERIFY(image.save(file, "JPG", 100));
}

// A running program built on the shared test base. The server member is constructed before the
// constructor body, so its address is known when the template is written.
struct Running : brevora::testing::RunningProgram {
  LoopbackServer server{kServerScript.toStdString()};
  QString heavyPicture;

  Running() {
    heavyPicture = box.root() + "/heavy.jpg";
    WriteNoisyJpeg(heavyPicture, 800, 400);
    const QString link = QString::fromStdString(server.url(""));
    // "$Anrede" in the header line is the placeholder that the check reports as wrong.
    QByteArray brv = "[SETTINGS]\r\nBerteff=Neuigkeiten aus der Werkstatt\r\nTitel1=Liebe $Anrede,\r\n"
                     "ImpressumText=Werkstatt GmbH\r\nImpressumMailTo=info@example.com\r\n"
                     "UnsubscribeText=Abbestellen\r\nUnsubscribeLink=" +
                     link.toUtf8() + "/ok\r\n \r\n";
    // Block 1 uses the noisy picture, which is both too wide and too large, and a link the server
    // answers under /ok.
    brv += "[BLOCK001]\r\nErste Meldung\r\n" + heavyPicture.toLocal8Bit() + "\r\nZum Kaffee\r\n" + link.toUtf8() +
           "/ok\r\nleft\r\nText eins\r\n \r\n";
    // Block 2 has no picture and links to /missing, which gives the broken link. With the
    // placeholder and the two picture findings, that makes the four findings expected.
    brv += "[BLOCK002]\r\nZweite Meldung\r\n\r\nZum Angebot\r\n" + link.toUtf8() +
           "/missing\r\nleft\r\nText zwei\r\n \r\n";
    const QString file = box.root() + "/werkstatt.brv";
    Sandbox::write(file, brv);
    QFile::remove(box.userDataDir() + "NoCheck.ini");  // this test wants the check before sending
    // The options are static and last for the whole test process.
    // aCheckEndsAtItsDeadlineAndListsWhatItDidNotCheck changes two of them and sets them back.
    CheckWindow::Options().connectTimeoutMs = 2000;
    CheckWindow::Options().totalTimeoutMs = 2000;
    CheckWindow::Options().tryHttps = false;
    start = StartProgram({box.programFile(), file}, box.programFile());
  }
};

// Each line is "place | text", taken from the first two columns of the finding list.
QStringList Places(const CheckWindow& check) {
  QStringList places;
  for (int i = 0; i < check.findingList()->topLevelItemCount(); ++i)
    places << check.findingList()->topLevelItem(i)->text(0) + " | " + check.findingList()->topLevelItem(i)->text(1);
  return places;
}

// Each item keeps the index of its finding in Qt::UserRole, and that index leads to the finding's
// kind. The first item of the wanted kind is selected.
void SelectFinding(CheckWindow& check, FindingKind kind) {
  for (int i = 0; i < check.findingList()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = check.findingList()->topLevelItem(i);
    if (check.findings()[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())].kind == kind) {
      check.findingList()->setCurrentItem(item);
      return;
    }
  }
  // QFAIL returns only from this helper; the calling test goes on, with its following checks on
  // the wrong selection.
  QFAIL("finding not listed");
}

}  // namespace

class CheckWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void toolBarChecksInTheBackgroundAndLeadsToEachPlace() {
    Running r;
    QAction* tool = r.window().findChild<QAction*>("CheckButton");
    QVERIFY(tool);
    QCOMPARE(tool->text(), QString("Newsletter prüfen"));
    tool->trigger();
    CheckWindow* check = r.window().checkWindow();
    QVERIFY(check);
    QVERIFY(check->isVisible());
    QVERIFY(check->running());  // the tool returned at once; the requests go on behind it
    QTRY_VERIFY_WITH_TIMEOUT(!check->running(), 15000);

    const QStringList places = Places(*check);
    // Four findings are expected: the broken link, the placeholder and two for the heavy picture.
    QVERIFY2(places.size() == 4, qPrintable(places.join("\n")));
    QVERIFY2(places.filter(QRegularExpression("^Meldung 2: Link-Adresse \\| Die Seite .*/missing gibt es nicht")).size() == 1,
             qPrintable(places.join('\n')));
    QVERIFY(places.filter(QRegularExpression("^Kopfzeile \\| „\\$Anrede“ ist kein Platzhalter")).size() == 1);
    QVERIFY(places.filter(QRegularExpression("^Meldung 1: Bild \\| Das Bild .*heavy.jpg ist 800 Pixel breit")).size() == 1);
    QVERIFY(places.filter(QRegularExpression("^Meldung 1: Bild \\| Das Bild .*heavy.jpg ist \\d+ KB groß")).size() == 1);
    QCOMPARE(check->summaryLabel()->text(), QString("4 Hinweise – bitte vor dem Versand ansehen."));

    // Going to the broken link: block page, second block, its link address field.
    SelectFinding(*check, FindingKind::LinkBroken);
    // Scaling is offered only for a picture finding, so it stays off for a link.
    QVERIFY(!check->scaleButton()->isEnabled());
    QTest::mouseClick(check->goToButton(), Qt::LeftButton);
    auto* blocks = qobject_cast<BlockPage*>(r.window().page(0));
    QCOMPARE(r.window().pages()->currentIndex(), 0);
    // Row 1 is the second block, the one with the missing link.
    QCOMPARE(blocks->blockList()->currentRow(), 1);
    QCOMPARE(r.window().focusWidget(), blocks->urlEdit());
    QVERIFY(check->isVisible());  // the tool window stays open beside the program

    // The placeholder: the header line on the header and footer page.
    SelectFinding(*check, FindingKind::PlaceholderWrong);
    QTest::mouseClick(check->goToButton(), Qt::LeftButton);
    QCOMPARE(r.window().pages()->currentIndex(), 1);
    auto* headerFooter = qobject_cast<HeaderFooterPage*>(r.window().page(1));
    QCOMPARE(r.window().focusWidget(), headerFooter->field("Titel1"));

    // Fixed there, the next check no longer lists it.
    headerFooter->field("Titel1")->setText("Liebe $ANREDE $NAME,");
    QTest::mouseClick(check->recheckButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!check->running(), 15000);
    // After the fix only three remain: the placeholder finding is gone.
    QCOMPARE(Places(*check).size(), 3);
  }

  void aCheckEndsAtItsDeadlineAndListsWhatItDidNotCheck() {
    Running r;
    auto* blocks = qobject_cast<BlockPage*>(r.window().page(0));
    blocks->blockList()->setCurrentRow(1);
    // The server holds back its answer to /slow for 3 s, longer than the deadline set below.
    blocks->urlEdit()->setText(QString::fromStdString(r.server.url("/slow")));  // answers after 3 s
    CheckWindow::Options().totalTimeoutMs = 10000;
    // A total timeout of 10 s and a deadline of 1 s make the deadline, not the request timeout,
    // end the check.
    CheckWindow::Options().deadlineMs = 1000;
    QElapsedTimer clock;
    clock.start();
    r.window().findChild<QAction*>("CheckButton")->trigger();
    CheckWindow* check = r.window().checkWindow();
    QVERIFY(check);
    QTRY_VERIFY_WITH_TIMEOUT(!check->running(), 15000);
    const qint64 elapsed = clock.elapsed();
    // Both options are set back before the QVERIFY, so a failure cannot leave other tests with the
    // changed values.
    CheckWindow::Options().deadlineMs = kDefaultCheckDeadlineMs;
    CheckWindow::Options().totalTimeoutMs = 2000;
    // 2800 ms is well short of the 3 s that the slow answer takes, so the check did not wait for
    // it.
    QVERIFY2(elapsed < 2800, qPrintable(QString::number(elapsed)));
    const QStringList places = Places(*check);
    QVERIFY2(places.filter(QRegularExpression("^Meldung 2: Link-Adresse \\| Die Adresse .*/slow wurde nicht geprüft: "
                                              "Die Zeit für die Prüfung war um\\.$"))
                     .size() == 1,
             qPrintable(places.join('\n')));
  }

  void theScaleCommandPutsAScaledCopyInPlace() {
    Running r;
    r.window().checkNewsletter();
    CheckWindow* check = r.window().checkWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!check->running(), 15000);
    SelectFinding(*check, FindingKind::PictureTooWide);
    QVERIFY(check->scaleButton()->isEnabled());
    QString offeredWidth;
    // The callback answers the next modal dialog. It is queued before the click that opens the
    // dialog, reads the offered width and presses the resize button.
    r.dialogs.execAnswers.push_back([&](QDialog* dialog) {
      auto* form = qobject_cast<TResizeForm*>(dialog);
      offeredWidth = form->widthEdit()->text();
      QTest::mouseClick(form->resizeButton(), Qt::LeftButton);
      return form->result();
    });
    QTest::mouseClick(check->scaleButton(), Qt::LeftButton);
    QCOMPARE(r.dialogs.executed, std::vector<QString>{"TResizeForm"});
    // The offered width is 600 pixels for the 800 pixel picture.
    QCOMPARE(offeredWidth, QString("600"));
    // The block now shows a copy in the picture folder, 600 pixels wide; the original stays.
    auto* blocks = qobject_cast<BlockPage*>(r.window().page(0));
    const QString copy = QString::fromStdString(blocks->pictureFile());
    QVERIFY2(copy.startsWith(r.box.programDir() + "Images/"), qPrintable(copy));
    QCOMPARE(QImage(copy).width(), 600);
    QCOMPARE(QImage(r.heavyPicture).width(), 800);
    // Putting the copy in place is an edit of the newsletter, so the session is no longer saved.
    QVERIFY(!r.window().session().saved);
    // The check runs again by itself and finds the picture fine.
    QTRY_VERIFY_WITH_TIMEOUT(!check->running(), 15000);
    QVERIFY2(Places(*check).filter("Meldung 1: Bild").isEmpty(), qPrintable(Places(*check).join('\n')));
  }

  void beforeASendTheUserGoesOnOrStopsAndCanStopBeingAsked() {
    Running r;
    NewsletterPlaces& places = r.window().newsletterPlaces();
    // Stop: the send does not happen.
    std::size_t found = 0;
    bool offersToGoOn = false;
    r.dialogs.execAnswers.push_back([&](QDialog* dialog) {
      auto* check = qobject_cast<CheckWindow*>(dialog);
      // The callback runs inside the modal dialog, so it waits there for the check to end before
      // it counts the findings and rejects the dialog.
      found = QTest::qWaitFor([check] { return !check->running(); }, 15000) ? check->findings().size() : 0;
      offersToGoOn = !check->continueButton()->isHidden();
      return int(QDialog::Rejected);
    });
    // Rejecting the check dialog makes readyForMailOut return false.
    QVERIFY(!r.window().readyForMailOut());  // what every send, export and hand-off asks first
    QCOMPARE(found, std::size_t(4));
    QVERIFY(offersToGoOn);
    // Go on, and do not ask again for this template.
    r.dialogs.execAnswers.push_back([](QDialog* dialog) {
      auto* check = qobject_cast<CheckWindow*>(dialog);
      check->dontAskCheck()->setChecked(true);
      QTest::mouseClick(check->continueButton(), Qt::LeftButton);
      return check->result();
    });
    // Going on lets the send through and stores the choice not to ask again.
    QVERIFY(CheckWindow::CheckBeforeDelivery(places, &r.window()));
    QCOMPARE(r.dialogs.executed.size(), size_t(2));
    QVERIFY(CheckWindow::CheckBeforeDelivery(places, &r.window()));
    // The second call opens no dialog, because NoCheck.ini now names the template.
    QCOMPARE(r.dialogs.executed.size(), size_t(2));  // not asked again
    QVERIFY(Sandbox::read(r.box.userDataDir() + "NoCheck.ini").contains("werkstatt.brv"));
  }

  void englishTexts() {
    Running r;
    r.window().switchLanguage(Language::English);
    r.window().checkNewsletter();
    CheckWindow* check = r.window().checkWindow();
    QCOMPARE(check->windowTitle(), QString("Check newsletter"));
    QTRY_VERIFY_WITH_TIMEOUT(!check->running(), 15000);
    const QStringList places = Places(*check);
    QVERIFY2(places.filter(QRegularExpression("^Block 2: link address \\| The page .*/missing does not exist")).size() == 1,
             qPrintable(places.join('\n')));
    // The screenshots in both languages are written only when BREVORA_SHOTS names a folder;
    // otherwise the test ends after the checks.
    if (!qEnvironmentVariableIsEmpty("BREVORA_SHOTS")) {
      QCoreApplication::processEvents();
      check->grab().save(qEnvironmentVariable("BREVORA_SHOTS") + "/check_en.png");
      r.window().switchLanguage(Language::German);
      QCoreApplication::processEvents();  // the buttons take the new texts' widths
      check->grab().save(qEnvironmentVariable("BREVORA_SHOTS") + "/check_de.png");
    }
  }
};

QTEST_MAIN(CheckWindowTest)
#include "check_window_test.moc"
