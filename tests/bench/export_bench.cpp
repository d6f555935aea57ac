// Speed of rendering a large newsletter: a generated template of 999 blocks, each with a
// picture, loaded as brevora-export loads it and rendered to the page, text and feed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "compose/NewsletterHtml.h"
#include "compose/RssFeed.h"
#include "compose/TextVersion.h"
#include "document/TemplateReader.h"
#include "document/TemplateWriter.h"
#include "platform/FileUtils.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// Builds one large template in a fresh temporary folder on first use; the destructor removes the
// whole folder when the static instance is destroyed at exit.
struct LargeNewsletter {
  fs::path root;
  fs::path templateFile;
  std::string programDir;

  LargeNewsletter() {
    std::string pattern = (fs::temp_directory_path() / "brevora-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why pattern is a mutable string.
    root = ::mkdtemp(pattern.data());
    // programDir ends in a slash because the design paths and the Images folder are joined to it
    // by plain string concatenation.
    programDir = (root / "program").string() + "/";
    fs::create_directories(root / "program/Images");
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(20000, 'p');
    NewsletterDesign settings;
    settings.overview = true;
    settings.jumpLink = true;
    settings.border = true;
    settings.newsSeparator = programDir + "Images/NEW2.jpg";
    std::ofstream(root / "program/Images/NEW2.jpg", std::ios::binary) << jpeg;
    std::vector<std::vector<std::string>> blocks;
    for (int i = 1; i <= kMaxBlocks; ++i) {
      // Only fifty picture files exist, chosen by index modulo 50, e.g. blocks 7 and 57 both name
      // pic7.jpg, so the blocks refer to many pictures without a file per block.
      const std::string picture = "Images/pic" + std::to_string(i % 50) + ".jpg";
      std::ofstream(root / "program" / picture, std::ios::binary) << jpeg;
      // Blocks alternate left and right by index parity and carry an HTML paragraph padded by 400
      // characters, so every render sees links, entities and non-ASCII text.
      blocks.push_back({"Meldung Nummer " + std::to_string(i) + " \xFC\xE4\xF6", "$STARTPATH$" + picture,
                        "Mehr lesen", "www.example.com/artikel?id=" + std::to_string(i), i % 2 ? "left" : "right",
                        "<p>Ein <b>Absatz</b> mit &auml;, \xE2\x82\xAC und einem "
                        "<a href=\"http://example.com\"><font color=\"#0000ff\"><u>Link</u></font></a>.</p>" +
                            std::string(400, 'x')});
    }
    templateFile = root / "big.brv";
    std::ofstream(templateFile, std::ios::binary) << ComposeTemplate(settings, blocks);
  }
  ~LargeNewsletter() { fs::remove_all(root); }

  // Loads as brevora-export does: the template read once, the block files in memory.
  ComposeInput Load(const fs::path& work) const {
    const std::string images = programDir + "Images/";
    // The bytes are shared with CutBlockFilesIntoInput, so the block files stay in memory with
    // nothing written to disk; an unreadable file gives an empty string.
    const auto bytes = std::make_shared<const std::string>(ReadFileBytes(templateFile).value_or(std::string()));
    ComposeInput input;
    input.design = ReadDesignFromText(*bytes, programDir, images);
    CutBlockFilesIntoInput(*bytes, bytes, input);
    input.programDir = programDir;
    input.tempDir = work;
    // A fixed newsletter date keeps the rendered output the same between runs.
    input.newsletterDate = "13.12.2026";
    return input;
  }
};

// Function-local static: the template is built once, by the first benchmark that runs, and shared
// by all four.
const LargeNewsletter& Newsletter() {
  static const LargeNewsletter newsletter;
  return newsletter;
}

void BM_Load999Blocks(benchmark::State& state) {
  // Each benchmark uses its own work folder under the root so their working files stay apart.
  const fs::path work = Newsletter().root / "work-load";
  fs::create_directories(work);
  for (auto _ : state) benchmark::DoNotOptimize(Newsletter().Load(work));
}

void BM_Html999Blocks(benchmark::State& state) {
  const fs::path work = Newsletter().root / "work-html";
  fs::create_directories(work / "out");
  const ComposeInput input = Newsletter().Load(work);
  for (auto _ : state) {
    // A failed build marks the benchmark as an error instead of timing runs that wrote nothing.
    if (const Outcome built = BuildNewsletterHtml(input, work / "out/newsletter.html"); !built)
      state.SkipWithError(FailureSentence(built).c_str());
  }
}

void BM_Text999Blocks(benchmark::State& state) {
  const fs::path work = Newsletter().root / "work-text";
  fs::create_directories(work);
  const ComposeInput input = Newsletter().Load(work);
  for (auto _ : state) benchmark::DoNotOptimize(ComposeTextExport(input));
}

void BM_Rss999Blocks(benchmark::State& state) {
  const fs::path work = Newsletter().root / "work-rss";
  fs::create_directories(work);
  const ComposeInput input = Newsletter().Load(work);
  // A fixed time, so every iteration composes the same feed.
  std::tm now{0, 0, 12, 13, 11, 126, 0, 0, 0, 0, nullptr};
  for (auto _ : state) benchmark::DoNotOptimize(ComposeRssFeed(input, now));
}

BENCHMARK(BM_Load999Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html999Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text999Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rss999Blocks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevora

BENCHMARK_MAIN();
