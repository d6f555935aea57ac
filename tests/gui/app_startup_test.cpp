// Start-up of the real program in a sandbox: with and without a start file, bad start
// files, "LastFile.ini", a second start, the language switch and back, help, placement.
#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTabWidget>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include "common/Language.h"
#include "app/MainWindow.h"
#include "editing/BlockPage.h"
#include "editing/HtmlSourceEditor.h"
#include "editing/WysiwygEditor.h"
#include "common/SingleInstance.h"
#include "app/Startup.h"
#include "platform/WindowPlacement.h"
#include "document/CloseForm.h"
#include "support/GuiSandbox.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;

namespace {

// Names the default template in the sandbox's program folder. Several tests copy its bytes to get
// a valid .brv file, and they expect its name in the title whenever a start falls back to it.
QString Template(const Sandbox& box) { return box.programDir() + "Brevora_Vorlage.brv"; }

// The program file goes first, in the place of argv[0]. The argument is added only when it is not
// null, so Start(box) and Start(box, QString()) both start without a start file, while an empty
// but non-null string would still be passed on.
StartResult Start(const Sandbox& box, const QString& argument = {}) {
  QStringList arguments{box.programFile()};
  if (!argument.isNull()) arguments << argument;
  return StartProgram(arguments, box.programFile());
}

// Looks the action up by object name and returns null when none has that name, so callers that
// trigger the result at once depend on the name being right.
QAction* Action(MainWindow& window, const char* name) { return window.findChild<QAction*>(name); }

// A template of one block whose text nests depth <div> elements.
QByteArray NestedTemplate(int depth) {
  // Builds a .brv text with CRLF line ends: a settings section with a subject, then one block
  // whose last line holds the nested text. With depth 100000 the opening tags alone take 100000 ×
  // 5 = 500000 bytes, and the closing ones 600000 more.
  return "[SETTINGS]\r\nBerteff=Tief\r\n \r\n[BLOCK001]\r\nVerschachtelt\r\n\r\n\r\n\r\nleft\r\n" +
         QByteArray("<div>").repeated(depth) + "Ganz innen" + QByteArray("</div>").repeated(depth) + "\r\n";
}

// A process number that no process has any more: a child that has ended.
pid_t EndedProcess() {
  // The child leaves at once through _exit, so it runs no exit handlers and flushes none of the
  // parent's copied stdio buffers. Reaping it with waitpid keeps it from staying a zombie whose
  // number could still look alive.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// Each slot makes its own Sandbox and ScriptedDialogs, so no test sees another's files. Counting
// dialogs.messages checks that exactly the expected warnings were shown.
class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void startFileOpensOnThePreviewPageAndIsRemembered() {
    Sandbox box;
    ScriptedDialogs dialogs;
    const QString file = box.root() + "/letters/March.brv";
    Sandbox::write(file, Sandbox::read(Template(box)));
    QFile::setPermissions(file, QFile::ReadOwner);  // read-only: becomes writable
    // Read before the start so that Old.brv can be compared with the bytes the file had before the
    // program wrote to it.
    const QByteArray original = Sandbox::read(file);

    StartResult start = Start(box, file);
    QVERIFY(start.window);
    QCOMPARE(start.window->windowTitle(), QString("Brevora pro [March.brv]"));
    // Index 4 is the preview tab: the fifth of the seven pages.
    QCOMPARE(start.window->pages()->currentIndex(), 4);
    // The remembered path is the full path in the local 8-bit encoding, ended by CRLF.
    QCOMPARE(Sandbox::read(box.programDir() + "LastFile.ini"), (file + "\r\n").toLocal8Bit());
    // The copy to go back to holds the file as it was; the preview shown on opening has
    // written the template since.
    QCOMPARE(Sandbox::read(box.programDir() + "Old.brv"), original);
    QVERIFY(QFileInfo(file).permissions() & QFile::WriteOwner);
    QVERIFY(start.window->session().saved);
    QCOMPARE(QString::fromStdString(start.window->session().saveFileName.string()), file);
    QVERIFY2(dialogs.messages.empty(), qPrintable(dialogs.shownTexts()));
    // The samples are copied only on starts without a file.
    QVERIFY(!QFileInfo::exists(box.documentsDir() + "Templates/Brevora_Vorlage-Test.brv"));
  }

  void startWithoutFileOpensTheLastOneOnPageZero() {
    Sandbox box;
    ScriptedDialogs dialogs;
    const QString last = box.root() + "/letters/letter.brv";
    Sandbox::write(last, Sandbox::read(Template(box)));
    // LastFile.ini names the letter, and no start file is given, so the program has to open the
    // letter from this file.
    Sandbox::write(box.programDir() + "LastFile.ini", (last + "\r\n").toLocal8Bit());
    // A sample in the program's Vorlagen folder. A start without a file is expected to copy it
    // into the documents' Templates folder, as checked below.
    Sandbox::write(box.programDir() + "Vorlagen/Brevora_Vorlage-Test.brv", Sandbox::read(Template(box)));

    StartResult start = Start(box);
    QVERIFY(start.window);
    QCOMPARE(start.window->windowTitle(), QString("Brevora pro [letter.brv]"));
    QCOMPARE(start.window->pages()->currentIndex(), 0);
    QCOMPARE(QString::fromStdString(start.window->session().saveFileName.string()), last);
    QVERIFY(QFileInfo::exists(box.documentsDir() + "Templates/Brevora_Vorlage-Test.brv"));
    // Save goes back to the same file without asking.
    start.window->session().design.subject = "Neuer Betreff";
    // Without markChanged the session would still count as saved, so the save would have nothing
    // new to write.
    start.window->session().markChanged();
    QVERIFY(start.window->commands().save());
    QVERIFY(dialogs.saveRequests.empty());
    // The file stores the subject under the key "Berteff", as in NestedTemplate, so finding the
    // new value there proves the save wrote this very file.
    QVERIFY(Sandbox::read(last).contains("Berteff=Neuer Betreff"));
  }

  void lastFileNamingGarbageOpensTheDefaultTemplate_data() {
    QTest::addColumn<QByteArray>("lastFile");
    QTest::newRow("deleted file") << QByteArray("/no/such/folder/gone.brv\r\n");
    QTest::newRow("not a .brv path") << QByteArray("@ROOT@/Images/NEW1.jpg\r\n");
    // The explicit length keeps the bytes after the embedded NUL, which the C-string constructor
    // would cut off.
    QTest::newRow("binary garbage") << QByteArray("\x01\xFF\xFE garbage .BRV \x00 more", 24);
    // A folder, made below with mkpath, whose name ends in .brv, so that a check of the name alone
    // would take it for a template.
    QTest::newRow("a folder") << QByteArray("@ROOT@/Images.brv\r\n");
  }
  void lastFileNamingGarbageOpensTheDefaultTemplate() {
    QFETCH(QByteArray, lastFile);
    Sandbox box;
    ScriptedDialogs dialogs;
    QDir().mkpath(box.programDir() + "Images.brv");
    // chopped(1) drops the trailing separator of the program folder before it replaces @ROOT@. For
    // a program folder "/s/prog/", the row "@ROOT@/Images.brv" becomes "/s/prog/Images.brv".
    Sandbox::write(box.programDir() + "LastFile.ini", QByteArray(lastFile).replace("@ROOT@", box.programDir().chopped(1).toLocal8Bit()));
    StartResult start = Start(box);
    QVERIFY(start.window);
    QCOMPARE(start.window->windowTitle(), QString("Brevora pro [Brevora_Vorlage.brv]"));
    // No save file name is set, so a later save has to ask where to write instead of overwriting
    // the default template.
    QVERIFY(start.window->session().saveFileName.empty());
    QVERIFY2(dialogs.messages.empty(), qPrintable(dialogs.shownTexts()));
  }

  // A block nested a hundred thousand <div> deep (half a megabyte) took Qt's reader minutes, so
  // that the program never reached its window: the visual editor shows it flattened and
  // read-only with a note, the HTML page holds all of it, and nothing of it is lost.
  void deeplyNestedBlockOpensWithoutHangingAndIsKept() {
    Sandbox box;
    ScriptedDialogs dialogs;
    const QString file = box.root() + "/letters/deep.brv";
    // About 1.1 MB of tags. Without the flattened view, this is the size that kept the start from
    // reaching its window.
    const QByteArray original = NestedTemplate(100000);
    Sandbox::write(file, original);
    Sandbox::write(box.programDir() + "LastFile.ini", (file + "\r\n").toLocal8Bit());

    StartResult start = Start(box);
    QVERIFY(start.window);
    QCOMPARE(start.window->windowTitle(), QString("Brevora pro [deep.brv]"));
    auto* wysiwyg = start.window->findChild<WysiwygEditor*>();
    // The visual editor is read-only here, yet the inner text is still readable in it, as the next
    // checks show.
    QVERIFY(wysiwyg->readOnlyText());
    QVERIFY(wysiwyg->note()->isVisibleTo(start.window.get()));
    QVERIFY2(wysiwyg->note()->text().contains("verschachtelt"), qPrintable(wysiwyg->note()->text()));
    QVERIFY(wysiwyg->rve()->toPlainText().contains("Ganz innen"));
    auto* blocks = start.window->findChild<BlockPage*>();
    // The HTML page holds every one of the 100000 opening tags, so it, not the flattened view, is
    // the copy that keeps the whole text.
    QCOMPARE(blocks->htmlEditor()->memo()->toPlainText().count("<div>"), 100000);
    start.window->show();
    // Waiting until the window is exposed proves that the start got past the loading of the deep
    // block and drew its window.
    QVERIFY(QTest::qWaitForWindowExposed(start.window.get()));
    start.window->session().markChanged();
    QVERIFY(start.window->commands().save());
    // The saved file still holds the full nesting in front of the inner text, so saving does not
    // write back the flattened form.
    QVERIFY(Sandbox::read(file).contains(QByteArray("<div>").repeated(100000) + "Ganz innen"));
  }

  // A start that died or hung before its window was drawn (the marker of the start is still
  // there) is not repeated: the next start leaves that template out, says which it was, and
  // starts on the default template; once the window is drawn the marker is gone again.
  void startThatDidNotReachItsWindowSkipsItsTemplate_data() {
    QTest::addColumn<bool>("asStartFile");
    QTest::newRow("last template") << false;
    QTest::newRow("start file") << true;
  }
  void startThatDidNotReachItsWindowSkipsItsTemplate() {
    QFETCH(bool, asStartFile);
    Sandbox box;
    ScriptedDialogs dialogs;
    const QString file = box.root() + "/letters/hang.brv";
    Sandbox::write(file, Sandbox::read(Template(box)));
    Sandbox::write(box.programDir() + "LastFile.ini", (file + "\r\n").toLocal8Bit());
    // Starting.ini is the start marker. Writing it by hand with the template's path is what an
    // earlier start leaves behind when it died or hung before drawing its window.
    const QString marker = box.programDir() + "Starting.ini";
    Sandbox::write(marker, (file + "\r\n").toLocal8Bit());
    {
      // The same file either arrives as the start file or comes from LastFile.ini; both ways it
      // has to be skipped.
      StartResult start = Start(box, asStartFile ? file : QString());
      QVERIFY(start.window);
      QCOMPARE(start.window->windowTitle(), QString("Brevora pro [Brevora_Vorlage.brv]"));
      QCOMPARE(dialogs.messages.size(), size_t(1));
      QVERIFY2(dialogs.messages[0].text.contains(file), qPrintable(dialogs.shownTexts()));
      // The skipped file is no longer remembered as the last file either.
      QVERIFY(!QFileInfo::exists(box.programDir() + "LastFile.ini"));
      // Until the window is drawn, the marker names what this start loads.
      QCOMPARE(Sandbox::read(marker), (Template(box) + "\r\n").toLocal8Bit());
      start.window->show();
      QVERIFY(QTest::qWaitForWindowExposed(start.window.get()));
      // QTRY polls because the marker is removed after the first paint, which the event loop
      // delivers after the window is exposed.
      QTRY_VERIFY(!QFileInfo::exists(marker));
    }
    // The template itself is fine: opened again, it opens.
    StartResult again = Start(box, file);
    QCOMPARE(again.window->windowTitle(), QString("Brevora pro [hang.brv]"));
    // Still one message: the marker was cleared after the first paint, so this start has nothing
    // to warn about.
    QCOMPARE(dialogs.messages.size(), size_t(1));
  }

  // Hidden copies that writes of killed runs left in the private temporary folder are removed
  // at the next start; those of running programs stay.
  void startRemovesStraysOfKilledRuns() {
    Sandbox box;
    ScriptedDialogs dialogs;
    // The private temporary folder inside the sandbox, named with the user id; it gets an Unsaved
    // subfolder for the second stray file.
    const QString temp = box.root() + QStringLiteral("/tmp/brevora-%1/").arg(::getuid());
    QDir().mkpath(temp + "Unsaved");
    // Read, write and search for the owner only, the permissions of a private folder.
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString dead = QString::number(EndedProcess());
    // The parent of the test process is running while the test runs, so files marked with its
    // number belong to a live program.
    const QString alive = QString::number(::getppid());
    // Stray names carry the pattern ".brvtmp-<process number>-<suffix>"; both of these name the
    // ended process, one of them in the Unsaved subfolder.
    const QStringList stale = {".Temp001.edt.brvtmp-" + dead + "-aB3dE9", "Unsaved/.work.brv.brvtmp-" + dead + "-x1Y2z3"};
    // One file has the same pattern but a live process number, and one has no such pattern at all;
    // both must outlive the clean-up.
    const QStringList kept = {".Temp002.edt.brvtmp-" + alive + "-aB3dE9", ".Temp003.edt.keep"};
    for (const QString& name : stale + kept) Sandbox::touch(temp + name);

    StartResult start = Start(box);
    QVERIFY(start.window);
    for (const QString& name : stale) QVERIFY2(!QFileInfo::exists(temp + name), qPrintable(name));
    for (const QString& name : kept) QVERIFY2(QFileInfo::exists(temp + name), qPrintable(name));
  }

  void badStartFileIsRefusedAndLeftAlone_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::newRow("missing") << "missing.brv" << QByteArray();
    QTest::newRow("not a template") << "photo.brv" << QByteArray("\xFF\xD8\xFF\xE0 not a template");
    // "dir" is not file content here: the test creates a folder of that name instead of a file.
    QTest::newRow("a folder") << "folder.brv" << QByteArray("dir");
  }
  void badStartFileIsRefusedAndLeftAlone() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    Sandbox box;
    ScriptedDialogs dialogs;
    const QString file = box.root() + "/" + name;
    if (content == "dir") QDir().mkpath(file);
    else if (!content.isEmpty()) Sandbox::write(file, content);

