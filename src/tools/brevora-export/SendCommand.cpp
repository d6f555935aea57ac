// brevora-export send: reads the account and the list, checks the newsletter, builds the
// message once and sends (or, for a dry run, writes) each recipient's copy.
#include "brevora-export/SendCommand.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "mail/MailBuilder.h"
#include "platform/FileUtils.h"
#include "platform/WindowsInfo.h"
#include "send/Keyring.h"
#include "send/ListSendService.h"
#include "send/PersonalMail.h"
#include "send/SendAccount.h"
#include "send/SendJob.h"
#include "send/SendJournal.h"
#include "send/SmtpTransport.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// A full send ends like a finished export and a send that got nothing out like a failed one; mixed
// results take their status from SendExitStatus.
constexpr int kAllSent = kExitDone;
constexpr int kNothingSent = kExitFailed;

// Handed to RunSendJob through control.stop; being atomic, the signal handler can set it while the
// send loop reads it.
std::atomic<bool> stopRequested{false};

// Ctrl-C and a polite kill stop after the mail in flight; the rest stays pending.
void StopOnSignals() {
  // The lambda captures nothing, so it converts to the plain function pointer sa_handler takes; it
  // only sets the flag and lets the job decide when to end.
  struct sigaction stop {};
  stop.sa_handler = [](int) { stopRequested = true; };
  ::sigemptyset(&stop.sa_mask);
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);
  ::sigaction(SIGHUP, &stop, nullptr);
}

std::string DataFolder() {
  // The journal lives under the user's data folder, found from the environment and the user id, so
  // each run by the same user sees the same jobs and unsubscribed addresses.
  return DataHomeFolder(ProcessEnvironment(), ::getuid()) + "/KorvaneKG/Brevora";
}

// One line of standard input, without its line end. Never echoed, never kept beyond the run.
std::string ReadPasswordLine() {
  std::string line;
  // At end of input getline leaves the line empty, so the password is then empty rather than an
  // error.
  std::getline(std::cin, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string EmlName(std::size_t number, const std::string& address) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%05zu-", number);
  std::string name = prefix;
  for (char c : address) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '.' || c == '-' || c == '_' || c == '+') ? c : '_';
  return name + ".eml";
}

// Writes one .eml per recipient marked Ok and sends nothing; message ids come from a job with
// token "dryrun" and the recipient's index, and each mail is dated with the current time.
int DryRun(const SendOptions& options, const PersonalMailBuilder& builder, const SenderAccount& account,
           const std::vector<Recipient>& recipients, const std::vector<RecipientMark>& marks, std::ostream& out,
           std::ostream& err) {
  std::error_code ec;
  fs::create_directories(options.dryRun, ec);
  std::size_t written = 0;
  OpenedJob preview;
  preview.token = "dryrun";
  for (std::size_t i = 0; i < recipients.size(); ++i) {
    // Skipped rows still use up their number, so the files keep the list's order and the gaps show
    // which rows were left out.
    if (marks[i] != RecipientMark::Ok) continue;
    const std::string mail =
        builder.Build(recipients[i], JobMessageId(preview, static_cast<std::int64_t>(i), account.address),
                      std::time(nullptr));
    const fs::path file = options.dryRun / EmlName(i + 1, recipients[i].address);
    // Writing stops at the first failure and the run counts as nothing sent, even when earlier
    // files were written.
    if (const Outcome written = WriteFileAtomically(file, mail); !written) {
      err << "brevora-export: " << FailureSentence(written) << "\n";
      return kNothingSent;
    }
    ++written;
  }
  const MarkCounts counts = CountMarks(marks);
  err << "dry run: " << written << " mails written to " << options.dryRun.string() << ", nothing sent\n";
  // Keeps the N sent, N failed, N skipped form of a real send; sent and failed are zero and every
  // mark other than Ok counts as skipped.
  out << "0 sent, 0 failed, " << (counts.invalid + counts.duplicate + counts.suppressed) << " skipped\n";
  return kAllSent;
}

}  // namespace

