// The send loop of a list job.
#include "send/SendJob.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace brevora {

namespace {

using Clock = std::chrono::steady_clock;

// Each 421 or 452 reply doubles the interval, and this value caps it. Example: 1 → 2 → 4 → … → 32
// → 60 seconds.
constexpr double kSlowestInterval = 60.0;  // a server that keeps saying "slow down" gets one mail a minute

// When control.wait is given it does the whole wait, including any check of stop. Otherwise the
// wait sleeps in slices of at most 100 ms, so stop is seen within about that time.
void WaitFor(const SendControl& control, double seconds) {
  if (seconds <= 0) return;
  if (control.wait) {
    control.wait(seconds);
    return;
  }
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < until) {
    if (control.stop && control.stop->load()) return;
    const Clock::duration left = until - Clock::now();
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(100), left));
  }
}

bool Stopped(const SendControl& control) { return control.stop && control.stop->load(); }

std::string ReplyText(const SmtpReply& reply) {
  // The reply code is put in front unless there is none or the text already starts with it.
  // Example: code 550 with "unknown user" gives "550 unknown user"; "550 unknown user" stays
  // unchanged.
  if (reply.code == 0 || reply.text.rfind(std::to_string(reply.code), 0) == 0) return reply.text;
  return std::to_string(reply.code) + " " + reply.text;
}

}  // namespace

// Made only of the job's id and token and the recipient's position, so every attempt for one
// recipient gives the same value.
std::string JobMessageId(const OpenedJob& job, std::int64_t position, const std::string& senderAddress) {
  return "brevora." + std::to_string(job.id) + "." + std::to_string(position) + "." + job.token + "@" +
         DomainOf(senderAddress);
}

