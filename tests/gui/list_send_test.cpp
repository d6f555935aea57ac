// The list-send window on the real main window, against a mail server on loopback (aiosmtpd):
// reached from the menu and from the mass-mail offer, the list imported and marked, its
// columns chosen by hand, a test mail to the sender, the server asked beside the window, the
// send in its progress window with pause, going on after the main window is closed, stopped
// before it starts when the newsletter has no unsubscribe link, and a send that was cut off
// offered again at the next start and when its template is opened.
#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "common/Language.h"
#include "common/SingleInstance.h"
#include "delivery/DeliveryCommands.h"
#include "delivery/NoSendrixForm.h"
#include "send/ListSendWindow.h"
#include "send/SendJournal.h"
#include "send/SendProgressWindow.h"
#include "support/GuiSandbox.h"
#include "support/RunningProgram.h"
#include "support/SmtpTestServer.h"

using namespace brevora;
namespace fs = std::filesystem;
using brevora::testing::Sandbox;
using brevora::testing::SmtpTestServer;

namespace {

// The newsletter of the tests: a workshop's, with an imprint and (unless told otherwise) an
// unsubscribe link.
QString WriteNewsletter(const Sandbox& box, bool unsubscribe = true) {
  QByteArray brv =
      "[SETTINGS]\r\nBerteff=Neues f\xfcr $NAME\r\nTitel1=Liebe $ANREDE $NAME,\r\n"
      "ImpressumText=Werkstatt GmbH, Hafenstra\xdf" "e 1, Hamburg\r\nImpressumMailTo=info@example.com\r\n";
  if (unsubscribe) brv += "UnsubscribeText=Abbestellen\r\nUnsubscribeLink=https://example.com/weg\r\n";
  brv += " \r\n[BLOCK001]\r\nErste Meldung\r\n\r\n\r\n\r\nleft\r\nText eins\r\n \r\n";
  const QString file = box.root() + "/werkstatt.brv";
  Sandbox::write(file, brv);
  return file;
}

// The account of the tests: the loopback server without encryption, at a pace that does not wait.
SenderAccount LoopbackAccount(const SmtpTestServer& server) {
  SenderAccount account;
  account.name = "Werkstatt";
  account.address = "news@example.com";
  account.server = "127.0.0.1";
  account.port = server.port();
  account.security = SmtpSecurity::None;
  account.ratePerMinute = 6000;
  return account;
}

struct Running : brevora::testing::RunningProgram {
  std::unique_ptr<SmtpTestServer> server;
  QString list;

  explicit Running(bool unsubscribe = true, std::vector<std::string> serverOptions = {}) {
    server = std::make_unique<SmtpTestServer>((box.root() + "/server").toStdString(), serverOptions);
    const QString file = WriteNewsletter(box, unsubscribe);
    list = box.root() + "/kunden.csv";
    Sandbox::write(list, "E-Mail;Anrede;Name\r\nanna@example.com;Frau;M\xfcller\r\nkaputt;;\r\n"
                         "ANNA@example.com;;\r\nbernd@example.com;Herr;Brau\r\nweg@example.com;;\r\n"
                         "c1@example.com;;\r\nc2@example.com;;\r\nc3@example.com;;\r\nc4@example.com;;\r\n");
    start = StartProgram({box.programFile(), file}, box.programFile());
  }

  ListSendWindow* openFromMenu() {
    QAction* item = window().findChild<QAction*>("AnListesenden1");
    if (!item) return nullptr;
    item->trigger();
    ListSendWindow* send = window().findChild<ListSendWindow*>();
    if (!send) return nullptr;
    send->setAccount(LoopbackAccount(*server));
    return send;
  }
};

// The program started after a list send was cut off: the journal holds the job of the
// newsletter to four recipients, two of whom have it while the third one's mail was in
// flight; the program starts on another template. The account logs in with a password that
// no keyring holds.
struct CutOff : brevora::testing::RunningProgram {
  std::unique_ptr<SmtpTestServer> server;
  QString newsletter;
  QString other;

