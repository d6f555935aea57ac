// The update check of the real program against a real HTTPS server on loopback with a
// certificate made for the run: the offer, the download and its check, the hand-over to
// "Update_Execute" (a recorder script here) through the normal close, and every failure.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QCryptographicHash>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Language.h"
#include "common/SingleInstance.h"
#include "document/CloseForm.h"
#include "support/GuiSandbox.h"
#include "support/UpdateServer.h"
#include "update/OnlineUpdate.h"
#include "update/UpdateProgressWindow.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;
using brevora::testing::UpdateServer;

namespace {

const QByteArray kSetup = QByteArray("#!/bin/sh\necho new version\n").repeated(4000);

// A sandbox whose program folder has a recording "Update_Execute" and whose update server
// folder holds a description of version descriptionVersion for the installation file.
class UpdateSandbox {
 public:
  explicit UpdateSandbox(const QByteArray& description = {}) {
    // The recorder writes each argument it receives, then its working folder, one per line, to
    // updater.txt in the sandbox root. Tests read that file to learn whether the program started
    // the updater and how it called it.
    Sandbox::write(box.programDir() + "Update_Execute",
                   ("#!/bin/sh\nprintf '%s\\n' \"$@\" \"$(pwd)\" > '" + box.root() + "/updater.txt'\n").toLocal8Bit());
    // Only the owner may read, write and run the recorder. Without the execute bit the program
    // could not start it as the updater.
    QFile::setPermissions(box.programDir() + "Update_Execute", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Sandbox::write(box.programDir() + "ver.ini", "Version 1.0.0\r\n");
    Sandbox::write(site() + "setup.sh", kSetup);
    // A null description, the default {}, makes the server offer 1.0.1, one step above the 1.0.0
    // in ver.ini. Any description that is not null, even an empty one, is served exactly as given.
    Sandbox::write(site() + "brv_update.inf", description.isNull() ? Describe("1.0.1", kSetup) : description);
    // The server serves the site folder under the sandbox root over HTTPS. It is held by
    // unique_ptr, so it stops when the sandbox is destroyed.
    server = std::make_unique<UpdateServer>(std::filesystem::path(box.root().toStdString()) / "site",
                                            box.root().toStdString(), UpdateServer::Scheme::Https);
    // The environment tells the program which certificate authority to accept: the one made for
    // this server. It also tells the program which folder to ask for brv_update.inf.
    qputenv("BREVORA_UPDATE_CA_FILE", QByteArray::fromStdString(server->caFile()));
    useServer(QString::fromStdString(server->url()) + "downloads/inf/");
  }
  // Both variables belong to the whole process, so they are removed here. Otherwise the next
  // sandbox in a loop, or the next test, would start with this server's settings until its own
  // constructor replaced them.
  ~UpdateSandbox() {
    qunsetenv("BREVORA_UPDATE_SERVER");
    qunsetenv("BREVORA_UPDATE_CA_FILE");
  }

  // Builds a description in the INI form the program reads: version, file name, byte size and
  // lowercase hex SHA-256. Describing other bytes than the ones served gives a mismatch. For
  // example, kSetup.left(1000) claims Size=1000, while the server sends the 108000 bytes of kSetup
  // (27 bytes repeated 4000 times).
  static QByteArray Describe(const char* version, const QByteArray& file, const char* name = "setup.sh") {
    const QByteArray hash = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
    return "[Update]\r\nVersion=" + QByteArray(version) + "\r\nFile=" + name + "\r\nSize=" +
           QByteArray::number(file.size()) + "\r\nSHA256=" + hash + "\r\n";
  }
  // Points the program's next check at another address. The failure cases use it to reach
  // unreachable or unsuitable servers.
  void useServer(const QString& folder) { qputenv("BREVORA_UPDATE_SERVER", folder.toLocal8Bit()); }
  QString site() const { return box.root() + "/site/downloads/inf/"; }
  // The download folder is per user, named with the numeric user id, under tmp in the sandbox
  // root.
  QString downloadFolder() const { return box.root() + "/tmp/brevora-" + QString::number(::getuid()) + "/update/"; }
  // Stays empty until the recorder has run, because only the recorder writes updater.txt.
  QByteArray updaterCall() const { return Sandbox::read(box.root() + "/updater.txt"); }

  // Starts the program and shows its window, which configures the check.
  void start() {
    result = StartProgram({box.programFile()}, box.programFile());
    QVERIFY(result.window);
    result.window->show();
  }
  OnlineUpdate& update() { return *result.window->onlineUpdate(); }
  // Runs a manual check and waits until it has ended.
  void checkNow() {
    // The spy must exist before the trigger, or a check that ends quickly could emit checkEnded
    // unseen. The wait fails after 20 seconds.
    QSignalSpy ended(&update(), &OnlineUpdate::checkEnded);
    result.window->findChild<QAction*>("Update1")->trigger();
    QVERIFY(ended.wait(20000));
  }

  // Members are destroyed in reverse order: first the program window in result, then the server,
  // then the scripted dialogs, and last the sandbox folder that all of them use.
  Sandbox box;
  ScriptedDialogs dialogs;
  std::unique_ptr<UpdateServer> server;
  StartResult result;
};

}  // namespace

class UpdateCheckTest : public QObject {
  Q_OBJECT
 private slots:
  void newerVersionIsDownloadedCheckedAndHandedToTheUpdaterAfterTheNormalClose() {
    UpdateSandbox sandbox;
    QVERIFY(sandbox.server->running());
    // Answers are used in order: Yes accepts the offer of 1.0.1, and Ok closes the message that
    // the download succeeded.
    sandbox.dialogs.messageAnswers = {QMessageBox::Yes, QMessageBox::Ok};
    sandbox.start();
    QCOMPARE(sandbox.update().versionNumber(), QString("1.0.0"));
    // No Update.ini exists in this sandbox, so NachUpdatessuchen1 starts unchecked.
    QVERIFY(!sandbox.result.window->findChild<QAction*>("NachUpdatessuchen1")->isChecked());
    sandbox.checkNow();

    QCOMPARE(sandbox.dialogs.messages.size(), size_t(2));
    QVERIFY(sandbox.dialogs.messages[0].text.contains("Eine neue Version ist verfügbar."));
    QVERIFY(sandbox.dialogs.messages[0].text.contains("1.0.1"));
    QVERIFY(sandbox.dialogs.messages[1].text.startsWith("Installationsdatei wurde erfolgreich heruntergeladen."));
    const QString file = sandbox.downloadFolder() + "setup.sh";
    QCOMPARE(Sandbox::read(file), kSetup);
    // The download folder must be readable by neither its group nor others.
    QCOMPARE(QFileInfo(sandbox.downloadFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());
    // The updater runs only after the window has closed normally, so the test polls for up to ten
    // seconds until the recorder's file appears.
    QTRY_VERIFY_WITH_TIMEOUT(!sandbox.updaterCall().isEmpty(), 10000);
    // The recorder must have been given the downloaded file as its only argument and run in the
    // program folder. cleanPath drops the trailing separator that programDir carries.
    QCOMPARE(sandbox.updaterCall(), (file + "\n" + QDir::cleanPath(sandbox.box.programDir()) + "\n").toLocal8Bit());
    QVERIFY(!sandbox.result.window->isVisible());
  }

  void keepingTheWindowOpenAtTheSavePromptStartsNoUpdater() {
    UpdateSandbox sandbox;
    sandbox.start();
    // A pending change makes closing ask through CloseForm. The scripted Abort keeps the window
    // open, so launchUpdater has to return false and start nothing.
    sandbox.result.window->session().markChanged();
    sandbox.dialogs.answerNext(CloseForm::Abort);
    Sandbox::write(sandbox.box.root() + "/setup.sh", kSetup);
    QVERIFY(!sandbox.update().launchUpdater((sandbox.box.root() + "/setup.sh").toStdString()));
    QVERIFY(sandbox.result.window->isVisible());
    QCOMPARE(sandbox.dialogs.executed, std::vector<QString>{"CloseForm"});
    // The pause gives a wrongly started recorder time to write its file before the check.
    QTest::qWait(300);
    QVERIFY(sandbox.updaterCall().isEmpty());
  }

  void theSameVersionIsReportedOnlyByTheManualCheck() {
    UpdateSandbox sandbox(UpdateSandbox::Describe("Version 1.0.0.0", kSetup));
    // Active=1 in Update.ini turns on the check at start, which the checked NachUpdatessuchen1
    // action reflects.
    Sandbox::write(sandbox.box.programDir() + "Update.ini", "[Update]\r\nActive=1\r\n");
    sandbox.start();
    QVERIFY(sandbox.result.window->findChild<QAction*>("NachUpdatessuchen1")->isChecked());
    // The automatic check comes by itself about two seconds after the start and says nothing.
    QSignalSpy ended(&sandbox.update(), &OnlineUpdate::checkEnded);
    QVERIFY(ended.wait(20000));
    QVERIFY2(sandbox.dialogs.messages.empty(), qPrintable(sandbox.dialogs.shownTexts()));

    sandbox.checkNow();
    QCOMPARE(sandbox.dialogs.shownTexts(), QString("Es ist keine neuere Version verfügbar!"));
    QCOMPARE(sandbox.dialogs.messages[0].caption, QString("Online Aktualisierung"));
  }

  void aDownloadThatDoesNotMatchItsDescriptionIsDeletedAndNeverStarted() {
    // Case one keeps the size but changes "new" to "bad", so only the hash differs. Case two
    // describes Size=1000 while 108000 bytes arrive. Case three describes the file correctly, but
    // the transfer is cut off.
    const struct {
      QByteArray description;
      bool cutOff;
      QString message;
    } cases[] = {
        {UpdateSandbox::Describe("1.1", QByteArray(kSetup).replace("new", "bad")), false,
         "Aktualisierung abgebrochen. Datei korrupt: setup.sh"},
        {UpdateSandbox::Describe("1.1", kSetup.left(1000)), false, "Aktualisierung abgebrochen. Datei korrupt: setup.sh"},
        {UpdateSandbox::Describe("1.1", kSetup), true, "Verbindung zum Server wurde unterbrochen."},
    };
    for (const auto& c : cases) {
      UpdateSandbox sandbox(c.description);
      // The empty setup.sh.cut file sits beside the installation file. With it, this case expects
      // an interrupted connection instead of a corrupt-file report.
      if (c.cutOff) Sandbox::write(sandbox.site() + "setup.sh.cut", "");
      // Only the offer is answered; the second message is the failure report itself.
      sandbox.dialogs.messageAnswers = {QMessageBox::Yes};
      sandbox.start();
      sandbox.checkNow();
      QCOMPARE(sandbox.dialogs.messages.size(), size_t(2));
      QVERIFY2(sandbox.dialogs.messages[1].text.startsWith(c.message), qPrintable(sandbox.dialogs.shownTexts()));
      // A file that failed its check must be gone from the download folder, the window must stay
      // open, and the recorder must never run.
      QVERIFY(!QFileInfo::exists(sandbox.downloadFolder() + "setup.sh"));
      QVERIFY(sandbox.result.window->isVisible());
      QTest::qWait(200);
      QVERIFY(sandbox.updaterCall().isEmpty());
    }
  }

  void aServerThatCannotServeIsReported() {
    const struct {
      QString folder;  // empty: the running server's folder without a description
      QString message;
    } cases[] = {
        {"https://127.0.0.1:1/downloads/inf/", "Zielserver ist nicht erreichbar."},
        {"", "Fehler 404 - auf folgende Datei kann nicht zugegriffen werden:"},
        {"http://192.0.2.1/downloads/inf/", "Die Adresse des Update-Servers wird nicht verwendet"},
        {"HTTP://korvane.example/downloads/inf/", "Die Adresse des Update-Servers wird nicht verwendet"},
    };
    // Each case gets its own sandbox and server. An empty folder deletes the description, so the
    // running server answers 404; any other folder replaces the address. The two plain-http cases,
    // one in upper case, expect the address to be refused.
    for (const auto& c : cases) {
      UpdateSandbox sandbox;
      if (c.folder.isEmpty()) QFile::remove(sandbox.site() + "brv_update.inf");
      else sandbox.useServer(c.folder);
      sandbox.start();
      sandbox.checkNow();
      QCOMPARE(sandbox.dialogs.messages.size(), size_t(1));
      QVERIFY2(sandbox.dialogs.messages[0].text.startsWith(c.message), qPrintable(sandbox.dialogs.shownTexts()));
      // Every case must end in exactly one message, and that message must carry the error icon.
      QCOMPARE(sandbox.dialogs.messages[0].icon, MessageIcon::Error);
    }
  }

  void theSettingIsKeptInUpdateIni() {
    UpdateSandbox sandbox;
    sandbox.start();
    // Each trigger rewrites Update.ini in the program folder: first Active=1, then Active=0, with
    // CRLF line ends and no message shown.
    QAction* atStart = sandbox.result.window->findChild<QAction*>("NachUpdatessuchen1");
    QVERIFY(atStart->isEnabled());
    atStart->trigger();
    QVERIFY(atStart->isChecked());
    QCOMPARE(Sandbox::read(sandbox.box.programDir() + "Update.ini"), QByteArray("[Update]\r\nActive=1\r\n"));
    atStart->trigger();
    QCOMPARE(Sandbox::read(sandbox.box.programDir() + "Update.ini"), QByteArray("[Update]\r\nActive=0\r\n"));
    QVERIFY(sandbox.dialogs.messages.empty());
  }

  void aUserWhoIsNoAdministratorIsToldAndNothingIsStored() {
    Sandbox box;
    ScriptedDialogs dialogs;
    // Only the program folder is set. The window pointer is null, and false is passed as the last
    // argument, which is the case this test treats as a user without administrator rights.
    TAppPaths paths;
    paths.ProgramDir = box.programDir().toStdString();
    QAction atStart(nullptr);
    QAction now(nullptr);
    OnlineUpdate update(paths, nullptr, false);
    // atStart becomes the check-at-start entry and now the manual check.
    update.attach(&atStart, &now);
    update.startWithProgram();
    QVERIFY(!atStart.isChecked());
    atStart.trigger();
    QVERIFY(atStart.isChecked());  // the entry toggles its mark all the same
    now.trigger();
    // Exactly two identical messages are expected. No Update.ini may be written, and no check may
    // be left running.
    QCOMPARE(dialogs.shownTexts(), QString("To perform update check, you have to be Administator!\n"
                                           "To perform update check, you have to be Administator!"));
    QVERIFY(!QFileInfo::exists(box.programDir() + "Update.ini"));
    QVERIFY(!update.busy());
  }

  void theProgressLineShowsTimesAndKilobytesAndCancelAsksFirst() {
    ScriptedDialogs dialogs;
    // The C locale fixes '.' as the decimal point. 75000 ms is 1 min 15 s, shown as 1.15. With 512
    // of 2048 Kb done, the whole run is estimated at 300 s, leaving 225 s, shown as 3.45. 524288
    // bytes divided by 1024 gives 512.00.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(UpdateProgressWindow::progressLine(75000, 512 * 1024, 2048 * 1024),
             QString("Fortschritt: 1.15 min, Verbleibend: 3.45 min  (512.00 von 2048.00 Kb)"));
    auto counters = std::make_shared<DownloadCounters>();
    UpdateProgressWindow window("https://korvane.example/x.sh", "/tmp/u", "x.sh", counters, nullptr);
    QSignalSpy cancelled(&window, &UpdateProgressWindow::cancelConfirmed);
    // The first click is answered No and must not emit cancelConfirmed; the second is answered Yes
    // and emits it once.
    dialogs.messageAnswers = {QMessageBox::No, QMessageBox::Yes};
    window.cancelButton()->click();
    QCOMPARE(cancelled.count(), 0);
    window.cancelButton()->click();
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(dialogs.messages[0].text, QString("Die Aktualisierung ist noch nicht abgeschlossen. Möchten Sie wirklich abbrechen?"));
  }