JobResult RunSendJob(SendJournal& journal, const OpenedJob& job, const PersonalMailBuilder& builder,
                     const std::string& senderAddress, MailTransport& transport, const SendSettings& settings,
                     const SendControl& control) {
  JobResult result;
  // Example: 60 per minute gives 1 second. A rate of 0 or below is treated as 1, which gives 60
  // seconds.
  double interval = 60.0 / std::max(1, settings.ratePerMinute);
  // Stays empty until the first hand-over, so the first mail goes out without waiting.
  std::optional<Clock::time_point> lastSend;
  const Clock::time_point runStart = Clock::now();
  std::size_t handedOver = 0;  // mails of this run, for the estimate of the time left
  // Only an accepted mail sets this back to 0.
  int connectFailures = 0;
  bool connectedOnce = false;
  SendProgress progress;

  try {
    for (;;) {
      if (Stopped(control)) {
        // Rows left marked as sending go back to pending, so the rest stays pending as
        // JobEnd::Stopped describes.
        journal.ReleaseInFlight(job.id);
        result.end = JobEnd::Stopped;
        break;
      }
      std::time_t nextDue = 0;
      const std::optional<JournalRow> row = journal.NextDue(job.id, std::time(nullptr), nextDue);
      if (!row) {
        // NextDue gives 0 when no row is pending, so 0 means the job is done.
        if (nextDue == 0) {
          result.end = JobEnd::Finished;
          break;
        }
        // The wait is never longer than 1 s, so stop is checked each second. The extra 0.05 s
        // lands the wait just past the due second. Example: due in 30 s waits 1 s; due now waits
        // 0.05 s.
        WaitFor(control, std::min<double>(1.0, static_cast<double>(nextDue - std::time(nullptr)) + 0.05));
        continue;
      }
      if (lastSend) {
        const double since = std::chrono::duration<double>(Clock::now() - *lastSend).count();
        if (since < interval) {
          WaitFor(control, interval - since);
          // The continue goes back to the stop check at the top, which releases the rows and ends
          // the job.
          if (Stopped(control)) continue;
        }
      }

      const std::string message =
          builder.Build(row->recipient, JobMessageId(job, row->position, senderAddress), std::time(nullptr));
      // The row is marked before the hand-over. If the program ends during Send, the row stays
      // marked, and GoOn counts it as in flight when the job is resumed.
      journal.MarkSending(job.id, row->position);
      // Taken before Send, so the pace is measured from the start of one hand-over to the start of
      // the next.
      lastSend = Clock::now();
      const SmtpReply reply = transport.Send(senderAddress, row->recipient.address, message);
      const std::string text = ReplyText(reply);

      auto retryOrFail = [&] {
        // attempts includes this one. With maxAttempts 5 and retrySeconds 60, the waits are 60,
        // 120, 240 and 480 s, and the fifth failure marks the row failed.
        const int attempts = row->attempts + 1;
        if (attempts >= settings.maxAttempts) {
          journal.MarkFailed(job.id, row->position,
                             "gave up after " + std::to_string(attempts) + " attempts: " + text);
        } else {
          const std::time_t wait = static_cast<std::time_t>(settings.retrySeconds) << (attempts - 1);
          journal.MarkRetry(job.id, row->position, text, std::time(nullptr) + wait);
        }
      };

      switch (reply.outcome) {
        case SmtpReply::Outcome::Accepted:
          journal.MarkSent(job.id, row->position, text);
          connectFailures = 0;
          connectedOnce = true;
          break;
        case SmtpReply::Outcome::Permanent:
          journal.MarkFailed(job.id, row->position, text);
          connectedOnce = true;
          break;
        case SmtpReply::Outcome::Temporary:
          connectedOnce = true;
          if (reply.code == 421 || reply.code == 452) {
            // The server's own limit: fewer mails per minute from now on, and a pause.
            interval = std::min(kSlowestInterval, std::max(interval * 2, 1.0));
            if (reply.code == 421) transport.Disconnect();
          }
          retryOrFail();
          break;
        case SmtpReply::Outcome::ConnectionLost:
          // A broken connection counts as one attempt for this recipient, like a 4xx reply.
          transport.Disconnect();
          retryOrFail();
          break;
        case SmtpReply::Outcome::CannotConnect:
          // The recipient goes back to pending with no attempt counted, because the mail never
          // reached a server.
          journal.ReleaseInFlight(job.id);
          transport.Disconnect();
          ++connectFailures;
          // Without a first connection (wrong server, password or certificate) waiting helps
          // nothing; a server that went away mid-job gets a few chances.
          if (!connectedOnce || connectFailures >= settings.maxConnectFailures) {
            result.end = JobEnd::Broken;
            result.reason = text;
            // This break only leaves the switch. The check after the switch ends the loop.
            break;
          }
          // The wait grows with each failure in a row. With the defaults it is 60 s, then 120 s,
          // and the third failure stops the job.
          WaitFor(control, static_cast<double>(settings.retrySeconds) * connectFailures);
          break;
      }
      if (result.end == JobEnd::Broken) break;

      progress.counts = journal.Counts(job.id);
      // Every pass that reached the transport is counted, failures included. perMail therefore
      // also holds the waits.
      ++handedOver;
      const double perMail = std::chrono::duration<double>(Clock::now() - runStart).count() / handedOver;
      // Example: 100 left, an interval of 1 s and 3 mails in 6 s give a perMail of 2 s, so the
      // estimate is 200 s.
      progress.secondsLeft = static_cast<double>(progress.counts.Left()) * std::max(interval, perMail);
      progress.last = row->recipient.address + ": " + text;
      if (control.progress) control.progress(progress);
    }
  } catch (const std::exception& error) {
    // A journal or builder error ends the job. A row already marked sending stays so, until GoOn
    // counts it on a later resume.
    result.end = JobEnd::Broken;
    result.reason = error.what();
  }
  try {
    // When the journal cannot even be counted, counts keeps its zeros.
    result.counts = journal.Counts(job.id);
  } catch (const std::exception&) {
  }
  return result;
}

int SendExitStatus(const JobResult& result) {
  // Examples: broken before any mail was sent gives 1. Stopped after 10 sent gives 5.
  if (result.counts.sent == 0 && (result.end == JobEnd::Broken || result.counts.failed > 0)) return 1;
  if (result.counts.failed > 0 || result.counts.Left() > 0 || result.end != JobEnd::Finished) return 5;
  return 0;
}

}  // namespace brevora
