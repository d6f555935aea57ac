// The visual editor's HTML import and writer without a window: typical block texts (what the
// HTML page's tools make, what the shipped templates hold) come out in the writer's shapes
// and stay the same when read and written again; links and list items are never lost; text
// with HTML the writer cannot give back is marked read-only.
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <filesystem>

#include "common/Text1252.h"
#include "document/BlockWorkspace.h"
#include "editing/WysiwygHtmlImport.h"
#include "editing/WysiwygHtmlWriter.h"
#include "../support/ScratchFolder.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// The result of one pass through ReadAndWrite: editable and obstacle come from the import step,
// written is the writer's output and plain is the visible text of the loaded document.
struct Loaded {
  bool editable;
  QString obstacle;
  QString written;
  QString plain;
};

// Runs the import path in order: PrepareWysiwygImport first, then the prepared html (not the raw
// input) is loaded into a fresh QTextDocument, then the writer runs. The default font is set
// before loading, so every pass starts from the same base font whatever the system default is.
Loaded ReadAndWrite(const QString& html) {
  const WysiwygImport prepared = PrepareWysiwygImport(html);
  QTextDocument document;
  document.setDefaultFont(QFont(QStringLiteral("Arial"), kWysiwygDefaultPointSize));
  LoadWysiwygDocument(document, prepared.html);
  return {prepared.editable, prepared.obstacle, WriteWysiwygHtml(document), document.toPlainText()};
}

// The second argument is a case-insensitive regular expression, not literal text, so "<A HREF="
// counts too, and "<li[ >]" matches "<li>" or "<li class" but not "<link".
int Count(const QString& text, const QString& what) {
  return text.count(QRegularExpression(what, QRegularExpression::CaseInsensitiveOption));
}

// Written once, read and written again: the same text, the same visible text.
void CheckStable(const QString& html) {
  // The second pass reads the writer's own output, so any shape the writer makes must come back
  // unchanged.
  const Loaded first = ReadAndWrite(html);
  const Loaded second = ReadAndWrite(first.written);
  QCOMPARE(second.written, first.written);
  QCOMPARE(second.plain, first.plain);
  // The number of links must match the input. A link cut in two around bold text, or dropped,
  // changes this count: the row "bold part of a link keeps one link" has one in and must have one
  // out.
  QCOMPARE(Count(first.written, QStringLiteral("<a href=")), Count(html, QStringLiteral("<a href=")));
  // The input side also counts items with attributes, while the written side must use the bare
  // "<li>". In the loose-items row, two "<li>" go in and two come out inside the new "<ul>".
  QCOMPARE(Count(first.written, QStringLiteral("<li>")), Count(html, QStringLiteral("<li[ >]")));
}

class WysiwygHtmlTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives an input and the exact text the writer must produce. Where they differ, the
  // writer normalises: it quotes attributes, trims "2 " to "2", drops left alignment, turns center
  // into a div, and splits nested fonts into siblings.
  void writesTheShapesTheNewsletterEmbeds_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("written");
    // What the tools of the HTML page put around marked text.
    QTest::newRow("bold") << "<b>Hallo</b> Welt" << "<b>Hallo</b> Welt";
    QTest::newRow("italic underline") << "<i>a</i> <u>b</u>" << "<i>a</i> <u>b</u>";
    QTest::newRow("colour") << "<font color=#FF0000>rot</font>" << "<font color=\"#FF0000\">rot</font>";
    QTest::newRow("size list with its blank") << "<font size=\"2 \">klein</font> <font size=\"5\">groß</font>"
                                              << "<font size=\"2\">klein</font> <font size=\"5\">groß</font>";
    QTest::newRow("face") << "<font face=\"Arial, Helvetica\">f</font>" << "<font face=\"Arial, Helvetica\">f</font>";
    QTest::newRow("nested font sizes") << "<font size=2>a<font size=4>b</font></font>"
                                       << "<font size=\"2\">a</font><font size=\"4\">b</font>";
    QTest::newRow("link") << "<a href=\"http://www.example.de\">Seite</a>"
                          << "<a href=\"http://www.example.de\">Seite</a>";
    QTest::newRow("bold part of a link keeps one link")
        << "<a href=\"mailto:a@b.de\"><b>Mail</b> an uns</a>" << "<a href=\"mailto:a@b.de\"><b>Mail</b> an uns</a>";
    QTest::newRow("red link") << "<a href=\"x\"><font color=#FF0000>rot</font></a>"
                              << "<a href=\"x\"><font color=\"#FF0000\">rot</font></a>";
    QTest::newRow("alignments") << "<div align=left>l</div><div align=right>r</div><center>c</center>"
                                   "<div align=justify>j</div>"
                                << "<div>l</div><div align=\"right\">r</div><div align=\"center\">c</div>"
                                   "<div align=\"justify\">j</div>";
    QTest::newRow("paragraphs") << "<p>a</p><p align=center>b</p>" << "<p>a</p><p align=\"center\">b</p>";
    QTest::newRow("line breaks") << "Zeile<br>weiter<br><br>Ende" << "Zeile<br>weiter<br><br>Ende";
    QTest::newRow("loose list items become a bullet list")
        << "Preise: <br> <li>eins</li> <li>zwei</li>" << "<div>Preise: <br></div><ul><li>eins</li><li>zwei</li></ul>";
    QTest::newRow("numbered list") << "<ol><li>a</li><li>b</li></ol>" << "<ol><li>a</li><li>b</li></ol>";
    QTest::newRow("indentation") << "<blockquote>q</blockquote>x" << "<blockquote>q</blockquote><div>x</div>";
    // The blank after "&nbsp;" comes back as a second "&nbsp;", so both blanks survive the
    // reader's folding of spaces. "&euro;" and "&auml;" come back as characters, while "&#9786;"
    // and the markup entities stay encoded.
    QTest::newRow("characters") << "a&nbsp; b &amp; &lt;c&gt; &euro; &auml; &#9786;"
                                << "a&nbsp;&nbsp;b &amp; &lt;c&gt; € ä &#9786;";
    QTest::newRow("blanks the reader would fold") << "a&nbsp;&nbsp;&nbsp;b" << "a&nbsp;&nbsp;&nbsp;b";
    // Empty input must also count as editable and write nothing.
    QTest::newRow("empty") << "" << "";
  }

  void writesTheShapesTheNewsletterEmbeds() {
    QFETCH(QString, html);
    QFETCH(QString, written);
    const Loaded loaded = ReadAndWrite(html);
    // Every row must be editable before its text is compared, so any obstacle fails the row first.
    QVERIFY(loaded.editable);
    QCOMPARE(loaded.written, written);
    CheckStable(html);
  }

  void shippedTemplatesStayTheSame() {
    // Every block text of the shipped templates read through the workspace as the program does.
    const fs::path program(BREVORA_PROGRAM_DIR);
    std::vector<fs::path> templates = {program / "Brevora_Vorlage.brv"};
    // The templates are the main template plus every .brv file in Vorlagen. The floors of 5 files
    // and 10 texts make a missing or empty folder fail the test instead of passing on nothing.
    for (const auto& entry : fs::directory_iterator(program / "Vorlagen"))
      if (entry.path().extension() == ".brv") templates.push_back(entry.path());
    QVERIFY(templates.size() >= 5);
    int texts = 0;
    for (const fs::path& file : templates) {
      // A fresh scratch folder per template keeps one template's unpacked block files from mixing
      // with the next.
      testing::ScratchFolder scratch;
      BlockWorkspace workspace(scratch.path(), scratch.text(), scratch.text() + "Images/");
      // The check expects LoadBlocks to return a false or empty value when the load succeeds.
      QVERIFY(!workspace.LoadBlocks(file));
      for (const fs::path& blockFile : workspace.BlockFiles()) {
        // Block texts are held as Windows-1252 bytes and are converted with FromCp1252 before the
        // import.
        const QString html = FromCp1252(workspace.ShowBlockFile(blockFile).block.TextHtml);
        const Loaded loaded = ReadAndWrite(html);
        // QVERIFY2 prints the offending block text when it is not editable.
        QVERIFY2(loaded.editable, qPrintable(html));
        CheckStable(html);
        ++texts;
      }
    }
    QVERIFY(texts >= 10);
  }

  void sizesMapToTheSevenHtmlSizes() {
    // Each pair is checked against the table: 16 pt maps to 4, 18 to 5, both 24 and 26 to 6, and
    // 36 and above to 7.
    const int points[] = {8, 10, 12, 14, 16, 18, 20, 24, 26, 28, 36, 48, 72};
    const int sizes[] = {1, 2, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7};
    for (std::size_t i = 0; i < std::size(points); ++i) QCOMPARE(HtmlSizeForPointSize(points[i]), sizes[i]);
    // Going from each of the seven HTML sizes to points and back must give the same size.
    for (int size = 1; size <= 7; ++size) QCOMPARE(HtmlSizeForPointSize(PointSizeForHtmlSize(size)), size);
  }

  // The expected obstacle is a short tag-like label for what blocked editing, for example "<div
  // style>" for an attribute on a kept element or "<b" for a tag left unfinished.
  void whatTheWriterCannotKeepIsReadOnly_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("table") << "a<table><tr><td>x</td></tr></table>" << "<table>";
    QTest::newRow("picture") << "<img src=\"a.jpg\">" << "<img>";
    QTest::newRow("style") << "<span style=\"color:red\">s</span>" << "<span>";
    QTest::newRow("style on a kept element") << "<div style=\"margin:0\">s</div>" << "<div style>";
    QTest::newRow("link target") << "<a href=\"x\" target=\"_blank\">t</a>" << "<a target>";
    QTest::newRow("comment") << "a<!-- note -->b" << "<!-- -->";
    QTest::newRow("size in pixels") << "<font size=\"12px\">a</font>" << "<font size=12px>";
    QTest::newRow("unfinished tag") << "a <b" << "<b";
  }

  void whatTheWriterCannotKeepIsReadOnly() {
    QFETCH(QString, html);
    QFETCH(QString, obstacle);
    // Only the import step runs here; the label must match exactly.
    const WysiwygImport prepared = PrepareWysiwygImport(html);
    QVERIFY(!prepared.editable);
    QCOMPARE(prepared.obstacle, obstacle);
  }

  // Nesting deeper than the editor's limit reaches Qt's reader cut to that depth (its time
  // grows with the square of the nesting), read-only; as deep as the limit, or elements that
  // end at their next sibling, stay as they are.
  void nestingIsCutAtTheLimit_data() {
    // Exactly kMaxWysiwygNesting divs must not be flattened. The 5000-deep rows assume the limit
    // is below 5000.
    const int limit = kMaxWysiwygNesting;
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("flattened");
    QTest::newRow("divs at the limit") << QString("<div>").repeated(limit) + "x" + QString("</div>").repeated(limit)
                                       << false;
    QTest::newRow("divs beyond it") << QString("<div>").repeated(5000) + "x" + QString("</div>").repeated(5000) << true;
    QTest::newRow("bold never closed") << QString("<b>x").repeated(5000) << true;
    // In "<i></u>" the "</u>" closes nothing, so the "<i>" tags pile up 5000 deep. Unclosed
    // paragraphs and list items end at their next sibling, so they add no depth.
    QTest::newRow("end tags of nothing open") << QString("<i></u>").repeated(5000) + "x" << true;
    QTest::newRow("paragraphs never closed") << QString("<p>x").repeated(5000) << false;
    QTest::newRow("list items never closed") << "<ul>" + QString("<li>x").repeated(5000) + "</ul>" << false;
    QTest::newRow("many in a row") << QString("<b>x</b><br>").repeated(5000) << false;
  }
  void nestingIsCutAtTheLimit() {
    QFETCH(QString, html);
    QFETCH(bool, flattened);
    const WysiwygImport prepared = PrepareWysiwygImport(html);
    QCOMPARE(prepared.flattened, flattened);
    // Being flattened implies read-only. A text that was not flattened is not checked for being
    // editable here.
    if (flattened) QVERIFY(!prepared.editable);
    // What the reader gets never opens more than the limit without closing.
    int depth = 0, deepest = 0;
    // The walk only counts bare div, b and i tags; other tags such as "</u>" are ignored. Any
    // closing tag of these three lowers the depth.
    static const QRegularExpression tag(QStringLiteral("<(/?)(div|b|i)>"));
    for (auto it = tag.globalMatch(prepared.html); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      depth += match.captured(1).isEmpty() ? 1 : -1;
      deepest = std::max(deepest, depth);
    }
    QVERIFY2(deepest <= kMaxWysiwygNesting, qPrintable(QString::number(deepest)));
    QTextDocument document;
    LoadWysiwygDocument(document, prepared.html);
    // The text "x" must survive the cut.
    QVERIFY(document.toPlainText().contains('x'));
  }

  // The rest of the text after a tag that never ends would be tags nested without end to Qt's
  // reader: it gets it as text.
  void aTagThatNeverEndsReachesTheReaderAsText() {
    const WysiwygImport prepared = PrepareWysiwygImport("a " + QString("<div#").repeated(5000));
    QVERIFY(!prepared.editable);
    // With no '<' left, the unfinished tags reach the reader only as escaped text.
    QVERIFY(!prepared.html.contains('<'));
  }

  void aLessThanSignInTextIsNoTag() {
    const Loaded loaded = ReadAndWrite(QStringLiteral("3 < 4 und 5 > 4"));
    QVERIFY(loaded.editable);
    // '<' and '>' in plain text are no markup: they are written back as entities and the text
    // stays editable.
    QCOMPARE(loaded.written, QStringLiteral("3 &lt; 4 und 5 &gt; 4"));
  }
};

}  // namespace
}  // namespace brevora

// QTEST_MAIN supplies main and creates the application object that QFont and QTextDocument need in
// a Qt GUI build.
QTEST_MAIN(brevora::WysiwygHtmlTest)
#include "wysiwyg_html_test.moc"
