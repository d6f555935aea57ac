// Speed and memory of the converter on large and hostile mail.
//
// BM_MsgToEml: an .msg's message (HTML of the given size, the given number of inline pictures
// that the HTML names) written as .eml; the time must grow with HTML size plus attachments,
// not with their product.
// BM_MsgWrite: a message with the given number of small attachments written as .msg; the time
// must grow with the attachments, not with their square (5,000 within 3 s).
// BM_EmlImport: an .eml of many tiny MIME parts (or, with a part count past the cap, a file
// that is refused) read into the message model. The counters give the file size and the
// process's peak memory: the peak must stay a small multiple of the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "msg/EmlMessage.h"
#include "msg/MsgMessage.h"
#include "msg/MsgWriter.h"

namespace brevora {
namespace {

MsgMessage HtmlWithPictures(std::size_t htmlBytes, int pictures) {
  MsgMessage m;
  m.subject = "Large";
  m.htmlCharset = "utf-8";
  m.htmlBody = "<html><body>";
  for (int i = 0; i < pictures; ++i) m.htmlBody += "<img src=\"cid:picture" + std::to_string(i) + "@bench\">";
  while (m.htmlBody.size() < htmlBytes) m.htmlBody += "<p>Some text of the newsletter, in a paragraph.</p>\n";
  m.htmlBody += "</body></html>";
  for (int i = 0; i < pictures; ++i) {
    MsgAttachment a;
    a.longFileName = "picture" + std::to_string(i) + ".png";
    a.mimeType = "image/png";
    a.contentId = "picture" + std::to_string(i) + "@bench";
    a.data = std::string(64, 'x');
    m.attachments.push_back(std::move(a));
  }
  return m;
}

void BM_MsgToEml(benchmark::State& state) {
  MsgMessage m = HtmlWithPictures(static_cast<std::size_t>(state.range(0)) << 20, static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(BuildEmlBytes(m));
  state.SetLabel(std::to_string(state.range(0)) + " MB HTML, " + std::to_string(state.range(1)) + " pictures");
}
BENCHMARK(BM_MsgToEml)->Args({1, 100})->Args({1, 1000})->Args({4, 1000})->Args({8, 4000})->Unit(benchmark::kMillisecond);

void BM_MsgWrite(benchmark::State& state) {
  MsgMessage m = HtmlWithPictures(0, 0);
  for (int i = 0; i < state.range(0); ++i) {
    MsgAttachment a;
    a.longFileName = "file" + std::to_string(i) + ".pdf";
    a.mimeType = "application/pdf";
    a.data = std::string(200 + i % 5000, 'x');
    m.attachments.push_back(std::move(a));
  }
  for (auto _ : state) benchmark::DoNotOptimize(BuildMsgBytes(m));
  state.SetLabel(std::to_string(state.range(0)) + " attachments");
}
BENCHMARK(BM_MsgWrite)->Arg(500)->Arg(5000)->Arg(15000)->Unit(benchmark::kMillisecond);

std::string TinyParts(int parts) {
  std::string eml = "From: a@example.com\r\nSubject: tiny\r\nMIME-Version: 1.0\r\n"
                    "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (int i = 0; i < parts; ++i) eml += "--b\r\n\r\nx\r\n";
  return eml + "--b--\r\n";
}

void BM_EmlImport(benchmark::State& state) {
  std::string eml = TinyParts(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadEmlBytes(eml));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_kb"] = static_cast<double>(eml.size()) / 1024;
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.SetLabel(std::to_string(state.range(0)) + " tiny parts" +
                 (ReadEmlBytes(eml).error.empty() ? "" : " (refused)"));
}
BENCHMARK(BM_EmlImport)->Arg(9000)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevora

BENCHMARK_MAIN();
