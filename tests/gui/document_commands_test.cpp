// The template commands on the real main window: open, edit, save, save as, the save
// prompt's five answers at New, Open and closing, the templates-folder refusal and the
// sample chooser.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

#include "common/Language.h"
#include "app/MainWindow.h"
#include "common/SingleInstance.h"
#include "app/Startup.h"
#include "document/CloseForm.h"
#include "document/LayoutsForm.h"
#include "support/GuiSandbox.h"
#include "support/RunningProgram.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;

namespace {

// Adds only the edit helper to the shared harness; the sandbox, the dialog script, the start
// result, session(), window() and workingFile() all come from the base class and are used by every
// test below.
struct Running : brevora::testing::RunningProgram {
  // An edit as the pages make it: the setting changes and the document counts as changed.
  void edit(const std::string& subject) {
    session().design.subject = subject;
    // This call is what makes the document count as unsaved: right after an edit the first test
    // checks that session().saved is false.
    session().markChanged();
  }
};

// Starts on a copy of the default template saved as letter.brv, which Save then knows.
std::unique_ptr<Running> StartOnLetter() {
  // The sandbox comes with the harness, so the template copy can be written into its root only
  // after the harness exists.
  auto running = std::make_unique<Running>();
  Sandbox& box = running->box;
  const QString letter = box.root() + "/letter.brv";
  // Each test starts from a fresh byte copy of the default template in the program folder, so the
  // default itself is never the file being saved.
  Sandbox::write(letter, Sandbox::read(box.programDir() + "Brevora_Vorlage.brv"));
  // The argument list reads like a command line: the program file first, then the template to
  // open.
  running->start = StartProgram({box.programFile(), letter}, box.programFile());
  return running;
}

}  // namespace

class DocumentCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  // Save on an opened file writes three things: the template with the new subject under its key, a
  // mail copy named after the template in the documents folder, and LastFile.ini with the full
  // path.
  void saveWritesTemplateMailCopyAndLastFile() {
    auto r = StartOnLetter();
    r->edit("Herbst-News");
    QVERIFY(!r->session().saved);
    QVERIFY(r->window().commands().save());
    QVERIFY(r->session().saved);
    // The key is matched together with CRLF, so the template is written with CR LF line ends.
    QVERIFY(Sandbox::read(r->box.root() + "/letter.brv").contains("Berteff=Herbst-News\r\n"));
    QVERIFY(QFileInfo::exists(r->box.documentsDir() + "letter.eml"));
    // LastFile.ini holds exactly one line: the full path in the local 8-bit encoding, followed by
    // CRLF.
    QCOMPARE(Sandbox::read(r->box.programDir() + "LastFile.ini"), (r->box.root() + "/letter.brv\r\n").toLocal8Bit());
    // A plain save may show no message box; if one appears, its text is printed with the failure.
    QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));

    // A path too long for the status bar keeps its ends in sight and is whole in the tool tip.
    QStatusBar* bar = r->window().statusBar();
    // A short message fits, so it is shown unchanged and no tool tip is set.
    r->window().showStatus("Gespeichert: /home/anna/letter.brv");
    QCOMPARE(bar->currentMessage(), QString("Gespeichert: /home/anna/letter.brv"));
    QVERIFY(bar->toolTip().isEmpty());
    // Forty copies of a 12-character folder name add 480 characters, far wider than the window, so
    // the text has to be shortened in the middle.
    const QString deep = "Gespeichert: /home/anna/" + QString("Unterordner/").repeated(40) + "letter.brv";
    r->window().showStatus(deep);
    QVERIFY(bar->currentMessage().startsWith("Gespeichert: /home/anna/"));
    QVERIFY(bar->currentMessage().endsWith("letter.brv"));
    // The shortened text must fit in the window's width when measured with the status bar's own
    // font.
    QVERIFY(bar->fontMetrics().horizontalAdvance(bar->currentMessage()) <= r->window().width());
    QCOMPARE(bar->toolTip(), deep);
    // Clearing the message clears the tool tip as well, so a full path from an earlier message
    // does not stay behind.
    bar->clearMessage();
    QVERIFY(bar->toolTip().isEmpty());
  }

  // The mail copy's base name ends at the first dot, so news.2024.brv gives news.eml rather than
  // news.2024.eml.
  void saveAsTakesTheNewNameAndItsMailCopyStopsAtTheFirstDot() {
    auto r = StartOnLetter();
    r->edit("Zweiter Stand");
    const QString target = r->box.root() + "/news.2024.brv";
    // saveAnswers is used in order: the next save dialog returns this path.
    r->dialogs.saveAnswers.push_back(target);
    QVERIFY(r->window().commands().saveAs());
    // The title shows only the file name, in brackets after the program name.
    QCOMPARE(r->window().windowTitle(), QString("Brevora pro [news.2024.brv]"));
    QCOMPARE(r->workingFile(), target);
    QVERIFY(Sandbox::read(target).contains("Berteff=Zweiter Stand"));
    QVERIFY(QFileInfo::exists(r->box.documentsDir() + "news.eml"));
    // The save dialog was asked with the template filter; the last recorded request is checked.
    QCOMPARE(r->dialogs.saveRequests.back().filter, QString("Brevora (*.brv)"));
    // Save now goes to the new name without asking.
    r->edit("Dritter Stand");
    QVERIFY(r->window().commands().save());
    // There is still only one recorded save dialog, so the second save used the stored name
    // without asking.
    QCOMPARE(r->dialogs.saveRequests.size(), size_t(1));
    QVERIFY(Sandbox::read(target).contains("Berteff=Dritter Stand"));

    // Reopened, the saved settings come back.
    r->dialogs.openAnswers.push_back(target);
    // Opening through the scripted open dialog loads the session from disk, so the subject seen
    // afterwards is the one the last save stored.
    r->window().commands().openTemplate();
    QCOMPARE(r->session().design.subject, std::string("Dritter Stand"));
  }

  // Save As into the Templates subfolder of the documents folder is refused with a message naming
  // that folder; nothing is written and the document stays unsaved.
  void saveIntoTheTemplatesFolderIsRefused() {
    auto r = StartOnLetter();
    r->edit("x");
    r->dialogs.saveAnswers.push_back(r->box.documentsDir() + "Templates/mine.brv");
    QVERIFY(!r->window().commands().saveAs());
    QVERIFY(r->dialogs.shownTexts().contains("Im Ordner Templates"));
    QVERIFY(!QFileInfo::exists(r->box.documentsDir() + "Templates/mine.brv"));
    QVERIFY(!r->session().saved);
    // A cancelled save changes nothing either.
    QVERIFY(!r->window().commands().saveAs());
    QVERIFY(!r->session().saved);

    // The program's own samples folder is refused as well, even where it could be written.
    const QString shipped = r->box.programDir() + "Vorlagen/mine.brv";
    // Old messages are cleared, so the check below sees only the text of this refusal.
    r->dialogs.messages.clear();
    r->dialogs.saveAnswers.push_back(shipped);
    QVERIFY(!r->window().commands().saveAs());
    QVERIFY2(r->dialogs.shownTexts().contains("Im Ordner der mitgelieferten Vorlagen"),
             qPrintable(r->dialogs.shownTexts()));
    QVERIFY(!QFileInfo::exists(shipped));
    QVERIFY(!r->session().saved);
  }

  // A template opened from the program's samples folder is not written back there: Save writes a
  // file of the same name into the documents folder and makes that file the working file.
  void aSampleOpenedFromTheProgramFolderIsSavedIntoTheDocumentsFolder() {
    auto r = StartOnLetter();
    const QString sample = r->box.programDir() + "Vorlagen/Eigen.brv";
    // The sample is a copy of the default template, so it loads as a valid template.
    Sandbox::write(sample, Sandbox::read(r->box.programDir() + "Brevora_Vorlage.brv"));
    r->dialogs.openAnswers.push_back(sample);
    r->window().commands().openTemplate();
    r->edit("Eigene Fassung");
    QVERIFY(r->window().commands().save());
    QVERIFY(Sandbox::read(r->box.documentsDir() + "Eigen.brv").contains("Berteff=Eigene Fassung"));
    QCOMPARE(r->workingFile(), r->box.documentsDir() + "Eigen.brv");
  }

  // A relative path on the command line is resolved against the current folder at start, so both
  // the working file and LastFile.ini hold the absolute path.
  void aRelativeStartArgumentIsRememberedWithItsFullPath() {
    auto r = std::make_unique<Running>();
    Sandbox& box = r->box;
    Sandbox::write(box.root() + "/news/march.brv", Sandbox::read(box.programDir() + "Brevora_Vorlage.brv"));
    const QString before = QDir::currentPath();
    // The current folder is changed only around the start and is set back at once, so later tests
    // do not run in the sandbox root.
    QDir::setCurrent(box.root());
    r->start = StartProgram({box.programFile(), "news/march.brv"}, box.programFile());
    QDir::setCurrent(before);
    QCOMPARE(r->workingFile(), box.root() + "/news/march.brv");
    QCOMPARE(Sandbox::read(box.programDir() + "LastFile.ini"), (box.root() + "/news/march.brv\r\n").toLocal8Bit());
  }

  // Save As into a folder that cannot be created fails with a message; the working file, the
  // unsaved state and the edited subject all stay as they were.
  void saveIntoAFolderThatCannotBeMadeKeepsTheEdits() {
    auto r = StartOnLetter();
    r->edit("Nicht verlieren");
    // blocker is a plain file, so blocker/sub cannot be created as a folder.
    Sandbox::write(r->box.root() + "/blocker", "a file, not a folder");
    r->dialogs.saveAnswers.push_back(r->box.root() + "/blocker/sub/new.brv");
    QVERIFY(!r->window().commands().saveAs());
    QVERIFY(!r->session().saved);
    QCOMPARE(r->workingFile(), r->box.root() + "/letter.brv");
    QCOMPARE(r->session().design.subject, std::string("Nicht verlieren"));
    QVERIFY(r->dialogs.shownTexts().contains("nicht gespeichert"));
  }

  // Each row pairs an answer of the save prompt with whether New went on and whether the edit
  // reached letter.brv. For example, Abbrechen stops New, so the title keeps letter.brv and
  // nothing is written; Escape goes on like Nein.
  void promptAnswersAtNew_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("newDone");
    QTest::addColumn<bool>("saved");  // the edit reached letter.brv through a save
    QTest::newRow("Ja") << int(CloseForm::Yes) << true << true;
    QTest::newRow("Speichern unter") << int(CloseForm::SaveAs) << true << true;
    QTest::newRow("Nein") << int(CloseForm::No) << true << false;
    QTest::newRow("Abbrechen") << int(CloseForm::Abort) << false << false;
    QTest::newRow("Escape") << int(CloseForm::Escaped) << true << false;
  }
  void promptAnswersAtNew() {
    QFETCH(int, answer);
    QFETCH(bool, newDone);
    QFETCH(bool, saved);
    auto r = StartOnLetter();
    const QString letter = r->box.root() + "/letter.brv";
    r->edit("Vor Neu");
    // answerNext sets what the next prompt returns; for Save As the save dialog then gets
    // letter.brv, so the edit lands in the same file.
    r->dialogs.answerNext(answer);
    if (answer == CloseForm::SaveAs) r->dialogs.saveAnswers.push_back(letter);
    r->window().commands().newTemplate();

    // The first dialog run must be the save prompt, so New asks before it changes anything.
    QCOMPARE(r->dialogs.executed.front(), QString("CloseForm"));
    QCOMPARE(r->window().windowTitle(), newDone ? QString("Brevora pro [Empty.brv]") : QString("Brevora pro [letter.brv]"));
    if (newDone) {
      QVERIFY(r->session().saved);
      // After New the document counts as saved, has no file name and shows the first page.
      QVERIFY(r->session().saveFileName.empty());
      QCOMPARE(r->window().pages()->currentIndex(), 0);
      // New also leaves Old.brv in the program folder byte-equal to recom/empty.BRV.
      QCOMPARE(Sandbox::read(r->box.programDir() + "Old.brv"), Sandbox::read(r->box.programDir() + "recom/empty.BRV"));
    } else {
      QVERIFY(!r->session().saved);
    }
    // Only "Ja" and "Speichern unter" wrote the edit into the file before New went on.
    QCOMPARE(Sandbox::read(letter).contains("Berteff=Vor Neu"), saved);
  }

  // Abort at the prompt before Open still leads to the open dialog, which starts in the documents
  // folder; that dialog gets no answer, so nothing is opened.
  void abortAtOpenStillShowsTheOpenDialog() {
    auto r = StartOnLetter();
    r->edit("offen");
    r->dialogs.answerNext(CloseForm::Abort);
    r->window().commands().openTemplate();
    QCOMPARE(r->dialogs.openRequests.size(), size_t(1));
    QCOMPARE(r->dialogs.openRequests[0].folder, r->box.documentsDir());
    QCOMPARE(r->workingFile(), r->box.root() + "/letter.brv");  // cancelled: nothing opened
  }

  void openRefusesAFileThatIsNoTemplate() {
    auto r = StartOnLetter();
    const QString picture = r->box.programDir() + "Images/NEW1.jpg";
    // The picture's bytes are kept so the test can show that the later Save did not write into it.
    const QByteArray before = Sandbox::read(picture);
    r->dialogs.openAnswers.push_back(picture);
    r->window().commands().openTemplate();
    QCOMPARE(r->workingFile(), r->box.root() + "/letter.brv");
    // The refused file never becomes the working file, so the Save below writes letter.brv.
    QVERIFY(r->dialogs.shownTexts().contains("keine Brevora-Vorlage"));
    r->edit("y");
    r->window().commands().save();
    QCOMPARE(Sandbox::read(picture), before);
  }

  // At closing, Ja, Speichern unter and Nein let the window close, while Abbrechen and Escape keep
  // it open.
  void promptAnswersAtClose_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Ja") << int(CloseForm::Yes) << true;
    QTest::newRow("Speichern unter") << int(CloseForm::SaveAs) << true;
    QTest::newRow("Nein restores the opened state") << int(CloseForm::No) << true;
    QTest::newRow("Abbrechen") << int(CloseForm::Abort) << false;
    QTest::newRow("Escape") << int(CloseForm::Escaped) << false;
  }
  void promptAnswersAtClose() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    auto r = StartOnLetter();
    const QString letter = r->box.root() + "/letter.brv";
    // The file as it was before the program opened it (the preview shown on opening writes it).
    const QByteArray opened = Sandbox::read(r->box.programDir() + "Brevora_Vorlage.brv");
    r->window().show();
    // The subject is built as Latin-1 bytes, so the umlaut is the single byte 0xE4 that the file
    // checks look for.
    r->edit(QStringLiteral("Geändert").toLatin1().toStdString());
    r->window().storeBlockEditor();  // the edit reaches the working file, as every block change does
    QVERIFY(Sandbox::read(letter).contains("Berteff=Ge\xE4ndert"));

    r->dialogs.answerNext(answer);
    if (answer == CloseForm::SaveAs) r->dialogs.saveAnswers.push_back(letter);
    // close() returns whether the window accepted the close event.
    const bool closed = r->window().close();
    QCOMPARE(closed, closes);
    // For Nein the file must equal the default template it was copied from, so the stored edit is
    // undone; every other answer leaves the edit in the file.
    if (answer == CloseForm::No) QCOMPARE(Sandbox::read(letter), opened);
    else QVERIFY(Sandbox::read(letter).contains("Berteff=Ge\xE4ndert"));
  }

  // Started without a file, Ja at closing has to ask for a name; the save dialog gets no answer,
  // which cancels the save and with it the close, so the window stays visible.
  void yesAtCloseWithACancelledSaveKeepsTheProgramOpen() {
    Running r;
    r.start = StartProgram({r.box.programFile()}, r.box.programFile());
    r.window().show();
    r.edit("neu");
    r.dialogs.answerNext(CloseForm::Yes);  // the save dialog then gets no answer: cancelled
    QVERIFY(!r.window().close());
    QCOMPARE(r.dialogs.saveRequests.size(), size_t(1));
    QVERIFY(r.window().isVisible());
  }

  // Only a layouts picture with a matching .ini file gets a name in the chooser. Double-clicking
  // the picture without one does not accept the dialog; double-clicking Business opens the
  // matching sample as a copy in the documents Templates folder.
  void sampleChooserOpensTheDoubleClickedSampleAndSavesItIntoDocuments() {
    Running r;
    const QString layouts = r.box.programDir() + "layouts/";
    QDir().mkpath(layouts);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(layouts + "Business.jpg"));
    // Orphan.jpg has no .ini file, so its name label stays empty and double-clicking it must not
    // accept the dialog.
    QVERIFY(picture.save(layouts + "Orphan.jpg"));  // no name file: not choosable
    // The name is written as Latin-1 bytes, and the label must show it decoded as Geschäft.
    Sandbox::write(layouts + "Business.ini", "[NAME]\r\nName=Gesch\xE4""ft\r\n");
    Sandbox::write(r.box.programDir() + "Vorlagen/Brevora_Vorlage-Business.brv",
                   Sandbox::read(r.box.programDir() + "Brevora_Vorlage.brv"));
    r.start = StartProgram({r.box.programFile()}, r.box.programFile());

    LayoutsForm* chooser = r.window().commands().sampleChooser();
    QVERIFY(chooser);
    QCOMPARE(chooser->findChild<QLabel*>("NAME_Business")->text(), QString("Geschäft"));
    QCOMPARE(chooser->findChild<QLabel*>("NAME_Orphan")->text(), QString());

    // The scripted exec first tries the orphan and returns Accepted only if that alone accepted
    // the dialog; otherwise it double-clicks Business and returns the dialog's result.
    r.dialogs.execAnswers.push_back([](QDialog* dialog) {
      QTest::mouseDClick(dialog->findChild<QLabel*>("IMAGE_Orphan"), Qt::LeftButton);
      if (dialog->result() == QDialog::Accepted) return int(QDialog::Accepted);
      QTest::mouseDClick(dialog->findChild<QLabel*>("IMAGE_Business"), Qt::LeftButton);
      return dialog->result();
    });
    r.window().commands().openSampleTemplate();
    const QString copy = r.box.documentsDir() + "Templates/Brevora_Vorlage-Business.brv";
    // Opening a sample makes its copy in Templates the working file and shows the page at index 4.
    QCOMPARE(r.workingFile(), copy);
    QCOMPARE(r.window().windowTitle(), QString("Brevora pro [Brevora_Vorlage-Business.brv]"));
    QCOMPARE(r.window().pages()->currentIndex(), 4);

    r.edit("Business-Ausgabe");
    QVERIFY(r.window().commands().save());
    // Save does not write the copy in Templates; it writes into the documents folder, with the
    // mail copy beside it.
    QVERIFY(Sandbox::read(r.box.documentsDir() + "Brevora_Vorlage-Business.brv").contains("Berteff=Business-Ausgabe"));
    QVERIFY(QFileInfo::exists(r.box.documentsDir() + "Brevora_Vorlage-Business.eml"));
  }

  // The choose button alone does not pick a sample: it shows the double-click hint, and chosenFile
  // stays empty.
  void chooseButtonOnlyExplainsTheDoubleClick() {
    Running r;
    r.start = StartProgram({r.box.programFile()}, r.box.programFile());
    LayoutsForm* chooser = r.window().commands().sampleChooser();
    QTest::mouseClick(chooser->findChild<QPushButton*>("ChooseButton"), Qt::LeftButton);
    QVERIFY(r.dialogs.shownTexts().contains("Klicken Sie doppelt"));
    QVERIFY(chooser->chosenFile().isEmpty());
  }
};

// QTEST_MAIN provides main and runs each private slot as a test; the .moc include builds the
// Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(DocumentCommandsTest)
#include "document_commands_test.moc"
