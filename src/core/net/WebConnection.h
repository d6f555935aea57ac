// The one libcurl set-up of the program: every connection it opens (the newsletter check's
// addresses, the picture addresses of the external-pictures window, the update transfers, the
// mail server of a list send) gets its user agent, time limits, TLS checks and trusted
// certificates here, so that they cannot drift apart.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>

namespace brevora {

// The end of a whole job (a check of many addresses, a download): every transfer of the job
// ends by then, whatever its own limit. A default Deadline never passes.
class Deadline {
 public:
  Deadline() = default;
  static Deadline In(std::chrono::milliseconds span);

  bool set() const { return set_; }
  bool passed() const;
  // The time limit for a transfer that may itself take ownLimitMs (0: no limit of its own),
  // cut to what is left of the deadline; 0 only when neither limits it (libcurl's "none").
  long TransferLimitMs(long ownLimitMs) const;

 private:
  bool set_ = false;
  std::chrono::steady_clock::time_point end_{};
};

// Which redirects a web transfer follows.
enum class RedirectRule {
  None,       // mail servers, and anything that must not be sent elsewhere
  WebOnly,    // to http or https addresses
  HttpsOnly,  // to https addresses only (the update server)
};

struct ConnectionSetup {
  // The schemes the address may have, as libcurl names them ("http,https", "smtp,smtps").
  std::string protocols = "http,https";
  RedirectRule redirects = RedirectRule::WebOnly;
  // The certificate authorities to trust instead of the system's (tests); empty: the system's.
  std::string caFile;
  long connectTimeoutMs = 10000;
  long transferTimeoutMs = 0;  // one transfer from start to end; 0: only the deadline
  // A transfer that receives nothing for this long ends (0: never). A server that drips bytes
  // is caught by transferTimeoutMs and the deadline instead.
  long stallSeconds = 0;
  Deadline deadline;
};

// At most this many redirects are followed by any transfer.
inline constexpr long kMaxRedirects = 5;

struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

// libcurl's global start, once per process, before any handle is made.
void StartCurlOnce();

// A handle with the set-up applied (empty when libcurl cannot make one). Certificates and host
// names are always checked; no signals are used, so that worker threads may call it.
CurlEasy NewConnection(const ConnectionSetup& setup);

// Applies the set-up to a handle made elsewhere (a multi transfer reuses this).
void ApplyConnectionSetup(CURL* handle, const ConnectionSetup& setup);

}  // namespace brevora
