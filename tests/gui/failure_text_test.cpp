// The core's failure reasons said in the interface language: the file errors inside German
// messages and the refusals of the private working folder, which also say what to do.
#include <QtTest>
#include <QTranslator>

#include "common/FailureText.h"
#include "platform/WindowsInfo.h"

using namespace brevora;

class FailureTextTest : public QObject {
  Q_OBJECT
 private slots:
  void reasonsInBothLanguages_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::newRow("write") << "Cannot write \"/x/a.brv\": Read-only file system"
                           << "\"/x/a.brv\" kann nicht geschrieben werden: Schreibgeschütztes Dateisystem"
                           << "\"/x/a.brv\" cannot be written: Read-only file system";
    QTest::newRow("folder") << "Cannot create the folder /h/.local/share/KorvaneKG/Brevora/: Permission denied"
                            << "Der Ordner \"/h/.local/share/KorvaneKG/Brevora/\" kann nicht angelegt werden: Zugriff verweigert"
                            << "The folder \"/h/.local/share/KorvaneKG/Brevora/\" cannot be created: Permission denied";
    QTest::newRow("owner") << "The working folder \"/tmp/brevora-1000\" belongs to another user."
                           << "Der Arbeitsordner \"/tmp/brevora-1000\" gehört einem anderen Benutzer."
                           << "The working folder \"/tmp/brevora-1000\" belongs to another user.";
    QTest::newRow("link") << "The working folder \"/tmp/brevora-1000\" is not a folder of its own (a link or a file)."
                          << "Der Arbeitsordner \"/tmp/brevora-1000\" ist kein eigener Ordner, sondern eine Verknüpfung oder eine Datei."
                          << "The working folder \"/tmp/brevora-1000\" is not a folder of its own but a link or a file.";
    QTest::newRow("create") << "Cannot create the working folder \"/no/brevora-1000\": No such file or directory"
                            << "Der Arbeitsordner \"/no/brevora-1000\" kann nicht angelegt werden: Datei oder Ordner nicht vorhanden."
                            << "The working folder \"/no/brevora-1000\" cannot be created: No such file or folder.";
  }
  void reasonsInBothLanguages() {
    QFETCH(QString, reason);
    QFETCH(QString, german);
    QFETCH(QString, english);
    const bool workingFolder = reason.contains("working folder");
    const QString germanShown = FailureText(reason.toStdString());
    QVERIFY2(germanShown.startsWith(german), qPrintable(germanShown));
    QCOMPARE(germanShown.contains("TMPDIR"), workingFolder);

    QTranslator translator;
    QVERIFY(translator.load(QCoreApplication::applicationDirPath() + "/translations/brevora_app_en.qm"));
    QCoreApplication::installTranslator(&translator);
    const QString englishShown = FailureText(reason.toStdString());
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(englishShown.startsWith(english), qPrintable(englishShown));
    QCOMPARE(englishShown.contains("TMPDIR"), workingFolder);
  }

  // Every refusal the private working folder can give is one the table knows.
  void theRealRefusalsAreTranslated() {
    QTemporaryDir dir;
    const std::string plain = (dir.path() + "/plain").toStdString();
    QFile file(QString::fromStdString(plain));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const PrivateFolderResult refused = MakePrivateFolder(plain, 4242);
    QVERIFY(!refused.error.empty());
    const QString shown = FailureText(refused.error);
    QVERIFY2(shown.startsWith("Der Arbeitsordner"), qPrintable(shown));
    QVERIFY(shown.contains("TMPDIR"));
  }
};

QTEST_MAIN(FailureTextTest)
#include "failure_text_test.moc"
