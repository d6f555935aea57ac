// The send journal and the send loop with a transport that answers as a script says: never
// twice, nothing lost, temporary failures retried, permanent ones recorded.
#include "send/SendJob.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <map>

#include "../mail/MailTestSupport.h"
#include "mail/MailBuilder.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using Outcome = SmtpReply::Outcome;

// Answers each address with the replies queued for it, then with 250.
class ScriptedTransport : public MailTransport {
 public:
  std::map<std::string, std::deque<SmtpReply>> script;
  std::vector<std::string> delivered;  // addresses the "server" accepted
  int disconnects = 0;

  SmtpReply Send(const std::string&, const std::string& to, const std::string& message) override {
    EXPECT_NE(message.find("To: "), std::string::npos);
    auto& queue = script[to];
    if (!queue.empty()) {
      SmtpReply reply = queue.front();
      queue.pop_front();
      return reply;
    }
    delivered.push_back(to);
    return SmtpReply{Outcome::Accepted, 250, "250 OK queued"};
  }
  void Disconnect() override { ++disconnects; }
};

std::vector<Recipient> List(int n) {
  std::vector<Recipient> list;
  for (int i = 0; i < n; ++i) list.push_back({"r" + std::to_string(i) + "@example.com", "", "N" + std::to_string(i), i + 2});
  return list;
}

class SendJobTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  std::unique_ptr<SendJournal> journal;
  std::unique_ptr<PersonalMailBuilder> builder;
  SendSettings settings;
  SendControl control;
  double waited = 0;

  void SetUp() override {
    Failure error;
    journal = SendJournal::Open(JournalFile(scratch.path() / "data"), error);
    ASSERT_TRUE(journal) << FailureSentence(error);
    ComposeInput input = test::MakeNewsletter(scratch.path(), {{"Neu", "", "", "", "left", "Text"}});
    MailContentResult built = BuildMailContent(input);
    ASSERT_TRUE(built.outcome);
    builder = std::make_unique<PersonalMailBuilder>(built.content,
                                                    ListMailSettings{"M", "news@example.com", "Hallo", ""});
    settings.ratePerMinute = 600000;
    settings.retrySeconds = 0;
    control.wait = [this](double seconds) { waited += seconds; };
  }

  OpenedJob Open(const std::vector<Recipient>& list, bool startOver = false, const std::string& hash = "h1") {
    return journal->OpenJob("key", hash, startOver, list, MarkRecipients(list, journal->Suppressed("news@example.com")));
  }
  JobResult Run(const OpenedJob& job, MailTransport& transport) {
    return RunSendJob(*journal, job, *builder, "news@example.com", transport, settings, control);
  }
};

TEST_F(SendJobTest, RepliesDecideEachRecipientsState) {
  ScriptedTransport server;
  server.script["r1@example.com"] = {{Outcome::Temporary, 451, "451 try later"}};
  server.script["r2@example.com"] = {{Outcome::Permanent, 550, "550 no such user"}};
  server.script["r3@example.com"] = {{Outcome::ConnectionLost, 0, "connection dropped"},
                                     {Outcome::Temporary, 452, "452 too many"}};
  server.script["r4@example.com"] = std::deque<SmtpReply>(5, {Outcome::Temporary, 450, "450 busy"});
  const OpenedJob job = Open(List(6));
  const JobResult result = Run(job, server);

  EXPECT_EQ(result.end, JobEnd::Finished);
  EXPECT_EQ(result.counts.sent, 4u);
  EXPECT_EQ(result.counts.failed, 2u);
  EXPECT_EQ(SendExitStatus(result), 5);
  // A retry that is due again comes first, in list order.
  const std::vector<std::string> delivered = {"r0@example.com", "r1@example.com", "r3@example.com",
                                              "r5@example.com"};
  EXPECT_EQ(server.delivered, delivered);
  const std::vector<JournalRow> rows = journal->Rows(job.id);
  EXPECT_EQ(rows[2].reply, "550 no such user");
  EXPECT_EQ(rows[4].state, RecipientState::Failed);
  EXPECT_NE(rows[4].reply.find("gave up after 5 attempts"), std::string::npos);
  EXPECT_EQ(rows[0].reply, "250 OK queued");
  EXPECT_GE(server.disconnects, 1);  // after the dropped connection
}