  void theManualCheckShowsItsProgressAtOnceAndASecondOneJoinsIt() {
    UpdateSandbox sandbox;
    Sandbox::write(sandbox.site() + "brv_update.inf.drip", "");  // a byte every half second
    sandbox.start();
    QSignalSpy ended(&sandbox.update(), &OnlineUpdate::checkEnded);
    QAction* now = sandbox.result.window->findChild<QAction*>("Update1");
    now->trigger();
    // The progress window must be visible right after the trigger, while the description is still
    // dripping in. The QPointer turns null once the window is deleted.
    QPointer<UpdateProgressWindow> progress = sandbox.update().progressWindow();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    now->trigger();  // starts nothing new: the same window comes forward
    QCOMPARE(sandbox.update().progressWindow(), progress.data());
    QVERIFY(sandbox.update().busy());
    // Confirming the cancel question ends the check, and the progress window must then be deleted.
    sandbox.dialogs.messageAnswers = {QMessageBox::Yes};
    progress->cancelButton()->click();
    QVERIFY(ended.wait(5000));
    QCOMPARE(sandbox.dialogs.shownTexts(),
             QString("Die Aktualisierung ist noch nicht abgeschlossen. Möchten Sie wirklich abbrechen?"));
    QTRY_VERIFY(!progress);
  }

