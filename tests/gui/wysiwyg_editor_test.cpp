// The WYSIWYG page of the block editor in a session on a scratch working folder: typing,
// formatting and linking reach the HTML page, the block file and the newsletter page;
// switching pages without an edit changes nothing; the link, list, bold and alignment rules
// of the tool bar; text the page cannot write back stays untouched. Dialogs are scripted.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>
#include <filesystem>

#include "compose/NewsletterHtml.h"
#include "document/NewsletterSession.h"
#include "document/TemplateWriter.h"
#include "editing/BlockPage.h"
#include "editing/HtmlSourceEditor.h"
#include "editing/LinkForm.h"
#include "editing/WysiwygEditor.h"
#include "support/GuiSandbox.h"
#include "../support/ScratchFolder.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Adds scripted answers for the link form to the scripted dialogs.
class Dialogs : public testing::ScriptedDialogs {
 public:
  // The next link dialog: remembers the address it offered, answers with address.
  void answerLink(const QString& address, QString* offered = nullptr) {
    // Each call queues one answer. The static_cast assumes the next executed dialog is a LinkForm.
    // offered must still be alive when that dialog runs.
    execAnswers.push_back([address, offered](QDialog* dialog) {
      auto* form = static_cast<LinkForm*>(dialog);
      if (offered) *offered = form->linkEdit()->text();
      form->linkEdit()->setText(address);
      return int(QDialog::Accepted);
    });
  }
};

// Sets only the headline and the HTML text; all other fields keep their defaults.
TNewsBlock Block(const std::string& headline, const std::string& text) {
  TNewsBlock block;
  block.Headline = headline;
  block.TextHtml = text;
  return block;
}

class WysiwygEditorTest : public QObject {
  Q_OBJECT

 private:
  // Per-test state: init rebuilds it and cleanup tears it down.
  std::unique_ptr<ScratchFolder> scratch;
  std::unique_ptr<NewsletterSession> session;
  std::unique_ptr<QWidget> window;
  // Owned by window through Qt parenting, so this is a plain pointer that dangles after cleanup.
  BlockPage* blocks = nullptr;
  std::unique_ptr<Dialogs> dialogs;

  fs::path temp() const { return scratch->path() / "temp"; }
  WysiwygEditor* editor() const { return blocks->wysiwygEditor(); }
  // rve is the formatted text of the WYSIWYG page; memo is the source text of the HTML page.
  QTextEdit* rve() const { return editor()->rve(); }
  QTextDocument* document() const { return rve()->document(); }
  QPlainTextEdit* memo() const { return blocks->htmlEditor()->memo(); }
  QToolButton* tool(const char* name) const { return editor()->toolButton(QString::fromLatin1(name)); }

  // Writes the texts as blocks B1, B2, … into the working file, loads it through the session and
  // shows the first block. loadWorkingFile must return a false value. Focus moves to the formatted
  // text so key clicks land there.
  void open(const std::vector<std::string>& texts) {
    std::vector<std::vector<std::string>> lines;
    int n = 0;
    for (const std::string& text : texts) lines.push_back(BlockFileLines(Block("B" + std::to_string(++n), text)));
    WriteBytes(session->workingFile, ComposeTemplate(NewsletterDesign(), lines));
    QVERIFY(!session->loadWorkingFile());
    blocks->loadFromSession();
    blocks->showBlocksAfterLoad();
    rve()->setFocus();
  }

  // start becomes the anchor and end the position, so end < start selects backwards and equal
  // values leave a bare caret.
  void select(int start, int end) {
    QTextCursor cursor = rve()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    rve()->setTextCursor(cursor);
  }
  void caret(int position) { select(position, position); }

  // Page 0 is the WYSIWYG page and page 1 the HTML source page. Switching pages is what brings the
  // two editors into step.
  void showPage(int page) { blocks->editorPages()->setCurrentIndex(page); }

  // Composes the newsletter page from the current session, with out under the scratch folder as
  // the output folder. The bytes are read as Latin-1, so each byte becomes one character.
  QString newsletterPage() {
    const std::string page = ComposeNewsletterHtml(ComposeInputOf(*session), scratch->path() / "out", false);
    return QString::fromLatin1(page.data(), int(page.size()));
  }

