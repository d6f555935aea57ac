// Speed of building the e-mail of a 50-block newsletter with a picture in every block.
//
// BM_BuildMailFile is the whole builder (page, text version, pictures, message, file).
// BM_MailFromPage is only the part that Python's email package does in
// mail_build_bench.py (read the page, text and pictures, build the message, write it), so
// run_mail_bench.sh can set the two side by side. With BREVORA_MAIL_BENCH_DIR set, the
// newsletter and its built page are left in that folder for the Python side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>

#include "compose/NewsletterHtml.h"
#include "compose/TextVersion.h"
#include "mail/InlinePictures.h"
#include "mail/MailBuilder.h"
#include "mail/MailMessage.h"
#include "mail/MailText.h"
#include "platform/FileUtils.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

constexpr int kBlocks = 50;
constexpr std::size_t kPictureBytes = 30 * 1024;  // a typical newsletter photo

// Bytes that pass as a JPEG picture; random so that nothing compresses them away.
std::string PictureBytes(std::mt19937& random) {
  std::string bytes("\xFF\xD8\xFF\xE0", 4);
  while (bytes.size() < kPictureBytes) bytes += static_cast<char>(random() & 0xFF);
  return bytes;
}

struct MailNewsletter {
  fs::path root;
  bool keep = false;
  ComposeInput input;

  MailNewsletter() {
    if (const char* dir = std::getenv("BREVORA_MAIL_BENCH_DIR"); dir && *dir) {
      root = dir;
      keep = true;
      fs::remove_all(root);
      fs::create_directories(root);
    } else {
      std::string pattern = (fs::temp_directory_path() / "brevora-mail-bench-XXXXXX").string();
      root = ::mkdtemp(pattern.data());
    }
    const fs::path pictures = root / "pictures";
    fs::create_directories(pictures);
    fs::create_directories(root / "temp");
    std::mt19937 random(2011);
    auto picture = [&](const std::string& name) {
      std::ofstream(pictures / name, std::ios::binary) << PictureBytes(random);
      return (pictures / name).string();
    };

    NewsletterDesign& s = input.design;
    s.subject = "  Neuigkeiten aus der R\xF6sterei  ";
    s.headerPicture = picture("kopf.jpg");
    s.newsSeparator = picture("trenner.jpg");
    s.footerSeparator = picture("impressum.jpg");
    s.headerLine = "Liebe $ANREDE $NAME,";
    s.secondHeadline = "der Herbst ist da \x96 und mit ihm neue Bohnen.";
    s.imprintText = "R\xF6sterei Morgenrot GmbH";
    s.contactAddress = "info@morgenrot.example";
    s.homePage = "www.morgenrot.example";
    s.unsubscribeLink = "https://www.morgenrot.example/abmelden";
    s.unsubscribeText = "Newsletter abbestellen";
    s.overview = true;
    s.jumpLink = true;
    std::vector<std::string> files;
    for (int i = 1; i <= kBlocks; ++i) {
      const std::string headline = "Meldung " + std::to_string(i) + ": Neues aus der R\xF6sterei";
      std::ostringstream block;
      block << headline << "\r\n"
          << picture("bild" + std::to_string(i) + ".jpg") << "\r\n"
          << "Weiterlesen\r\n"
          << "www.morgenrot.example/artikel?id=" << i << "\r\n"
          << (i % 2 ? "left" : "right") << "\r\n"
          << "Aus 1.800 Metern H\xF6he kommt unser neuer Kaffee: <b>nussig, mit einer Note von Kakao</b> "
             "und einer milden S\xE4ure.<br><br>F\xFCr kurze Zeit zum Einf\xFChrungspreis von <b>11,90 \x80</b>. "
          << std::string(300, 'x') << "\r\n";
      files.push_back(block.str());
      input.captions.push_back("Meldung" + std::to_string(i) + ":  " + headline);
    }
    SetBlockFiles(input, std::move(files));
    input.programDir = root.string() + "/";
    input.tempDir = root / "temp";
    input.newsletterDate = "11.04.2011";
    // The page and text version the message-only benchmarks start from.
    if (const Outcome built = BuildMailFile(input, root / "newsletter.eml"); !built) {
      std::fprintf(stderr, "%s\n", FailureSentence(built).c_str());
      std::abort();
    }
  }
  ~MailNewsletter() {
    if (!keep) fs::remove_all(root);
  }
};

const MailNewsletter& Newsletter() {
  static const MailNewsletter newsletter;
  return newsletter;
}

void BM_BuildMailFile(benchmark::State& state) {
  const MailNewsletter& newsletter = Newsletter();
  const fs::path output = newsletter.root / "bench-full.eml";
  for (auto _ : state) {
    const Outcome built = BuildMailFile(newsletter.input, output);
    if (!built) state.SkipWithError(FailureSentence(built).c_str());
  }
  state.counters["eml_bytes"] = static_cast<double>(fs::file_size(output));
}

void BM_MailFromPage(benchmark::State& state) {
  const MailNewsletter& newsletter = Newsletter();
  const fs::path temp = newsletter.input.tempDir;
  const fs::path output = newsletter.root / "bench-page.eml";
  for (auto _ : state) {
    PageWithPictures page = EmbedLocalPictures(*ReadFileBytes(temp / "preview1.html"), temp);
    MailContent content;
    content.subject = MailSubject(newsletter.input.design.subject);
    content.html = std::move(page.html);
    content.pictures = std::move(page.pictures);
    content.plainText = PlainTextAlternative(*ReadFileBytes(temp / "preview1.txt"));
    const Outcome written = WriteFileAtomically(output, ComposeMailMessage(content));
    if (!written) state.SkipWithError(FailureSentence(written).c_str());
  }
}

BENCHMARK(BM_BuildMailFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailFromPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevora

BENCHMARK_MAIN();
