// The core's failures worded in the interface language from their codes: a table of kinds,
// error numbers and files said in German and in English, and the refusals of the private
// working folder, which also say what to do.
#include <QtTest>
#include <QTranslator>
#include <cerrno>

#include "common/FailureText.h"
#include "platform/WindowsInfo.h"

using namespace brevora;

// Registering Failure as a metatype lets it serve as a QTest data column, which addColumn<Failure>
// and QFETCH(Failure, …) below depend on.
Q_DECLARE_METATYPE(brevora::Failure)

namespace {

// Builds a Failure through Failure::Of and then sets detail, which Failure::Of does not take. An
// error of 0 means no error number, as in the folder, pipe and link rows. The detail carries the
// second path of the picture-name rows, such as "/out/t.brv".
Failure Of(FailureKind kind, const char* path, int error = 0, const char* detail = "") {
  Failure failure = Failure::Of(kind, path, error);
  failure.detail = detail;
  return failure;
}

}  // namespace

class FailureTextTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs one Failure with the exact German and English sentence expected from
  // FailureText. The row tag also matters: tags beginning with "work folder" switch the test
  // function to its advice check.
  void failuresInBothLanguages_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::newRow("write") << Of(FailureKind::CannotWrite, "/x/a.brv", EROFS)
                           << "\"/x/a.brv\" kann nicht geschrieben werden: Schreibgeschütztes Dateisystem"
                           << "\"/x/a.brv\" cannot be written: Read-only file system";
    // CannotReplace is worded with the same "cannot be written" frame as CannotWrite, so the user
    // sees no difference between the two kinds.
    QTest::newRow("replace") << Of(FailureKind::CannotReplace, "/x/a.brv", ENOSPC)
                             << "\"/x/a.brv\" kann nicht geschrieben werden: Kein Platz mehr auf dem Datenträger"
                             << "\"/x/a.brv\" cannot be written: No space left on the disk";
    // An error the table does not know is said in the system's words.
    QTest::newRow("unknown error") << Of(FailureKind::CannotWrite, "/x/a.brv", EXDEV)
                                   << "\"/x/a.brv\" kann nicht geschrieben werden: Invalid cross-device link"
                                   << "\"/x/a.brv\" cannot be written: Invalid cross-device link";
    // The kinds without an error number end in a fixed reason sentence rather than a system error
    // text.
    QTest::newRow("folder") << Of(FailureKind::OutputIsFolder, "/x/out")
                            << "\"/x/out\" kann nicht geschrieben werden: Das ist ein Ordner, keine Datei."
                            << "\"/x/out\" cannot be written: It is a folder, not a file.";
    QTest::newRow("pipe") << Of(FailureKind::OutputIsNoFile, "/x/fifo")
                          << "\"/x/fifo\" kann nicht geschrieben werden: Das ist ein Gerät, eine Pipe oder ein "
                             "Socket, keine Datei."
                          << "\"/x/fifo\" cannot be written: It is a device, pipe or socket, not a file.";
    QTest::newRow("read-only") << Of(FailureKind::OutputReadOnly, "/x/a.html")
                               << "\"/x/a.html\" kann nicht geschrieben werden: Die Datei ist schreibgeschützt; "
                                  "heben Sie den Schreibschutz auf oder wählen Sie eine andere Datei."
                               << "\"/x/a.html\" cannot be written: The file is read-only; make it writable or "
                                  "choose another file.";
    QTest::newRow("foreign link") << Of(FailureKind::ForeignLink, "/tmp/a.html")
                                  << "\"/tmp/a.html\" kann nicht geschrieben werden: Das ist eine Verknüpfung eines "
                                     "anderen Benutzers in einem Ordner, den alle beschreiben dürfen; bitte wählen "
                                     "Sie eine andere Datei."
                                  << "\"/tmp/a.html\" cannot be written: It is a link of another user in a folder "
                                     "that everyone may write to; please choose another file.";
    // CannotCreateFolder uses its own frame, "The folder … cannot be created", instead of the
    // "cannot be written" one.
    QTest::newRow("create folder")
        << Of(FailureKind::CannotCreateFolder, "/h/.local/share/KorvaneKG/Brevora/", EACCES)
        << "Der Ordner \"/h/.local/share/KorvaneKG/Brevora/\" kann nicht angelegt werden: Zugriff verweigert"
        << "The folder \"/h/.local/share/KorvaneKG/Brevora/\" cannot be created: Permission denied";
    QTest::newRow("block file") << Of(FailureKind::BlockFileUnreadable, "Temp007.edt")
                                << "Die Blockdatei \"Temp007.edt\" kann nicht gelesen werden."
                                << "The block file \"Temp007.edt\" cannot be read.";
    QTest::newRow("picture read") << Of(FailureKind::CannotRead, "/p/a.jpg", EIO)
                                  << "\"/p/a.jpg\" kann nicht gelesen werden: Ein-/Ausgabefehler"
                                  << "\"/p/a.jpg\" cannot be read: Input/output error";
    // The same Failure is streamed twice. The first row keeps its copy with megabytes only, and
    // setting limitMegabytes afterwards adds the second sentence only to the later row.
    Failure large = Of(FailureKind::PictureTooLarge, "/p/big.jpg");
    large.megabytes = 31;
    QTest::newRow("picture too large") << large << "Das Bild \"/p/big.jpg\" ist zu groß (31 MB)."
                                       << "The picture \"/p/big.jpg\" is too large (31 MB).";
    large.limitMegabytes = 25;
    QTest::newRow("picture too large for the mail's limit")
        << large
        << "Das Bild \"/p/big.jpg\" ist zu groß (31 MB). Die Bilder einer E-Mail dürfen zusammen höchstens 25 MB "
           "groß sein."
        << "The picture \"/p/big.jpg\" is too large (31 MB). The pictures of one e-mail may take at most 25 MB "
           "together.";
    // With error 0 the reason names the detail path that would be replaced, here "/out/t.brv".
    QTest::newRow("picture name taken") << Of(FailureKind::PictureNameTaken, "/p/t.brv", 0, "/out/t.brv")
                                        << "Das Bild \"/p/t.brv\" wurde nicht kopiert: ein Bild gleichen Namens "
                                           "würde \"/out/t.brv\" ersetzen."
                                        << "The picture \"/p/t.brv\" was not copied: a picture of the same name "
                                           "would replace \"/out/t.brv\".";
    // With an error number the detail path becomes the file that could not be looked at, followed
    // by the error's wording.
    QTest::newRow("picture name unusable") << Of(FailureKind::PictureNameUnusable, "/p/a.jpg", EACCES, "/out/a.jpg")
                                           << "Das Bild \"/p/a.jpg\" wurde nicht kopiert: \"/out/a.jpg\" kann nicht "
                                              "geprüft werden: Zugriff verweigert"
                                           << "The picture \"/p/a.jpg\" was not copied: \"/out/a.jpg\" cannot be "
                                              "looked at: Permission denied";
    // During(MailWrite) puts a sentence naming the step in front of the kind's own full sentence,
    // so the path appears only in the inner one.
    QTest::newRow("mail write step")
        << Of(FailureKind::CannotWrite, "/d/news.eml", ENOSPC).During(FailureStep::MailWrite)
        << "Die E-Mail-Datei kann nicht geschrieben werden: \"/d/news.eml\" kann nicht geschrieben werden: Kein "
           "Platz mehr auf dem Datenträger"
        << "The e-mail file cannot be written: \"/d/news.eml\" cannot be written: No space left on the disk";
    // PictureTooLargeForMail takes its limit from limitMegabytes (25 here), and the MailPage step
    // adds the newsletter-page prefix.
    Failure forMail = Of(FailureKind::PictureTooLargeForMail, "/t/a.jpg").During(FailureStep::MailPage);
    forMail.limitMegabytes = 25;
    QTest::newRow("mail page step")
        << forMail
        << "Die Seite des Newsletters kann nicht erstellt werden: Das Bild \"/t/a.jpg\" ist zu groß für eine E-Mail. "
           "Die Bilder einer E-Mail dürfen zusammen höchstens 25 MB groß sein."
        << "The newsletter page cannot be made: The picture \"/t/a.jpg\" is too large for an e-mail. The pictures "
           "of one e-mail may take at most 25 MB together.";
    // A reason someone else gave as text is shown as it is.
    QTest::newRow("other") << Failure::Text("Die Bibliothek fehlt.") << "Die Bibliothek fehlt."
                           << "Die Bibliothek fehlt.";
    QTest::newRow("journal") << Of(FailureKind::JournalUnusable, "/h/send.sqlite", EACCES)
                             << "Das Versandprotokoll \"/h/send.sqlite\" kann nicht benutzt werden: Zugriff verweigert"
                             << "The send journal \"/h/send.sqlite\" cannot be used: Permission denied";
    // This and the next row carry the "work folder" tag prefix, so they are only checked as the
    // start of the text, with advice expected after it.
    QTest::newRow("work folder owner") << Of(FailureKind::WorkFolderForeign, "/tmp/brevora-1000")
                                       << "Der Arbeitsordner \"/tmp/brevora-1000\" gehört einem anderen Benutzer."
                                       << "The working folder \"/tmp/brevora-1000\" belongs to another user.";
    // The table's ENOENT wording, "No such file or folder.", ends with a period and differs from
    // the system's own text, so this row shows that known errors use the table.
    QTest::newRow("work folder create")
        << Of(FailureKind::WorkFolderCannotCreate, "/no/brevora-1000", ENOENT)
        << "Der Arbeitsordner \"/no/brevora-1000\" kann nicht angelegt werden: Datei oder Ordner nicht vorhanden."
        << "The working folder \"/no/brevora-1000\" cannot be created: No such file or folder.";
  }
  // German is formatted with no translator installed, and English with the shipped English .qm
  // installed. Ordinary rows must match exactly and must never mention TMPDIR. Work-folder rows
  // must begin with the sentence plus a blank line, and must mention TMPDIR somewhere after it.
  void failuresInBothLanguages() {
    QFETCH(Failure, failure);
    QFETCH(QString, german);
    QFETCH(QString, english);
    // The refusals of the working folder also say what to do.
    const bool workFolder = QString(QTest::currentDataTag()).startsWith("work folder");
    // Only the blank-line separator before the advice is pinned here; the advice itself is checked
    // just for containing "TMPDIR".
    const QString advice = workFolder ? QStringLiteral("\n\n") : QString();
    // Untranslated text is expected to be German, so the first call needs no translator.
    const QString germanShown = FailureText(failure);
    QVERIFY2(workFolder ? germanShown.startsWith(german + advice) : germanShown == german, qPrintable(germanShown));
    QCOMPARE(germanShown.contains("TMPDIR"), workFolder);

    // The .qm is looked up in translations beside the test binary; if loading fails, the row stops
    // before anything is installed.
    QTranslator translator;
    QVERIFY(translator.load(QCoreApplication::applicationDirPath() + "/translations/brevora_app_en.qm"));
    QCoreApplication::installTranslator(&translator);
    const QString englishShown = FailureText(failure);
    // The translator is removed before the checks, because a failing QVERIFY returns at once and
    // would otherwise leave English installed for the following rows.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(workFolder ? englishShown.startsWith(english + advice) : englishShown == english,
             qPrintable(englishShown));
    QCOMPARE(englishShown.contains("TMPDIR"), workFolder);
  }

  // The success of a write says nothing.
  void successSaysNothing() { QVERIFY(FailureText(Outcome()).isEmpty()); }

  // A real refusal of the private working folder reaches the user worded and with advice.
  void aRealRefusalIsWorded() {
    // A plain file is made the parent of the working folder, so MakePrivateFolder must refuse;
    // 4242 shows up in the folder name, giving "<plain>/brevora-4242".
    QTemporaryDir dir;
    const std::string plain = (dir.path() + "/plain").toStdString();
    QFile file(QString::fromStdString(plain));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const PrivateFolderResult refused = MakePrivateFolder(plain, 4242);
    // The outcome tests false on the refusal, and the same Outcome is what FailureText words.
    QVERIFY(!refused.outcome);
    const QString shown = FailureText(refused.outcome);
    QVERIFY2(shown.startsWith("Der Arbeitsordner \"" + QString::fromStdString(plain) + "/brevora-4242\""),
             qPrintable(shown));
    QVERIFY(shown.contains("TMPDIR"));
  }
};

// QTEST_MAIN provides main, creating the application object and running every private slot.
QTEST_MAIN(FailureTextTest)
#include "failure_text_test.moc"