TEST_F(SendJobTest, ResumingSkipsAcceptedRecipientsAndRetriesTheOneInFlight) {
  ScriptedTransport server;
  std::atomic<bool> stop{false};
  control.stop = &stop;
  control.progress = [&](const SendProgress& p) {
    if (p.counts.sent == 3) stop = true;
  };
  const std::vector<Recipient> list = List(5);
  OpenedJob job = Open(list);
  EXPECT_FALSE(job.resumed);
  EXPECT_EQ(Run(job, server).end, JobEnd::Stopped);
  EXPECT_EQ(server.delivered.size(), 3u);

  // A crash between handing over a mail and recording the answer leaves it in flight.
  journal->MarkSending(job.id, 3);
  control.progress = nullptr;
  stop = false;
  std::vector<Recipient> grown = list;
  grown.push_back({"new@example.com", "", "Neu", 9});
  grown.push_back({"R0@EXAMPLE.COM", "", "", 10});  // sent already, under another spelling
  job = Open(grown);
  EXPECT_TRUE(job.resumed);
  EXPECT_EQ(job.inFlight, 1u);
  const JobResult result = Run(job, server);
  EXPECT_EQ(SendExitStatus(result), 0);
  const std::vector<std::string> delivered = {"r0@example.com", "r1@example.com", "r2@example.com",
                                              "r3@example.com", "r4@example.com", "new@example.com"};
  EXPECT_EQ(server.delivered, delivered);

  // Run again: the job is done and stays done; a new one starts when asked, or when the
  // template has changed since.
  const OpenedJob again = Open(grown);
  EXPECT_TRUE(again.resumed);
  EXPECT_EQ(again.id, job.id);
  EXPECT_EQ(Run(again, server).counts.Left(), 0u);
  EXPECT_EQ(server.delivered.size(), 6u);
  EXPECT_FALSE(Open(grown, false, "h2").resumed);
  EXPECT_NE(Open(grown, true).id, job.id);
}

TEST_F(SendJobTest, UnfinishedJobsAreFoundResumedWithoutTheirListAndGivenUp) {
  ScriptedTransport server;
  std::atomic<bool> stop{false};
  control.stop = &stop;
  control.progress = [&](const SendProgress& p) {
    if (p.counts.sent == 2) stop = true;
  };
  const std::string key = JobKey("/t/news.brv", "/t/list.csv", "News@Example.com", "Mail.Example.com", "news");
  const std::vector<Recipient> list = List(4);
  const OpenedJob job = journal->OpenJob(key, "h", false, list, MarkRecipients(list, {}));
  EXPECT_EQ(Run(job, server).end, JobEnd::Stopped);
  journal->MarkSending(job.id, 2);  // cut off with the third mail in flight
  control.progress = nullptr;
  stop = false;
  // A job that ended is not unfinished.
  const OpenedJob other = journal->OpenJob("other", "h", false, List(1), {RecipientMark::Ok});
  EXPECT_EQ(Run(other, server).end, JobEnd::Finished);

  const std::vector<UnfinishedJob> jobs = journal->UnfinishedJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, job.id);
  EXPECT_EQ(jobs[0].counts.sent, 2u);
  EXPECT_EQ(jobs[0].counts.sending, 1u);
  EXPECT_EQ(jobs[0].counts.pending, 1u);
  const JobKeyParts parts = SplitJobKey(jobs[0].key);
  EXPECT_EQ(parts.templateFile, "/t/news.brv");
  EXPECT_EQ(parts.listFile, "/t/list.csv");
  EXPECT_EQ(parts.user, "news");
  EXPECT_TRUE(SameJobAccount(parts, "news@EXAMPLE.com", "MAIL.example.com", "news"));
  EXPECT_FALSE(SameJobAccount(parts, "news@example.com", "mail.example.com", "other"));
  EXPECT_FALSE(SameJobAccount(parts, "info@example.com", "mail.example.com", "news"));

  // Going on as the journal holds it: whoever has the mail is skipped, the one in flight goes again.
  const OpenedJob resumed = journal->ResumeJob(job.id);
  EXPECT_EQ(resumed.token, job.token);
  EXPECT_EQ(resumed.inFlight, 1u);
  EXPECT_EQ(Run(resumed, server).end, JobEnd::Finished);
  const std::vector<std::string> delivered = {"r0@example.com", "r1@example.com", "r0@example.com",
                                              "r2@example.com", "r3@example.com"};
  EXPECT_EQ(server.delivered, delivered);  // the other job's r0 between them
  EXPECT_TRUE(journal->UnfinishedJobs().empty());
  EXPECT_THROW(journal->ResumeJob(999), std::runtime_error);

  // Given up: no longer unfinished, its rest skipped and said so.
  const OpenedJob third = journal->OpenJob(key, "h", true, list, MarkRecipients(list, {}));
  ASSERT_EQ(journal->UnfinishedJobs().size(), 1u);
  journal->DiscardJob(third.id);
  EXPECT_TRUE(journal->UnfinishedJobs().empty());
  EXPECT_EQ(journal->Counts(third.id).skipped, 4u);
  EXPECT_EQ(journal->Rows(third.id)[0].reply, "given up");
}