int RunSend(const SendOptions& options, const ComposeInput& input, const std::string& templateHash, std::ostream& out,
            std::ostream& err) {
  // The account and the list are read first, so a bad file ends the run before the journal is
  // opened.
  const AccountRead read = ReadAccountFile(options.account);
  if (!read.problem.empty()) {
    err << "brevora-export: " << options.account.string() << ": " << read.problem << "\n";
    return kNothingSent;
  }
  const SenderAccount& account = read.account;
  const RecipientImport list = ReadRecipientFile(options.recipients);
  if (!list.problem.empty()) {
    err << "brevora-export: " << list.problem << "\n";
    return kNothingSent;
  }

  Failure journalFailure;
  std::unique_ptr<SendJournal> journal;
  std::set<std::string> suppressed;
  // Only a real send opens the journal; in a dry run suppressed stays empty, so unsubscribed
  // addresses are marked Ok and appear in the preview.
  if (options.dryRun.empty()) {
    journal = SendJournal::Open(JournalFile(DataFolder()), journalFailure);
    if (!journal) {
      err << "brevora-export: " << FailureSentence(journalFailure) << "\n";
      return kNothingSent;
    }
    suppressed = journal->Suppressed(account.address);
  }
  // One mark per row of list.recipients, in the same order, and indexed together with it below.
  const std::vector<RecipientMark> marks = MarkRecipients(list.recipients, suppressed);
  const MarkCounts marked = CountMarks(marks);
  err << list.recipients.size() << " recipients in the list: " << marked.ok << " to send, " << marked.invalid
      << " invalid, " << marked.duplicate << " duplicate, " << marked.suppressed << " unsubscribed\n";

  // The content is built once; the PersonalMailBuilder then makes every recipient's copy from it
  // with the account's name, address and greeting and the design's unsubscribe link.
  MailContentResult built = BuildMailContent(input);
  if (!built.outcome) {
    err << "brevora-export: " << FailureSentence(built.outcome) << "\n";
    return kNothingSent;
  }
  std::unique_ptr<PersonalMailBuilder> builder;
  try {
    builder = std::make_unique<PersonalMailBuilder>(
        built.content, ListMailSettings{account.name, account.address, account.greeting, input.design.unsubscribeLink});
  } catch (const std::exception& e) {
    err << "brevora-export: the e-mail could not be composed: " << e.what() << "\n";
    return kNothingSent;
  }
  // A dry run returns here, before the unsubscribe and imprint check and the empty-list check, so
  // a preview can be made of a newsletter that may not yet go to a list.
  if (!options.dryRun.empty()) return DryRun(options, *builder, account, list.recipients, marks, out, err);

  if (const std::string problem = ListSendProblems(input); !problem.empty()) {
    err << "brevora-export: a newsletter to a list needs an unsubscribe link and an imprint:\n" << problem;
    return kNothingSent;
  }
  if (marked.ok == 0) {
    err << "brevora-export: the list holds no address to send to\n";
    return kNothingSent;
  }

  // A password is needed only when the account names a user; --password-stdin comes before the
  // keyring, and without either the run stops before a job is opened.
  std::string password;
  if (!account.user.empty()) {
    if (options.passwordStdin) {
      password = ReadPasswordLine();
    } else if (std::optional<std::string> stored = KeyringPassword(account)) {
      password = std::move(*stored);
    } else {
      err << "brevora-export: no password for " << account.user << " at " << account.server
          << " in the keyring; give it on standard input with --password-stdin\n";
      return kNothingSent;
    }
  }

  // The same template file, list file, sender address, server and user give the same key, which
  // lets a repeated command reopen its job unless startOver (--new) is set.
  OpenedJob job;
  try {
    job = journal->OpenJob(JobKey(input.templateFile, options.recipients, account.address, account.server, account.user),
                           templateHash, options.startOver, list.recipients, marks);
  } catch (const std::exception& e) {
    err << "brevora-export: " << e.what() << "\n";
    return kNothingSent;
  }
  // busy means another process holds this job, so the run ends rather than sending the same mails
  // twice.
  if (job.busy) {
    err << "brevora-export: this newsletter is being sent to this list right now by another brevora-export or "
           "the desktop program; nothing was sent (run it again once that send has ended)\n";
    return kNothingSent;
  }
  const JobStateCounts before = journal->Counts(job.id);
  // Left() plus failed is what a resume still tries, e.g. 40 sent, 8 left and 2 failed report 40
  // already sent and 10 left.
  if (job.resumed) {
    char started[32];
    std::tm local{};
    localtime_r(&job.created, &local);
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M", &local);
    if (before.Left() == 0 && before.failed == 0)
      err << "this list was sent completely with this template and account on " << started
          << "; nothing is sent again (--new starts over)\n";
    else
      err << "resuming the send started " << started << ": " << before.sent << " already sent, "
          << before.Left() + before.failed << " left (--new starts over)\n";
    if (job.inFlight > 0)
      err << job.inFlight << " mail was being handed over when the send was cut off; it is sent again and may "
          << "arrive twice\n";
  }

  // Signals are caught only from here on, so Ctrl-C while loading or checking still ends the
  // program at once.
  StopOnSignals();
  SmtpTransport transport(account, std::move(password), SmtpOptionsFromEnvironment());
  SendSettings settings;
  settings.ratePerMinute = account.ratePerMinute;
  settings.retrySeconds = account.retrySeconds;
  SendControl control;
  control.stop = &stopRequested;
  // Shows done (sent plus failed) over the whole job, e.g. 12 sent, 1 failed and 37 left print
  // [13/50] with the last line reported; flushed so each line appears as its mail goes.
  control.progress = [&err](const SendProgress& p) {
    const std::size_t total = p.counts.sent + p.counts.failed + p.counts.Left();
    err << "[" << p.counts.sent + p.counts.failed << "/" << total << "] " << p.last << "\n";
    err.flush();
  };
  const JobResult result = RunSendJob(*journal, job, *builder, account.address, transport, settings, control);
  if (result.end == JobEnd::Broken) err << "brevora-export: " << result.reason << "\n";
  if (result.end == JobEnd::Stopped) err << "stopped; the same command resumes the send\n";
  // Lists each recipient the journal holds as failed for this job, with the server's reply stored
  // for it.
  if (result.counts.failed > 0) {
    for (const JournalRow& row : journal->Rows(job.id))
      if (row.state == RecipientState::Failed) err << "failed: " << row.recipient.address << ": " << row.reply << "\n";
  }
  out << result.counts.sent << " sent, " << result.counts.failed << " failed, " << result.counts.skipped
      << " skipped\n";
  return SendExitStatus(result);
}

}  // namespace brevora