    StartResult start = Start(box, file);
    QVERIFY(start.window);
    QCOMPARE(dialogs.messages.size(), size_t(1));
    // The message names the refused path, so the user can tell which file failed.
    QVERIFY(dialogs.messages[0].text.contains(file));
    QCOMPARE(start.window->windowTitle(), QString("Brevora pro [Brevora_Vorlage.brv]"));
    // A refused start file is never remembered as the last file.
    QVERIFY(!QFileInfo::exists(box.programDir() + "LastFile.ini"));
    // Editing and saving afterwards never touches the refused file.
    start.window->session().markChanged();
    // The result of the save is not checked. What matters is that it does not write into the
    // refused file, which the program fell back from.
    start.window->commands().save();
    // The folder row is skipped, as there is no file content to read back.
    if (content != "dir") QCOMPARE(Sandbox::read(file), content);
  }

  void secondStartShowsTheMessageAndNoWindow() {
    Sandbox box;
    ScriptedDialogs dialogs;
    StartResult first = Start(box);
    QVERIFY(first.window);
    StartResult second = Start(box);
    QVERIFY(!second.window);
    // A refused second start ends with exit code 1 and opens no window.
    QCOMPARE(second.exitCode, 1);
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QVERIFY(dialogs.messages[0].text.startsWith("Brevora is already running!"));
    // Assigning an empty result drops the first run's window, which ends that run.
    first = {};
    // Once the first copy has ended, a start succeeds again.
    StartResult third = Start(box);
    QVERIFY(third.window);
  }

  // Without a private working folder the program does not start, and says so in the
  // language the user chose: the refusal comes before any window.
  void aRefusedWorkingFolderIsReportedInTheUsersLanguage() {
    Sandbox box;
    ScriptedDialogs dialogs;
    // English is chosen before the start, so the refusal has to read Language.ini before it shows
    // its message.
    Sandbox::write(box.programDir() + "Language.ini", "English\r\n");
    const QString plainFile = box.root() + "/tmp-is-a-file";
    Sandbox::write(plainFile, "x");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    // TMPDIR points at a plain file, under which no working folder can be made.
    qputenv("TMPDIR", plainFile.toLocal8Bit());
    StartResult refused = Start(box);
    // Restored at once, before any QVERIFY can leave the test early, so later tests get the old
    // TMPDIR back.
    qputenv("TMPDIR", oldTemp);
    QVERIFY(!refused.window);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QVERIFY2(dialogs.messages[0].text.startsWith("The working folder"), qPrintable(dialogs.messages[0].text));
  }

  void unwritableProgramFilesGiveAMessageAndNothingElseBreaks() {
    Sandbox box;
    ScriptedDialogs dialogs;
    // A folder in place of each file makes every write of it fail, even for root.
    QDir().mkpath(box.programDir() + "LastFile.ini");
    QDir().mkpath(box.programDir() + "Language.ini");
    const QString file = box.root() + "/March.brv";
    Sandbox::write(file, Sandbox::read(Template(box)));

    StartResult start = Start(box, file);
    QVERIFY(start.window);
    QCOMPARE(start.window->windowTitle(), QString("Brevora pro [March.brv]"));
    // Only the failed write of LastFile.ini is reported at the start; the folder standing in for
    // Language.ini is not read as a failure.
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QVERIFY(dialogs.messages[0].text.contains("LastFile.ini"));

    Action(*start.window, "English1")->trigger();
    // Switching the language writes Language.ini, which fails because a folder stands in its way,
    // and that gives the second message.
    QCOMPARE(dialogs.messages.size(), size_t(2));
    QVERIFY(dialogs.messages[1].text.contains("Language.ini"));
    QCOMPARE(start.window->pages()->tabText(0), QString("Newsblocks"));  // switched all the same

    start.window->session().design.subject = "Still saved";
    start.window->session().markChanged();
    QVERIFY(start.window->commands().save());
    QVERIFY(Sandbox::read(file).contains("Berteff=Still saved"));
    QCOMPARE(dialogs.messages.size(), size_t(2));  // the LastFile.ini failure is told once
    // Switching back to German tries to write Language.ini again, once more into the folder.
    Action(*start.window, "Deutsch1")->trigger();
  }

  void languageSwitchChangesEveryTextAndBack() {
    Sandbox box;
    ScriptedDialogs dialogs;
    StartResult start = Start(box);
    MainWindow& window = *start.window;
    // The German tab titles carry trailing spaces, and the comparisons include them.
    QCOMPARE(window.pages()->tabText(0), QString("Newsmeldungen "));
    QCOMPARE(window.pages()->tabText(6), QString("Serienmail Programm  "));
    QCOMPARE(Action(window, "NeueVorlage1")->text(), QString("Neue Vorlage"));
    QVERIFY(Action(window, "Deutsch1")->isChecked());
    // The save prompt is fetched before the switch, so the checks below show that a dialog that
    // already exists takes the new texts.
    auto* prompt = window.commands().savePrompt();
    QCOMPARE(prompt->findChild<QPushButton*>("SaveAsButton")->text(), QString("Speichern unter..."));

    Action(window, "English1")->trigger();
    const QStringList english = {"Newsblocks", "Header and footer", "Pictures", "Colors and Fonts",
                                 "Preview", "Send Singlemail", "Startup SerialMail Tool"};
    // All seven tabs, in the order of the english list.
    for (int i = 0; i < 7; ++i) QCOMPARE(window.pages()->tabText(i), english[i]);
    QCOMPARE(window.menuBar()->actions().at(0)->text(), QString("File"));
    QCOMPARE(Action(window, "Mustervorlageffnen1")->text(), QString("Open Example Templates"));
    QCOMPARE(Action(window, "OpenSampleButton")->text(), QString("Open Example Template"));
    QCOMPARE(Action(window, "HilfeButton")->toolTip(), QString("Show program help"));
    QCOMPARE(prompt->findChild<QPushButton*>("SaveAsButton")->text(), QString("Save as..."));
    QCOMPARE(prompt->findChild<QLabel*>("QuestionLabel")->text(), QString("Do you want to save changes to your template file?"));
    // StandardButtonText gives the program's text for Qt's standard buttons. English ones carry an
    // & shortcut marker, while the German Cancel, "Abbrechen", has none.
    QCOMPARE(StandardButtonText(QMessageBox::Yes), QString("&Yes"));
    QCOMPARE(StandardButtonText(QMessageBox::Cancel), QString("&Cancel"));
    // The choice is stored in Language.ini as the language name with CRLF.
    QCOMPARE(Sandbox::read(box.programDir() + "Language.ini"), QByteArray("English\r\n"));
    QVERIFY(Action(window, "English1")->isChecked() && !Action(window, "Deutsch1")->isChecked());
    QCOMPARE(window.menuBar()->actions().last()->text(), QString("Language"));  // never translated

    window.showHelp();
    // box.opened() collects what the program asked the system to open, one line for each; the
    // English help file is a different file from the German one.
    QTRY_VERIFY(box.opened().endsWith("help/e_help.html\n"));

    Action(window, "Deutsch1")->trigger();
    QCOMPARE(window.pages()->tabText(0), QString("Newsmeldungen "));
    QCOMPARE(Action(window, "NeueVorlage1")->text(), QString("Neue Vorlage"));
    QCOMPARE(StandardButtonText(QMessageBox::Yes), QString("&Ja"));
    QCOMPARE(StandardButtonText(QMessageBox::Cancel), QString("Abbrechen"));
    QCOMPARE(Sandbox::read(box.programDir() + "Language.ini"), QByteArray("Deutsch\r\n"));
    QVERIFY(Action(window, "Deutsch1")->isChecked() && !Action(window, "English1")->isChecked());
    window.showHelp();
    QTRY_VERIFY(box.opened().endsWith("help/help.html\n"));
  }

  void qtsOwnDialogsSpeakTheInterfaceLanguage() {
    Sandbox box;
    ScriptedDialogs dialogs;
    StartResult start = Start(box);
    MainWindow& window = *start.window;
    // The texts of Qt's file, colour and font dialogs and of every standard button.
    auto texts = [] {
      QStringList shown;
      QFileDialog files(nullptr, "x");
      files.setOption(QFileDialog::DontUseNativeDialog);
      for (QAbstractButton* button : files.findChildren<QAbstractButton*>()) shown << button->text();
      for (QLabel* label : files.findChildren<QLabel*>()) shown << label->text();
      QColorDialog colours;
      colours.setOption(QColorDialog::DontUseNativeDialog);
      for (QLabel* label : colours.findChildren<QLabel*>()) shown << label->text();
      QFontDialog fonts;
      fonts.setOption(QFontDialog::DontUseNativeDialog);
      for (QLabel* label : fonts.findChildren<QLabel*>()) shown << label->text();
      QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
      for (QAbstractButton* button : buttons.buttons()) shown << button->text();
      return shown.join('|');
    };
    QString german = texts();
    // The German texts need fromUtf8 because of the "Ö". The English list below is plain ASCII and
    // is compared as it stands.
    for (const char* expected : {"Abbrechen", "Speichern", "&Öffnen", "Datei&name:", "&Rot:", "&Schriftart"})
      QVERIFY2(german.contains(QString::fromUtf8(expected)), qPrintable(german));

    window.switchLanguage(Language::English);
    const QString english = texts();
    for (const char* expected : {"Cancel", "Save", "&Open", "File &name:", "&Red:", "&Font"})
      QVERIFY2(english.contains(expected), qPrintable(english));
    QVERIFY2(!english.contains("Abbrechen"), qPrintable(english));

    window.switchLanguage(Language::German);
    german = texts();
    // After the switch back no English text may be left, which shows the English translation was
    // removed and not only stacked on top.
    QVERIFY2(german.contains("Abbrechen") && !german.contains("Cancel"), qPrintable(german));
  }

  void languageFileChoosesTheStartLanguage_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("firstTab");
    // Lower case still picks English: the match ignores case.
    QTest::newRow("english lower case") << QByteArray("english\r\n") << "Newsblocks";
    // "Englisch" is not taken for English, and the program stays German, just as it does for the
    // empty file.
    QTest::newRow("Englisch") << QByteArray("Englisch\r\n") << "Newsmeldungen ";
    QTest::newRow("empty") << QByteArray() << "Newsmeldungen ";
  }
  void languageFileChoosesTheStartLanguage() {
    QFETCH(QByteArray, content);
    QFETCH(QString, firstTab);
    Sandbox box;
    ScriptedDialogs dialogs;
    Sandbox::write(box.programDir() + "Language.ini", content);
    StartResult start = Start(box);
    QCOMPARE(start.window->pages()->tabText(0), firstTab);
    // The social media link is visible only in German; in English it is hidden.
    QCOMPARE(start.window->findChild<QLabel*>("SocialMediaLink")->isVisibleTo(start.window.get()),
             firstTab != "Newsblocks");
  }

  void pagesBehindTheFirstAreBuiltOnceTheWindowIsDrawn() {
    Sandbox box;
    ScriptedDialogs dialogs;
    // Called directly instead of through Start, so it can ask for pages to be built after the
    // first paint.
    StartResult start = StartProgram({box.programFile()}, box.programFile(), PageBuilding::AfterFirstPaint);
    MainWindow& window = *start.window;
    QCOMPARE(window.pages()->count(), 7);
    QCOMPARE(window.pages()->tabText(1), QString("Kopf- u. Fußzeile  "));
    // Before the window is drawn the tabs already exist with their titles, but the page widgets
    // behind them do not.
    QVERIFY(!window.findChild<QWidget*>("HeaderFooterPage"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // QTRY waits for the building that follows the first paint.
    QTRY_VERIFY(window.findChild<QWidget*>("HeaderFooterPage"));
    // Each takes its tab, which keeps its title; the first page stays shown.
    const char* names[] = {"BlockPage", "HeaderFooterPage", "GraphicsPage", "ColoursFontsPage", "PreviewPage",
                           "SingleMailPage", "SerialMailPage"};
    for (int index = 0; index < 7; ++index) QCOMPARE(window.pages()->widget(index)->objectName(), QString(names[index]));
    QCOMPARE(window.pages()->count(), 7);
    QCOMPARE(window.pages()->tabText(1), QString("Kopf- u. Fußzeile  "));
    QCOMPARE(window.pages()->currentIndex(), 0);
    // They show the newsletter opened at start, and building them is no edit of it.
    const QString subject = QString::fromLatin1(window.session().design.subject.c_str());
    QVERIFY(!subject.isEmpty());
    QCOMPARE(window.findChild<QLineEdit*>("BetreffEdit")->text(), subject);
    // The subject field shows the opened subject with the cursor at its start, as a freshly loaded
    // field has.
    QCOMPARE(window.findChild<QLineEdit*>("BetreffEdit")->cursorPosition(), 0);
    // Filling the late pages with the opened newsletter leaves the session saved, so building them
    // is not taken for an edit.
    QVERIFY(window.session().saved);
    // They follow a change of language like the first page.
    auto* dateOn = window.findChild<QAbstractButton*>("DateCheckBox");
    const QString german = dateOn->text();
    window.switchLanguage(Language::English);
    QVERIFY(dateOn->text() != german);
    window.switchLanguage(Language::German);
    QCOMPARE(dateOn->text(), german);
  }

  void aPageWantedBeforeTheWindowIsDrawnIsBuiltAtOnce() {
    Sandbox box;
    ScriptedDialogs dialogs;
    StartResult start = StartProgram({box.programFile()}, box.programFile(), PageBuilding::AfterFirstPaint);
    MainWindow& window = *start.window;
    QVERIFY(!window.findChild<QWidget*>("GraphicsPage"));
    // Switching to a page that is not built yet builds it at once, before any paint; the checks
    // below find the real page there.
    window.pages()->setCurrentIndex(2);
    QCOMPARE(window.pages()->currentIndex(), 2);
    QCOMPARE(window.pages()->currentWidget()->objectName(), QString("GraphicsPage"));
    QCOMPARE(window.page(2)->objectName(), QString("GraphicsPage"));
    QVERIFY(window.previewPage());
    // Building a page on demand does not mark the newsletter as changed.
    QVERIFY(window.session().saved);
  }

  void socialLinkOpensTheCommunityPageInTheBrowser() {
    Sandbox box;
    ScriptedDialogs dialogs;
    StartResult start = Start(box);
    auto* link = start.window->findChild<QLabel*>("SocialMediaLink");
    // A click on the label is what opens the community page.
    QTest::mouseClick(link, Qt::LeftButton);
    // QTRY polls until the program's request to open the browser has been recorded.
    QTRY_COMPARE(box.opened(), QString("https://korvane.example/community\n"));
  }

  void menuAndToolBarHoldEveryEntryWithLaterOnesDisabled() {
    Sandbox box;
    ScriptedDialogs dialogs;
    StartResult start = Start(box);
    MainWindow& window = *start.window;
    for (const char* name : {"NeueVorlage1", "Vorlageffnen1", "Mustervorlageffnen1", "Vorlagespeichern1",
                             "Vorlagespeichernunter1", "Newsletterausdrucken1", "AnListesenden1", "Programmbeenden1",
                             "Hilfedatei1",
                             "HilfeButton", "OpenButton", "OpenSampleButton", "SaveButton", "SaveAsButton",
                             "EMailDatei1", "HTMLDatei1", "TextDatei1", "mitEMailProgrammversenden2",
                             "EMailDateispeichern1", "RSSFeedausNewsletter1", "OhneOutlookIntegrationstarten1",
                             "DBAdvGlowButton2", "AdvGlowButton5", "NachUpdatessuchen1", "Update1"})
      QVERIFY2(Action(window, name) && Action(window, name)->isEnabled(), name);
    // Without Outlook the two Outlook commands of the external-pictures menu stay off.
    for (const char* name : {"mitOutlookversenden2", "OutlookVorlagespeichern1"})
      QVERIFY2(Action(window, name) && !Action(window, name)->isEnabled(), name);
    // Every entry but the language names carries a drawn icon of the one set (Qt SVG).
    QList<QAction*> entries = window.findChild<QToolBar*>("AdvToolBar1")->actions();
    // The menu bar's menus and their sub-menus.
    QList<QMenu*> menus;
    // The language menu is left out, as its entries carry no icons.
    for (QAction* title : window.menuBar()->actions())
      if (title->menu() && title->menu()->objectName() != "Language1") menus << title->menu();
    // The loop runs by index because sub-menus are appended while it runs; in this way sub-menus
    // of sub-menus are walked too, and a range-for over a growing list would not be valid.
    for (int i = 0; i < menus.size(); ++i)
      for (QAction* entry : menus[i]->actions()) {
        if (entry->menu()) menus << entry->menu();
        else entries << entry;
      }
    QVERIFY(entries.size() > 25);
    // The switches show a plain check mark instead: a menu marks a checked entry that has an
    // icon only by a sunken frame round the icon.
    for (QAction* action : entries) {
      if (action->isSeparator() || action->menu()) continue;
      // An entry has an icon exactly when it cannot be checked: checkable entries show a check
      // mark instead.
      QVERIFY2(action->icon().pixmap(24, 24).isNull() == action->isCheckable(), qPrintable(action->objectName()));
    }
    QCOMPARE(Action(window, "SaveAsButton")->iconText(), QString("Speichern unter..."));
    QCOMPARE(window.pages()->count(), 7);
    // The main window's minimum size is 950 by 650 pixels.
    QVERIFY(window.minimumWidth() == 950 && window.minimumHeight() == 650);
  }

  void placementIsStoredAtCloseAndRestoredAtTheNextStart() {
    Sandbox box;
    ScriptedDialogs dialogs;
    {
      StartResult start = Start(box);
      start.window->show();
      // The geometry is set after show, so the position written at close is the one of a window
      // that was on screen.
      start.window->setGeometry(40, 30, 1000, 700);
      QVERIFY(start.window->close());
    }
    // The sandbox keeps the registry as a text file; the window position is stored under the main
    // form's key.
    const QByteArray registry = Sandbox::read(box.root() + "/registry");
    QVERIFY(registry.contains("[Software\\KORVANE\\WindowPos\\brevora\\MainForm\\"));
    QVERIFY(registry.contains("Left=40"));
    // Restored where the stored rectangle lands after the keep-on-screen rule.
    StartResult again = Start(box);
    const QRect screen = again.window->screen()->geometry();
    // The stored rectangle is passed as left, top, right and bottom: 40 + 1000 = 1040 and 30 + 700
    // = 730. Running it through KeepOnScreen with this screen's size gives where the window should
    // land.
    const PlacementRect expected = KeepOnScreen({40, 30, 1040, 730}, screen.width(), screen.height(), 0,
                                                again.window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    QCOMPARE(again.window->geometry().left(), expected.left);
    QCOMPARE(again.window->geometry().top(), expected.top);
  }
};

// QTEST_MAIN makes the main function that creates the application and runs every private slot of
// StartupTest.
QTEST_MAIN(StartupTest)
#include "app_startup_test.moc"
