// A list send as the desktop program's windows drive it: one object that holds the prepared
// newsletter, the journal and the connection, behind an interface, so that the window reaches
// the mail, database and network libraries only through the library that is loaded on first
// use. Texts from the window are UTF-8; the reasons it gets back are English.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compose/ComposeInput.h"
#include "send/RecipientList.h"
#include "send/SendAccount.h"
#include "send/SendJob.h"
#include "send/SendJournal.h"

namespace brevora {

class ListSendService {
 public:
  virtual ~ListSendService() = default;

  virtual RecipientImport ReadList(const std::filesystem::path& file) = 0;

  // The journal in dataFolder, or why it cannot be used.
  virtual Outcome OpenJournal(const std::filesystem::path& dataFolder) = 0;
  virtual std::set<std::string> Suppressed(const std::string& sender) = 0;
  virtual void Suppress(const std::string& sender, const std::string& address) = 0;

  // The desktop keyring: whether there is one, and the account's password in it.
  virtual bool KeyringAvailable() = 0;
  virtual std::optional<std::string> StoredPassword(const SenderAccount& account) = 0;
  // False with the reason when the keyring refused.
  virtual bool StorePassword(const SenderAccount& account, const std::string& password, std::string& problem) = 0;

  // Connects, logs in and says NOOP.
  virtual SmtpReply TestConnection(const SenderAccount& account, const std::string& password) = 0;

  // Builds the newsletter once for the account (input's tempDir takes the working files);
  // success, or why it cannot be mailed. listProblems receives ListSendProblems.
  virtual Outcome Prepare(const ComposeInput& input, const SenderAccount& account, std::string& listProblems) = 0;

  // The prepared newsletter to the sender's own address, personalised as for recipient.
  virtual SmtpReply SendTestMail(const SenderAccount& account, const std::string& password,
                                 const Recipient& recipient) = 0;

  // Jobs cut off before their end, newest first (SendJournal::UnfinishedJobs); going on with
  // one as the journal holds it, and giving one up.
  virtual std::vector<UnfinishedJob> UnfinishedJobs() = 0;
  virtual OpenedJob ResumeJob(std::int64_t job) = 0;
  virtual void DiscardJob(std::int64_t job) = 0;

  virtual OpenedJob OpenJob(const std::string& key, const std::string& templateHash, bool startOver,
                            const std::vector<Recipient>& recipients, const std::vector<RecipientMark>& marks) = 0;
  // Runs the job on the calling thread until it ends or control's stop is set.
  virtual JobResult Run(const OpenedJob& job, const SenderAccount& account, const std::string& password,
                        const SendControl& control) = 0;
  // The job's run here is over: the command line or another window may go on with it.
  virtual void ReleaseJob(const OpenedJob& job) = 0;
  virtual JobStateCounts Counts(const OpenedJob& job) = 0;
  virtual std::vector<JournalRow> Rows(const OpenedJob& job) = 0;
};

std::unique_ptr<ListSendService> NewListSendService();

// What the newsletter check finds that stops a send to a list: no unsubscribe link, no
// imprint. One finding a line (English); empty when nothing does.
std::string ListSendProblems(const ComposeInput& input);

}  // namespace brevora
