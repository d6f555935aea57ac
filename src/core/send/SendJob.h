// Runs a list send: takes the journal's pending recipients in order, builds each one's mail,
// hands it to the transport at the account's pace and records the server's answer before
// the next one. Temporary failures wait and are tried again with growing pauses; permanent
// ones are recorded as failed; the server's own limits (421, 452) slow the job down.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "send/PersonalMail.h"
#include "send/SendJournal.h"

namespace brevora {

// How the server answered one mail.
struct SmtpReply {
  enum class Outcome {
    Accepted,        // 250 after the message's data: the server has it
    Temporary,       // a 4xx reply: try again later
    Permanent,       // a 5xx reply for this recipient
    ConnectionLost,  // the connection broke or timed out in the middle: try again later
    CannotConnect,   // no connection, no secure connection or the login refused: the job cannot go on
  };
  Outcome outcome = Outcome::CannotConnect;
  int code = 0;       // the SMTP reply code, 0 when there was none
  std::string text;   // the server's reply line, or what went wrong (English)
};

// Hands messages to the mail server. One connection is kept and reused; Disconnect drops it
// (after a break, or to slow down).
class MailTransport {
 public:
  virtual ~MailTransport() = default;
  virtual SmtpReply Send(const std::string& from, const std::string& to, const std::string& message) = 0;
  virtual void Disconnect() = 0;
};

struct SendProgress {
  JobStateCounts counts;
  double secondsLeft = 0;  // estimate at the current pace
  std::string last;        // the last recipient's address and outcome
};

struct SendControl {
  std::function<void(const SendProgress&)> progress;  // after every mail
  std::atomic<bool>* stop = nullptr;                  // set from elsewhere: pause or cancel
  // Waits up to seconds (or until stop is set); tests pass one that does not sleep.
  std::function<void(double seconds)> wait;
};

struct SendSettings {
  int ratePerMinute = 60;
  int retrySeconds = 60;
  int maxAttempts = 5;           // temporary failures of one recipient before it counts as failed
  int maxConnectFailures = 3;    // connections refused in a row before the job stops
};

enum class JobEnd {
  Finished,  // nothing left: every recipient sent, failed or skipped
  Stopped,   // stop was set; the rest stays pending
  Broken,    // no connection to the server (see reason); the rest stays pending
};

struct JobResult {
  JobEnd end = JobEnd::Finished;
  std::string reason;  // English, for Broken
  JobStateCounts counts;
};

// The Message-ID of a recipient's mail in a job: the same for every attempt, so that a mail
// delivered twice is recognisable as one.
std::string JobMessageId(const OpenedJob& job, std::int64_t position, const std::string& senderAddress);

JobResult RunSendJob(SendJournal& journal, const OpenedJob& job, const PersonalMailBuilder& builder,
                     const std::string& senderAddress, MailTransport& transport, const SendSettings& settings,
                     const SendControl& control);

// The exit status of brevora-export send for a result: 0 all sent, 5 some failed or left,
// 1 nothing could be sent.
int SendExitStatus(const JobResult& result);

}  // namespace brevora
