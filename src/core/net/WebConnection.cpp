// The program's libcurl set-up, shared by every kind of transfer.
#include "net/WebConnection.h"

#include <algorithm>
#include <mutex>

namespace brevora {

namespace {

// One name for every request: Mozilla-compatible, because some web servers refuse requests
// that do not look like a browser's.
constexpr char kUserAgent[] = "Mozilla/5.0 (compatible; Brevora)";

}  // namespace

Deadline Deadline::In(std::chrono::milliseconds span) {
  Deadline deadline;
  deadline.set_ = true;
  deadline.end_ = std::chrono::steady_clock::now() + span;
  return deadline;
}

bool Deadline::passed() const { return set_ && std::chrono::steady_clock::now() >= end_; }

// An unset deadline returns ownLimitMs unchanged. Otherwise, with own 10000 and 4000 ms left, the
// result is 4000; with own 0, it is also 4000. A deadline already passed gives 1 ms, so the
// transfer times out at once instead of running unlimited.
long Deadline::TransferLimitMs(long ownLimitMs) const {
  if (!set_) return ownLimitMs;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
  const long leftMs = std::max<long>(1, static_cast<long>(left.count()));  // 0 would mean "no limit"
  return ownLimitMs > 0 ? std::min(ownLimitMs, leftMs) : leftMs;
}

// call_once makes concurrent first callers wait until the single curl_global_init has finished.
void StartCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void ApplyConnectionSetup(CURL* h, const ConnectionSetup& setup) {
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, setup.protocols.c_str());
  switch (setup.redirects) {
    // Following is switched off explicitly rather than left to libcurl's default.
    case RedirectRule::None:
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
      break;
    case RedirectRule::WebOnly:
    case RedirectRule::HttpsOnly:
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
      curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                       setup.redirects == RedirectRule::HttpsOnly ? "https" : "http,https");
      break;
  }
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // Level 2 makes libcurl require that the certificate names the host that was asked.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!setup.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, setup.caFile.c_str());
  const long transferMs = setup.deadline.TransferLimitMs(setup.transferTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, transferMs);
  long connectMs = setup.connectTimeoutMs;
  // The connect limit never exceeds the transfer limit. Connect 10000 with transfer 4000 gives
  // 4000, and connect 0 with transfer 4000 also gives 4000. A transfer limit of 0 leaves the
  // connect limit as set.
  if (transferMs > 0) connectMs = connectMs > 0 ? std::min(connectMs, transferMs) : transferMs;
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  if (setup.stallSeconds > 0) {
    // Fewer than 1 byte per second for stallSeconds ends the transfer.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, setup.stallSeconds);
  }
}

CurlEasy NewConnection(const ConnectionSetup& setup) {
  StartCurlOnce();
  // A null handle is returned without the set-up being applied.
  CurlEasy handle(curl_easy_init());
  if (handle) ApplyConnectionSetup(handle.get(), setup);
  return handle;
}

}  // namespace brevora