 private slots:
  void init() {
    // Every test gets a fresh scratch folder with its own temp subfolder, through which temp.htm
    // passes.
    scratch = std::make_unique<ScratchFolder>();
    fs::create_directories(temp());
    TAppPaths paths;
    paths.ProgramDir = scratch->text();
    paths.ImagesDir = scratch->text() + "Images/";
    paths.UserDataDir = scratch->text() + "user/";
    paths.TempDir = temp().string() + "/";
    session = std::make_unique<NewsletterSession>(paths, Language::German);
    session->workingFile = scratch->path() / "work.brv";
    dialogs = std::make_unique<Dialogs>();
    window = std::make_unique<QWidget>();
    // The BlockPage is parented to window, which deletes it.
    auto* layout = new QHBoxLayout(window.get());
    blocks = new BlockPage(*session, window.get());
    layout->addWidget(blocks);
    // The window must be exposed and active. Several tests rely on focus moving between widgets,
    // for example when leaving the text writes the template.
    window->resize(1000, 650);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  // The window, and with it the BlockPage built on *session, goes before the session. The scratch
  // folder goes last, after everything that could still write into it.
  void cleanup() {
    window.reset();
    session.reset();
    dialogs.reset();
    scratch.reset();
  }

  void startsOnTheWysiwygPageWithTheBlockText() {
    // The bold markup is kept in formatting, so the plain text reads "Hallo Welt". A fresh load
    // leaves undo disabled, the note hidden and size 10 selected.
    open({"Hallo <b>Welt</b>", "zwei"});
    QCOMPARE(blocks->editorPages()->currentIndex(), 0);
    QVERIFY(editor()->toolPanel()->isVisible());
    QCOMPARE(document()->toPlainText(), QString("Hallo Welt"));
    QVERIFY(!fs::exists(temp() / "temp.htm"));  // the load hands over through it and removes it
    QCOMPARE(tool("bold")->toolTip(), QString("Fettdruck"));
    QCOMPARE(tool("numbering")->toolTip(), QString("Nummerierte Aufzählung"));
    QCOMPARE(editor()->undoButton()->toolTip(), QString("Undo"));
    QVERIFY(!editor()->undoButton()->isEnabled());
    QVERIFY(!editor()->note()->isVisible());
    QCOMPARE(editor()->fontSizeBox()->currentText(), QString("10"));
  }

  void typingFormattingAndLinkingReachTheNewsletter() {
    open({"Hallo Welt", "zwei"});
    select(0, 5);
    QTest::mouseClick(tool("bold"), Qt::LeftButton);
    caret(10);
    QTest::keyClicks(rve(), " und mehr");
    select(11, 19);
    dialogs->answerLink("www.example.de");
    QTest::mouseClick(tool("link"), Qt::LeftButton);
    QTest::mouseClick(tool("center"), Qt::LeftButton);
    QVERIFY(editor()->wysiwygChanged());
    QVERIFY(editor()->undoButton()->isEnabled());

    const QString expected = "<div align=\"center\"><b>Hallo</b> Welt <a href=\"http://www.example.de\">und mehr</a></div>";
    // Switching pages exports the formatted text into the memo and into temp.htm with CRLF. It
    // clears the WYSIWYG undo and adds one HTML undo entry to the one from the load.
    showPage(1);
    QCOMPARE(memo()->toPlainText(), expected);
    QVERIFY(!editor()->undoButton()->isEnabled());
    QCOMPARE(ReadBytes(temp() / "temp.htm"), expected.toStdString() + "\r\n");
    QCOMPARE(blocks->htmlEditor()->undo().Counter(), 2);  // the load and the text from the other page

    showPage(0);  // back without an edit: the formatted text is the same
    QCOMPARE(document()->toPlainText(), QString("Hallo Welt und mehr"));
    // Block file 1 belongs to the first block. Both that file and the composed newsletter must
    // contain the same HTML.
    blocks->storeBlockEditor();
    QVERIFY(ReadBytes(session->workspace().BlockFilePath(1)).find(expected.toStdString()) != std::string::npos);
    QVERIFY(newsletterPage().contains(expected));
  }

  void switchingWithoutAnEditKeepsTheSourceAsItIs() {
    // The HTML page's own spelling stays when nothing is edited on the WYSIWYG page.
    const QString source = "<font size=\"2 \">klein</font> <li>eins</li>";
    // size="2 " with its trailing space and the bare li would not survive an export. With no edit
    // in between, the memo keeps them, and the HTML undo stays at the single entry from the load.
    open({source.toStdString(), "zwei"});
    showPage(1);
    showPage(0);
    showPage(1);
    QCOMPARE(memo()->toPlainText(), source);
    QCOMPARE(blocks->htmlEditor()->undo().Counter(), 1);
  }

  void editingTheSourceReplacesTheFormattedText() {
    open({"alt", "zwei"});
    showPage(1);
    // Selecting all and typing replaces the source. Back on page 0 the formatted text is rebuilt
    // from it in italic. The change came from the source page, so wysiwygChanged stays false.
    memo()->setFocus();
    memo()->selectAll();
    QTest::keyClicks(memo(), "<i>neu</i>");
    showPage(0);
    QCOMPARE(document()->toPlainText(), QString("neu"));
    QVERIFY(document()->begin().begin().fragment().charFormat().fontItalic());
    QVERIFY(!editor()->wysiwygChanged());
  }

  void textThePageCannotWriteBackIsShownReadOnly() {
    // A table and an image make the text read-only. The note names the tag escaped as
    // &lt;table&gt;, the tools are disabled, and the typed x is dropped. Neither the memo nor
    // block file 1 may change.
    const std::string table = "Preise:<table><tr><td>Kaffee</td><td>2,50</td></tr></table><img src=\"x.jpg\">";
    open({table, "zwei"});
    QVERIFY(editor()->readOnlyText());
    QVERIFY(rve()->isReadOnly());
    QVERIFY(editor()->note()->isVisible());
    QVERIFY(editor()->note()->text().contains("&lt;table&gt;"));
    QVERIFY(!tool("bold")->isEnabled());
    QTest::keyClicks(rve(), "x");
    showPage(1);
    showPage(0);
    blocks->storeBlockEditor();
    QCOMPARE(memo()->toPlainText().toStdString(), table);
    QVERIFY(ReadBytes(session->workspace().BlockFilePath(1)).find(table) != std::string::npos);

    // The next block is editable again.
    blocks->blockList()->setCurrentRow(1);
    // Moving to the second block brings back the editable text, the tools and the hidden note.
    QVERIFY(!editor()->readOnlyText());
    QVERIFY(!editor()->note()->isVisible());
    QVERIFY(tool("bold")->isEnabled());
  }

  void pastedTablesComeInAsPlainText() {
    open({"a", "zwei"});
    caret(1);
    // QClipboard::setMimeData takes ownership of the data. Only the plain text x is inserted after
    // "a", so both views read "ax". Clearing afterwards keeps the clipboard out of later tests.
    auto* table = new QMimeData;  // the clipboard takes it over
    table->setHtml("<table><tr><td>x</td></tr></table>");
    table->setText("x");
    QApplication::clipboard()->setMimeData(table, QClipboard::Clipboard);
    rve()->paste();
    QApplication::clipboard()->clear();
    QCOMPARE(document()->toPlainText(), QString("ax"));
    QCOMPARE(editor()->exportHtml(), QString("ax"));
  }

  void twoRunsOfOneStyleMadeBoldShareOneFormat() {
    open({"eins <i>zwei</i> drei", "zwei"});
    // Positions are "eins" 0–4, "zwei" 5–9 and "drei" 10–14. Both bold runs must share one format,
    // so the format count grows by at most one, and positions 2 and 12 must have equal, bold char
    // formats.
    const int before = document()->allFormats().size();
    select(0, 4);
    QTest::mouseClick(tool("bold"), Qt::LeftButton);
    select(10, 14);
    QTest::mouseClick(tool("bold"), Qt::LeftButton);
    QVERIFY(document()->allFormats().size() <= before + 1);
    const QTextBlock block = document()->begin();
    QTextCursor first(document()), last(document());
    first.setPosition(2);
    last.setPosition(12);
    QCOMPARE(first.charFormat(), last.charFormat());
    QVERIFY(first.charFormat().fontWeight() > QFont::Medium);
    QCOMPARE(editor()->exportHtml(), QString("<b>eins</b> <i>zwei</i> <b>drei</b>"));
    Q_UNUSED(block);
  }

  void linkAddressesGetAScheme_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("target");
    QTest::newRow("plain") << "www.example.de" << "http://www.example.de";
    QTest::newRow("https upper case") << "HTTPS://example.de" << "HTTPS://example.de";
    QTest::newRow("mailto mixed case") << "MailTo:info@example.de" << "MailTo:info@example.de";
    QTest::newRow("http inside") << "see http://x.de" << "see http://x.de";
  }