  CutOff() {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    server = std::make_unique<SmtpTestServer>((box.root() + "/server").toStdString(),
                                              std::vector<std::string>{"--auth", "news:geheim"});
    newsletter = WriteNewsletter(box);
    other = box.root() + "/anderes.brv";
    Sandbox::write(other, "[SETTINGS]\r\nBerteff=Anderes\r\n \r\n[BLOCK001]\r\nMeldung\r\n\r\n\r\n\r\nleft\r\nText\r\n \r\n");
    SenderAccount account = LoopbackAccount(*server);
    account.user = "news";
    const fs::path accountFile = DefaultAccountFile((box.root() + "/home/.config").toStdString());
    fs::create_directories(accountFile.parent_path());
    Sandbox::write(QString::fromStdString(accountFile.string()), QByteArray::fromStdString(AccountFileText(account)));

    Failure error;
    std::unique_ptr<SendJournal> journal = SendJournal::Open(JournalFile(box.userDataDir().toStdString()), error);
    if (!journal) throw std::runtime_error(FailureSentence(error));
    const std::vector<Recipient> list = {{"r0@example.com", "Frau", "Null", 2},
                                         {"r1@example.com", "Herr", "Eins", 3},
                                         {"r2@example.com", "Frau", "Zwei", 4},
                                         {"r3@example.com", "Herr", "Drei", 5}};
    const std::string key = JobKey(newsletter.toStdString(), (box.root() + "/kunden.csv").toStdString(),
                                   account.address, account.server, account.user);
    const std::int64_t job = journal->OpenJob(key, "hash", false, list, MarkRecipients(list, {})).id;
    for (std::int64_t position : {0, 1}) {
      journal->MarkSending(job, position);
      journal->MarkSent(job, position, "250 OK");
    }
    journal->MarkSending(job, 2);
    journal.reset();
    start = StartProgram({box.programFile(), other}, box.programFile());
  }

  // How often the program offered to go on.
  int offers() const {
    int n = 0;
    for (const MessageRequest& m : dialogs.messages) n += m.text.contains("wurde unterbrochen") ? 1 : 0;
    return n;
  }
  std::vector<UnfinishedJob> unfinished() const {
    Failure error;
    return SendJournal::Open(JournalFile(box.userDataDir().toStdString()), error)->UnfinishedJobs();
  }
};

}  // namespace

