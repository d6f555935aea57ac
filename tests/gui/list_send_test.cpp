// The list-send window on the real main window, against a mail server on loopback (aiosmtpd):
// reached from the menu and from the mass-mail offer, the list imported and marked, a test
// mail to the sender, the send in its progress window with pause, going on after the main
// window is closed, and stopped before it starts when the newsletter has no unsubscribe link.
#include <QAction>
#include <QComboBox>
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
#include "send/SendProgressWindow.h"
#include "support/GuiSandbox.h"
#include "support/RunningProgram.h"
#include "support/SmtpTestServer.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::SmtpTestServer;

namespace {

struct Running : brevora::testing::RunningProgram {
  std::unique_ptr<SmtpTestServer> server;
  QString list;

  explicit Running(bool unsubscribe = true, std::vector<std::string> serverOptions = {}) {
    server = std::make_unique<SmtpTestServer>((box.root() + "/server").toStdString(), serverOptions);
    QByteArray brv =
        "[SETTINGS]\r\nBerteff=Neues f\xfcr $NAME\r\nTitel1=Liebe $ANREDE $NAME,\r\n"
        "ImpressumText=Werkstatt GmbH, Hafenstra\xdf" "e 1, Hamburg\r\nImpressumMailTo=info@example.com\r\n";
    if (unsubscribe) brv += "UnsubscribeText=Abbestellen\r\nUnsubscribeLink=https://example.com/weg\r\n";
    brv += " \r\n[BLOCK001]\r\nErste Meldung\r\n\r\n\r\n\r\nleft\r\nText eins\r\n \r\n";
    const QString file = box.root() + "/werkstatt.brv";
    Sandbox::write(file, brv);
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
    SenderAccount account;
    account.name = "Werkstatt";
    account.address = "news@example.com";
    account.server = "127.0.0.1";
    account.port = server->port();
    account.security = SmtpSecurity::None;
    account.ratePerMinute = 6000;
    send->setAccount(account);
    return send;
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
