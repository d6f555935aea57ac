// No edit is lost and no error traps the user, on the real main window: a template whose file
// refuses writes goes on as an untitled copy (said once, Save asks for a place); a read-only
// template and a program folder without room for "Empty.brv" give such a copy from the start;
// "Nein" at close returns to the last saved state; every design edit counts as a change.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Language.h"
#include "common/SingleInstance.h"
#include "document/CloseForm.h"
#include "editing/BlockPage.h"
#include "editing/ColoursFontsPage.h"
#include "editing/GraphicsPage.h"
#include "support/GuiSandbox.h"
#include "support/RunningProgram.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;
namespace fs = std::filesystem;

namespace {

struct Running : brevora::testing::RunningProgram {
  BlockPage* blocks() { return qobject_cast<BlockPage*>(window().page(0)); }
  QString folder() const { return box.root() + "/shared/"; }
  QString letter() const { return folder() + "letter.brv"; }
  QString untitledCopy(const char* name) {
    return QString::fromStdString(session().paths().TempDir) + "Unsaved/" + name;
  }
  // Types a new headline into the first block, as a user does.
  void typeHeadline(const QString& text) {
    QLineEdit* headline = blocks()->headlineEdit();
    headline->setFocus(Qt::MouseFocusReason);
    headline->selectAll();
    QTest::keyClicks(headline, text);
  }
  // A click into the block list: the editor is stored before anything else happens.
  void enterBlockList(Qt::FocusReason reason = Qt::MouseFocusReason) {
    blocks()->blockList()->setFocus(reason);
  }
};

// Starts on a copy of the default template in a folder of its own, on the block page.
std::unique_ptr<Running> StartOnLetter() {
  auto r = std::make_unique<Running>();
  Sandbox::write(r->letter(), Sandbox::read(r->box.programDir() + "Brevora_Vorlage.brv"));
  r->start = StartProgram({r->box.programFile(), r->letter()}, r->box.programFile());
  r->window().show();
  r->window().activateWindow();
  if (!QTest::qWaitForWindowActive(&r->window())) qWarning("window not active");
  r->window().selectPage(0);
  return r;
}

}  // namespace

class UnsavedWorkTest : public QObject {
  Q_OBJECT
 private slots:
  void aTemplateThatRefusesWritesGoesOnAsAnUntitledCopy() {
    auto r = StartOnLetter();
    r->typeHeadline("Nicht verlieren");
    // The folder goes away under the program (a network share, a removed stick): every write
    // of the template fails from now on.
    fs::remove_all(r->folder().toStdString());
    r->enterBlockList();

    QCOMPARE(r->dialogs.messages.size(), size_t(1));
    QVERIFY(r->dialogs.messages[0].text.contains("kann nicht geschrieben werden"));
    QVERIFY(r->dialogs.messages[0].text.contains("unbenannten Kopie"));
    QCOMPARE(r->workingFile(), r->untitledCopy("letter.brv"));
    QVERIFY(Sandbox::read(r->untitledCopy("letter.brv")).contains("Nicht verlieren"));
    QVERIFY(r->session().saveFileName.empty());
    QVERIFY(!r->session().saved);
    QCOMPARE(r->window().windowTitle(), QString("Brevora pro [letter.brv]"));
    QCOMPARE(r->blocks()->blockList()->item(0)->text(), QString("Meldung1:  Nicht verlieren"));

    // Further edits go into the copy without a word; the first Save asks for a place in the
    // documents folder, and the program can close.
    r->typeHeadline("Weiter");
    r->enterBlockList();
    QCOMPARE(r->dialogs.messages.size(), size_t(1));
    r->dialogs.answerNext(CloseForm::Yes);
    r->dialogs.saveAnswers.push_back(r->box.documentsDir() + "gerettet.brv");
    QVERIFY(r->window().close());
    QCOMPARE(r->dialogs.saveRequests.size(), size_t(1));
    QCOMPARE(r->dialogs.saveRequests[0].folder, r->box.documentsDir());
    QVERIFY(Sandbox::read(r->box.documentsDir() + "gerettet.brv").contains("Weiter"));
  }

  void withNowhereToGoTheFailureIsSaidOnceAndSaveLeadsToTheDialog() {
    auto r = StartOnLetter();
    // The private working folder cannot take the copy either.
    Sandbox::write(QString::fromStdString(r->session().paths().TempDir) + "Unsaved", "in the way");
    r->typeHeadline("Erste Zeile");
    fs::remove_all(r->folder().toStdString());
    r->enterBlockList();
    QCOMPARE(r->dialogs.messages.size(), size_t(1));
    QVERIFY(r->dialogs.messages[0].text.contains("kann nicht geschrieben werden"));

    // The focus coming back when the message closes, and entering the list again, bring no
    // second message: the user is never caught in a loop.
    r->typeHeadline("Zweite Zeile");
    r->enterBlockList(Qt::ActiveWindowFocusReason);
    r->typeHeadline("Dritte Zeile");
    r->enterBlockList();
    QCOMPARE(r->dialogs.messages.size(), size_t(1));

    // Closing: "Ja" cannot write to the old place, says so and offers the save dialog.
    r->dialogs.answerNext(CloseForm::Yes);
    r->dialogs.saveAnswers.push_back(r->box.documentsDir() + "gerettet.brv");
    QVERIFY(r->window().close());
    QCOMPARE(r->dialogs.saveRequests.size(), size_t(1));
    QVERIFY(Sandbox::read(r->box.documentsDir() + "gerettet.brv").contains("Dritte Zeile"));
  }

