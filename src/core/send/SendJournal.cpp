// The send journal on SQLite. Every change is its own transaction and is synced before the
// call returns: the state on disk is never behind what the server was told.
#include "send/SendJournal.h"

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <unordered_map>

#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// The SQL in this file writes recipient states as the numbers 0 to 4, which must match
// RecipientState. The (job, state, position) index serves NextDue's ordered search. The primary
// key of suppressed lets INSERT OR IGNORE skip a pair that is already stored.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS jobs(
  id INTEGER PRIMARY KEY,
  key TEXT NOT NULL,
  token TEXT NOT NULL,
  template_hash TEXT NOT NULL,
  created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS jobs_key ON jobs(key);
CREATE TABLE IF NOT EXISTS recipients(
  job INTEGER NOT NULL,
  position INTEGER NOT NULL,
  address TEXT NOT NULL,
  address_key TEXT NOT NULL,
  salutation TEXT NOT NULL,
  name TEXT NOT NULL,
  line INTEGER NOT NULL,
  state INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  not_before INTEGER NOT NULL DEFAULT 0,
  reply TEXT NOT NULL DEFAULT '',
  time INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(job, position));
CREATE INDEX IF NOT EXISTS recipients_state ON recipients(job, state, position);
CREATE TABLE IF NOT EXISTS suppressed(
  sender TEXT NOT NULL,
  address_key TEXT NOT NULL,
  added INTEGER NOT NULL,
  PRIMARY KEY(sender, address_key));
)";

// One prepared statement, finalized when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // A length of -1 makes SQLite read the SQL up to its terminating NUL. A failure throws with
    // SQLite's message.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
  }
  // Finalizing a null statement does nothing in SQLite, so a statement that was never prepared is
  // harmless here.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text. A temporary such as MarkReason's result may
    // then end before Step runs.
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Any result other than a row or done throws, including a busy result once the timeout has run
    // out.
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  // SQLite reads a NULL column as 0. This is how MIN over no rows becomes 0 in NextDue.
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length comes from SQLite, so embedded NULs are kept. NULL gives an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  [[noreturn]] void Fail() { throw std::runtime_error(std::string("send journal: ") + sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

std::string RandomToken() {
  std::random_device device;
  char text[17];
  // Two draws from random_device, each as eight hex digits, give the 16 characters before the NUL.
  std::snprintf(text, sizeof text, "%08x%08x", device(), device());
  return text;
}

JournalRow RowFrom(const Statement& s) {
  // Columns: position, address, salutation, name, line, state, attempts, not_before, reply, time
  JournalRow row;
  row.position = s.Int(0);
  row.recipient = Recipient{s.Text(1), s.Text(2), s.Text(3), static_cast<int>(s.Int(4))};
  row.state = static_cast<RecipientState>(s.Int(5));
  row.attempts = static_cast<int>(s.Int(6));
  row.notBefore = static_cast<std::time_t>(s.Int(7));
  row.reply = s.Text(8);
  row.time = static_cast<std::time_t>(s.Int(9));
  return row;
}

constexpr const char* kRowColumns =
    "position, address, salutation, name, line, state, attempts, not_before, reply, time";

std::string MarkReason(RecipientMark mark) {
  switch (mark) {
    case RecipientMark::Invalid: return "invalid address";
    case RecipientMark::Duplicate: return "duplicate";
    case RecipientMark::Suppressed: return "on the suppression list";
    case RecipientMark::Ok: break;
  }
  // Ok gives an empty reason, which is stored as the reply of a pending row.
  return {};
}

}  // namespace

std::unique_ptr<SendJournal> SendJournal::Open(const fs::path& file, Failure& failure) {
  std::error_code ignored;
  // A directory that cannot be made shows up as the failure of the open below.
  fs::create_directories(file.parent_path(), ignored);
  // Created private before SQLite opens it; SQLite gives its side files the same mode.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    failure = Failure::Of(FailureKind::JournalUnusable, file.string(), errno);
    return nullptr;
  }
  ::close(fd);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
      SQLITE_OK) {
    failure = Failure::Of(FailureKind::JournalUnusable, file.string());
    // db can be null when SQLite had no memory. Closing a null handle does nothing.
    failure.detail = db ? sqlite3_errmsg(db) : "no memory";
    sqlite3_close(db);
    return nullptr;
  }
  // Another connection's write lock is waited for up to 10 seconds before a statement fails as
  // busy.
  sqlite3_busy_timeout(db, 10000);
  std::unique_ptr<SendJournal> journal(new SendJournal(db, file));
  try {
    // WAL with synchronous FULL syncs the log at every commit, which keeps the on-disk state as
    // current as the file's opening comment requires.
    journal->Exec("PRAGMA journal_mode=WAL");
    journal->Exec("PRAGMA synchronous=FULL");
    // The schema uses IF NOT EXISTS, so opening an existing journal changes nothing. If this
    // fails, returning drops journal, and its destructor closes db.
    journal->Exec(kSchema);
  } catch (const std::exception& e) {
    failure = Failure::Of(FailureKind::JournalUnusable, file.string());
    failure.detail = e.what();
    return nullptr;
  }
  return journal;
}