namespace brevora {

// Parses the send options, loads the template as the export does, prepares a work folder and hands
// over to RunSend; usage errors go into err, while RunSend writes straight to standard error.
int RunSendCommand(const CommandLine& line, std::ostream& out, std::string& err) {
  SendOptions options;
  const std::string* account = line.Value("--account");
  const std::string* recipients = line.Value("--recipients");
  if (!account || !recipients) {
    err += "brevora-export: send needs --account and --recipients\n" + UsageText();
    return kExitUsage;
  }
  options.account = *account;
  options.recipients = *recipients;
  // Without --dry-run options.dryRun stays empty and the mail is really sent.
  if (const std::string* dryRun = line.Value("--dry-run")) options.dryRun = *dryRun;
  options.passwordStdin = line.Has("--password-stdin");
  options.startOver = line.Has("--new");

  LoadedTemplate loaded;
  if (const int status = LoadTemplate(line, loaded, err); status != kExitDone) return status;
  // Half a newsletter is not mailed to a list.
  if (!loaded.loadMessage.empty()) {
    err += "brevora-export: " + loaded.loadMessage + "\n";
    return kExitFailed;
  }
  WorkFolder work;
  // The work folder becomes input.tempDir for the mail's working files and stays in scope until
  // RunSend returns.
  if (!UseWorkFolder(work, loaded.input, err)) return kExitFailed;
  // The hash of the template's bytes is passed to OpenJob as templateHash along with the job key.
  return RunSend(options, loaded.input, ContentHash(loaded.bytes()), out, std::cerr);
}

}  // namespace brevora
