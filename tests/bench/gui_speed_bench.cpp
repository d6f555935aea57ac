// The speed a user feels on a big newsletter, in the real main window (offscreen): a click on
// a block and a key in the block list, a page switch in both directions, Save (template, page
// and mail), a key press in a block of 4,000 words with spell checking, and the first preview
// after the window is up. The newsletter is a template of 999 blocks with pictures. Each
// figure is the time from the user's action until the events it caused have been handled
// (the window drawn again), measured by hand around the action.
//
// The first preview is measured in a fresh program, so it runs only in a process of its own,
// when BREVORA_BENCH_FIRST_PREVIEW says how the program starts (run_gui_speed.sh does so).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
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
#include "preview/HtmlView.h"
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

// How the program is started: with the newsletter as its argument (a double click on the
// file), which opens on the preview page, or from the menu, which opens the last newsletter
// on the block page.
enum class StartedWith { File, Menu };

struct Program : RunningProgram {
  explicit Program(StartedWith how) {
    const QString file = WriteLargeNewsletter(box);
    QStringList arguments{box.programFile()};
    if (how == StartedWith::File)
      arguments << file;
    else
      Sandbox::write(box.programDir() + "LastFile.ini", (file + "\r\n").toLocal8Bit());
    // As the program starts: the pages behind the first are built once the window is drawn.
    start = StartProgram(arguments, box.programFile(), PageBuilding::AfterFirstPaint);
  }
  // Shows the window and waits until it is drawn.
  void show() {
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

// One program for every action of this process, started on the large newsletter.
Program& TheProgram() {
  static Program* program = [] {
    auto* started = new Program(StartedWith::File);  // kept to the end: the window outlives every run
    started->show();
    return started;
  }();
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

// When the preview showed the newsletter after an action, in seconds from the action: its
// first paint (the top of the newsletter on screen) and its load (the whole page laid out, its
// pictures in). Negative when not shown within a minute.
struct PreviewTimes {
  double firstPaint = -1;
  double loaded = -1;
};

// Runs the event loop until it is quit or ms have passed. A loop of processEvents would keep a
// core busy, which the engine's page process needs on a machine of two.
void WaitAtMost(QEventLoop& loop, int ms) {
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The engine's own paint timing, asked of the shown page: when, after the page's start, its
// first content was drawn (epoch milliseconds); negative when the engine reports none.
double FirstPaintEpochMs(PreviewPage* page) {
  double epochMs = -1;
  QEventLoop answer;
  page->view()->inspect(QStringLiteral("(() => { const p = performance.getEntriesByName('first-contentful-paint');"
                                       " return p.length ? performance.timeOrigin + p[0].startTime : -1; })()"),
                        [&](const QVariant& value) {
                          epochMs = value.toDouble();
                          answer.quit();
                        });
  WaitAtMost(answer, 10000);
  return epochMs;
}

template <typename Action>
PreviewTimes TimesUntilPreviewShown(PreviewPage* page, Action&& action) {
  bool loaded = false;
  QEventLoop shown;
  QObject::connect(page, &PreviewPage::previewLoaded, &shown, [&](bool) {
    loaded = true;
    shown.quit();
  });
  QElapsedTimer timer;
  const qint64 startEpochMs = QDateTime::currentMSecsSinceEpoch();
  timer.start();
  action();
  if (!loaded) WaitAtMost(shown, 60000);
  PreviewTimes times;
  if (!loaded) return times;
  times.loaded = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  const double paintedMs = FirstPaintEpochMs(page);
  if (paintedMs >= 0) times.firstPaint = (paintedMs - static_cast<double>(startEpochMs)) / 1e3;
  return times;
}

// The load is the figure; the first paint a counter, since the engine does not report it on
// every run (offscreen it sometimes draws without recording it).
void ReportFirstPreview(benchmark::State& state, const PreviewTimes& times) {
  if (times.loaded < 0) {
    state.SkipWithError("the preview was not shown within a minute");
    return;
  }
  state.SetIterationTime(times.loaded);
  if (times.firstPaint >= 0) state.counters["first_paint_ms"] = times.firstPaint * 1e3;
}

}  // namespace

// Started with the newsletter as its argument, the program opens on the preview page: the
// time from showing the window until the newsletter is shown in it.
void BM_FirstPreviewOpenedWithFile(benchmark::State& state) {
  for (auto _ : state) {
    Program p(StartedWith::File);
    ReportFirstPreview(state, TimesUntilPreviewShown(p.window().previewPage(), [&] { p.window().show(); }));
  }
}

// Started from the menu, the program opens on the block page; once the window is drawn, the
// user chooses the preview page at once (wait = 0) or after leaving the program alone for
// three seconds (wait = 3000): the time from the choice until the newsletter is shown.
void BM_FirstPreview(benchmark::State& state) {
  for (auto _ : state) {
    Program p(StartedWith::Menu);
    p.show();
    QTest::qWait(static_cast<int>(state.range(0)));
    PreviewPage* page = p.window().previewPage();
    ReportFirstPreview(state, TimesUntilPreviewShown(page, [&] { p.window().pages()->setCurrentIndex(4); }));
  }
}

}  // namespace brevora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  // A first preview happens once in a process: run_gui_speed.sh asks for it in fresh ones,
  // "file" for the start with the newsletter as argument, else the wait in milliseconds.
  if (qEnvironmentVariableIsSet("BREVORA_BENCH_FIRST_PREVIEW")) {
    const QString asked = qEnvironmentVariable("BREVORA_BENCH_FIRST_PREVIEW");
    benchmark::internal::Benchmark* first =
        asked == QLatin1String("file")
            ? benchmark::RegisterBenchmark("BM_FirstPreviewOpenedWithFile", brevora::BM_FirstPreviewOpenedWithFile)
            : benchmark::RegisterBenchmark("BM_FirstPreview", brevora::BM_FirstPreview)->ArgName("wait")->Arg(asked.toInt());
    first->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The window and the engine end with the process.
  std::_Exit(0);
}
