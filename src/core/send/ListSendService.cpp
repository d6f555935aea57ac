// The list send behind the desktop program's windows.
#include "send/ListSendService.h"

#include <ctime>
#include <stdexcept>

#include "check/NewsletterCheck.h"
#include "mail/MailBuilder.h"
#include "send/Keyring.h"
#include "send/PersonalMail.h"
#include "send/SmtpTransport.h"

namespace brevora {

namespace {

// Keeps the open journal and the prepared builder between the window's calls, so OpenJournal and
// Prepare must come before Run. Without a journal, most journal calls give empty results or do
// nothing, but ResumeJob and OpenJob throw.
class Service : public ListSendService {
 public:
  RecipientImport ReadList(const std::filesystem::path& file) override { return ReadRecipientFile(file); }

  Outcome OpenJournal(const std::filesystem::path& dataFolder) override {
    Failure failure;
    // The result replaces any journal opened before, also when this open fails.
    journal_ = SendJournal::Open(JournalFile(dataFolder), failure);
    if (!journal_) return failure;
    return {};
  }
  std::set<std::string> Suppressed(const std::string& sender) override {
    return journal_ ? journal_->Suppressed(sender) : std::set<std::string>{};
  }
  void Suppress(const std::string& sender, const std::string& address) override {
    if (journal_) journal_->Suppress(sender, address);
  }

  bool KeyringAvailable() override { return KeyringReachable(); }
  // The problem text from the keyring is dropped here, so "no keyring" and "nothing stored" both
  // come back as nullopt.
  std::optional<std::string> StoredPassword(const SenderAccount& account) override { return KeyringPassword(account); }
  bool StorePassword(const SenderAccount& account, const std::string& password, std::string& problem) override {
    return StoreKeyringPassword(account, password, &problem);
  }

  SmtpReply TestConnection(const SenderAccount& account, const std::string& password) override {
    return SmtpTransport(account, password, SmtpOptionsFromEnvironment()).Test();
  }

  Outcome Prepare(const ComposeInput& input, const SenderAccount& account, std::string& listProblems) override {
    // Filled before the build, so the caller gets the list problems even when the build fails.
    // They never make Prepare itself fail.
    listProblems = ListSendProblems(input);
    MailContentResult built = BuildMailContent(input);
    if (!built.outcome) return built.outcome;
    try {
      // builder_ changes only when construction succeeds. If the constructor throws, the builder
      // from an earlier Prepare stays.
      builder_ = std::make_unique<PersonalMailBuilder>(
          built.content,
          ListMailSettings{account.name, account.address, account.greeting, input.design.unsubscribeLink});
    } catch (const std::exception& e) {
      // Constructor errors, such as a composed message without its two markers, come back as
      // MailNotComposed, with the exception text as detail.
      Failure failure = Failure::Of(FailureKind::MailNotComposed, {});
      failure.detail = e.what();
      return failure;
    }
    return {};
  }

  SmtpReply SendTestMail(const SenderAccount& account, const std::string& password,
                         const Recipient& recipient) override {
    // No network is touched: the missing preparation is reported as a CannotConnect reply with
    // code 0.
    if (!builder_) return SmtpReply{SmtpReply::Outcome::CannotConnect, 0, "the newsletter is not prepared"};
    // The copy keeps the recipient's salutation and name for the personal fill, but the address
    // becomes the sender's, so the mail goes from the sender to the sender.
    Recipient toSender = recipient;
    toSender.address = account.address;
    // A throwaway job whose only use is to give JobMessageId a token; nothing of it reaches the
    // journal.
    OpenedJob test;
    test.token = "test" + std::to_string(std::time(nullptr));
    const std::string mail = builder_->Build(toSender, JobMessageId(test, 0, account.address), std::time(nullptr));
    return SmtpTransport(account, password, SmtpOptionsFromEnvironment()).Send(account.address, account.address, mail);
  }

  std::vector<UnfinishedJob> UnfinishedJobs() override {
    return journal_ ? journal_->UnfinishedJobs() : std::vector<UnfinishedJob>{};
  }
  OpenedJob ResumeJob(std::int64_t job) override {
    if (!journal_) throw std::runtime_error("the send journal is not open");
    return journal_->ResumeJob(job);
  }
  void DiscardJob(std::int64_t job) override {
    if (journal_) journal_->DiscardJob(job);
  }

  OpenedJob OpenJob(const std::string& key, const std::string& templateHash, bool startOver,
                    const std::vector<Recipient>& recipients, const std::vector<RecipientMark>& marks) override {
    if (!journal_) throw std::runtime_error("the send journal is not open");
    return journal_->OpenJob(key, templateHash, startOver, recipients, marks);
  }

  JobResult Run(const OpenedJob& job, const SenderAccount& account, const std::string& password,
                const SendControl& control) override {
    JobResult result;
    // Both are needed: the journal records each recipient's state, and the builder makes each
    // message.
    if (!journal_ || !builder_) {
      result.end = JobEnd::Broken;
      result.reason = "the send is not prepared";
      return result;
    }
    // A new transport for each run; the password is held only for its length.
    SmtpTransport transport(account, password, SmtpOptionsFromEnvironment());
    SendSettings settings;
    settings.ratePerMinute = account.ratePerMinute;
    settings.retrySeconds = account.retrySeconds;
    return RunSendJob(*journal_, job, *builder_, account.address, transport, settings, control);
  }

  void ReleaseJob(const OpenedJob& job) override {
    if (journal_) journal_->ReleaseJob(job.id);
  }

  JobStateCounts Counts(const OpenedJob& job) override { return journal_ ? journal_->Counts(job.id) : JobStateCounts{}; }
  std::vector<JournalRow> Rows(const OpenedJob& job) override {
    return journal_ ? journal_->Rows(job.id) : std::vector<JournalRow>{};
  }

 private:
  std::unique_ptr<SendJournal> journal_;
  std::unique_ptr<PersonalMailBuilder> builder_;
};

}  // namespace

std::unique_ptr<ListSendService> NewListSendService() { return std::make_unique<Service>(); }

// Only these two finding kinds count here; every other finding of the check is left out.
std::string ListSendProblems(const ComposeInput& input) {
  std::string problems;
  for (const CheckFinding& finding : CheckContent(ReadCheckInput(input))) {
    if (finding.kind == FindingKind::UnsubscribeMissing || finding.kind == FindingKind::ImprintMissing)
      problems += DescribeFinding(finding) + "\n";
  }
  return problems;
}

}  // namespace brevora
