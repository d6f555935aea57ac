// The speed a user feels on a big newsletter, in the real main window (offscreen): a click on
// a block and a key in the block list, a page switch in both directions, Save (template, page
// and mail), a key press in a block of 4,000 words with spell checking, and the first preview
// after the window is up. The newsletter is a template of 999 blocks with pictures. Each
// figure is the time from the user's action until the events it caused have been handled
// (the window drawn again), measured by hand around the action.
//
// BM_FirstPreview measures a fresh program, so it runs only in a process of its own, when
// BREVORA_BENCH_FIRST_PREVIEW names the wait in milliseconds (run_gui_speed.sh does so).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Language.h"
#include "common/SingleInstance.h"
#include "document/TemplateCommands.h"
#include "document/TemplateWriter.h"
#include "editing/BlockPage.h"
#include "editing/WysiwygEditor.h"
#include "preview/PreviewPage.h"
#include "spelling/SpellChecker.h"
#include "support/RunningProgram.h"

namespace brevora {
namespace {

using testing::RunningProgram;
using testing::Sandbox;

constexpr int kBlocks = 999;
// The two blocks of 4,000 words, in the middle of the list: in paragraphs of 60 words, and as
// one paragraph (text pasted without line breaks).
constexpr int kLongBlock = 500;
constexpr int kLongParagraphBlock = 501;

// Newsletter prose (German, with a few misspelled words for the checker) in paragraphs of
// paragraphWords words.
std::string Words(int count, int seed, int paragraphWords = 60) {
  static const char* const words[] = {"Unsere", "Kaffeer\xF6sterei", "l\xE4" "dt", "Sie", "herzlich", "zum",
                                      "Sommerfest", "ein", "mit", "frischem", "Kuchen", "und", "Musikk",
                                      "f\xFCr", "die", "ganze", "Familie", "Anmeldung", "bitte", "bis",
                                      "Freitag", "\xDC" "berraschnug", "im", "Garten"};
  constexpr int kWords = sizeof(words) / sizeof(words[0]);
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += (i % paragraphWords == 0) ? ".</p><p>" : " ";
    out += words[(i * 7 + seed) % kWords];
  }
  return "<p>" + out + ".</p>";
}

// Writes the 999-block newsletter into the sandbox; the pictures are the shipped ones.
QString WriteLargeNewsletter(const Sandbox& box) {
  NewsletterDesign settings;
  settings.overview = true;
  settings.jumpLink = true;
  settings.headerPicture = "$STARTPATH$Images/NEW1.jpg";
  settings.newsSeparator = "$STARTPATH$Images/NEW2.jpg";
  settings.footerSeparator = "$STARTPATH$Images/NEW3.jpg";
  std::vector<std::vector<std::string>> blocks;
  for (int i = 1; i <= kBlocks; ++i) {
    const std::string picture = i % 3 == 0 ? "" : "$STARTPATH$Images/NEW" + std::to_string(1 + i % 2) + ".jpg";
    blocks.push_back({"Meldung Nummer " + std::to_string(i), picture, "Mehr lesen",
                      "www.example.com/artikel?id=" + std::to_string(i), i % 2 ? "left" : "right",
                      i == kLongBlock            ? Words(4000, i)
                      : i == kLongParagraphBlock ? Words(4000, i, 4000)
                                                 : Words(80, i)});
  }
  const QString file = box.root() + "/gross.brv";
  Sandbox::write(file, QByteArray::fromStdString(ComposeTemplate(settings, blocks)));
  return file;
}

// One program for every benchmark of this process, started on the large newsletter.
struct Program : RunningProgram {
  Program() {
    const QString file = WriteLargeNewsletter(box);
    // As the program starts: the pages behind the first are built once the window is drawn.
    start = StartProgram({box.programFile(), file}, box.programFile(), PageBuilding::AfterFirstPaint);
    window().show();
    if (!QTest::qWaitForWindowExposed(&window())) std::abort();
    Settle();
  }
  BlockPage& blocks() { return *qobject_cast<BlockPage*>(window().page(0)); }
  QListWidget& list() { return *blocks().blockList(); }

  // Lets everything that is due run: posted events, paints, zero timers.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
};

Program& TheProgram() {
  static Program* program = new Program;  // kept to the end: the window outlives every run
  return *program;
}

// Each action's time, for the median and the slowest beside the mean.
class Samples {
 public:
  explicit Samples(benchmark::State& state) : state_(state) {}
  ~Samples() {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    state_.counters["median_ms"] = times_[times_.size() / 2] * 1e3;
    state_.counters["max_ms"] = times_.back() * 1e3;
  }
  // The time of action until the events it caused have been handled.
  template <typename Action>
  void Time(Action&& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    state_.SetIterationTime(seconds);
    times_.push_back(seconds);
  }

