// The update check's network work, on the program's libcurl set-up (net/WebConnection):
// fetching the description file and downloading the installation file. Certificates are always
// checked; only the addresses that RefusedUpdateUrl allows are used, and redirects only lead
// to HTTPS. Each transfer has a total time limit, so that a server that drips its answer
// cannot hold it for hours. Both calls block: the desktop program runs them on a worker
// thread and may cancel them from its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace brevora {

enum class TransferOutcome {
  Done,
  Refused,          // the address may not be used (plain HTTP to another computer)
  HostUnreachable,  // no connection: name unknown, nothing listening, no secure connection
  Untrusted,        // the server's certificate is not trusted (or names another server)
  NotFound,         // the server answered 404 (or another error status)
  ConnectionLost,   // the transfer broke off before its end
  Cancelled,
  TooLarge,         // the server sent more than was allowed
  Failed,           // anything else (disk full, too large)
};

struct TransferResult {
  TransferOutcome outcome = TransferOutcome::Failed;
  long httpStatus = 0;
  std::string detail;  // libcurl's or the system's reason, for the message
};

// The description is a few lines: a server that has not sent them in this time drips them.
inline constexpr long kDescriptionTimeLimitMs = 30 * 1000;

// The time a download of size bytes may take in all: two minutes, and a second for every
// 16 KB (a slow line, not a dripping server).
long DownloadTimeLimitMs(std::uint64_t size);

struct TransferOptions {
  std::string caFile;  // extra certificate authority (tests); empty: the system's
  long timeLimitMs = 0;  // the whole transfer; 0: the call's own limit (above)
  std::atomic<bool>* cancel = nullptr;
  // Bytes so far and the total (0 when unknown); called from the transfer's thread.
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// The text at url, at most maxBytes long.
TransferResult FetchUpdateText(const std::string& url, std::string& text, const TransferOptions& options,
                               std::size_t maxBytes = 64 * 1024);

// Downloads url into target (created with owner-only rights, replaced when there); a
// transfer that does not end with Done leaves no file behind. At most maxBytes are taken.
TransferResult DownloadUpdateFile(const std::string& url, const std::filesystem::path& target,
                                  const TransferOptions& options, std::uint64_t maxBytes);

}  // namespace brevora