// A second program on the same journal (the command line beside the desktop program) while
// the first one sends the job: it neither touches the job nor offers it, until the first ends.
TEST_F(SendJobTest, AJobBeingSentIsLeftAloneByAnotherProgram) {
  const std::vector<Recipient> list = List(3);
  const OpenedJob job = Open(list);
  journal->MarkSending(job.id, 0);  // the first program's mail on its way
  Failure error;
  std::unique_ptr<SendJournal> second = SendJournal::Open(JournalFile(scratch.path() / "data"), error);
  ASSERT_TRUE(second) << FailureSentence(error);

  const std::vector<RecipientMark> marks = MarkRecipients(list, {});
  for (const bool startOver : {false, true}) {
    const OpenedJob busy = second->OpenJob("key", "h1", startOver, list, marks);
    EXPECT_TRUE(busy.busy);
    EXPECT_EQ(busy.id, 0);
  }
  EXPECT_TRUE(second->ResumeJob(job.id).busy);
  EXPECT_TRUE(second->UnfinishedJobs().empty());
  EXPECT_EQ(journal->Rows(job.id)[0].state, RecipientState::Sending);  // not made pending again
  EXPECT_EQ(journal->UnfinishedJobs().size(), 1u);                     // its own program still sees it
  // Another job is not held up.
  EXPECT_FALSE(second->OpenJob("other", "h1", false, list, marks).busy);

  journal->ReleaseJob(job.id);  // the first program's run has ended
  const OpenedJob resumed = second->ResumeJob(job.id);
  EXPECT_FALSE(resumed.busy);
  EXPECT_EQ(resumed.inFlight, 1u);
  EXPECT_EQ(second->Counts(job.id).pending, 3u);
}

TEST_F(SendJobTest, SuppressedAddressesAreSkippedAlsoWhenAddedDuringTheJob) {
  ScriptedTransport server;
  server.script["r1@example.com"] = {{Outcome::ConnectionLost, 0, "dropped"}};
  settings.retrySeconds = 3600;  // r1 waits
  std::atomic<bool> stop{false};
  control.stop = &stop;
  control.wait = [&](double) { stop = true; };
  OpenedJob job = Open(List(3));
  Run(job, server);
  journal->Suppress("NEWS@example.com", "R1@example.com");
  job = Open(List(3));
  EXPECT_TRUE(job.resumed);
  stop = false;
  control.wait = nullptr;
  const JobResult result = Run(job, server);
  EXPECT_EQ(result.counts.skipped, 1u);
  EXPECT_EQ(result.counts.sent, 2u);
  EXPECT_EQ(SendExitStatus(result), 0);
}

TEST_F(SendJobTest, NoConnectionAtAllEndsTheJobWithNothingSent) {
  ScriptedTransport server;
  server.script["r0@example.com"] = {{Outcome::CannotConnect, 535, "535 authentication failed"}};
  const OpenedJob job = Open(List(2));
  const JobResult result = Run(job, server);
  EXPECT_EQ(result.end, JobEnd::Broken);
  EXPECT_EQ(result.reason, "535 authentication failed");
  EXPECT_EQ(result.counts.pending, 2u);
  EXPECT_EQ(SendExitStatus(result), 1);
}

TEST_F(SendJobTest, ServerLimitsSlowTheJobDown) {
  ScriptedTransport server;
  server.script["r1@example.com"] = {{Outcome::Temporary, 421, "421 too many messages, slow down"}};
  settings.ratePerMinute = 60;
  const JobResult result = Run(Open(List(4)), server);
  EXPECT_EQ(result.counts.sent, 4u);
  // One mail a second before; at least two seconds between the mails after the 421.
  EXPECT_GE(waited, 2.0 * 2);
  EXPECT_EQ(server.disconnects, 1);
}

TEST(SendJournal, FileIsPrivate) {
  test::ScratchFolder scratch;
  Failure error;
  const fs::path file = JournalFile(scratch.path());
  ASSERT_TRUE(SendJournal::Open(file, error));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SendJournal, AJournalThatCannotBeOpenedSaysWhichFileAndWhy) {
  test::ScratchFolder scratch;
  const fs::path file = JournalFile(scratch.path());
  fs::create_directories(file);  // a folder where the journal's file belongs
  Failure failure;
  EXPECT_FALSE(SendJournal::Open(file, failure));
  EXPECT_EQ(failure.kind, FailureKind::JournalUnusable);
  EXPECT_EQ(failure.path, file.string());
  EXPECT_EQ(failure.error, EISDIR);
}

TEST(SendJournal, SummaryCsvQuotesWhatSpreadsheetsWouldSplit) {
  JournalRow row;
  row.recipient = Recipient{"a@example.com", "Frau", "M\xC3\xBCller; \"A\"", 2};
  row.state = RecipientState::Failed;
  row.attempts = 1;
  row.reply = "550 5.1.1 unknown";
  const std::string csv = SummaryCsv({row});
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("a@example.com;Frau;\"M\xC3\xBCller; \"\"A\"\"\";failed;1;;550 5.1.1 unknown\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace brevora
