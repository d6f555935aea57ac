// The journal of list sends: one SQLite file in the user's data folder (write-ahead log,
// every change synced before the next mail goes out). Per job and recipient it holds whether
// the mail is pending, in flight, sent, failed or skipped, with the server's last reply and
// the time. A recipient is marked sent only after the server accepted the message, so a job
// that was cut off (crash, kill, power loss) resumes without mailing anyone twice, apart from
// the one mail that may have been in flight. It also keeps each sender's suppression list.
// No password ever enters it.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "send/RecipientList.h"

struct sqlite3;

namespace brevora {

enum class RecipientState { Pending, Sending, Sent, Failed, Skipped };
const char* RecipientStateName(RecipientState state);  // "pending", "sending", ...

struct JournalRow {
  std::int64_t position = 0;  // sending order, from 0
  Recipient recipient;
  RecipientState state = RecipientState::Pending;
  int attempts = 0;
  std::time_t notBefore = 0;  // a retry waits until then
  std::string reply;          // the server's last reply, or why the row is skipped
  std::time_t time = 0;       // of the last change
};

struct JobStateCounts {
  std::size_t pending = 0, sending = 0, sent = 0, failed = 0, skipped = 0;
  std::size_t Left() const { return pending + sending; }
};

struct OpenedJob {
  std::int64_t id = 0;
  bool resumed = false;     // an earlier job of the same key goes on
  std::time_t created = 0;  // when the job was started
  std::size_t inFlight = 0; // mails that were in flight when that job was cut off: they may arrive twice
  std::string token;        // random, part of every Message-ID of the job
  bool busy = false;        // another program is sending this job right now: nothing was opened
};

// A job that still has recipients to go: cut off, paused or cancelled before its end.
struct UnfinishedJob {
  std::int64_t id = 0;
  std::string key;          // JobKey: the template, list and account it sends
  std::time_t created = 0;
  JobStateCounts counts;    // counts.sending: mails that were in flight when it was cut off
};

class SendJournal {
 public:
  // Opens (and creates) the journal file with mode 0600; none, with the failure, when it cannot.
  static std::unique_ptr<SendJournal> Open(const std::filesystem::path& file, Failure& failure);
  ~SendJournal();
  SendJournal(const SendJournal&) = delete;
  SendJournal& operator=(const SendJournal&) = delete;

  // The job for key (the template, list and account it sends). The latest job of that key
  // goes on, unless startOver, or unless it is complete and the template's content
  // (templateHash) has changed since: then a new job starts. Going on takes in the list as it
  // is now: addresses new to it are added, rows now suppressed are skipped, and those in
  // flight or failed are pending again. Sent rows stay sent.
  // The journal holds the key until ReleaseJob or until it is closed, so that no other
  // program (the command line, another window) sends the same job at the same time and mails
  // someone twice; while another holds it, the job comes back busy and nothing changes.
  OpenedJob OpenJob(const std::string& key, const std::string& templateHash, bool startOver,
                    const std::vector<Recipient>& recipients,
                    const std::vector<RecipientMark>& marks);

  // The unfinished jobs, newest first: of each key only the latest job, the one that
  // OpenJob would go on with. Jobs that another program is sending right now are left out.
  std::vector<UnfinishedJob> UnfinishedJobs();

  // Goes on with a job as the journal holds it, without its list: the rows that were in
  // flight or failed are pending again, as when OpenJob goes on. Busy as OpenJob.
  OpenedJob ResumeJob(std::int64_t job);

  // Lets another program go on with the job (its run here has ended); closing the journal
  // does the same for every job it holds.
  void ReleaseJob(std::int64_t job);

  // Gives the rest of a job up: its pending and in-flight rows are skipped ("given up"), so
  // it is no longer unfinished. Sending the same list again later still skips whoever has
  // the newsletter already.
  void DiscardJob(std::int64_t job);

  // The next pending recipient whose retry time has come, in list order; when none has,
  // nextDue is set to the earliest retry time (0 when nothing is pending).
  std::optional<JournalRow> NextDue(std::int64_t job, std::time_t now, std::time_t& nextDue);

  void MarkSending(std::int64_t job, std::int64_t position);
  void MarkSent(std::int64_t job, std::int64_t position, const std::string& reply);
  void MarkRetry(std::int64_t job, std::int64_t position, const std::string& reply, std::time_t notBefore);
  void MarkFailed(std::int64_t job, std::int64_t position, const std::string& reply);
  // Sending rows back to pending: the job stops (pause, cancel, connection gone).
  void ReleaseInFlight(std::int64_t job);

  JobStateCounts Counts(std::int64_t job);
  std::vector<JournalRow> Rows(std::int64_t job);

  // The sender's suppression list: AddressKey values.
  std::set<std::string> Suppressed(const std::string& sender);
  void Suppress(const std::string& sender, const std::string& address);

 private:
  SendJournal(sqlite3* db, std::filesystem::path file);
  void Exec(const char* sql);
  // Takes the lock of a job's key until ReleaseJob or the journal closes; false while
  // another program holds it.
  bool HoldKey(const std::string& key);
  bool KeyHeldElsewhere(const std::string& key);
  std::optional<std::string> KeyOf(std::int64_t job);
  std::filesystem::path LockFileOf(const std::string& key) const;
  // The rows in flight and failed back to pending; job.inFlight learns how many were in flight.
  void GoOn(OpenedJob& job);
  void SetState(std::int64_t job, std::int64_t position, RecipientState state, const std::string* reply,
                std::optional<std::time_t> notBefore, bool countAttempt);

  sqlite3* db_;
  std::filesystem::path file_;
  std::map<std::string, int> heldKeys_;  // key -> the descriptor its lock is taken on
};

// The journal's place: dataFolder + "send-journal.sqlite".
std::filesystem::path JournalFile(const std::filesystem::path& dataFolder);

// The key of a job: the template's and the list's full paths and the account's sender,
// server and user. The same command run again names the same job.
std::string JobKey(const std::filesystem::path& templateFile, const std::filesystem::path& listFile,
                   const std::string& senderAddress, const std::string& server, const std::string& user);

// A file's full path as a JobKey names it.
std::filesystem::path JobKeyPath(const std::filesystem::path& file);

// The parts of a JobKey, as it holds them (full paths, the sender's AddressKey, the server
// in lower case).
struct JobKeyParts {
  std::filesystem::path templateFile;
  std::filesystem::path listFile;
  std::string sender, server, user;
};
JobKeyParts SplitJobKey(const std::string& key);

// True when account is the account a job of key sends through.
bool SameJobAccount(const JobKeyParts& key, const std::string& senderAddress, const std::string& server,
                    const std::string& user);

// A short fingerprint of a template's bytes (FNV-1a, hexadecimal).
std::string ContentHash(std::string_view bytes);

// The rows as CSV (UTF-8 with byte-order mark, ";" separated, as spreadsheet programs read
// it): address, salutation, name, state, attempts, time, server reply.
std::string SummaryCsv(const std::vector<JournalRow>& rows);

}  // namespace brevora