  void linkAddressesGetAScheme() {
    QFETCH(QString, entered);
    QFETCH(QString, target);
    open({"Seite", "zwei"});
    select(0, 5);
    dialogs->answerLink(entered);
    editor()->editLink();
    QCOMPARE(editor()->exportHtml(), "<a href=\"" + target + "\">Seite</a>");
  }

  void theLinkActionWidensOverWholeLinksAndAnEmptyAddressRemovesIt() {
    // Positions are "vor " 0–4, "der " 4–8 and "Link" 8–12. Caret 6 must widen the selection to
    // the whole link, 4–12, and offer its address. The empty answer removes the link and its
    // colour but keeps the bold.
    open({"vor <a href=\"http://x.de\">der <b>Link</b></a> nach", "zwei"});
    caret(6);  // inside the link
    QString offered;
    dialogs->answerLink("", &offered);
    editor()->editLink();
    QCOMPARE(offered, QString("http://x.de"));
    QCOMPARE(rve()->textCursor().selectionStart(), 4);
    QCOMPARE(rve()->textCursor().selectionEnd(), 12);
    QCOMPARE(editor()->exportHtml(), QString("vor der <b>Link</b> nach"));
    QVERIFY(!rve()->textCursor().charFormat().hasProperty(QTextFormat::ForegroundBrush));

    // A selection that ends at the very start of a link does not take it in.
    open({"vor <a href=\"http://x.de\">Link</a>", "zwei"});
    // The selection 0–4 ends exactly where the link starts, so no address is offered. Only "vor "
    // gets the new link, and the old link stays as it was.
    select(0, 4);
    dialogs->answerLink("y.de", &offered);
    editor()->editLink();
    QCOMPARE(offered, QString());
    QCOMPARE(editor()->exportHtml(), QString("<a href=\"http://y.de\">vor </a><a href=\"http://x.de\">Link</a>"));
  }

