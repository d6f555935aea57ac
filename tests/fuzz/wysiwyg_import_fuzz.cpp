// Fuzzes the visual editor's loading of a block text: the preparation for Qt's HTML reader and
// the reading itself, on the input repeated to 4 KB and to 32 KB, so that a short pattern of
// tags becomes the deep nesting that once made the reader take minutes. The time of each input
// is bounded: the eight times longer text may take about eight times as long, never the
// sixty-four times that a cost growing with the square of the nesting needs. A text nested too
// deep is never editable, and the loaded text is written back without fault.
#include <QElapsedTimer>
#include <QtGlobal>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "WysiwygHtmlImport.h"
#include "WysiwygHtmlWriter.h"

namespace {

constexpr int kShortSize = 4 * 1024;
constexpr int kLongSize = 32 * 1024;
// Room for the noise of a busy machine above the factor of eight; times below the floor are
// too short to compare.
constexpr qint64 kMaxGrowth = 24;
constexpr qint64 kFloorMs = 100;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "wysiwyg_import_fuzz: %s\n", what);
  std::abort();
}

// Loads unit repeated to about size characters; returns the milliseconds it took.
qint64 LoadRepeated(const QString& unit, int size) {
  using namespace brevora;
  const QString text = unit.repeated(qMax<qsizetype>(1, size / unit.size()));
  QElapsedTimer clock;
  clock.start();
  const WysiwygImport prepared = PrepareWysiwygImport(text);
  Require(!prepared.flattened || !prepared.editable, "a flattened text is editable");
  QTextDocument document;
  LoadWysiwygDocument(document, prepared.html);
  const qint64 elapsed = clock.elapsed();
  WriteWysiwygHtml(document);
  return elapsed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  if (size == 0) return 0;
  // Block texts are Windows-1252 bytes; the editor gets them as Latin-1 as far as they go.
  const QString unit = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qint64 shortMs = LoadRepeated(unit, kShortSize);
  const qint64 longMs = LoadRepeated(unit, kLongSize);
  Require(longMs < kMaxGrowth * qMax(shortMs, kFloorMs), "loading grows with the square of the text");
  return 0;
}
