// The editing pages in a session on a scratch working folder: block select, new, delete and
// move; the HTML source editor's tools and undo snapshots; the subject check; the colour
// warning; the border width; and that every edit makes the newsletter unsaved. Dialogs are
// answered by a script.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <QToolButton>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "common/DialogService.h"
#include "document/NewsletterSession.h"
#include "document/TemplateWriter.h"
#include "editing/BlockPage.h"
#include "editing/ColoursFontsPage.h"
#include "editing/GraphicsPage.h"
#include "editing/HeaderFooterPage.h"
#include "editing/HtmlSourceEditor.h"
#include "editing/LinkForm.h"
#include "../support/ScratchFolder.h"
#include "support/GuiSandbox.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::ScriptedDialogs;
using testing::WriteBytes;

// Counts the signals that make the newsletter unsaved.
class ChangeCounter : public QObject {
  Q_OBJECT
 public:
  // Every documentChanged signal from any page adds one. open() sets the count to zero, and tests
  // may reset it before the step they measure.
  int changes = 0;
 public slots:
  void count() { ++changes; }
};

// Sets only the headline and the HTML text, the two fields that the caption list and the source
// editor show.
TNewsBlock Block(const std::string& headline, const std::string& text) {
  TNewsBlock block;
  block.Headline = headline;
  block.TextHtml = text;
  return block;
}

// A session on a scratch folder with a template of three blocks A, B, C, the pages beside
// each other in one window, and the dialog script.
class EditingPagesTest : public QObject {
  Q_OBJECT

 private:
  // These are created in init and dropped in cleanup, so each test starts on a fresh folder,
  // session and window.
  std::unique_ptr<ScratchFolder> scratch;
  std::unique_ptr<NewsletterSession> session;
  std::unique_ptr<QWidget> window;
  // The pages belong to the tab widget inside window; these plain pointers are valid only until
  // cleanup resets window.
  BlockPage* blocks = nullptr;
  HeaderFooterPage* header = nullptr;
  GraphicsPage* graphics = nullptr;
  ColoursFontsPage* colours = nullptr;
  // Reassigned in init, so answers and recorded messages never carry over from one test to the
  // next.
  ScriptedDialogs dialogs;
  ChangeCounter counter;
  // A reference into counter, so tests read and reset the count as a plain int.
  int& changes = counter.changes;

  fs::path temp() const { return scratch->path() / "temp"; }

  // Writes a template with blocks A, B and C plus extraBlocks more, loads it into the session,
  // refills every page and then sets the count to zero, because loading must not count as an edit.
  void open(const NewsletterDesign& settings, int extraBlocks = 0) {
    std::vector<std::vector<std::string>> lines;
    // The order here gives the block positions: A is 1, B is 2, C is 3, and the extra blocks
    // follow.
    for (const char* name : {"A", "B", "C"}) lines.push_back(BlockFileLines(Block(name, std::string("text ") + name)));
    for (int i = 0; i < extraBlocks; ++i) lines.push_back(BlockFileLines(Block("more", "text")));
    WriteBytes(session->workingFile, ComposeTemplate(settings, lines));
    // loadWorkingFile must give a false result here for the set-up to go on.
    QVERIFY(!session->loadWorkingFile());
    blocks->loadFromSession();
    header->loadFromSession();
    graphics->loadFromSession();
    colours->loadFromSession();
    // This runs only after every page is filled; it selects the first block, as
    // loadShowsTheFirstBlockWithSnapshotOne checks.
    blocks->showBlocksAfterLoad();
    changes = 0;
  }

  // The item texts of the block list in row order, so whole lists can be compared at once.
  QStringList captions() const {
    QStringList result;
    for (int row = 0; row < blocks->blockList()->count(); ++row) result << blocks->blockList()->item(row)->text();
    return result;
  }

  // Positions count from 1: row 0 is position 1, so blockFile(1) is the first block's file.
  std::string blockFile(int position) const {
    return ReadBytes(session->workspace().BlockFilePath(position));
  }