  void aReadOnlyTemplateOpensAsAnUntitledCopy() {
    if (::geteuid() == 0) QSKIP("root writes into read-only folders");
    auto r = std::make_unique<Running>();
    Sandbox::write(r->letter(), Sandbox::read(r->box.programDir() + "Brevora_Vorlage.brv"));
    const QByteArray original = Sandbox::read(r->letter());
    fs::permissions(r->folder().toStdString(), fs::perms::owner_read | fs::perms::owner_exec);
    r->start = StartProgram({r->box.programFile(), r->letter()}, r->box.programFile());
    QCOMPARE(r->workingFile(), r->untitledCopy("letter.brv"));
    QVERIFY(r->session().saved);
    QVERIFY(r->window().statusBar()->currentMessage().contains("schreibgeschützt"));
    QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));

    r->session().design.subject = "Kopie";
    r->session().markChanged();
    r->dialogs.saveAnswers.push_back(r->box.documentsDir() + "eigene.brv");
    QVERIFY(r->window().commands().save());
    QCOMPARE(r->dialogs.saveRequests.size(), size_t(1));
    QVERIFY(Sandbox::read(r->box.documentsDir() + "eigene.brv").contains("Berteff=Kopie"));
    fs::permissions(r->folder().toStdString(), fs::perms::owner_all);
    QCOMPARE(Sandbox::read(r->letter()), original);
  }

  void newTemplateWithoutRoomForEmptyBrvIsAnUntitledCopy() {
    auto r = StartOnLetter();
    // A folder where "Empty.brv" should go: no copy can be written there, even by root.
    QDir().mkpath(r->box.programDir() + "Empty.brv");
    r->window().commands().newTemplate();
    QCOMPARE(r->window().windowTitle(), QString("Brevora pro [Empty.brv]"));
    QCOMPARE(r->workingFile(), r->untitledCopy("Empty.brv"));
    QVERIFY2(r->dialogs.messages.empty(), qPrintable(r->dialogs.shownTexts()));
    QCOMPARE(r->session().design.subject, std::string());
    QVERIFY(r->session().saveFileName.empty());
  }

  void noAtCloseReturnsToTheLastSavedState() {
    auto r = StartOnLetter();
    r->session().design.subject = "Gespeichert";
    r->session().markChanged();
    QVERIFY(r->window().commands().save());
    r->session().design.subject = "Verworfen";
    r->session().markChanged();
    r->window().storeBlockEditor();  // the edit reaches the working file, as every block change does
    QVERIFY(Sandbox::read(r->letter()).contains("Berteff=Verworfen"));

    r->dialogs.answerNext(CloseForm::No);
    QVERIFY(r->window().close());
    QVERIFY(Sandbox::read(r->letter()).contains("Berteff=Gespeichert\r\n"));
  }

  void everyDesignEditMarksTheDocumentChanged() {
    auto r = StartOnLetter();
    auto* graphics = qobject_cast<GraphicsPage*>(r->window().page(2));
    auto* colours = qobject_cast<ColoursFontsPage*>(r->window().page(3));
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"font", [&] { colours->fontList()->setCurrentText(colours->fontList()->currentText() == "Georgia" ? "Tahoma" : "Georgia"); }},
        {"alignment", [&] {
           r->window().selectPage(2);
           QRadioButton* right = graphics->alignmentButton(0, 2);
           QTest::mouseClick(right->isChecked() ? graphics->alignmentButton(0, 0) : right, Qt::LeftButton);
         }},
        {"no separator", [&] {
           r->window().selectPage(2);
           QTest::mouseClick(graphics->noSeparatorButton(1), Qt::LeftButton);
         }},
    };
    for (const auto& [name, edit] : edits) {
      r->session().saved = true;
      edit();
      QVERIFY2(!r->session().saved, name);
    }
    // The change is asked about at close, and "Ja" saves it.
    colours->fontList()->setCurrentText("Verdana");
    r->dialogs.answerNext(CloseForm::Yes);
    QVERIFY(r->window().close());
    QCOMPARE(r->dialogs.executed.back(), QString("CloseForm"));
    QVERIFY(Sandbox::read(r->letter()).contains("Font=Verdana\r\n"));
  }
};

QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
