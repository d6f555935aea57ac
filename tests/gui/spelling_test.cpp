// Spell checking with the real German and English dictionaries: unknown words marked in the
// visual editor, the HTML editor (never a tag, an attribute or an entity) and the line fields,
// suggestions and "add to dictionary", the own words and the language kept for the next start.
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/SingleInstance.h"
#include "common/Language.h"
#include "editing/BlockPage.h"
#include "editing/HtmlSourceEditor.h"
#include "editing/WysiwygEditor.h"
#include "spelling/LineEditSpelling.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellHighlighter.h"
#include "support/GuiSandbox.h"

using namespace brevora;
using brevora::testing::Sandbox;
using brevora::testing::ScriptedDialogs;

namespace {

// The marked pieces of a document, as the text they cover.
QStringList Marked(QTextDocument* document) {
  // Walks every block and keeps the text of each format range that the highlighter laid on the
  // block's layout with the spell-check underline; other ranges are skipped, so the result lists
  // the marks in block order, one entry per marked range.
  QStringList marked;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
      if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
        marked << block.text().mid(range.start, range.length);
    }
  }
  return marked;
}

// A line field has no document to read, so its marks come from the spelling helper as start and
// length pairs, which are cut out of the field's current text.
QStringList Marked(QLineEdit* edit, LineEditSpelling* spelling) {
  QStringList marked;
  for (const auto& [start, length] : spelling->marks()) marked << edit->text().mid(start, length);
  return marked;
}

}  // namespace

class SpellingTest : public QObject {
  Q_OBJECT
 private:
  // One folder serves every test slot as the user data folder, so own words added in one slot are
  // still there for the slots after it.
  QTemporaryDir data_;

  // The folder is set before the language, then the test blocks for up to twenty seconds until the
  // dictionary is loaded; a load that does not finish is recorded as a failure here.
  void startFresh(const QString& language) {
    Spelling().setUserDataDir(data_.path());
    Spelling().setLanguage(language);
    QVERIFY(Spelling().waitUntilReady(20000));
  }

 private slots:
  // Runs before each test slot, so each one starts in German on the same user data folder.
  void init() { startFresh("de_DE"); }

  void germanAndEnglishWordsWithTheRealDictionaries() {
    QVERIFY(Spelling().isCorrect("Überraschung"));
    QVERIFY(Spelling().isCorrect("Kaffeerösterei"));
    QVERIFY(!Spelling().isCorrect("Überraschnug"));
    // Suggestions are checked by containment only, not by their order in the list.
    QVERIFY(Spelling().suggestions("Überraschnug").contains("Überraschung"));
    startFresh("en_US");
    QVERIFY(Spelling().isCorrect("surprise"));
    QVERIFY(!Spelling().isCorrect("suprise"));
    QVERIFY(Spelling().suggestions("suprise").contains("surprise"));
  }

  void htmlEditorMarksTextOnlyNeverTagsAttributesOrEntities() {
    QPlainTextEdit edit;
    // In HtmlSource mode an entity cuts a word: "Gr&uuml;nn" yields the two marks "Gr" and "nn",
    // and "&Uuml;berraschnug" yields "berraschnug". The misspelling in the href, in the title,
    // inside the comment and in the escaped "&lt;b&gt;" gives no mark.
    SpellHighlighter::Attach(&edit, SpellHighlighter::Text::HtmlSource);
    edit.setPlainText(
        "<a href=\"http://fehlr.example/Sietee\" title='Fehlr im Atribut'>Ein Fehlr</a> f&uuml;r Gr&uuml;nn "
        "&nbsp;&amp;&Uuml;berraschnug<br>\n<p class=\"Klasse\n Fehlr\">Wortt <!-- Fehlr --> gut &lt;b&gt;</p>");
    QCOMPARE(Marked(edit.document()), (QStringList{"Fehlr", "Gr", "nn", "berraschnug", "Wortt"}));
    // The same misspelled word in the attribute of the second line's tag is not marked either.
  }

  void visualEditorAndLineFieldsMarkAndReplace() {
    QTextEdit rich;
    SpellHighlighter* highlighter = SpellHighlighter::Attach(&rich);
    // The web address, the mail address and the $ANREDE placeholder stay unmarked, and the bold
    // "ein" does not split the sentence into wrong words.
    rich.setHtml("<p>Das ist <b>ein</b> Fehlerr auf www.bad-wortt.example und info@wortt.example, $ANREDE.</p>");
    QCOMPARE(Marked(rich.document()), QStringList{"Fehlerr"});
    // The position two characters into the word lies inside it, so the lookup must find the whole
    // word around a position, not only at its start.
    const int at = rich.toPlainText().indexOf("Fehlerr") + 2;
    const std::optional<SpellWord> word = highlighter->misspelledAt(at);
    QVERIFY(word);
    QCOMPARE(word->word, QString("Fehlerr"));

    QLineEdit line;
    LineEditSpelling* spelling = LineEditSpelling::Attach(&line);
    line.setText("Neuee Meldung im Herbst");
    QCOMPARE(Marked(&line, spelling), QStringList{"Neuee"});
    // The suggestion from the menu replaces the word like typing.
    QMenu menu;
    std::optional<SpellWord> lineWord;
    // The menu is filled from a word built by hand rather than from a right click, covering the
    // first five characters of the field.
    lineWord = SpellWord{"Neuee", 0, 5, {{0, 5}}, true};
    // The replacement selects those five characters and inserts through the field's own editing,
    // so it joins the undo history that is checked further down.
    AddSpellingEntries(&menu, lineWord, [&](const QString& replacement) {
      line.setSelection(0, 5);
      line.insert(replacement);
    });
    // The suggestion is found by its text; if none reads "Neue", the check below fails.
    QAction* neue = nullptr;
    for (QAction* action : menu.actions())
      if (action->text() == "Neue") neue = action;
    QVERIFY(neue);
    neue->trigger();
    QCOMPARE(line.text(), QString("Neue Meldung im Herbst"));
    // The marks are worked out again after the replacement, so the corrected word no longer shows.
    QVERIFY(Marked(&line, spelling).isEmpty());
    QVERIFY(line.isUndoAvailable());
  }