  // Qt announces a new translation only while its event loop runs; here the event is sent
  // to the window as the running program receives it.
  void switchedLanguage() {
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window.get(), &change);
  }

  QPlainTextEdit* memo() const { return blocks->htmlEditor()->memo(); }

  // The anchor goes at start and the cursor moves with KeepAnchor, so the selection covers start
  // to start + length; a length of 0 only places the caret.
  void select(QPlainTextEdit* editor, int start, int length) {
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
  }

  // A click on a list entry as the user makes it: the list gets the focus first.
  void clickBlock(int row) {
    QListWidget* list = blocks->blockList();
    const QRect rect = list->visualItemRect(list->item(row));
    // The click goes to the viewport at the item's centre, as a mouse reaches a list entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }

 private slots:
  // Every test gets a new scratch folder with a temp subfolder, a German session whose folders all
  // lie inside it, and the scripted dialogs installed before any page is built.
  void init() {
    scratch = std::make_unique<ScratchFolder>();
    fs::create_directories(temp());
    TAppPaths paths;
    // scratch->text() ends with a separator, so the subfolder names are appended directly.
    paths.ProgramDir = scratch->text();
    paths.ImagesDir = scratch->text() + "Images/";
    paths.UserDataDir = scratch->text() + "user/";
    paths.TempDir = temp().string() + "/";
    session = std::make_unique<NewsletterSession>(paths, Language::German);
    // The working file lies in the scratch root, beside the folders set above.
    session->workingFile = scratch->path() / "work.brv";
    dialogs = ScriptedDialogs();
    // From here on the pages use the script instead of real dialogs; the pointer is to a member,
    // which lives as long as the test object.
    SetDialogs(&dialogs);

    window = std::make_unique<QWidget>();
    // The layout and the tab widget are children of window, so resetting window in cleanup deletes
    // the pages too.
    auto* layout = new QHBoxLayout(window.get());
    auto* tabs = new QTabWidget(window.get());
    blocks = new BlockPage(*session, tabs);
    header = new HeaderFooterPage(*session, tabs);
    graphics = new GraphicsPage(*session, tabs);
    colours = new ColoursFontsPage(*session, tabs);
    tabs->addTab(blocks, "0");
    tabs->addTab(header, "1");
    tabs->addTab(graphics, "2");
    tabs->addTab(colours, "3");
    layout->addWidget(tabs);
    // String-based SIGNAL and SLOT connections are checked only when the program runs, so each
    // page must declare documentChanged() for its edits to be counted.
    for (QObject* page : std::initializer_list<QObject*>{blocks, header, graphics, colours})
      connect(page, SIGNAL(documentChanged()), &counter, SLOT(count()));
    window->resize(950, 650);
    window->show();
    // The tests wait for the window to be exposed and active, so focus, key clicks and isVisible
    // behave as they do on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Default settings give the three-block document that each test starts from.
    open(NewsletterDesign());
  }

  // The window goes first because its pages hold a reference to the session; then the session,
  // then the folder it used.
  void cleanup() {
    window.reset();
    session.reset();
    scratch.reset();
  }

  // --- Block list -------------------------------------------------------------------------

  void loadShowsTheFirstBlockWithSnapshotOne() {
    // A caption joins Meldung, the position counted from 1, two blanks and the headline.
    QCOMPARE(captions(), QStringList({"Meldung1:  A", "Meldung2:  B", "Meldung3:  C"}));
    QCOMPARE(blocks->blockList()->currentRow(), 0);
    QVERIFY(blocks->editorPanel()->isVisible());
    QCOMPARE(blocks->headlineEdit()->text(), QString("A"));
    QCOMPARE(memo()->toPlainText(), QString("text A"));
    QCOMPARE(blocks->editorPages()->currentIndex(), 0);  // the WYSIWYG page is the active one
    // Loading takes one undo snapshot, stored in temp as BKG0001.bkg with the text and CRLF.
    QCOMPARE(blocks->htmlEditor()->undo().Counter(), 1);
    QVERIFY(blocks->htmlEditor()->undoButton()->isEnabled());
    QCOMPARE(ReadBytes(temp() / "BKG0001.bkg"), std::string("text A\r\n"));
  }

  void clickingAnotherBlockStoresTheEditedOneFirst() {
    blocks->headlineEdit()->setFocus();
    // A shown block puts the headline's cursor at its start, so End is needed before typing.
    QCOMPARE(blocks->headlineEdit()->cursorPosition(), 0);  // a shown block shows its beginning
    QTest::keyClick(blocks->headlineEdit(), Qt::Key_End);
    QTest::keyClicks(blocks->headlineEdit(), "x");
    // One typed character counts as one change.
    QCOMPARE(changes, 1);
    clickBlock(1);
    QCOMPARE(blocks->headlineEdit()->text(), QString("B"));
    QCOMPARE(captions().at(0), QString("Meldung1:  Ax"));
    // rfind with position 0 checks that the stored file of the first block begins with the new
    // headline line.
    QVERIFY(blockFile(1).rfind("Ax\r\n", 0) == 0);
    QCOMPARE(dialogs.messages.size(), std::size_t(0));
  }

  // newBlock appends a blank block with the placeholder caption, selects it and creates its file
  // at position 4 at once.
  void newBlockWithASelectionHasAFileAtOnce() {
    blocks->newBlock();
    QCOMPARE(captions().size(), 4);
    QCOMPARE(captions().at(3), QString("Neue  Meldung:"));
    QCOMPARE(blocks->blockList()->currentRow(), 3);
    QVERIFY(fs::exists(session->workspace().BlockFilePath(4)));
    QVERIFY(blocks->headlineEdit()->text().isEmpty());
    QVERIFY(memo()->toPlainText().isEmpty());
    QCOMPARE(changes, 1);
  }

  // With kMaxBlocks - 3 extra blocks the list holds exactly kMaxBlocks; one more is refused with a
  // message containing 999, no change is counted, and the working file keeps its bytes.
  void theThousandthBlockIsRefusedAndChangesNothing() {
    open(NewsletterDesign(), kMaxBlocks - 3);
    clickBlock(1);
    const std::string stored = ReadBytes(session->workingFile);
    const std::size_t shown = dialogs.messages.size();
    blocks->newBlock();
    QCOMPARE(dialogs.messages.size(), shown + 1);
    QVERIFY(dialogs.messages.back().text.contains("999"));
    QCOMPARE(captions().size(), kMaxBlocks);
    QCOMPARE(changes, 0);
    QVERIFY(ReadBytes(session->workingFile) == stored);
  }

  // Deleting row 1 moves C up to position 2, removes the file at position 3 and leaves no row
  // selected.
  void deleteClosesTheGapAndHidesTheEditorAtTheEnd() {
    clickBlock(1);
    blocks->deleteBlock();
    QCOMPARE(captions(), QStringList({"Meldung1:  A", "Meldung2:  C"}));
    QCOMPARE(blocks->blockList()->currentRow(), -1);
    QVERIFY(fs::exists(session->workspace().BlockFilePath(2)));
    QVERIFY(!fs::exists(session->workspace().BlockFilePath(3)));
    QCOMPARE(changes, 1);

    // Without a selection: the message, nothing removed.
    blocks->deleteBlock();
    // Delete with no row selected only shows an information notice.
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages[0].text, QString("Bitte zuerst einen Block zum Löschen auswählen!"));
    QCOMPARE(dialogs.messages[0].icon, MessageIcon::Information);  // a notice, not an error
    QCOMPARE(captions().size(), 2);

    // Selecting row 0 before each delete removes the last two blocks; with none left, the editor
    // panel is hidden.
    for (int left = 2; left > 0; --left) {
      blocks->blockList()->setCurrentRow(0);
      blocks->deleteBlock();
    }
    QVERIFY(captions().isEmpty());
    QVERIFY(!blocks->editorPanel()->isVisible());
  }

  void moveSwapsWithTheNeighbourAndWrapsAround() {
    // Moving is a swap, not a shift: A and C trade places, B stays, and the selection follows the
    // moved block.
    blocks->moveUp();  // A is first: swapped with the last
    QCOMPARE(captions(), QStringList({"Meldung1:  C", "Meldung2:  B", "Meldung3:  A"}));
    QCOMPARE(blocks->blockList()->currentRow(), 2);
    QCOMPARE(changes, 1);
    blocks->moveDown();  // now last: swapped with the first
    QCOMPARE(captions(), QStringList({"Meldung1:  A", "Meldung2:  B", "Meldung3:  C"}));
    QCOMPARE(blocks->blockList()->currentRow(), 0);
  }

  // A block whose headline and text are both empty cannot be moved: a message appears, and neither
  // the list nor the count changes.
  void anEmptyEditorCannotBeMoved() {
    blocks->headlineEdit()->clear();
    memo()->clear();
    changes = 0;
    blocks->moveDown();
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages[0].text, QString("Achtung! Es können keine leeren Blöcke verschoben werden!"));
    QCOMPARE(captions().at(0), QString("Meldung1:  A"));
    QCOMPARE(changes, 0);

    // A headline of blanks is not empty.
    blocks->headlineEdit()->setText("  ");
    blocks->moveDown();
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    // With the blank headline the move goes through, and the selection follows the block to row 1.
    QCOMPARE(blocks->blockList()->currentRow(), 1);
  }

  void overviewSwitchesShowTheirFieldsAndMarkChanged() {
    QVERIFY(!blocks->overviewHeadingEdit()->isVisible());
    // Checking the overview shows its heading field and the numbering switch; each switch counts
    // as one change.
    QTest::mouseClick(blocks->overviewCheck(), Qt::LeftButton);
    QVERIFY(session->design.overview);
    QVERIFY(blocks->overviewHeadingEdit()->isVisible());
    QVERIFY(blocks->numberingCheck()->isVisible());
    blocks->numberingCheck()->click();
    // Numbering starts checked, so one click turns it off.
    QVERIFY(!session->design.numbering);
    QCOMPARE(changes, 2);
  }

  // --- HTML source editor --------------------------------------------------------------

  void boldWrapsTheMarkedTextAndSelectsItAgain() {
    // The b tool wraps the selected Hallo and puts the selection back on the inner text, not on
    // the tags.
    memo()->setPlainText("Hallo Welt");
    memo()->setFocus();
    select(memo(), 0, 5);
    QTest::mouseClick(blocks->htmlEditor()->toolButton("b"), Qt::LeftButton);
    QCOMPARE(memo()->toPlainText(), QString("<b>Hallo</b> Welt"));
    QCOMPARE(memo()->textCursor().selectedText(), QString("Hallo"));
  }

  void aToolWithoutSelectionShowsTheGermanMessage() {
    memo()->setFocus();
    // With only a caret and no selection, a tool changes nothing and asks for text to be selected.
    select(memo(), 2, 0);
    QTest::mouseClick(blocks->htmlEditor()->toolButton("i"), Qt::LeftButton);
    QCOMPARE(memo()->toPlainText(), QString("text A"));
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages[0].text,
             QString("Markieren Sie bitte zuerst mit der Maus den Text der formatiert werden soll!"));
  }

  void fontSizeListWrapsAndReturnsToItsCaption() {
    QComboBox* sizes = blocks->htmlEditor()->fontSizeList();
    memo()->setFocus();
    select(memo(), 0, 4);
    sizes->setCurrentIndex(2);
    // Setting the index does not emit activated, so the signal is sent by hand as a user's choice
    // would send it.
    emit sizes->activated(2);  // "2 (Standard)"
    QCOMPARE(memo()->toPlainText(), QString("<font size=\"2 \">text</font> A"));
    // After inserting, the list goes back to entry 0, its caption; activating the caption itself
    // inserts nothing.
    QCOMPARE(sizes->currentIndex(), 0);

    const QString before = memo()->toPlainText();
    emit sizes->activated(0);
    QCOMPARE(memo()->toPlainText(), before);
  }

  // The address typed in the link form is completed before insertion: the tag starts with an href
  // and ends with the entered host.
  void linkDialogAddressIsCompletedAndKept() {
    memo()->setFocus();
    select(memo(), 0, 4);
    dialogs.execAnswers.push_back([](QDialog* dialog) {
      static_cast<LinkForm*>(dialog)->linkEdit()->setText("www.korvane.example");
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(blocks->htmlEditor()->toolButton("link"), Qt::LeftButton);
    QVERIFY(memo()->toPlainText().startsWith("<a href=\""));
    QVERIFY(memo()->toPlainText().contains("korvane.example\">text</a> A"));

    // Blanks only: nothing is inserted; the field keeps what was typed.
    const QString before = memo()->toPlainText();
    dialogs.execAnswers.push_back([](QDialog* dialog) {
      auto* form = static_cast<LinkForm*>(dialog);
      // The field must still hold the address entered the time before.
      if (form->linkEdit()->text() != "www.korvane.example") return int(QDialog::Rejected);
      form->linkEdit()->setText("   ");
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(blocks->htmlEditor()->toolButton("link"), Qt::LeftButton);
    QCOMPARE(memo()->toPlainText(), before);
  }

  void colourToolWritesUpperCaseHex() {
    memo()->setFocus();
    select(memo(), 0, 4);
    dialogs.colourAnswers.push_back(QColor(255, 0, 0));
    QTest::mouseClick(blocks->htmlEditor()->toolButton("color"), Qt::LeftButton);
    // The chosen colour is written as # and six upper-case hex digits: red 255 gives FF, so
    // #FF0000.
    QCOMPARE(memo()->toPlainText(), QString("<font color=#FF0000>text</font> A"));
  }

  void enterPutsBreakAndDropsTheBlanksAfterTheCaret() {
    memo()->setPlainText("Zeile   \n  weiter");
    memo()->setFocus();
    select(memo(), 5, 0);
    // Return after Zeile at position 5 inserts <br> and a line break, and drops the blanks that
    // followed the caret, on both lines.
    QTest::keyClick(memo(), Qt::Key_Return);
    QCOMPARE(memo()->toPlainText(), QString("Zeile<br>\nweiter"));
    // Stored with the block, the lines are joined.
    QCOMPARE(blocks->htmlEditor()->storedText(), std::string("Zeile<br>weiter"));
  }

  void undoSnapshotsWalkBackToTheLoadedText() {
    memo()->setFocus();
    memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo(), "xyz");
    // Each typed key adds a snapshot: three keys take the counter from 1 to 4, write BKG0004.bkg,
    // and count three changes.
    QCOMPARE(blocks->htmlEditor()->undo().Counter(), 4);
    QVERIFY(fs::exists(temp() / "BKG0004.bkg"));
    QCOMPARE(changes, 3);

    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(memo()->toPlainText(), QString("text Axyz"));  // Ctrl+Shift+Z does not undo

    // Each Ctrl+Z goes back by one key until the loaded text is reached.
    for (const char* expected : {"text Axy", "text Ax", "text A"}) {
      QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(memo()->toPlainText(), QString(expected));
    }
    QVERIFY(blocks->htmlEditor()->undoButton()->isEnabled());
    // The fourth undo finds no earlier snapshot: the text stays and the undo button is turned off.
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!blocks->htmlEditor()->undoButton()->isEnabled());
    QCOMPARE(memo()->toPlainText(), QString("text A"));

    // Selecting another block drops the history.
    clickBlock(1);
    // The counter is back at 1, later snapshot files are gone, and BKG0001.bkg now holds block B.
    QCOMPARE(blocks->htmlEditor()->undo().Counter(), 1);
    QVERIFY(!fs::exists(temp() / "BKG0002.bkg"));
    QCOMPARE(ReadBytes(temp() / "BKG0001.bkg"), std::string("text B\r\n"));
  }

  // --- Header and footer ---------------------------------------------------------------------

  void subjectWithUmlautsIsReplacedWithOneMessage() {
    // Lower-case umlauts and ß in the subject become two letters and & becomes und, with one error
    // message for the whole text.
    header->subjectEdit()->setText(QString::fromUtf8("Grüße & mehr"));
    QCOMPARE(header->subjectEdit()->text(), QString("Gruesse und mehr"));
    QCOMPARE(session->design.subject, std::string("Gruesse und mehr"));
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages[0].icon, MessageIcon::Error);
    QVERIFY(dialogs.messages[0].text.startsWith(QString::fromUtf8("Aus Kompatibilitätsgründen")));
    QVERIFY(changes > 0);

    // Upper-case umlauts alone pass unchanged.
    header->subjectEdit()->setText(QString::fromUtf8("ÜBER"));
    QCOMPARE(header->subjectEdit()->text(), QString::fromUtf8("ÜBER"));
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
  }

  void subjectTypedKeyByKeyWarnsPerTrigger() {
    header->subjectEdit()->clear();
    header->subjectEdit()->setFocus();
    // Inserted one key at a time, each replaced key warns on its own: ä and & give two messages,
    // while plain letters give none.
    for (const char* key : {"a", "ä", "b", "&"}) header->subjectEdit()->insert(QString::fromUtf8(key));
    QCOMPARE(header->subjectEdit()->text(), QString("aaebund"));
    QCOMPARE(dialogs.messages.size(), std::size_t(2));
  }

  void subjectExtensionGoesInFrontAndTheListReturnsToItsPrompt() {
    header->subjectEdit()->setText("Juni");
    QComboBox* list = header->subjectExtensionList();
    QCOMPARE(list->itemText(1), QString("[Newsletter]"));
    // The chosen extension goes in front of the subject, followed by a blank, and the list goes
    // back to its prompt at index 0.
    list->setCurrentIndex(1);
    emit list->activated(1);
    QCOMPARE(header->subjectEdit()->text(), QString("[Newsletter] Juni"));
    QCOMPARE(list->currentIndex(), 0);
  }

  void headerEditsAndSwitches() {
    // Typing in a header field sets the matching design value and counts as one change.
    QTest::keyClicks(header->field("ImpressumText"), "K");
    QCOMPARE(session->design.imprintText, std::string("K"));
    QCOMPARE(changes, 1);

    // Unchecking the date switch also disables the picker.
    QTest::mouseClick(header->dateCheck(), Qt::LeftButton);
    QVERIFY(!session->design.dateShown);
    QVERIFY(!header->datePicker()->isEnabled());
    QCOMPARE(changes, 2);

    // The date shown is never stored and is no edit.
    header->datePicker()->setEnabled(true);
    header->datePicker()->setDate(QDate(2024, 3, 9));
    // The session keeps the picked date as text: day, month and four-digit year, with dots between
    // them.
    QCOMPARE(session->newsletterDate, std::string("09.03.2024"));
    QCOMPARE(changes, 2);

    // The anchor switch shows its text field; choosing entry 1 of the alignment list gives center,
    // which makes two more changes, four in all.
    QTest::mouseClick(header->anchorCheck(), Qt::LeftButton);
    QVERIFY(!header->anchorTextEdit()->isHidden());
    QVERIFY(session->design.jumpLink);
    header->anchorAlignList()->setCurrentIndex(1);
    emit header->anchorAlignList()->activated(1);  // "mittig"
    QCOMPARE(session->design.jumpLinkAlign.Text(), std::string("center"));
    QCOMPARE(changes, 4);
  }

  void helpButtonsShowTheirTexts() {
    // index.ini maps the button to a base name, and the German text is read from that name plus
    // .de.txt.
    WriteBytes(scratch->path() / "help/design/index.ini", "[helpbtn1]\nText=unsub\n");
    // The file is UTF-8: ö is stored as two bytes and must come out as one character.
    WriteBytes(scratch->path() / "help/design/unsub.de.txt", "Hier k\xC3\xB6nnen Sie abbestellen.\n");
    QTest::mouseClick(header->helpButton("helpbtn1"), Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages[0].caption, QString("Brevora pro"));
    QCOMPARE(dialogs.messages[0].text, QString::fromUtf8("Hier können Sie abbestellen."));
  }

  // --- Pictures ------------------------------------------------------------------------------

  void alignmentsSeparatorRemovalAndHeaderSeparatorMarkChanged() {
    // Button (1, 1) is in the news separator group and gives center.
    QTest::mouseClick(graphics->alignmentButton(1, 1), Qt::LeftButton);
    QCOMPARE(session->design.newsSeparatorAlign.Text(), std::string("center"));
    QCOMPARE(session->design.headerPictureAlign.Text(), std::string(""));  // a group without a choice keeps its value
    QCOMPARE(changes, 1);
    // Choosing no separator for group 2 empties the footer separator.
    QTest::mouseClick(graphics->noSeparatorButton(2), Qt::LeftButton);
    QCOMPARE(session->design.footerSeparator, std::string(""));
    QCOMPARE(changes, 2);
    QTest::mouseClick(graphics->headerSeparatorCheck(), Qt::LeftButton);
    QVERIFY(session->design.headerSeparator);
    QCOMPARE(changes, 3);
  }

  // --- Colours and fonts ---------------------------------------------------------------------

  void textColourEqualToTheBackgroundAsks() {
    // Set straight on the session, so the page compares its check against these values.
    session->design.backgroundColour.text = "#FFFFFF";
    session->design.textColour.text = "#000000";
    dialogs.colourAnswers.push_back(QColor(255, 255, 255));
    // The warning is answered No, so the text colour stays and no change is counted; after Yes the
    // same colour is taken and counts once.
    dialogs.messageAnswers.push_back(QMessageBox::No);
    QTest::mouseClick(colours->colourButton(ColourField::Text), Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(dialogs.messages[0].icon, MessageIcon::Warning);  // titled "Warnung", not "Fehler"
    QCOMPARE(session->design.textColour.text, std::string("#000000"));
    QCOMPARE(changes, 0);

    dialogs.colourAnswers.push_back(QColor(255, 255, 255));
    dialogs.messageAnswers.push_back(QMessageBox::Yes);
    // Clicking the panel opens the same colour dialog as the button.
    QTest::mouseClick(colours->colourPanel(ColourField::Text), Qt::LeftButton);
    QCOMPARE(session->design.textColour.text, std::string("#FFFFFF"));
    QCOMPARE(changes, 1);

    // The border colour is never compared; a cancelled dialog changes nothing.
    dialogs.colourAnswers.push_back(QColor(255, 255, 255));
    QTest::mouseClick(colours->colourButton(ColourField::Border), Qt::LeftButton);
    QCOMPARE(session->design.borderColour.text, std::string("#FFFFFF"));
    QCOMPARE(dialogs.messages.size(), std::size_t(2));
    // No colour answer is left for Link, so that dialog counts as cancelled and no change is
    // added.
    QTest::mouseClick(colours->colourButton(ColourField::Link), Qt::LeftButton);
    QCOMPARE(changes, 2);
  }

  void borderWidthTypingAndArrows() {
    // Turning the border on shows the width field and counts as one change.
    QTest::mouseClick(colours->borderCheck(), Qt::LeftButton);
    QVERIFY(!colours->borderWidthEdit()->isHidden());
    QCOMPARE(changes, 1);

    QLineEdit* width = colours->borderWidthEdit();
    width->setFocus();
    width->selectAll();
    // Only digits are kept: 9a9 becomes 99, with one message for the letter.
    QTest::keyClicks(width, "9a9");
    QCOMPARE(width->text(), QString("99"));
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(dialogs.messages[0].text, QString("Bitte geben Sie nur Zahlen ein!"));
    QVERIFY(changes > 1);  // a typed width is an edit like any other
    // The field takes at most two characters, so a third digit is ignored.
    QTest::keyClick(width, Qt::Key_5);  // two characters at most
    QCOMPARE(width->text(), QString("99"));

    changes = 0;
    // The up arrow still goes past two digits: 99 becomes 100 in both the field and the session.
    QTest::mouseClick(colours->borderUp(), Qt::LeftButton);
    QCOMPARE(width->text(), QString("100"));
    QCOMPARE(session->design.borderWidth.text, std::string("100"));
    QVERIFY(changes > 0);
  }

  // --- Language switch ------------------------------------------------------------------------

  void englishTranslationIsAppliedAtOnce() {
    // The build lays the compiled translations out beside the test binaries.
    QTranslator english;
    QVERIFY(english.load(QCoreApplication::applicationDirPath() + "/translations/brevora_editing_en.qm"));
    // The translator is installed and the change is then announced, so the pages translate their
    // texts again.
    QCoreApplication::installTranslator(&english);
    switchedLanguage();
    QCOMPARE(colours->colourButton(ColourField::Background)->text(), QString("Background Color"));
    QCOMPARE(blocks->pictureRight()->text(), QString("Picture right"));
    QCOMPARE(blocks->htmlEditor()->fontSizeList()->itemText(0), QString("Fontsize"));
    // In English the subject extension list has five entries; in German it has six.
    QCOMPARE(header->subjectExtensionList()->count(), 5);  // prompt and four English entries
    QCOMPARE(header->subjectExtensionList()->itemText(2), QString("[Commercial]"));

    // The subject check speaks English and writes "and"; so does the request to select text.
    header->subjectEdit()->setText("A&B");
    QCOMPARE(header->subjectEdit()->text(), QString("AandB"));
    QVERIFY(dialogs.messages.back().text.startsWith("Due to compatibility reasons"));
    memo()->setFocus();
    select(memo(), 0, 0);
    QTest::mouseClick(blocks->htmlEditor()->toolButton("b"), Qt::LeftButton);
    QCOMPARE(dialogs.messages.back().text, QString("Please first select the text to be formatted with the mouse!"));

    QCoreApplication::removeTranslator(&english);
    // Removing the translator and announcing again brings back the German texts and six subject
    // entries.
    switchedLanguage();
    QCOMPARE(blocks->pictureRight()->text(), QString("Bild rechts vom Text"));
    QCOMPARE(header->subjectExtensionList()->count(), 6);
  }

  void controlsOnTheGradientShowNoGreyBoxes() {
    // The control's own background carries a colour of the gradient, not the style's grey.
    QVERIFY(blocks->overviewCheck()->isVisible() && blocks->pictureLeft()->isVisible());
    const QImage page = blocks->grab().toImage();
    for (QWidget* control : std::initializer_list<QWidget*>{blocks->overviewCheck(), blocks->pictureLeft()}) {
      // The grab covers the whole page, so the sample point, three pixels inside the control's
      // right edge at half its height, is mapped to page coordinates.
      const QPoint at = control->mapTo(blocks, QPoint(control->width() - 3, control->height() / 2));
      const QColor inside = page.pixelColor(at);
      QVERIFY2(inside != QColor(0xEF, 0xEF, 0xEF), qPrintable(control->objectName()));
      QVERIFY2(inside.blue() > inside.red(), qPrintable(inside.name()));  // the gradient is blue
    }
  }

  void fontChoiceShowsTheSampleAndMarksChanged() {
    // Choosing a font shows its name in the sample panel, sets it in the design and counts as one
    // change.
    colours->fontList()->setCurrentText("Georgia");
    QCOMPARE(colours->fontPanel()->text(), QString("Georgia"));
    QCOMPARE(session->design.font, std::string("Georgia"));
    QCOMPARE(changes, 1);
    // Filling the page from a template is no edit.
    colours->loadFromSession();
    QCOMPARE(changes, 1);
  }
};

}  // namespace
}  // namespace brevora

int main(int argc, char** argv) {
  // The offscreen platform is set before QApplication is made, because the platform is chosen when
  // the application is created; the tests then need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  brevora::EditingPagesTest test;
  // qExec runs every private slot of the test object, calling init before and cleanup after each
  // one.
  return QTest::qExec(&test, argc, argv);
}

#include "editing_pages_test.moc"
