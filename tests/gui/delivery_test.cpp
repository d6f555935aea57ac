// Mail output on the real main window: the exports, sending through the mail program and
// Outlook (in process and through the converter), the Outlook switch, the mass-mail hand-off
// with a stand-in program, and the newsletter with external pictures checked against a web
// server on loopback. Files are read back by independent readers (Python's email and XML
// parsers, msgconvert).
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Language.h"
#include "common/SingleInstance.h"
#include "delivery/DeliveryCommands.h"
#include "delivery/NoSendrixForm.h"
#include "delivery/SendrixForm.h"
#include "delivery/WebPicsForm.h"
#include "info/InfoWindows.h"
#include "support/GuiSandbox.h"
#include "support/RunningProgram.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;

namespace {

// Running adds two shortcuts to the shared fixture: the window's delivery commands, and paths
// under the sandbox's out folder. out("") gives that folder with a trailing slash, which ReadMsg
// uses as its working folder.
struct Running : brevora::testing::RunningProgram {
  DeliveryCommands& delivery() { return start.window->delivery(); }
  QString out(const QString& name) const { return box.root() + "/out/" + name; }
};

// Which mail-client setup Start writes before the program starts. None writes nothing. Registered
// writes a desktop association for the .msg MIME type. SixtyFourBit writes a registry entry
// reporting a 64-bit install and copies the converter next to the program.
enum class Outlook { None, Registered, SixtyFourBit };

// Starts on a copy of the default template saved as letter.brv, which Save then knows.
std::unique_ptr<Running> Start(Outlook outlook = Outlook::None, const char* language = "Deutsch") {
  // Each call builds a new Running with its own sandbox, so a test that calls Start twice gets two
  // separate runs.
  auto running = std::make_unique<Running>();
  Sandbox& box = running->box;
  // Every export answer given to the scripted save dialog points into this out folder. It is
  // created before the program starts, so exports never meet a missing folder there.
  QDir().mkpath(box.root() + "/out");
  // The association files of the machine stay out of the test.
  qputenv("XDG_DATA_DIRS", (box.root() + "/share").toLocal8Bit());
  // Together with XDG_DATA_DIRS, this keeps MIME associations to the sandbox, so only the
  // mimeapps.list written below can register the .msg type.
  qputenv("XDG_CONFIG_DIRS", (box.root() + "/etc").toLocal8Bit());
  // Language.ini holds the language name ended by CRLF. The default "Deutsch" is why most expected
  // texts and filters are German; the Outlook-switch test passes "English".
  Sandbox::write(box.programDir() + "Language.ini", QByteArray(language) + "\r\n");
  // With this user-level default application for application/vnd.ms-outlook, the tests expect
  // integration on and the 64-bit flag off.
  if (outlook == Outlook::Registered)
    Sandbox::write(box.root() + "/home/.config/mimeapps.list",
                   "[Default Applications]\napplication/vnd.ms-outlook=outlook-viewer.desktop\n");
  // Bitness=x64 under the Office key is what the tests expect to set Outlook64Bit. The converter
  // copy is what later runs to build temp.msg; the converter test swaps this copy for shell
  // scripts.
  if (outlook == Outlook::SixtyFourBit) {
    Sandbox::write(box.root() + "/machine", "[SOFTWARE\\Microsoft\\Office\\16.0\\Outlook]\nBitness=x64\n");
    QFile::copy(QStringLiteral(BREVORA_PROGRAM_DIR) + "/BRV_64BitConvert", box.programDir() + "BRV_64BitConvert");
  }
  // The variable is set even when no machine file was written. Tests rewrite that file after start
  // to change what later hand-off actions find.
  qputenv("BREVORA_REGISTRY_MACHINE", (box.root() + "/machine").toLocal8Bit());
  // The template is copied to letter.brv and passed as the document argument; the hand-offs name
  // their .eml after it, as letter.eml.
  const QString letter = box.root() + "/letter.brv";
  Sandbox::write(letter, Sandbox::read(box.programDir() + "Brevora_Vorlage.brv"));
  running->start = StartProgram({box.programFile(), letter}, box.programFile());
  // Page 0 is where the window starts. Several tests later check that it returns there after a
  // send page was chosen.
  running->start.window->pages()->setCurrentIndex(0);
  // Startup messages are dropped, so each test's checks on dialogs.messages count only what its
  // own actions showed.
  running->dialogs.messages.clear();
  return running;
}

// Runs a small Python program on file; its standard output, or "" when it failed.
QString Python(const QString& program, const QString& file) {
  // The program text goes after -c and the file becomes sys.argv[1]. A timeout of 30 s or a
  // nonzero exit logs stderr and returns "", so a comparison fails instead of hanging.
  QProcess python;
  python.start("python3", {"-c", program, file});
  if (!python.waitForFinished(30000) || python.exitCode() != 0) {
    qWarning() << python.readAllStandardError();
    return {};
  }
  // The result is trimmed; callers split multi-line output on '\n' and index the lines with
  // value(), which gives "" for a missing line.
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Python's e-mail reader: subject, the content types of the parts, and whether the HTML
// part refers to every picture by a Content-ID.
QString ReadMail(const QString& file) {
  return Python(
      "import email, email.policy, sys\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
      "types = [p.get_content_type() for p in m.walk()]\n"
      "html = m.get_body(('html',)).get_content()\n"
      "cids = [p['Content-ID'] for p in m.walk() if p.get_content_maintype() == 'image']\n"
      "print(m['subject'])\n"
      "print(' '.join(types))\n"
      "print(all(('cid:' + c.strip('<>')) in html for c in cids), len(cids))\n",
      file);
}

// msgconvert's .eml of an Outlook message; empty when it cannot read it.
QByteArray ReadMsg(const QString& file, const QString& folder) {
  // msgconvert runs inside folder and always writes msgconvert.eml there, so each call overwrites
  // the previous result. A timeout of 60 s or a nonzero exit gives an empty array.
  QProcess convert;
  convert.setWorkingDirectory(folder);
  const QString eml = folder + "/msgconvert.eml";
  convert.start("msgconvert", {"--outfile", eml, file});
  if (!convert.waitForFinished(60000) || convert.exitCode() != 0) return {};
  return Sandbox::read(eml);
}

// The web server of the picture-address tests on a free loopback port.
class PictureServer {
 public:
  // The script gets the folder it serves and must print its port as its first line. If no line
  // arrives within 10 s, port_ stays 0, which the picture test checks with port() > 0.
  explicit PictureServer(const QString& folder) {
    process_.start("python3", {QStringLiteral(BREVORA_TEST_DATA) + "/delivery/picture_server.py", folder});
    if (process_.waitForReadyRead(10000)) port_ = process_.readLine().trimmed().toInt();
  }
  // Terminating and waiting up to 3 s keeps the server from outliving the test that created it.
  ~PictureServer() {
    process_.terminate();
    process_.waitForFinished(3000);
  }
  QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }
  int port() const { return port_; }

 private:
  QProcess process_;
  int port_ = 0;
};

}  // namespace