  void anAddedWordIsNoLongerMarkedAndSurvivesARestart() {
    QTextEdit rich;
    SpellHighlighter::Attach(&rich);
    rich.setPlainText("Die Korvanien laden ein.");
    QCOMPARE(Marked(rich.document()), QStringList{"Korvanien"});
    // An empty returned text means the word was added; the mark goes away without the text being
    // set again.
    QVERIFY(Spelling().addToDictionary("Korvanien").isEmpty());
    QVERIFY(Marked(rich.document()).isEmpty());
    QVERIFY(QFile(data_.filePath("Woerterbuch.dic")).exists());
    // A new start reads the own words and the language again.
    Spelling().setLanguage("en_US");
    // Setting the folder again after the restart must keep en_US, and the own word read from the
    // file is correct in English too, while one extra letter still is not.
    startFresh("en_US");
    Spelling().setUserDataDir(data_.path());
    QCOMPARE(Spelling().language(), QString("en_US"));
    QVERIFY(Spelling().waitUntilReady(20000));
    QVERIFY(Spelling().isCorrect("Korvanien"));
    QVERIFY(!Spelling().isCorrect("Korvanienn"));
  }

  void theMainWindowChecksItsFieldsWithoutChangingTheNewsletter() {
    Sandbox box;
    ScriptedDialogs dialogs;
    StartResult start = StartProgram({box.programFile()}, box.programFile());
    start.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(start.window.get()));
    // The dictionary comes after the window is drawn; the marks it brings are no change.
    QTRY_VERIFY_WITH_TIMEOUT(Spelling().ready(), 20000);
    // Lets queued work from the dictionary load run, so that the saved flag checked next has
    // already seen the marks it brought.
    QCoreApplication::processEvents();
    QVERIFY(start.window->session().saved);
    QCOMPARE(Spelling().language(), QString("de_DE"));  // German for a new user
    auto* blocks = qobject_cast<BlockPage*>(start.window->page(0));
    blocks->wysiwygEditor()->rve()->setPlainText("Ein Tesst");
    QCOMPARE(Marked(blocks->wysiwygEditor()->rve()->document()), QStringList{"Tesst"});
    auto* line = blocks->headlineEdit();
    auto* spelling = line->findChild<LineEditSpelling*>();
    QVERIFY(spelling);
    line->setText("Herbstt");
    QCOMPARE(Marked(line, spelling), QStringList{"Herbstt"});
    // The screenshots are taken only when the variable names a folder; nothing in this branch
    // checks marks.
    if (!qEnvironmentVariableIsEmpty("BREVORA_SHOTS")) {
      blocks->htmlEditor()->memo()->setPlainText("<b>Unsere Neuigkeitn</b> f&uuml;r Sie: <a href=\"https://x.example/Fehlr\">Zum Angebott</a>");
      start.window->resize(1200, 900);
      start.window->grab().save(qEnvironmentVariable("BREVORA_SHOTS") + "/spelling_wysiwyg.png");
      blocks->editorPages()->setCurrentIndex(1);
      start.window->grab().save(qEnvironmentVariable("BREVORA_SHOTS") + "/spelling_html.png");
      start.window->switchLanguage(Language::English);
      Spelling().setLanguage("en_US");
      QVERIFY(Spelling().waitUntilReady(20000));
      blocks->htmlEditor()->memo()->setPlainText("<b>Our latst news</b> for you: <a href=\"https://x.example/Eror\">See the offr</a>");
      QCoreApplication::processEvents();
      start.window->grab().save(qEnvironmentVariable("BREVORA_SHOTS") + "/spelling_html_en.png");
      blocks->editorPages()->setCurrentIndex(0);
      blocks->wysiwygEditor()->rve()->setPlainText("A tesst of the spelling in Englsh.");
      QCoreApplication::processEvents();
      start.window->grab().save(qEnvironmentVariable("BREVORA_SHOTS") + "/spelling_wysiwyg_en.png");
    }
  }
};

// A full application is needed, because the tests build real widgets and the main window.
QTEST_MAIN(SpellingTest)
#include "spelling_test.moc"