  void theLinkActionWithoutSelection() {
    open({"ab", "zwei"});
    // With only a caret, a blank answer of three spaces changes nothing and leaves wysiwygChanged
    // false. A real address then inserts "New link" at 1 as linked text, and "c" typed afterwards
    // lands after the link.
    caret(1);
    dialogs->answerLink("   ");
    editor()->editLink();  // beeps, nothing changes
    QCOMPARE(editor()->exportHtml(), QString("ab"));
    QVERIFY(!editor()->wysiwygChanged());
    dialogs->answerLink("x.de");
    editor()->editLink();
    QCOMPARE(editor()->exportHtml(), QString("a<a href=\"http://x.de\">New link</a>b"));
    QTest::keyClicks(rve(), "c");  // typing goes on outside the link
    QCOMPARE(editor()->exportHtml(), QString("a<a href=\"http://x.de\">New link</a>cb"));
    // Cancel changes nothing.
    select(0, 1);
    // No link answer is queued for this call, and the selected "a" must stay unlinked.
    editor()->editLink();
    QCOMPARE(editor()->exportHtml(), QString("a<a href=\"http://x.de\">New link</a>cb"));
  }

  void textTypedAfterALinkIsPlain() {
    open({"vor <a href=\"http://x.de\">Link</a>", "zwei"});
    caret(8);  // at the end of the link, which ends the line
    // "vor " is 0–4 and "Link" is 4–8, so caret 8 is the end of the link. Text typed there and on
    // the new line must stay outside it, leaving exactly one anchor.
    QTest::keyClicks(rve(), " danach");
    QTest::keyClick(rve(), Qt::Key_Return);
    QTest::keyClicks(rve(), "neue Zeile");
    QString html = editor()->exportHtml();
    QCOMPARE(html.count("<a "), 1);
    QVERIFY2(html.contains("Link</a> danach"), qPrintable(html));
    QVERIFY2(!html.contains("Zeile</a>"), qPrintable(html));

    // Inside a link typing still belongs to it.
    caret(6);
    // Caret 6 lies between "Li" and "nk", so the x becomes part of the link text.
    QTest::keyClicks(rve(), "x");
    QVERIFY2(editor()->exportHtml().contains("<a href=\"http://x.de\">Lixnk</a>"), qPrintable(editor()->exportHtml()));

    // A list item that ends in a link: the next item is plain.
    open({"<li>eins <a href=\"http://x.de\">Link</a></li>", "zwei"});
    // length() counts the block separator, so length - 1 is the end of the item's text, right
    // after the link. Return makes a new item that must be plain but still in a list.
    caret(document()->firstBlock().length() - 1);
    QTest::keyClick(rve(), Qt::Key_Return);
    QTest::keyClicks(rve(), "zwei");
    html = editor()->exportHtml();
    QCOMPARE(html.count("<a "), 1);
    QVERIFY2(!html.contains("zwei</a>"), qPrintable(html));
    QCOMPARE(document()->lastBlock().text(), QString("zwei"));
    QVERIFY(document()->lastBlock().textList());
  }