// Each slot calls Start itself, so no program, sandbox or dialog script carries over from one test
// to the next.
class DeliveryTest : public QObject {
  Q_OBJECT
 private slots:
  void exportsWriteTheirFilesAndLeaveSaveAlone() {
    auto r = Start();
    // Without integration, the e-mail export offers only the EML filter; the .msg test checks the
    // other filter string.
    QVERIFY(!r->delivery().outlookState().IntegrationOn);
    const auto saveFileName = r->session().saveFileName;
    // The subject has surrounding spaces, but the mail read back has subject "Herbst-News", so the
    // export trims it.
    r->session().design.subject = "  Herbst-News  ";

    // The three triggers take these answers in order. "news" and "page" get .eml and .html
    // appended. "plain.TXT" already ends in .txt, ignoring case, so the file keeps that name; the
    // check further down shows no plain.TXT.txt appears.
    r->dialogs.saveAnswers = {r->out("news"), r->out("page"), r->out("plain.TXT")};
    r->window().findChild<QAction*>("EMailDatei1")->trigger();
    r->window().findChild<QAction*>("HTMLDatei1")->trigger();
    r->window().findChild<QAction*>("TextDatei1")->trigger();
    // No message at all means none of the three exports reports success or failure.
    QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));
    QCOMPARE(r->dialogs.saveRequests.at(0).filter, QString("EML Nachricht (*.eml)"));
    QCOMPARE(r->dialogs.saveRequests.at(1).filter, QString("HTML Datei (*.html)"));
    QCOMPARE(r->dialogs.saveRequests.at(2).filter, QString("Text Datei (*.txt)"));

    const QStringList mail = ReadMail(r->out("news.eml")).split('\n');
    QCOMPARE(mail.value(0), QString("Herbst-News"));
    QVERIFY2(mail.value(1).contains("text/plain") && mail.value(1).contains("text/html") &&
                 mail.value(1).contains("image/"),
             qPrintable(mail.join(" | ")));
    QVERIFY2(mail.value(2).startsWith("True"), qPrintable(mail.join(" | ")));

    const QByteArray page = Sandbox::read(r->out("page.html"));
    QVERIFY(page.contains("<table"));
    // The HTML export refers to the header picture by file name and copies it next to the page in
    // the out folder.
    const QString header = QFileInfo(QString::fromStdString(r->session().design.headerPicture)).fileName();
    QVERIFY2(page.contains(header.toLatin1()) && QFileInfo::exists(r->out(header)), qPrintable(header));

    QVERIFY(!QFileInfo::exists(r->out("plain.TXT.txt")));
    const QByteArray text = Sandbox::read(r->out("plain.TXT"));
    // The text export begins with a space and CRLF, and it leaves out the design's header line.
    QVERIFY(text.startsWith(" \r\n"));
    QVERIFY(!r->session().design.headerLine.empty());
    QVERIFY(!text.contains(QByteArray::fromStdString(r->session().design.headerLine)));
    // Exports must not become the document's file: the save file name is the one from before the
    // exports.
    QCOMPARE(r->session().saveFileName, saveFileName);

    // Cancelled: nothing written, nothing said.
    r->window().findChild<QAction*>("EMailDatei1")->trigger();
    // The save answers are used up, so this trigger writes nothing and must show nothing.
    QVERIFY(r->dialogs.messages.empty());
  }

  // A read-only file chosen as an export's output was protected by the user: the window asks,
  // "Nein" leaves it as it was, "Ja" replaces it.
  void readOnlyOutputIsReplacedOnlyWhenTheUserSaysYes() {
    auto r = Start();
    const QString text = r->out("protected.txt");
    const QString page = r->out("protected.html");
    for (const QString& file : {text, page}) {
      Sandbox::write(file, "protected");
      // With no write bit for anyone, the export must ask the user before it replaces the file.
      QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    r->dialogs.saveAnswers = {text, page};
    // The two No answers go to the two questions in order: text first, then HTML.
    r->dialogs.messageAnswers = {QMessageBox::No, QMessageBox::No};
    r->window().findChild<QAction*>("TextDatei1")->trigger();
    r->window().findChild<QAction*>("HTMLDatei1")->trigger();
    // One question per export. The first names the text file and says it is read-only
    // (schreibgeschützt).
    QCOMPARE(r->dialogs.messages.size(), size_t(2));
    QVERIFY2(r->dialogs.messages[0].text.contains("schreibgeschützt") && r->dialogs.messages[0].text.contains(text),
             qPrintable(r->dialogs.shownTexts()));
    // No keeps the old content byte for byte in both files.
    QCOMPARE(Sandbox::read(text), QByteArray("protected"));
    QCOMPARE(Sandbox::read(page), QByteArray("protected"));

    r->dialogs.messages.clear();
    r->dialogs.saveAnswers = {text, page};
    r->dialogs.messageAnswers = {QMessageBox::Yes, QMessageBox::Yes};
    r->window().findChild<QAction*>("TextDatei1")->trigger();
    r->window().findChild<QAction*>("HTMLDatei1")->trigger();
    QCOMPARE(r->dialogs.messages.size(), size_t(2));  // the two questions, no failure
    // After Yes, both files hold real export output: the text starts with a space and CRLF, and
    // the page holds a table.
    QVERIFY(Sandbox::read(text).startsWith(" \r\n"));
    QVERIFY(Sandbox::read(page).contains("<table"));
  }

  void rssExportWritesAWellFormedFeedAndSaveAsksAfterwards() {
    auto r = Start();
    // The answer has no ending; the dialog suggests Newsfeed.xml and the feed is written as
    // feed.xml.
    r->dialogs.saveAnswers = {r->out("feed")};
    r->window().findChild<QAction*>("RSSFeedausNewsletter1")->trigger();
    QCOMPARE(r->dialogs.saveRequests.back().fileName, QString("Newsfeed.xml"));
    // ElementTree parses the whole file, so the root tag "rss" shows that the feed is well formed.
    QCOMPARE(Python("import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().tag)", r->out("feed.xml")),
             QString("rss"));
    QCOMPARE(r->dialogs.shownTexts(), "Die XML-RSS Feed wurde erfolgreich als " + r->out("feed.xml") + " geschrieben!");
    // The feed export leaves the save file name empty. Save then asks as a second save request,
    // with the .brv filter.
    QVERIFY(r->session().saveFileName.empty());
    r->window().commands().save();
    QCOMPARE(r->dialogs.saveRequests.size(), size_t(2));
    QCOMPARE(r->dialogs.saveRequests.back().filter, QString("Brevora (*.brv)"));

    // A feed that cannot be written says so instead of reporting success.
    r->dialogs.messages.clear();
    // A path inside a missing folder must give exactly one error message and no success text.
    r->dialogs.saveAnswers = {r->box.root() + "/no-such-folder/feed.xml"};
    r->window().findChild<QAction*>("RSSFeedausNewsletter1")->trigger();
    QCOMPARE(r->dialogs.messages.size(), size_t(1));
    QVERIFY(r->dialogs.messages[0].icon == MessageIcon::Error);
    QVERIFY(!r->dialogs.shownTexts().contains("erfolgreich"));
  }

  void msgExportWithOutlookTakesTheEndingWithoutCase() {
    // Registered turns integration on and leaves 64-bit off; the e-mail export then lists the .msg
    // filter before EML.
    auto r = Start(Outlook::Registered);
    QVERIFY(r->delivery().outlookState().IntegrationOn);
    QVERIFY(!r->delivery().outlookState().Outlook64Bit);
    // The upper-case NEWS.MSG is kept exactly, with no .msg appended, because ReadMsg reads that
    // very name.
    r->dialogs.saveAnswers = {r->out("NEWS.MSG")};
    r->window().findChild<QAction*>("EMailDatei1")->trigger();
    QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));
    QCOMPARE(r->dialogs.saveRequests.back().filter, QString("Outlook Nachricht (*.msg);;EML Nachricht (*.eml)"));
    const QByteArray converted = ReadMsg(r->out("NEWS.MSG"), r->out(""));
    QVERIFY(converted.contains("Subject:"));
    QVERIFY(converted.toLower().contains("text/html"));
    // No temp.msg is left in the temp folder after the export, and sending with Outlook stays
    // enabled.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(r->session().paths().TempDir) + "temp.msg"));
    QVERIFY(r->window().findChild<QAction*>("mitOutlookversenden2")->isEnabled());
  }

  void sendingOpensACompleteMailWithTheMailProgram() {
    auto r = Start();
    // The greeting line of the default template holds the placeholders of a list send: a
    // single mail asks first, and "No" sends nothing.
    r->dialogs.messageAnswers = {QMessageBox::No};
    // The first No answers the placeholder question, so nothing reaches the opener; box.opened()
    // stays empty.
    r->window().findChild<QAction*>("DBAdvGlowButton2")->trigger();
    QCOMPARE(r->dialogs.messages.size(), size_t(1));
    QVERIFY2(r->dialogs.messages[0].text.contains("$ANREDE") && r->dialogs.messages[0].text.contains("$NAME"),
             qPrintable(r->dialogs.shownTexts()));
    QVERIFY(r->box.opened().isEmpty());

    r->dialogs.messageAnswers = {QMessageBox::Yes};
    r->window().findChild<QAction*>("DBAdvGlowButton2")->trigger();
    // On Yes, the mail is written as preview1.eml in the temp folder and opened. opened() records
    // each path followed by a newline, and QTRY waits because the opening happens after the
    // trigger returns.
    const QString eml = QString::fromStdString(r->session().paths().TempDir) + "preview1.eml";
    QTRY_COMPARE(r->box.opened(), QByteArray((eml + "\n").toLocal8Bit()));
    QVERIFY(ReadMail(eml).split('\n').value(2).startsWith("True"));
    // This prints the From header and whether a Message-ID is present. With no account file, From
    // is the design's contact address.
    const QString headers = Python(
        "import email, email.policy, sys\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
        "print(m['From'], bool(m['Message-ID']))\n",
        eml);
    QCOMPARE(headers, QString::fromStdString(r->session().design.contactAddress) + " True");

    // Without placeholders nothing is asked.
    r->session().design.headerLine = "Liebe Kunden,";
    r->dialogs.messages.clear();
    r->window().findChild<QAction*>("DBAdvGlowButton2")->trigger();
    // With a header line that has no placeholders, the mail is opened without any question, and
    // the page stays at 0.
    QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));
    QCOMPARE(r->window().pages()->currentIndex(), 0);

    // With an account for list sending, its sender is the mail's From.
    QDir().mkpath(r->box.root() + "/home/.config/KorvaneKG/Brevora");
    // Once this account file exists, the next send takes its Address as From and rewrites the same
    // preview1.eml.
    Sandbox::write(r->box.root() + "/home/.config/KorvaneKG/Brevora/Account.ini",
                   "[Account]\nAddress=news@muster.example\nServer=mail.muster.example\n");
    r->window().findChild<QAction*>("DBAdvGlowButton2")->trigger();
    QCOMPARE(Python("import email, email.policy, sys\n"
                    "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                    "print(m['From'])\n",
                    eml),
             QString("news@muster.example"));

    // The about box names no integration.
    QString line;
    // execAnswers handles the next executed dialog: it reads the about box's label and returns 0
    // to close it.
    r->dialogs.execAnswers.push_back([&line](QDialog* dialog) {
      line = dialog->findChild<QLabel*>("OutlookLabel")->text();
      return 0;
    });
    r->window().findChild<QAction*>("Info1")->trigger();
    QCOMPARE(line, QString("keine Outlook Integration"));
  }

  void aMailProgramThatCannotOpenTheMailIsReportedAndTheMailOffered() {
    auto r = Start();
    r->session().design.headerLine = "Liebe Kunden,";
    // A mail program that gives up on the file at once, as one that refuses it does.
    const QString program = r->box.root() + "/refusing-mail-program";
    // The script appends its first argument to this file, writes an error to stderr and exits with
    // 3. Only the owner may run it.
    const QString given = r->box.root() + "/refused.txt";
    Sandbox::write(program, ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + given +
                             "'\necho 'Cannot import any of the given URIs' >&2\nexit 3\n").toLocal8Bit());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The old opener is restored right after the trigger, so later tests open files through it
    // again.
    const QByteArray opener = qgetenv("BREVORA_OPEN_COMMAND");
    qputenv("BREVORA_OPEN_COMMAND", program.toLocal8Bit());
    // Since the header line was set above, no placeholder question comes first; Yes answers the
    // failure message.
    r->dialogs.messageAnswers = {QMessageBox::Yes};
    r->window().findChild<QAction*>("DBAdvGlowButton2")->trigger();
    qputenv("BREVORA_OPEN_COMMAND", opener);

    QCOMPARE(r->dialogs.messages.size(), size_t(1));
    // The failure message names code 3 and a copy of the mail, saved as letter.eml in the
    // documents folder and complete with its cid pictures.
    const QString copy = r->box.documentsDir() + "letter.eml";
    QVERIFY2(r->dialogs.messages[0].text.contains("konnte die E-Mail nicht öffnen") &&
                 r->dialogs.messages[0].text.contains("Code 3") && r->dialogs.messages[0].text.contains(copy),
             qPrintable(r->dialogs.shownTexts()));
    QVERIFY(ReadMail(copy).split('\n').value(2).startsWith("True"));
    // "Yes" opens the folder that holds it.
    const QString eml = QString::fromStdString(r->session().paths().TempDir) + "preview1.eml";
    // The file must hold two lines in order: the preview mail the program was given, then the
    // documents folder without its trailing slash.
    QTRY_COMPARE(QString::fromUtf8(Sandbox::read(given)), eml + "\n" + r->box.documentsDir().chopped(1) + "\n");
  }

  void singleMailAndMassMailPagesActWhenChosen() {
    auto r = Start();
    // Yes answers the placeholder question that choosing the single-mail page brings up.
    r->dialogs.messageAnswers = {QMessageBox::Yes};  // the placeholders of the greeting line
    // Choosing page 5 sends at once and returns the window to page 0.
    r->window().pages()->setCurrentIndex(5);
    const QString eml = QString::fromStdString(r->session().paths().TempDir) + "preview1.eml";
    QTRY_COMPARE(r->box.opened(), QByteArray((eml + "\n").toLocal8Bit()));
    QCOMPARE(r->window().pages()->currentIndex(), 0);
    // The rejected mass-mail form still leaves letter.eml written, and the page returns to 0.
    r->dialogs.answerNext(QDialog::Rejected);
    r->window().pages()->setCurrentIndex(6);
    QCOMPARE(r->dialogs.executed.back(), QString("TNoSendrixForm"));
    QVERIFY(QFileInfo::exists(r->box.documentsDir() + "letter.eml"));
    QCOMPARE(r->window().pages()->currentIndex(), 0);

    // Without a block the single-mail page says so and stays.
    r->window().commands().newTemplate();
    // A new template has no blocks, so choosing page 5 shows the message and the window stays on
    // page 5.
    QCOMPARE(r->session().workspace().BlockCount(), 0);
    r->dialogs.messages.clear();
    r->window().pages()->setCurrentIndex(5);
    QCOMPARE(r->dialogs.shownTexts(), QString("Um eine E-Mail zu erstellen, wird mindestens ein vollständiger Block benötigt!"));
    QCOMPARE(r->window().pages()->currentIndex(), 5);
  }

  void sendingThroughOutlook64BitRunsTheConverterAndOpensTheMessage() {
    auto r = Start(Outlook::SixtyFourBit);
    const TOutlookState state = r->delivery().outlookState();
    // The machine file sets integration and 64-bit, and not Outlook2010.
    QVERIFY(state.IntegrationOn && state.Outlook64Bit && !state.Outlook2010);
    // With 64-bit integration, the send button opens a menu of two actions instead of sending; the
    // test closes it.
    r->window().findChild<QAction*>("DBAdvGlowButton2")->trigger();
    QVERIFY(r->delivery().sendMenu()->isVisible());
    QCOMPARE(r->delivery().sendMenu()->actions().size(), 2);
    r->delivery().sendMenu()->close();
    r->dialogs.messageAnswers = {QMessageBox::Yes};  // the placeholders of the greeting line
    // The Outlook item also asks about the placeholders first. After Yes, the converter writes
    // temp.msg in the temp folder, which is then opened.
    r->delivery().sendWithOutlookItem()->trigger();
    QCOMPARE(r->dialogs.messages.size(), size_t(1));
    QVERIFY2(r->dialogs.messages[0].text.contains("$ANREDE"), qPrintable(r->dialogs.shownTexts()));
    const QString msg = QString::fromStdString(r->session().paths().TempDir) + "temp.msg";
    QTRY_COMPARE(r->box.opened(), QByteArray((msg + "\n").toLocal8Bit()));
    QVERIFY(ReadMsg(msg, r->out("")).toLower().contains("text/html"));

    QString line;
    r->dialogs.execAnswers.push_back([&line](QDialog* dialog) {
      line = dialog->findChild<QLabel*>("OutlookLabel")->text();
      return 0;
    });
    r->window().findChild<QAction*>("Info1")->trigger();
    QCOMPARE(line, QString("Outlook 64Bit Integration"));
  }

  void theConverterRunsWhileTheWindowGoesOnOneAtATimeAndACrashIsSaid() {
    auto r = Start(Outlook::SixtyFourBit);
    // The real converter is kept as .real. useConverter swaps in shell scripts, and the first one
    // delegates to the real program.
    const QString converter = r->box.programDir() + "BRV_64BitConvert";
    QVERIFY(QFile::rename(converter, converter + ".real"));
    const auto useConverter = [&converter](const QByteArray& script) {
      QFile::remove(converter);
      Sandbox::write(converter, "#!/bin/sh\n" + script);
      QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The script appends "run" to a file, waits 1 s, then runs the real converter with the same
    // arguments. The delay is what makes converting() observable right after the trigger.
    useConverter(("echo run >> '" + r->box.root() + "/runs'\nsleep 1\nexec '" + converter + ".real' \"$@\"\n").toLocal8Bit());
    r->session().design.headerLine = "Liebe Kunden,";  // no placeholder to ask about first
    r->delivery().sendWithOutlookItem()->trigger();
    QVERIFY(r->delivery().converting());  // the window is back while the converter works
    // A second trigger while converting() is true must start no second run; the runs file must
    // hold exactly one line.
    r->delivery().sendWithOutlookItem()->trigger();  // no second message meanwhile
    QTRY_VERIFY_WITH_TIMEOUT(!r->delivery().converting(), 20000);
    QCOMPARE(Sandbox::read(r->box.root() + "/runs"), QByteArray("run\n"));
    const QString msg = QString::fromStdString(r->session().paths().TempDir) + "temp.msg";
    QTRY_COMPARE(r->box.opened(), QByteArray((msg + "\n").toLocal8Bit()));
    QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));

    // This script kills itself with SIGSEGV. The crash must be reported as the one exact message
    // once converting() turns false.
    useConverter("kill -SEGV $$\n");
    r->delivery().sendWithOutlookItem()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!r->delivery().converting(), 20000);
    QCOMPARE(r->dialogs.shownTexts(),
             QString("Die Outlook-Nachricht konnte nicht erstellt werden: BRV_64BitConvert ist abgestürzt."));
  }

  void outlookSwitchTogglesTheMarkerAndTheMarkerStopsDetection() {
    auto r = Start(Outlook::SixtyFourBit, "English");
    QAction* toggle = r->window().findChild<QAction*>("OhneOutlookIntegrationstarten1");
    // The 64-bit setup leaves the switch unchecked, and the registry file then holds
    // UseInternalMIMEConversion=1.
    QVERIFY(!toggle->isChecked());
    QVERIFY(Sandbox::read(r->box.root() + "/registry").contains("UseInternalMIMEConversion=1"));
    // Triggering writes the nooutlook.ini marker and shows the restart notice. The current state
    // stays on, and a second trigger removes the marker.
    toggle->trigger();
    QVERIFY(toggle->isChecked());
    QVERIFY(QFileInfo::exists(r->box.programDir() + "nooutlook.ini"));
    QCOMPARE(r->dialogs.shownTexts(), QString("Changes only appear after Restarting the Appilication!"));
    QVERIFY(r->delivery().outlookState().IntegrationOn);  // only the next start changes it
    toggle->trigger();
    QVERIFY(!toggle->isChecked());
    QVERIFY(!QFileInfo::exists(r->box.programDir() + "nooutlook.ini"));

    auto off = Start(Outlook::SixtyFourBit);
    // A copy of ver.ini provides the marker. The registry file is removed so the check below sees
    // only what the second start writes.
    QFile::copy(off->box.programDir() + "ver.ini", off->box.programDir() + "nooutlook.ini");
    QFile::remove(off->box.root() + "/registry");
    // The first start's result is released before the restart, so the two starts do not overlap.
    off->start = StartResult();
    off->start = StartProgram({off->box.programFile()}, off->box.programFile());
    // With the marker, integration is off, the switch is checked, the MIME entry is not written
    // and saving an Outlook template is disabled.
    QVERIFY(!off->delivery().outlookState().IntegrationOn);
    QVERIFY(off->window().findChild<QAction*>("OhneOutlookIntegrationstarten1")->isChecked());
    QVERIFY(!Sandbox::read(off->box.root() + "/registry").contains("UseInternalMIMEConversion"));
    QVERIFY(!off->window().findChild<QAction*>("OutlookVorlagespeichern1")->isEnabled());
  }

  void handOffStartsTheRegisteredProgramAfterTheWindow() {
    // full and client choose which uninstall entries go into the machine file, answer is what the
    // hand-off form returns, and started names the script expected to run.
    struct Case {
      const char* name;
      bool full, client;
      int answer;
      const char* started;  // which stand-in ran, "" for none
    };
    // Both registered: the full edition runs. Client only: the client runs. Full registered but
    // the form rejected: nothing runs.
    const Case cases[] = {
        {"first wins", true, true, QDialog::Accepted, "SENDRIX"},
        {"client only", false, true, QDialog::Accepted, "SENDRIX_CLIENT"},
        {"cancel", true, false, QDialog::Rejected, ""},
    };
    for (const Case& c : cases) {
      auto r = Start();
      const QString programs = r->box.root() + "/programs";
      QByteArray hive;
      for (const char* program : {"SENDRIX", "SENDRIX_CLIENT"}) {
        const QString folder = programs + "/" + program;
        // Each script writes "started" to a file named after itself in the sandbox root; the
        // file's existence is what the checks look for.
        Sandbox::write(folder + "/" + program,
                       QByteArray("#!/bin/sh\necho started > '") + (r->box.root() + "/" + program).toLocal8Bit() + "'\n");
        QFile::setPermissions(folder + "/" + program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      }
      // The full edition's folder is written without its final "/".
      if (c.full)
        hive += "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sendrix_is1]\nInstallLocation=" +
                (programs + "/SENDRIX").toLocal8Bit() + "\n";
      // The client's folder carries a trailing "/", so both spellings of InstallLocation are
      // covered.
      if (c.client)
        hive += "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sendrix Enterprise Client_is1]\n"
                "InstallLocation=" + (programs + "/SENDRIX_CLIENT/").toLocal8Bit() + "\n";
      // The machine file is replaced by just these entries, so only the registrations of this case
      // are found.
      Sandbox::write(r->box.root() + "/machine", hive);
      QString fileLine, folderLine;
      // The callback records the form's file label and folder line, then returns this case's
      // answer.
      r->dialogs.execAnswers.push_back([&](QDialog* dialog) {
        auto* form = qobject_cast<SendrixForm*>(dialog);
        if (form) {
          fileLine = form->fileLabel()->text();
          folderLine = form->folderLine()->text();
        }
        return c.answer;
      });
      // Page 2 is chosen first; after the hand-off, the window must be back on page 0.
      r->window().pages()->setCurrentIndex(2);
      r->window().findChild<QAction*>("AdvGlowButton5")->trigger();
      QCOMPARE(r->dialogs.executed.at(0), QString("TSendrixForm"));
      QCOMPARE(fileLine, QString("letter.eml"));
      QCOMPARE(folderLine, r->box.documentsDir());
      // letter.eml is written to the documents folder in every case, the cancelled one included.
      QVERIFY2(QFileInfo::exists(r->box.documentsDir() + "letter.eml"), c.name);
      if (*c.started) QTRY_VERIFY2(QFileInfo::exists(r->box.root() + "/" + c.started), c.name);
      // The wait gives a wrongly chosen program time to create its file before its absence is
      // checked.
      QTest::qWait(200);
      for (const char* program : {"SENDRIX", "SENDRIX_CLIENT"})
        if (QString(program) != c.started) QVERIFY2(!QFileInfo::exists(r->box.root() + "/" + program), c.name);
      QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));
      QCOMPARE(r->window().pages()->currentIndex(), 0);
    }
  }

  void handOffWithoutTheProgramOffersTheProductPage() {
    auto r = Start();
    // With no registration, the form offered instead is accepted, and that opens the product page
    // address.
    r->dialogs.answerNext(QDialog::Accepted);
    r->window().findChild<QAction*>("AdvGlowButton5")->trigger();
    QCOMPARE(r->dialogs.executed.at(0), QString("TNoSendrixForm"));
    QTRY_COMPARE(r->box.opened(), QByteArray("https://www.korvane.example/sendrix\n"));
    QVERIFY(QFileInfo::exists(r->box.documentsDir() + "letter.eml"));

    // A registration whose program is not there: the start fails with the message.
    Sandbox::write(r->box.root() + "/machine",
                   "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sendrix_is1]\nInstallLocation=/nowhere\n");
    // An entry whose folder does not exist makes the start fail with this exact message.
    r->dialogs.answerNext(QDialog::Accepted);
    r->window().findChild<QAction*>("AdvGlowButton5")->trigger();
    QCOMPARE(r->dialogs.shownTexts(),
             QString("Unable to start program! Make sure you have it properly set-up on your system!"));
  }

  void externalPicturesAreCheckedOnTheWebAndReferencedByAddress() {
    auto r = Start();
    const QString upload = r->out("upload");
    const QString web = r->out("web");
    QDir().mkpath(upload);
    QDir().mkpath(web);
    PictureServer server(web);
    // Port 0 means the server printed no port, so the checks below would be meaningless.
    QVERIFY(server.port() > 0);

    WebPicsForm* form = r->delivery().webPicsForm();
    // A delay of 0 makes address checks start at once.
    form->setCheckDelay(0);
    form->addressEdit()->setText(server.address());

    // The first answer: pictures exported, the window cancelled with Esc. Nothing is sent.
    r->dialogs.folderAnswers = {upload};
    // After the picture folder is chosen (step 2), the form is rejected. Nothing is opened, but at
    // least two pictures are already exported.
    r->dialogs.answerNext(QDialog::Rejected);
    r->window().findChild<QAction*>("mitEMailProgrammversenden2")->trigger();
    QCOMPARE(r->dialogs.folderCaptions.back(), QString("Ausgabeordner für Bilddateien auswählen - Schritt 2"));
    QVERIFY(r->box.opened().isEmpty());
    const QStringList exported = QDir(upload).entryList(QDir::Files, QDir::Name);
    QVERIFY2(exported.size() >= 2, qPrintable(exported.join(',')));

    // Only the first picture is uploaded; the window marks it reachable and the others missing.
    QFile::copy(upload + "/" + exported[0], web + "/" + exported[0]);
    // The spy waits for checksFinished. There is one grid row per exported picture, and row 0
    // shows server address plus file name.
    QSignalSpy finished(form, &WebPicsForm::checksFinished);
    form->setPictureFolder(upload);
    QVERIFY(finished.wait(15000));
    QCOMPARE(form->grid()->rowCount(), exported.size());
    QCOMPARE(form->grid()->item(0, 0)->text(), server.address() + exported[0]);
    QCOMPARE(form->rowState(0), WebPicsForm::RowState::Reachable);
    QCOMPARE(form->rowState(1), WebPicsForm::RowState::Missing);

    // Continuing with a missing picture asks; No keeps the window open.
    r->dialogs.messages.clear();
    // No answers the question that names the missing picture. The form's result stays Rejected, so
    // it does not close as accepted.
    r->dialogs.messageAnswers = {QMessageBox::No};
    form->continueButton()->click();
    QVERIFY(r->dialogs.messages.back().text.contains(exported[1]));
    QCOMPARE(form->result(), int(QDialog::Rejected));

    // While the addresses are still being checked, continuing asks too, naming them all.
    form->setCheckDelay(60000);
    // A 60 s delay keeps the rows in Checking, so the question lists the unchecked pictures; delay
    // and address are then restored.
    form->addressEdit()->setText(server.address() + "other/");
    QCOMPARE(form->rowState(0), WebPicsForm::RowState::Checking);
    r->dialogs.messageAnswers = {QMessageBox::No};
    form->continueButton()->click();
    QVERIFY2(r->dialogs.messages.back().text.contains("noch nicht geprüft") &&
                 r->dialogs.messages.back().text.contains(exported[0]),
             qPrintable(r->dialogs.messages.back().text));
    QCOMPARE(form->result(), int(QDialog::Rejected));
    form->setCheckDelay(0);
    form->addressEdit()->setText(server.address());

    // The .eml save with the address: the pictures stay on the web.
    r->dialogs.folderAnswers = {upload};
    // The callback accepts the form only when its address is the loopback server.
    r->dialogs.execAnswers.push_back([](QDialog* dialog) {
      auto* pics = qobject_cast<WebPicsForm*>(dialog);
      return pics && pics->address().startsWith("http://127.0.0.1") ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    r->dialogs.saveAnswers = {r->out("extern")};
    r->dialogs.messages.clear();
    r->window().findChild<QAction*>("EMailDateispeichern1")->trigger();
    const QString saved = r->out("extern.eml");
    // The suggested name is the subject plus .eml. The mail's HTML refers to the picture by its
    // web address and holds no image parts.
    QCOMPARE(r->dialogs.messages.back().text, "Fertig! Datei wurde unter " + saved + " abgespeichert!");
    QCOMPARE(r->dialogs.saveRequests.back().fileName, QString::fromStdString(r->session().design.subject) + ".eml");
    const QString html = Python(
        "import email, email.policy, sys\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
        "print(m.get_body(('html',)).get_content())\n"
        "print([p.get_content_type() for p in m.walk()])\n",
        saved);
    QVERIFY(html.contains("src=\"" + server.address() + exported[0] + "\""));
    QVERIFY(!html.contains("image/"));
    QVERIFY(r->session().externalPictures);

    // The mode stays on, never silently: the status bar says so, the hand-off asks, and the
    // notice switches it off.
    auto* notice = r->window().findChild<QWidget*>("ExternalPicturesNotice");
    // The notice shows the address. The hand-off first asks about external pictures, and No writes
    // no letter.eml. The notice's button clears the flag and hides the notice.
    QVERIFY(notice);
    QVERIFY(!notice->isHidden());
    QVERIFY(notice->findChild<QLabel*>("ExternalPicturesLabel")->text().contains(server.address()));
    r->dialogs.messages.clear();
    r->dialogs.messageAnswers = {QMessageBox::No};
    r->window().findChild<QAction*>("AdvGlowButton5")->trigger();
    QVERIFY2(r->dialogs.messages.size() == 1 && r->dialogs.messages[0].text.contains("Externe Bilder"),
             qPrintable(r->dialogs.shownTexts()));
    QVERIFY(!QFileInfo::exists(r->box.documentsDir() + "letter.eml"));
    notice->findChild<QPushButton*>("ExternalPicturesOff")->click();
    QVERIFY(!r->session().externalPictures);
    QVERIFY(notice->isHidden());
  }
};

// QTEST_MAIN creates the application and runs each private slot as one test function.
QTEST_MAIN(DeliveryTest)
#include "delivery_test.moc"