class ListSendTest : public QObject {
  Q_OBJECT
 private slots:
  void sendsToTheListInItsOwnWindowThatOutlivesTheMainWindow() {
    Running r(true, {"--slow", "0.3"});
    ListSendWindow* send = r.openFromMenu();
    QVERIFY(send);
    QVERIFY(send->isVisible());
    QTest::mouseClick(send->testConnectionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!send->askingServer(), 10000);
    QVERIFY2(r.dialogs.shownTexts().contains("Die Verbindung zum Server steht"), qPrintable(r.dialogs.shownTexts()));
    send->importList(r.list);
    QTableWidget* table = send->table();
    QCOMPARE(table->rowCount(), 9);
    QCOMPARE(table->item(0, 2)->text(), QString("Müller"));
    QCOMPARE(table->item(1, 3)->text(), QString("ungültige Adresse"));
    QCOMPARE(table->item(2, 3)->text(), QString("doppelt"));
    // The columns the header names are chosen.
    QCOMPARE(send->addressColumn()->currentText(), QString("E-Mail"));
    QCOMPARE(send->salutationColumn()->currentText(), QString("Anrede"));
    QCOMPARE(send->nameColumn()->currentText(), QString("Name"));
    // Someone unsubscribed: on the sender's suppression list, never mailed.
    table->selectRow(4);
    QTest::mouseClick(send->findChild<QPushButton*>("Suppress"), Qt::LeftButton);
    QCOMPARE(table->item(4, 3)->text(), QString("abgemeldet (Sperrliste)"));

    // The test mail goes to the sender, with the first recipient's data.
    QTest::mouseClick(send->testMailButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!send->askingServer(), 10000);
    QCOMPARE(r.server->Received(), std::vector<std::string>{"news@example.com"});
    // The HTML part (Windows-1252, quoted-printable) without its soft line breaks.
    QVERIFY(QString::fromStdString(r.server->Message(1)).remove("=\r\n").contains("Liebe Frau M=FCller,"));

    r.dialogs.messageAnswers.push_back(QMessageBox::Yes);  // "Den Newsletter jetzt an 6 Empfänger senden?"
    QTest::mouseClick(send->sendButton(), Qt::LeftButton);
    QVERIFY2(r.dialogs.shownTexts().contains("an 6 Empfänger senden?"), qPrintable(r.dialogs.shownTexts()));
    QPointer<SendProgressWindow> progress = send->progressWindow();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QVERIFY(!progress->parentWidget());

    // Pause after the first mail, go on, and close the main window meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(r.server->Received().size() >= 2, 10000);
    QTest::mouseClick(progress->pauseButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(progress->pauseButton()->text(), QString("Fortsetzen"), 10000);
    QVERIFY(progress->saveButton()->isEnabled());
    QTest::mouseClick(progress->pauseButton(), Qt::LeftButton);
    r.window().close();
    QVERIFY(progress->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(progress->saveButton()->isEnabled() && progress->result().counts.Left() == 0, 20000);
    QCOMPARE(progress->result().counts.sent, 6u);
    const std::vector<std::string> expected = {"news@example.com", "anna@example.com", "bernd@example.com",
                                               "c1@example.com",   "c2@example.com",   "c3@example.com",
                                               "c4@example.com"};
    QCOMPARE(r.server->Received(), expected);

    // The summary as CSV.
    const QString csv = r.box.root() + "/versand.csv";
    r.dialogs.saveAnswers.push_back(csv);
    QTest::mouseClick(progress->saveButton(), Qt::LeftButton);
    QFile summary(csv);
    QVERIFY(summary.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(summary.readAll());
    QVERIFY(text.contains("anna@example.com;Frau;Müller;sent;1;"));
    QVERIFY(text.contains("weg@example.com;;;skipped;0;"));
    progress->close();
  }

  void theWindowGoesOnWhileTheServerIsAsked() {
    Running r(true, {"--slow", "3", "--slow-noop", "3"});
    QPointer<ListSendWindow> send = r.openFromMenu();
    QVERIFY(send);
    const std::size_t shown = r.dialogs.messages.size();
    QTest::mouseClick(send->testConnectionButton(), Qt::LeftButton);
    // The click is back while the server still takes its time, and the window's events go on.
    QVERIFY(send->askingServer());
    QVERIFY(!send->testConnectionButton()->isEnabled());
    QVERIFY(!send->testMailButton()->isEnabled());
    QVERIFY(!send->sendButton()->isEnabled());
    bool eventsHandled = false;
    QTimer::singleShot(0, send, [&eventsHandled] { eventsHandled = true; });
    QTRY_VERIFY(eventsHandled);
    QVERIFY(send->askingServer());
    QCOMPARE(r.dialogs.messages.size(), shown);
    // A second click meanwhile asks nothing more.
    QTest::mouseClick(send->testConnectionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!send->askingServer(), 20000);
    QVERIFY2(r.dialogs.shownTexts().contains("Die Verbindung zum Server steht"), qPrintable(r.dialogs.shownTexts()));
    QCOMPARE(r.dialogs.messages.size(), shown + 1);
    QVERIFY(send->testConnectionButton()->isEnabled() && send->testMailButton()->isEnabled());

    // The test mail, and the window closed and gone while the server has it.
    send->importList(r.list);
    QTest::mouseClick(send->testMailButton(), Qt::LeftButton);
    QVERIFY(send->askingServer());
    QVERIFY(r.server->Received().empty());
    send->close();
    delete send.data();
    QTRY_VERIFY_WITH_TIMEOUT(r.server->Received().size() == 1, 20000);
    QTest::qWait(500);  // the worker's end arrives at no window
    QCOMPARE(r.dialogs.messages.size(), shown + 1);
  }

  void theColumnsOfAListAreChosenByHand() {
    Running r;
    ListSendWindow* send = r.openFromMenu();
    QVERIFY(send);
    // No header name the program knows: the user picks the columns.
    const QString list = r.box.root() + "/adressen.csv";
    Sandbox::write(list, "Kunde;Kontakt;Gru\xdf;Nachname;Zweitadresse\r\n"
                         "1;anna@example.com;Frau;M\xfcller;zwei@example.com\r\n"
                         "2;kaputt;Herr;Brau;anna@example.com\r\n"
                         "3;ANNA@example.com;;Conrad;drei@example.com\r\n");
    send->importList(list);
    QVERIFY2(!r.dialogs.shownTexts().contains("keine Spalte"), qPrintable(r.dialogs.shownTexts()));
    QCOMPARE(send->addressColumn()->currentData().toInt(), -1);
    QCOMPARE(send->table()->rowCount(), 0);
    QVERIFY(send->findChild<QLabel*>("ListSummary")->text().contains("in welcher Spalte"));
    QCOMPARE(send->addressColumn()->count(), 6);  // none and the five columns

    struct Case {
      const char* address;
      const char* name;
      std::vector<QString> marks;  // per row
    };
    const std::vector<Case> cases = {
        {"Kontakt", "(keine)", {"wird gesendet", "ungültige Adresse", "doppelt"}},
        {"Kontakt", "Nachname", {"wird gesendet", "ungültige Adresse", "doppelt"}},
        {"Zweitadresse", "Nachname", {"wird gesendet", "wird gesendet", "wird gesendet"}},
    };
    for (const Case& c : cases) {
      send->addressColumn()->setCurrentText(c.address);
      send->nameColumn()->setCurrentText(c.name);
      QTableWidget* table = send->table();
      QCOMPARE(table->rowCount(), 3);
      for (int row = 0; row < 3; ++row) QCOMPARE(table->item(row, 3)->text(), c.marks[row]);
      QCOMPARE(table->item(0, 2)->text(), QString(c.name == QString("Nachname") ? "Müller" : ""));
    }
    // Marked as unsubscribed under one column, and so under another.
    send->table()->selectRow(1);  // anna@example.com in the second address column
    QTest::mouseClick(send->findChild<QPushButton*>("Suppress"), Qt::LeftButton);
    send->addressColumn()->setCurrentText("Kontakt");
    QCOMPARE(send->table()->item(0, 0)->text(), QString("anna@example.com"));
    QCOMPARE(send->table()->item(0, 3)->text(), QString("abgemeldet (Sperrliste)"));
    QCOMPARE(send->table()->item(2, 3)->text(), QString("doppelt"));
    QVERIFY(send->findChild<QLabel*>("ListSummary")->text().contains("0 werden gesendet"));

    // A vCard file has no columns to choose.
    const QString cards = r.box.root() + "/karten.vcf";
    Sandbox::write(cards, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Brau;Bernd;;Herr;\r\nEMAIL:bernd@example.com\r\nEND:VCARD\r\n");
    send->importList(cards);
    QCOMPARE(send->table()->rowCount(), 1);
    QVERIFY(!send->addressColumn()->isVisibleTo(send));
  }

  void aSendCutOffIsOfferedAtTheNextStartAndGoesOnWithItsTemplate() {
    CutOff r;
    r.dialogs.messageAnswers.push_back(QMessageBox::Yes);
    r.dialogs.execAnswers.push_back([](QDialog* dialog) {
      auto* ask = qobject_cast<QInputDialog*>(dialog);
      if (!ask) return int(QDialog::Rejected);
      ask->setTextValue("geheim");
      return int(QDialog::Accepted);
    });
    r.window().show();
    QTRY_VERIFY_WITH_TIMEOUT(r.window().delivery().listSendWindow() &&
                                 r.window().delivery().listSendWindow()->progressWindow(),
                             10000);
    QCOMPARE(r.offers(), 1);
    const QString question = r.dialogs.messages.front().text;
    QVERIFY2(question.contains("werkstatt.brv") && question.contains("kunden.csv") &&
                 question.contains("Gesendet: 2, noch offen: 2") && question.contains("doppelt ankommen"),
             qPrintable(question));
    QCOMPARE(r.dialogs.executed.back(), QString("ResumePassword"));
    // The job's template was opened for it; the list window itself stays closed.
    QCOMPARE(r.workingFile(), r.newsletter);
    QVERIFY(!r.window().delivery().listSendWindow()->isVisible());

    QPointer<SendProgressWindow> progress = r.window().delivery().listSendWindow()->progressWindow();
    QTRY_VERIFY_WITH_TIMEOUT(progress->saveButton()->isEnabled() && progress->result().counts.Left() == 0, 20000);
    // Whoever had it is skipped; the one in flight goes again, with the data the journal kept.
    QCOMPARE(r.server->Received(), (std::vector<std::string>{"r2@example.com", "r3@example.com"}));
    QVERIFY(QString::fromStdString(r.server->Message(1)).remove("=\r\n").contains("Liebe Frau Zwei,"));
    QCOMPARE(progress->result().counts.sent, 4u);
    progress->close();
    QVERIFY(r.unfinished().empty());
  }

  void aSendLeftForLaterIsOfferedWithItsTemplateUntilGivenUp() {
    CutOff r;
    r.dialogs.messageAnswers.push_back(QMessageBox::No);
    r.window().show();
    QTRY_COMPARE_WITH_TIMEOUT(r.offers(), 1, 10000);
    QVERIFY(!r.window().delivery().listSendWindow()->progressWindow());
    QCOMPARE(r.workingFile(), r.other);

    // Another template offers nothing; the job's own asks again, and is given up.
    r.dialogs.openAnswers.push_back(r.other);
    r.window().commands().openTemplate();
    QCOMPARE(r.offers(), 1);
    r.dialogs.openAnswers.push_back(r.newsletter);
    r.dialogs.messageAnswers.push_back(QMessageBox::Ok);  // the umlaut in the subject, as the template opens
    r.dialogs.messageAnswers.push_back(QMessageBox::Discard);
    r.window().commands().openTemplate();
    QCOMPARE(r.offers(), 2);
    QVERIFY2(r.unfinished().empty(), qPrintable(r.dialogs.shownTexts()));
    r.dialogs.openAnswers.push_back(r.newsletter);
    r.window().commands().openTemplate();
    QCOMPARE(r.offers(), 2);
    QVERIFY(r.server->Received().empty());
  }

  // The command line is sending the same newsletter to the same list: the window sends
  // nothing and says why; once that send has ended, the window goes on with it.
  void aSendRunningElsewhereIsNotSentTwice() {
    Running r(true, {"--slow", "0.3"});
    ListSendWindow* send = r.openFromMenu();
    QVERIFY(send);
    send->importList(r.list);
    const SenderAccount account = LoopbackAccount(*r.server);
    Failure error;
    std::unique_ptr<SendJournal> elsewhere = SendJournal::Open(JournalFile(r.box.userDataDir().toStdString()), error);
    QVERIFY(elsewhere);
    const std::vector<Recipient> first = {{"anna@example.com", "Frau", "Müller", 2}};
    const std::string key =
        JobKey(r.workingFile().toStdString(), r.list.toStdString(), account.address, account.server, account.user);
    QVERIFY(!elsewhere->OpenJob(key, "hash", false, first, MarkRecipients(first, {})).busy);

    QTest::mouseClick(send->sendButton(), Qt::LeftButton);
    QVERIFY2(r.dialogs.shownTexts().contains("wird gerade an diese Liste gesendet"), qPrintable(r.dialogs.shownTexts()));
    QVERIFY(!send->progressWindow());
    QVERIFY(r.server->Received().empty());

    elsewhere.reset();  // that send has ended
    r.dialogs.messages.clear();
    // Paused and then cancelled, the window lets go of the job while its summary stays open.
    QTest::mouseClick(send->sendButton(), Qt::LeftButton);
    QPointer<SendProgressWindow> progress = send->progressWindow();
    QVERIFY2(progress, qPrintable(r.dialogs.shownTexts()));
    QTest::mouseClick(progress->pauseButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(progress->pauseButton()->text(), QString("Fortsetzen"), 10000);
    QTest::mouseClick(progress->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
    QVERIFY(progress->saveButton()->isEnabled());
    auto freeAgain = [&] {
      std::unique_ptr<SendJournal> other = SendJournal::Open(JournalFile(r.box.userDataDir().toStdString()), error);
      return !other->OpenJob(key, "hash", false, first, MarkRecipients(first, {})).busy;
    };
    QVERIFY(freeAgain());
    progress->close();

    // Sent to its end, likewise.
    QTRY_VERIFY(!send->progressWindow());
    QTest::mouseClick(send->sendButton(), Qt::LeftButton);
    progress = send->progressWindow();
    QVERIFY2(progress, qPrintable(r.dialogs.shownTexts()));
    QTRY_VERIFY_WITH_TIMEOUT(progress->saveButton()->isEnabled() && progress->result().counts.Left() == 0, 20000);
    QCOMPARE(r.server->Received().front(), std::string("anna@example.com"));
    QVERIFY(freeAgain());
    progress->close();
  }

  void aNewsletterWithoutUnsubscribeLinkIsNotSentToAList() {
    Running r(false);
    ListSendWindow* send = r.openFromMenu();
    QVERIFY(send);
    send->importList(r.list);
    QTest::mouseClick(send->sendButton(), Qt::LeftButton);
    QVERIFY2(r.dialogs.shownTexts().contains("braucht einen Abmeldelink"), qPrintable(r.dialogs.shownTexts()));
    QVERIFY(!send->progressWindow());
    QVERIFY(r.server->Received().empty());
  }

  void theMassMailOfferLeadsToTheWindowWhenTheMassMailProgramIsMissing() {
    Running r;
    r.dialogs.answerNext(NoSendrixForm::kSendOwnList);
    r.window().delivery().handOff();
    QCOMPARE(r.dialogs.executed.back(), QString("TNoSendrixForm"));
    ListSendWindow* send = r.window().findChild<ListSendWindow*>();
    QVERIFY(send);
    QVERIFY(send->isVisible());
  }
};

QTEST_MAIN(ListSendTest)
#include "list_send_test.moc"