  void numberingGoesOnFromANeighbourAndStartsAtOneOtherwise() {
    // The \xFC byte is read as Windows-1252 and exported as ü. The five divs become blocks 0–4.
    open({"<div>eins</div><div>zwei</div><div>drei</div><div>vier</div><div>f\xFCnf</div>", "x"});  // block files are Windows-1252
    auto blockAt = [this](int n) { return document()->findBlockByNumber(n); };
    caret(blockAt(0).position());
    QTest::mouseClick(tool("numbering"), Qt::LeftButton);
    caret(blockAt(1).position());
    QTest::mouseClick(tool("numbering"), Qt::LeftButton);
    // Block 1 joins block 0's numbered list as item "2.".
    QCOMPARE(blockAt(1).textList(), blockAt(0).textList());
    QCOMPARE(blockAt(1).textList()->itemText(blockAt(1)), QString("2."));
    // A paragraph with no numbered neighbour starts a list of its own.
    caret(blockAt(3).position());
    // Block 3's neighbours, blocks 2 and 4, are not numbered, so it starts its own list at "1.".
    QTest::mouseClick(tool("numbering"), Qt::LeftButton);
    QVERIFY(blockAt(3).textList() != blockAt(0).textList());
    QCOMPARE(blockAt(3).textList()->itemText(blockAt(3)), QString("1."));
    QVERIFY(tool("numbering")->isChecked());
    QVERIFY(!tool("bullets")->isChecked());
    // Bullets on the paragraph between them: a list of its own, the numbers stay.
    caret(blockAt(2).position());
    // Bullets on block 2 give it a ul of its own between two ol, and block 3 keeps its number.
    QTest::mouseClick(tool("bullets"), Qt::LeftButton);
    QVERIFY(tool("bullets")->isChecked());
    QVERIFY(!tool("numbering")->isChecked());
    QCOMPARE(editor()->exportHtml(),
             QString("<ol><li>eins</li><li>zwei</li></ol><ul><li>drei</li></ul><ol><li>vier</li></ol><div>fünf</div>"));
    // Releasing the button in the middle of a numbered list: the rest starts at 1 again.
    select(blockAt(0).position(), blockAt(1).position());
    QTest::mouseClick(tool("bullets"), Qt::LeftButton);  // eins and zwei join the bullet list
    QCOMPARE(editor()->exportHtml(),
             QString("<ul><li>eins</li><li>zwei</li><li>drei</li></ul><ol><li>vier</li></ol><div>fünf</div>"));
    // Releasing bullets on block 1 takes only that block out of the list. eins and drei end up in
    // separate ul lists, and zwei becomes a plain div with indent 0.
    caret(blockAt(1).position());
    QTest::mouseClick(tool("bullets"), Qt::LeftButton);
    QCOMPARE(editor()->exportHtml(),
             QString("<ul><li>eins</li></ul><div>zwei</div><ul><li>drei</li></ul><ol><li>vier</li></ol><div>fünf</div>"));
    QCOMPARE(blockAt(1).blockFormat().indent(), 0);
  }

  void theButtonsShowTheCaretsFormatting() {
    // Block 0 is a justified "j". Block 1 is one bullet item "gross k" with size 5 and an italic
    // k. Block 2 is a centered "c".
    open({"<div align=justify>j</div><ul><li><font size=5>gross</font> <i>k</i></li></ul><center>c</center>", "x"});
    caret(1);
    QVERIFY(tool("justify")->isChecked());
    QVERIFY(!tool("left")->isChecked());
    // Offset +2 lies inside "gross", so bullets and left show, and the size box stays empty.
    caret(document()->findBlockByNumber(1).position() + 2);
    QVERIFY(tool("bullets")->isChecked());
    QVERIFY(tool("left")->isChecked());
    QCOMPARE(editor()->fontSizeBox()->currentText(), QString());  // 18 points is not in the list
    // In "gross k" the k is at offset 6, so +7 is just after it, where italic and size 10 apply.
    caret(document()->findBlockByNumber(1).position() + 7);  // after the italic k
    QVERIFY(tool("italic")->isChecked());
    QCOMPARE(editor()->fontSizeBox()->currentText(), QString("10"));
    QTest::mouseClick(tool("bold"), Qt::LeftButton);  // bold does not release the list button
    QVERIFY(tool("bullets")->isChecked());
    QVERIFY(tool("bold")->isChecked());
    caret(document()->lastBlock().position());
    QVERIFY(tool("center")->isChecked());
    QVERIFY(!tool("bullets")->isChecked());
  }