 private:
  benchmark::State& state_;
  std::vector<double> times_;
};

// A click on another block, coming from the block's editor.
void BM_BlockClick(benchmark::State& state) {
  Program& p = TheProgram();
  p.window().pages()->setCurrentIndex(0);
  int row = 0;
  Samples samples(state);
  for (auto _ : state) {
    row = (row + 37) % kBlocks;
    if (row == kLongBlock - 1 || row == kLongParagraphBlock - 1) row = (row + 2) % kBlocks;
    QListWidgetItem* item = p.list().item(row);
    p.list().scrollToItem(item);
    Program::Settle();
    // As after editing a block: the click moves the focus from the editor into the list.
    p.blocks().headlineEdit()->setFocus();
    Program::Settle();
    const QPoint where = p.list().visualItemRect(item).center();
    samples.Time([&] { QTest::mouseClick(p.list().viewport(), Qt::LeftButton, {}, where); });
  }
}
BENCHMARK(BM_BlockClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The arrow keys in the block list, which has the focus.
void BM_BlockListKey(benchmark::State& state) {
  Program& p = TheProgram();
  p.window().pages()->setCurrentIndex(0);
  p.list().setCurrentRow(100);
  p.list().setFocus();
  Program::Settle();
  int step = 0;
  Samples samples(state);
  for (auto _ : state) {
    const Qt::Key key = (step++ / 10) % 2 ? Qt::Key_Up : Qt::Key_Down;
    samples.Time([&] { QTest::keyClick(&p.list(), key); });
  }
}
BENCHMARK(BM_BlockListKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// From the block list to "Kopf- und Fußzeile" (to = 1) and back to the block list (to = 0).
void BM_PageSwitch(benchmark::State& state) {
  Program& p = TheProgram();
  const int to = static_cast<int>(state.range(0));
  Samples samples(state);
  for (auto _ : state) {
    p.window().pages()->setCurrentIndex(1 - to);
    Program::Settle();
    samples.Time([&] { p.window().pages()->setCurrentIndex(to); });
  }
  p.window().pages()->setCurrentIndex(0);
}
BENCHMARK(BM_PageSwitch)->ArgName("to")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Save after an edit: the template, the page, the text version and the mail copy.
void BM_Save(benchmark::State& state) {
  Program& p = TheProgram();
  p.window().pages()->setCurrentIndex(1);
  Program::Settle();
  p.window().commands().save();  // the first save loads the mail library
  int n = 0;
  Samples samples(state);
  for (auto _ : state) {
    p.session().design.subject = "Ausgabe " + std::to_string(++n);
    p.session().markChanged();
    samples.Time([&] { p.window().commands().save(); });
  }
  if (!p.dialogs.messages.empty()) state.SkipWithError(p.dialogs.shownTexts().toStdString().c_str());
  p.window().pages()->setCurrentIndex(0);
}
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// A key typed into the visual editor of a 4,000-word block, with the dictionary loaded: in
// paragraphs of 60 words (paragraph = 60) or in one paragraph (paragraph = 4000).
void BM_KeyInLongBlock(benchmark::State& state) {
  Program& p = TheProgram();
  Spelling().waitUntilReady(60000);
  p.window().pages()->setCurrentIndex(0);
  p.list().setCurrentRow((state.range(0) == 60 ? kLongBlock : kLongParagraphBlock) - 1);
  Program::Settle();
  QWidget* editor = p.blocks().wysiwygEditor()->rve();
  p.blocks().editorPages()->setCurrentWidget(p.blocks().wysiwygEditor());
  editor->setFocus();
  QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < 40; ++i) QTest::keyClick(editor, Qt::Key_Down);
  Program::Settle();
  int typed = 0;
  Samples samples(state);
  for (auto _ : state) {
    const char key = ++typed % 12 == 0 ? ' ' : static_cast<char>('a' + typed % 26);
    samples.Time([&] { QTest::keyClick(editor, key); });
  }
}
BENCHMARK(BM_KeyInLongBlock)->ArgName("paragraph")->Arg(60)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The window is up and drawn; the preview page is chosen at once (wait = 0) or after the
// program has been idle for three seconds (wait = 3000): the time until the page is shown.
}  // namespace

void BM_FirstPreview(benchmark::State& state) {
  Program& p = TheProgram();
  QTest::qWait(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool loaded = false;
    QObject::connect(p.window().previewPage(), &PreviewPage::previewLoaded, [&loaded](bool) { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    p.window().pages()->setCurrentIndex(4);
    while (!loaded && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    if (!loaded) state.SkipWithError("the preview was not shown within a minute");
  }
}

}  // namespace brevora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  // A first preview happens once in a process: run_gui_speed.sh asks for it in fresh ones.
  if (qEnvironmentVariableIsSet("BREVORA_BENCH_FIRST_PREVIEW")) {
    benchmark::RegisterBenchmark("BM_FirstPreview", brevora::BM_FirstPreview)
        ->ArgName("wait")
        ->Arg(qEnvironmentVariableIntValue("BREVORA_BENCH_FIRST_PREVIEW"))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The window and the engine end with the process.
  std::_Exit(0);
}
