// Spell checking while typing: one key press in the visual editor and in the HTML editor
// with the German dictionary, beside the same editor without checking, in a long block; and
// opening the text of a whole 999-block newsletter in the HTML editor with and without marks.
// Each typed key makes a word the dictionary has not been asked about yet, so every press
// costs a real lookup.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

#include "spelling/SpellChecker.h"
#include "spelling/SpellHighlighter.h"

namespace {

using brevora::SpellHighlighter;
using brevora::Spelling;

// A paragraph of newsletter prose with a few misspelled words.
QString Paragraph(int n) {
  static const QStringList words = {"Unsere",   "Kaffeerösterei", "lädt",    "Sie",       "herzlich", "zum",
                                    "Sommerfest", "ein",          "mit",     "frischem",  "Kuchen",   "und",
                                    "Musikk",   "für",            "die",     "ganze",     "Familie",  "Anmeldung",
                                    "bitte",    "bis",            "Freitag", "Überraschnug", "im",    "Garten"};
  QStringList out;
  for (int i = 0; i < 60; ++i) out << words[(i * 7 + n) % words.size()];
  return out.join(' ') + '.';
}

QString LongBlockText() {
  QStringList paragraphs;
  for (int i = 0; i < 30; ++i) paragraphs << Paragraph(i);
  return paragraphs.join('\n');
}

QString NewsletterHtml(int blocks) {
  QString html;
  for (int b = 0; b < blocks; ++b)
    html += QStringLiteral("<h2 class=\"headline\">Neuigkeit %1</h2>\n<p>%2 <a href=\"https://example.com/%1\">mehr "
                           "lesen</a> &ndash; Gr&uuml;&szlig;e</p>\n")
                .arg(b)
                .arg(Paragraph(b));
  return html;
}

void PrepareDictionary() {
  static QTemporaryDir data;
  static bool done = false;
  if (done) return;
  done = true;
  Spelling().setUserDataDir(data.path());
  Spelling().setLanguage(QStringLiteral("de_DE"));
  Spelling().waitUntilReady(60000);
}

// Types into the middle of the text, one character a press; a space every twelve keys.
template <typename Edit>
void Type(benchmark::State& state, Edit& edit) {
  QTextCursor cursor(edit.document());
  cursor.setPosition(edit.document()->characterCount() / 2);
  int typed = 0;
  for (auto _ : state) {
    cursor.insertText(++typed % 12 == 0 ? QStringLiteral(" ") : QString(QChar(u'a' + typed % 26)));
    QCoreApplication::processEvents();
  }
}

void BM_TypeInVisualEditor(benchmark::State& state) {
  PrepareDictionary();
  QTextEdit edit;
  edit.setPlainText(LongBlockText());
  if (state.range(0)) SpellHighlighter::Attach(&edit);
  edit.show();
  QCoreApplication::processEvents();
  Type(state, edit);
}
BENCHMARK(BM_TypeInVisualEditor)->ArgName("spelling")->Arg(0)->Arg(1);

void BM_TypeInHtmlEditor(benchmark::State& state) {
  PrepareDictionary();
  QPlainTextEdit edit;
  edit.setPlainText(NewsletterHtml(30));
  if (state.range(0)) SpellHighlighter::Attach(&edit, SpellHighlighter::Text::HtmlSource);
  edit.show();
  QCoreApplication::processEvents();
  Type(state, edit);
}
BENCHMARK(BM_TypeInHtmlEditor)->ArgName("spelling")->Arg(0)->Arg(1);

// The HTML of 999 blocks put into the HTML editor at once: every line marked.
void BM_Open999BlocksInHtmlEditor(benchmark::State& state) {
  PrepareDictionary();
  const QString html = NewsletterHtml(999);
  for (auto _ : state) {
    QPlainTextEdit edit;
    if (state.range(0)) SpellHighlighter::Attach(&edit, SpellHighlighter::Text::HtmlSource);
    edit.setPlainText(html);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(edit.document()->blockCount());
  }
}
BENCHMARK(BM_Open999BlocksInHtmlEditor)->ArgName("spelling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
