// The loader of the program's own libraries: only from the program's folder by full path,
// a missing library reported as missing, a library of another version refused with a
// message, and the real mail and web library accepted (the preview's tests load the engine).
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "common/ProgramLibrary.h"
#include "mailweb/MailWebTable.h"
#include "preview/HtmlView.h"

using namespace brevora;

class ProgramLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  void theProgramsOwnLibrariesAreLoadedFromItsFolder() {
    const LibraryLoad mailWeb = LoadProgramLibrary(kMailWebLibrary, kMailWebVersion, sizeof(MailWebTable));
    QVERIFY2(mailWeb.table, qPrintable(LibraryProblemText(mailWeb)));
    QCOMPARE(QString::fromStdString(mailWeb.path.parent_path().string()), QDir(BREVORA_PROGRAM_DIR).absolutePath());
    QVERIFY(TableOf<MailWebTable>(mailWeb)->keepVerifiedDownload);
    // The table's size is part of its version: a table of the right number but other size is refused.
    QCOMPARE(LoadProgramLibrary(kMailWebLibrary, kMailWebVersion, sizeof(MailWebTable) + 8).problem,
             LibraryProblem::OtherVersion);
  }

  void aMissingDamagedOrOtherLibraryIsReportedAsSuch() {
    QTemporaryDir folder;
    const std::filesystem::path path = folder.path().toStdString();
    // Not in the folder: missing, even though a library of that name is loaded elsewhere.
    const LibraryLoad missing = LoadLibraryFrom(path, kMailWebLibrary, kMailWebVersion, sizeof(MailWebTable));
    QCOMPARE(missing.problem, LibraryProblem::Missing);
    QCOMPARE(LibraryProblemText(missing),
             QString("Die Programmdatei „libbrevora_mailweb.so“ fehlt im Programmordner „%1“.").arg(folder.path()));

    QFile::copy(BREVORA_OTHER_VERSION_LIBRARY, folder.filePath(kWebEngineLibrary));
    const LibraryLoad other = LoadLibraryFrom(path, kWebEngineLibrary, kWebEngineVersion, sizeof(WebEngineTable));
    QCOMPARE(other.problem, LibraryProblem::OtherVersion);
    QVERIFY(!other.table);
    QVERIFY(LibraryProblemText(other).contains("anderen Version von Brevora (Schnittstelle 1)"));

    QFile text(folder.filePath(kMailWebLibrary));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    const LibraryLoad damaged = LoadLibraryFrom(path, kMailWebLibrary, kMailWebVersion, sizeof(MailWebTable));
    QCOMPARE(damaged.problem, LibraryProblem::NotLoadable);
    QVERIFY(LibraryProblemText(damaged).startsWith("Die Programmdatei „libbrevora_mailweb.so“ konnte nicht geladen werden:"));
  }
};

QTEST_MAIN(ProgramLibraryTest)
#include "program_library_test.moc"
