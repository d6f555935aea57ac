// A list send of the default newsletter (its pictures embedded): the time to build one
// recipient's mail, and a whole job of 1,000 and 10,000 recipients handed to a mail server on
// loopback with the journal written as in a real send, with the memory it took.
// run_send_bench.sh starts the server (BREVORA_SEND_BENCH_PORT); without one, only the
// build is measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "compose/ComposeInput.h"
#include "document/TemplateReader.h"
#include "mail/MailBuilder.h"
#include "send/PersonalMail.h"
#include "send/SendJob.h"
#include "send/SmtpTransport.h"

namespace {

namespace fs = std::filesystem;
using namespace brevora;

// Holds the scratch folder for this process and the builder that turns the once-built mail content
// into each recipient's own mail.
struct Newsletter {
  fs::path folder;
  std::unique_ptr<PersonalMailBuilder> builder;
};

// Built on the first call and shared by both benchmarks: reads the default template from
// BREVORA_PROGRAM_DIR, builds the mail content with its temporary files in a fresh folder, and
// keeps a builder for it. If the build fails, the process aborts, so no benchmark runs without a
// newsletter.
Newsletter& DefaultNewsletter() {
  static Newsletter newsletter = [] {
    Newsletter n;
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern has to be a writable array,
    // not a string literal.
    char pattern[] = "/tmp/brevora-send-bench-XXXXXX";
    n.folder = ::mkdtemp(pattern);
    const std::string programDir = std::string(BREVORA_PROGRAM_DIR) + "/";
    const MappedRead read = MapTemplateBytes(programDir + "Brevora_Vorlage.brv");
    ComposeInput input;
    input.design = ReadDesignFromText(read.mapping->bytes(), programDir, programDir + "Images/");
    CutBlockFilesIntoInput(read.mapping->bytes(), read.mapping, input);
    input.programDir = programDir;
    input.tempDir = n.folder;
    input.newsletterDate = "01.10.2026";
    MailContentResult built = BuildMailContent(input);
    if (!built.outcome) std::abort();
    n.builder = std::make_unique<PersonalMailBuilder>(
        built.content,
        ListMailSettings{"Muster GmbH", "news@example.com", "Guten Tag", input.design.unsubscribeLink});
    return n;
  }();
  return newsletter;
}

Recipient NumberedRecipient(std::int64_t i) {
  return Recipient{"kunde" + std::to_string(i) + "@example.com", i % 2 ? "Sehr geehrter Herr" : "Sehr geehrte Frau",
                   "M\xC3\xBCller-" + std::to_string(i), static_cast<int>(i + 2)};
}

// Resident and peak memory in MB (VmRSS, VmHWM).
std::pair<double, double> Memory() {
  std::ifstream status("/proc/self/status");
  double rss = 0, peak = 0;
  for (std::string line; std::getline(status, line);) {
    // rfind(prefix, 0) == 0 tests for the prefix. The number after the 6-character label is in kB,
    // so "VmRSS:   204800 kB" gives 200 MB; atof skips the spaces and stops at " kB".
    if (line.rfind("VmRSS:", 0) == 0) rss = std::atof(line.c_str() + 6) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) peak = std::atof(line.c_str() + 6) / 1024;
  }
  return {rss, peak};
}

void BM_PersonalMailBuild(benchmark::State& state) {
  const PersonalMailBuilder& builder = *DefaultNewsletter().builder;
  std::int64_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new index on every iteration gives a different recipient each time. bytes is overwritten
    // each time, so mail_KB is the size of the last mail built.
    const std::string mail = builder.Build(NumberedRecipient(i), "b." + std::to_string(i) + "@example.com", 1'800'000'000);
    bytes = mail.size();
    benchmark::DoNotOptimize(mail.data());
    ++i;
  }
  state.counters["mail_KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_PersonalMailBuild)->Unit(benchmark::kMillisecond);

void BM_SendList(benchmark::State& state) {
  const char* port = std::getenv("BREVORA_SEND_BENCH_PORT");
  // Without a server the benchmark is skipped instead of failing, so BM_PersonalMailBuild still
  // runs on its own.
  if (!port) {
    state.SkipWithError("no mail server: run tests/bench/run_send_bench.sh");
    return;
  }
  Newsletter& newsletter = DefaultNewsletter();
  std::vector<Recipient> list;
  for (std::int64_t i = 0; i < state.range(0); ++i) list.push_back(NumberedRecipient(i));
  const std::vector<RecipientMark> marks = MarkRecipients(list, {});
  // Writing 5 to clear_refs resets VmHWM to the current resident size. The recipient list is
  // already built, so peak_MB shows what the send itself added on top.
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak counts from here
  int run = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Failure error;
    // The list size and the run number name each journal file, so no run reopens an earlier run's
    // journal.
    const fs::path journalFile = newsletter.folder / ("journal-" + std::to_string(state.range(0)) + "-" + std::to_string(run++));
    std::unique_ptr<SendJournal> journal = SendJournal::Open(JournalFile(journalFile), error);
    const OpenedJob job = journal->OpenJob("bench", "h", true, list, marks);
    SenderAccount account;
    account.address = "news@example.com";
    account.server = "127.0.0.1";
    account.port = std::atoi(port);
    account.security = SmtpSecurity::None;
    SmtpTransport transport(account, "");
    SendSettings settings;
    settings.ratePerMinute = 100'000'000;
    const JobResult result =
        RunSendJob(*journal, job, *newsletter.builder, account.address, transport, settings, SendControl{});
    // A send that leaves any recipient unsent is reported as an error, together with the job's
    // reason.
    if (result.counts.sent != list.size()) state.SkipWithError(("not all sent: " + result.reason).c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto [rss, peak] = Memory();
  // Total seconds over every recipient of every iteration: 2.5 s for 1,000 recipients in one
  // iteration gives 2.5 ms.
  state.counters["per_mail_ms"] = seconds * 1000 / static_cast<double>(state.range(0) * state.iterations());
  state.counters["rss_MB"] = rss;
  state.counters["peak_MB"] = peak;
}
// Wall-clock time, since the job waits on the server across sockets; one iteration per list size.
BENCHMARK(BM_SendList)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