  void sizeAndColourApplyToTheSelection() {
    open({"klein gross", "x"});
    // 6–11 selects "gross". The test calls applyFontSize itself after setting the index; list
    // entry 24 is exported as size="6", and the red colour joins it in the same font tag.
    select(6, 11);
    editor()->fontSizeBox()->setCurrentIndex(editor()->fontSizeBox()->findText("24"));
    editor()->applyFontSize(editor()->fontSizeBox()->currentIndex());
    dialogs->colourAnswers.push_back(QColor(0xFF, 0, 0));
    QTest::mouseClick(tool("color"), Qt::LeftButton);
    QCOMPARE(editor()->exportHtml(), QString("klein <font size=\"6\" color=\"#FF0000\">gross</font>"));
    QCOMPARE(editor()->fontSizeBox()->currentText(), QString("24"));
    select(7, 8);
    // An invalid QColor stands for a cancelled dialog. The dialog must be offered the current red,
    // and the HTML must stay unchanged.
    dialogs->colourAnswers.push_back(QColor());  // cancelled
    QTest::mouseClick(tool("color"), Qt::LeftButton);
    QCOMPARE(dialogs->offeredColour, QColor(0xFF, 0, 0));
    QCOMPARE(editor()->exportHtml(), QString("klein <font size=\"6\" color=\"#FF0000\">gross</font>"));
  }

  void undoButtonUndoesTheLastEditAndWaitsAfterASync() {
    // Typing "c" at 2 and pressing undo restores "ab". After syncBlockEditors the undo button is
    // disabled, and the memo holds "abd".
    open({"ab", "x"});
    caret(2);
    QTest::keyClicks(rve(), "c");
    QVERIFY(editor()->undoButton()->isEnabled());
    QTest::mouseClick(editor()->undoButton(), Qt::LeftButton);
    QCOMPARE(document()->toPlainText(), QString("ab"));
    QTest::keyClicks(rve(), "d");
    blocks->syncBlockEditors();
    QVERIFY(!editor()->undoButton()->isEnabled());
    QCOMPARE(memo()->toPlainText(), QString("abd"));
  }

  void leavingTheEditedTextWritesTheTemplate() {
    open({"ab", "x"});
    // The working file is deleted, so only a write during this test can bring it back. The caret
    // that open leaves sits at the start, so the typed c gives "cab".
    fs::remove(session->workingFile);
    blocks->headlineEdit()->setFocus();  // leaving without an edit writes nothing
    QVERIFY(!fs::exists(session->workingFile));
    rve()->setFocus();
    QTest::keyClicks(rve(), "c");
    blocks->headlineEdit()->setFocus();
    QVERIFY(fs::exists(session->workingFile));
    QCOMPARE(memo()->toPlainText(), QString("cab"));  // the editors were brought into step
    QVERIFY(!editor()->wysiwygChanged());
  }

  void clickingAnotherBlockStoresTheFormattedEdit() {
    open({"eins", "zwei"});
    caret(4);
    QTest::keyClicks(rve(), "!");
    QListWidget* list = blocks->blockList();
    // A real click at the centre of row 1 goes through the list's own selection path. That path
    // stores the edited block, so block file 1 must hold "eins!" with CRLF.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(document()->toPlainText(), QString("zwei"));
    QVERIFY(ReadBytes(session->workspace().BlockFilePath(1)).find("eins!\r\n") != std::string::npos);
    // newBlock must leave an empty document with wysiwygChanged false.
    blocks->newBlock();
    QVERIFY(document()->isEmpty());
    QVERIFY(!editor()->wysiwygChanged());
  }
};

}  // namespace
}  // namespace brevora

QTEST_MAIN(brevora::WysiwygEditorTest)
#include "wysiwyg_editor_test.moc"