  void textFromTheServerIsNeverMarkup() {
    auto counters = std::make_shared<DownloadCounters>();
    // The address and file name contain HTML tags. Every label must use plain text, so the tags
    // show literally instead of being rendered.
    UpdateProgressWindow window("https://korvane.example/<h1>x", "/tmp/u", "<h1><u>HUGE", counters, nullptr);
    for (QLabel* label : window.findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
    // The program's own message boxes, which show the file name in "Datei korrupt".
    QString shownFormat;
    // The zero-delay timer fires once the message box's own event loop runs. It records the box's
    // text format and accepts the box so message() returns. If no modal box is active, shownFormat
    // stays empty and the comparison fails.
    QTimer::singleShot(0, [&shownFormat] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shownFormat = box->textFormat() == Qt::PlainText ? "plain" : "other";
      box->accept();
    });
    MessageRequest request;
    // The text is built by OnlineUpdate::ids with markup as its argument. It is shown through
    // Dialogs with no ScriptedDialogs present in this test.
    request.text = OnlineUpdate::ids(32).arg("<h1><u>HUGE");
    Dialogs().message(nullptr, request);
    QCOMPARE(shownFormat, QString("plain"));
  }
};

QTEST_MAIN(UpdateCheckTest)
#include "update_check_test.moc"