SendJournal::SendJournal(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {}

SendJournal::~SendJournal() {
  sqlite3_close(db_);
  for (const auto& [key, fd] : heldKeys_) ::close(fd);  // closing the descriptor lets the lock go
}

fs::path SendJournal::LockFileOf(const std::string& key) const {
  // There is one lock file per job key beside the journal, named by ContentHash of the key.
  return fs::path(file_.string() + "." + ContentHash(key) + ".lock");
}

bool SendJournal::HoldKey(const std::string& key) {
  // A flock taken through a second open of the same file would conflict even within this process.
  // So a key this object already holds is answered from heldKeys_.
  if (heldKeys_.count(key)) return true;
  const int fd = ::open(LockFileOf(key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A lock file that cannot be made (the journal beside it could) does not stop the send:
  // the lock only guards against a second program sending the same job at the same moment.
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK means another holder. Any other flock error lets the send go on, as a
    // missing lock file does.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
  }
  // The descriptor stays open, and so the lock stays held, until ReleaseJob or the destructor
  // closes it.
  heldKeys_[key] = fd;
  return true;
}

bool SendJournal::KeyHeldElsewhere(const std::string& key) {
  if (heldKeys_.count(key)) return false;
  const int fd = ::open(LockFileOf(key).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;  // never locked: no lock file
  // The lock is probed by taking it and, through the close below, dropping it again. A missing
  // lock file means the key was never locked.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void SendJournal::Exec(const char* sql) {
  char* message = nullptr;
  // sqlite3_exec runs every statement in sql, which kSchema needs. Its message is freed with
  // sqlite3_free.
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "error";
    sqlite3_free(message);
    throw std::runtime_error("send journal: " + text);
  }
}

OpenedJob SendJournal::OpenJob(const std::string& key, const std::string& templateHash, bool startOver,
                               const std::vector<Recipient>& recipients, const std::vector<RecipientMark>& marks) {
  if (!HoldKey(key)) {
    OpenedJob busy;
    busy.busy = true;
    return busy;
  }
  const std::time_t now = std::time(nullptr);
  // IMMEDIATE takes the write lock before anything is read, so no other writer can act between the
  // lookup and the inserts.
  Exec("BEGIN IMMEDIATE");
  try {
    OpenedJob job;
    if (!startOver) {
      Statement latest(db_,
                       "SELECT id, token, created, template_hash, EXISTS (SELECT 1 FROM recipients r WHERE r.job = "
                       "jobs.id AND r.state IN (0, 1, 3)) FROM jobs WHERE key = ?1 ORDER BY id DESC LIMIT 1");
      latest.Bind(1, key);
      // The newest job with the key is resumed when it still has rows in state 0, 1 or 3, or when
      // its template hash is the same. Example: a job whose rows are all done, with a changed
      // template, gives a new job.
      if (latest.Step() && (latest.Int(4) != 0 || latest.Text(3) == templateHash)) {
        job.id = latest.Int(0);
        job.token = latest.Text(1);
        job.created = static_cast<std::time_t>(latest.Int(2));
        job.resumed = true;
      }
    }
    if (job.resumed) {
      // The list as it is now: every address the job knows, and which are now marked.
      std::unordered_map<std::string, RecipientMark> current;
      for (std::size_t i = 0; i < recipients.size(); ++i) {
        const std::string addressKey = AddressKey(recipients[i].address);
        // The first mark of each address wins, except that Suppressed from any copy replaces it.
        if (!current.count(addressKey) || marks[i] == RecipientMark::Suppressed) current[addressKey] = marks[i];
      }
      // Rows in state 4 are left out of knownKeys. An address skipped before and Ok now is added
      // again below, under a new position.
      Statement known(db_, "SELECT address_key FROM recipients WHERE job = ?1 AND state <> 4");
      known.Bind(1, job.id);
      std::set<std::string> knownKeys;
      while (known.Step()) knownKeys.insert(known.Text(0));
      for (const std::string& addressKey : knownKeys) {
        const auto it = current.find(addressKey);
        if (it != current.end() && it->second == RecipientMark::Suppressed) {
          Statement skip(db_,
                         "UPDATE recipients SET state = 4, reply = ?3, time = ?4 WHERE job = ?1 AND "
                         "address_key = ?2 AND state <> 2");
          skip.Bind(1, job.id).Bind(2, addressKey).Bind(3, MarkReason(RecipientMark::Suppressed)).Bind(4, now);
          skip.Step();
        }
      }
      // GoOn runs after the suppression updates, so it counts and resets only the rows that are
      // still not skipped.
      GoOn(job);
      // The new rows follow the highest position. COALESCE gives -1 for a job with no rows, so the
      // first position is 0.
      Statement last(db_, "SELECT COALESCE(MAX(position), -1) FROM recipients WHERE job = ?1");
      last.Bind(1, job.id);
      last.Step();
      std::int64_t position = last.Int(0) + 1;
      for (std::size_t i = 0; i < recipients.size(); ++i) {
        const std::string addressKey = AddressKey(recipients[i].address);
        if (marks[i] != RecipientMark::Ok || knownKeys.count(addressKey)) continue;
        // The key is added here so that a second Ok copy of one address in the list is added only
        // once.
        knownKeys.insert(addressKey);
        Statement add(db_,
                      "INSERT INTO recipients(job, position, address, address_key, salutation, name, line, state, "
                      "time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8)");
        add.Bind(1, job.id).Bind(2, position++).Bind(3, recipients[i].address).Bind(4, addressKey);
        add.Bind(5, recipients[i].salutation).Bind(6, recipients[i].name).Bind(7, recipients[i].line).Bind(8, now);
        add.Step();
      }
    } else {
      job.token = RandomToken();
      job.created = now;
      Statement create(db_, "INSERT INTO jobs(key, token, template_hash, created) VALUES (?1, ?2, ?3, ?4)");
      create.Bind(1, key).Bind(2, job.token).Bind(3, templateHash).Bind(4, now);
      create.Step();
      job.id = sqlite3_last_insert_rowid(db_);
      // Every list entry is stored, with its list index as its position. Entries that are not Ok
      // are stored as skipped, with their reason.
      for (std::size_t i = 0; i < recipients.size(); ++i) {
        Statement add(db_,
                      "INSERT INTO recipients(job, position, address, address_key, salutation, name, line, state, "
                      "reply, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        add.Bind(1, job.id).Bind(2, static_cast<std::int64_t>(i)).Bind(3, recipients[i].address);
        add.Bind(4, AddressKey(recipients[i].address)).Bind(5, recipients[i].salutation).Bind(6, recipients[i].name);
        add.Bind(7, recipients[i].line);
        add.Bind(8, static_cast<std::int64_t>(marks[i] == RecipientMark::Ok ? RecipientState::Pending
                                                                            : RecipientState::Skipped));
        add.Bind(9, MarkReason(marks[i])).Bind(10, now);
        add.Step();
      }
    }
    Exec("COMMIT");
    return job;
  } catch (...) {
    // Any error undoes the whole transaction, and the exception is thrown on to the caller.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SendJournal::GoOn(OpenedJob& job) {
  // Rows in state 1 may have reached the server before the program ended. Their count goes to
  // job.inFlight for the caller.
  Statement inFlight(db_, "SELECT COUNT(*) FROM recipients WHERE job = ?1 AND state = 1");
  inFlight.Bind(1, job.id);
  inFlight.Step();
  job.inFlight = static_cast<std::size_t>(inFlight.Int(0));
  Statement again(db_,
                  "UPDATE recipients SET state = 0, not_before = 0, attempts = 0 WHERE job = ?1 AND state IN (1, 3)");
  again.Bind(1, job.id);
  again.Step();
}

std::vector<UnfinishedJob> SendJournal::UnfinishedJobs() {
  std::vector<UnfinishedJob> jobs;
  Statement latest(db_,
                   "SELECT id, key, created FROM jobs WHERE id IN (SELECT MAX(id) FROM jobs GROUP BY key) AND EXISTS "
                   "(SELECT 1 FROM recipients r WHERE r.job = jobs.id AND r.state IN (0, 1)) ORDER BY id DESC");
  while (latest.Step()) {
    UnfinishedJob job;
    job.id = latest.Int(0);
    job.key = latest.Text(1);
    job.created = static_cast<std::time_t>(latest.Int(2));
    jobs.push_back(std::move(job));
  }
  // Keys locked by another program are dropped. Keys this object holds are kept.
  std::erase_if(jobs, [this](const UnfinishedJob& job) { return KeyHeldElsewhere(job.key); });
  for (UnfinishedJob& job : jobs) job.counts = Counts(job.id);
  return jobs;
}

std::optional<std::string> SendJournal::KeyOf(std::int64_t job) {
  Statement key(db_, "SELECT key FROM jobs WHERE id = ?1");
  key.Bind(1, job);
  if (!key.Step()) return std::nullopt;
  return key.Text(0);
}

OpenedJob SendJournal::ResumeJob(std::int64_t id) {
  // For an id with no job, no lock is taken, and the lookup below throws inside the transaction.
  // The template hash and the list are not checked here.
  if (const std::optional<std::string> key = KeyOf(id); key && !HoldKey(*key)) {
    OpenedJob busy;
    busy.busy = true;
    return busy;
  }
  Exec("BEGIN IMMEDIATE");
  try {
    Statement find(db_, "SELECT token, created FROM jobs WHERE id = ?1");
    find.Bind(1, id);
    if (!find.Step()) throw std::runtime_error("send journal: there is no job " + std::to_string(id));
    OpenedJob job;
    job.id = id;
    job.resumed = true;
    job.token = find.Text(0);
    job.created = static_cast<std::time_t>(find.Int(1));
    GoOn(job);
    Exec("COMMIT");
    return job;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SendJournal::ReleaseJob(std::int64_t job) {
  const std::optional<std::string> key = KeyOf(job);
  if (!key) return;
  const auto held = heldKeys_.find(*key);
  if (held == heldKeys_.end()) return;
  ::close(held->second);
  heldKeys_.erase(held);
}

void SendJournal::DiscardJob(std::int64_t job) {
  // Rows in state 0 and 1 become 4 with the reply 'given up'. Rows in other states keep theirs.
  // This is one statement, so it is its own transaction.
  Statement discard(db_, "UPDATE recipients SET state = 4, reply = 'given up', time = ?2 WHERE job = ?1 AND state IN (0, 1)");
  discard.Bind(1, job).Bind(2, static_cast<std::int64_t>(std::time(nullptr)));
  discard.Step();
}

std::optional<JournalRow> SendJournal::NextDue(std::int64_t job, std::time_t now, std::time_t& nextDue) {
  nextDue = 0;
  Statement due(db_, (std::string("SELECT ") + kRowColumns +
                      " FROM recipients WHERE job = ?1 AND state = 0 AND not_before <= ?2 ORDER BY position LIMIT 1")
                         .c_str());
  due.Bind(1, job).Bind(2, now);
  if (due.Step()) return RowFrom(due);
  // With no pending row, MIN is NULL and reads as 0, which tells the caller there is nothing left.
  Statement later(db_, "SELECT MIN(not_before) FROM recipients WHERE job = ?1 AND state = 0");
  later.Bind(1, job);
  if (later.Step()) nextDue = static_cast<std::time_t>(later.Int(0));
  return std::nullopt;
}

void SendJournal::SetState(std::int64_t job, std::int64_t position, RecipientState state, const std::string* reply,
                           std::optional<std::time_t> notBefore, bool countAttempt) {
  Statement update(db_,
                   "UPDATE recipients SET state = ?3, reply = COALESCE(?4, reply), not_before = COALESCE(?5, "
                   "not_before), attempts = attempts + ?6, time = ?7 WHERE job = ?1 AND position = ?2");
  update.Bind(1, job).Bind(2, position).Bind(3, static_cast<std::int64_t>(state));
  if (reply) update.Bind(4, *reply);
  if (notBefore) update.Bind(5, static_cast<std::int64_t>(*notBefore));
  update.Bind(6, countAttempt ? 1 : 0).Bind(7, static_cast<std::int64_t>(std::time(nullptr)));
  update.Step();
}

void SendJournal::MarkSending(std::int64_t job, std::int64_t position) {
  // Marking a row as sending counts no attempt. The outcome that follows counts one.
  SetState(job, position, RecipientState::Sending, nullptr, std::nullopt, false);
}
void SendJournal::MarkSent(std::int64_t job, std::int64_t position, const std::string& reply) {
  SetState(job, position, RecipientState::Sent, &reply, std::nullopt, true);
}
void SendJournal::MarkRetry(std::int64_t job, std::int64_t position, const std::string& reply,
                            std::time_t notBefore) {
  // A retry puts the row back to pending, and NextDue skips it until notBefore.
  SetState(job, position, RecipientState::Pending, &reply, notBefore, true);
}
void SendJournal::MarkFailed(std::int64_t job, std::int64_t position, const std::string& reply) {
  SetState(job, position, RecipientState::Failed, &reply, std::nullopt, true);
}

void SendJournal::ReleaseInFlight(std::int64_t job) {
  // No attempt is counted and not_before is kept.
  Statement release(db_, "UPDATE recipients SET state = 0 WHERE job = ?1 AND state = 1");
  release.Bind(1, job);
  release.Step();
}

JobStateCounts SendJournal::Counts(std::int64_t job) {
  JobStateCounts counts;
  Statement count(db_, "SELECT state, COUNT(*) FROM recipients WHERE job = ?1 GROUP BY state");
  count.Bind(1, job);
  while (count.Step()) {
    const auto n = static_cast<std::size_t>(count.Int(1));
    // A state that is missing from the rows leaves its count at 0. Other numbers are ignored.
    switch (static_cast<RecipientState>(count.Int(0))) {
      case RecipientState::Pending: counts.pending = n; break;
      case RecipientState::Sending: counts.sending = n; break;
      case RecipientState::Sent: counts.sent = n; break;
      case RecipientState::Failed: counts.failed = n; break;
      case RecipientState::Skipped: counts.skipped = n; break;
    }
  }
  return counts;
}

std::vector<JournalRow> SendJournal::Rows(std::int64_t job) {
  std::vector<JournalRow> rows;
  Statement all(db_, (std::string("SELECT ") + kRowColumns + " FROM recipients WHERE job = ?1 ORDER BY position").c_str());
  all.Bind(1, job);
  while (all.Step()) rows.push_back(RowFrom(all));
  return rows;
}

std::set<std::string> SendJournal::Suppressed(const std::string& sender) {
  std::set<std::string> keys;
  Statement list(db_, "SELECT address_key FROM suppressed WHERE sender = ?1");
  // The sender is looked up by its AddressKey, the same form Suppress stores.
  list.Bind(1, AddressKey(sender));
  while (list.Step()) keys.insert(list.Text(0));
  return keys;
}

void SendJournal::Suppress(const std::string& sender, const std::string& address) {
  // OR IGNORE keeps the first entry, with its added time, when the pair is already stored.
  Statement add(db_, "INSERT OR IGNORE INTO suppressed(sender, address_key, added) VALUES (?1, ?2, ?3)");
  add.Bind(1, AddressKey(sender)).Bind(2, AddressKey(address)).Bind(3, static_cast<std::int64_t>(std::time(nullptr)));
  add.Step();
}

}  // namespace brevora
