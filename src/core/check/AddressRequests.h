// The network part of the newsletter check: every web address of the newsletter asked by the
// program's one address probe (net/AddressProbe), with a limit per address and one for the
// whole check. Runs on the caller's thread; the desktop program calls it from a worker thread
// and may cancel it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "check/NewsletterCheck.h"
#include "net/WebConnection.h"

namespace brevora {

inline constexpr long kDefaultCheckDeadlineMs = 120 * 1000;
inline constexpr std::size_t kMaxCheckedAddresses = 1000;

struct RequestOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;  // each request of an address
  // The whole check: addresses not answered by then are reported as not checked.
  long deadlineMs = kDefaultCheckDeadlineMs;
  // At most this many distinct addresses are asked; the rest are reported as not checked.
  std::size_t maxAddresses = kMaxCheckedAddresses;
  int parallel = 8;
  // Asks plain http addresses once more over https, to report those that have it.
  bool tryHttps = true;
  // The certificate authorities to trust instead of the system's (empty: the system's).
  std::string caFile;
};

// Called on the requesting thread after each distinct address is answered.
using RequestProgress = std::function<void(std::size_t done, std::size_t total)>;

// The findings of the addresses: unreachable, error statuses, certificate errors, plain http
// where https exists (links), pictures that do not load. Each distinct address is requested
// once; its finding is reported for every place that uses it. Addresses left when the deadline
// passes or beyond the cap are findings "not checked"; a cancel stops at once and reports
// nothing about the addresses not answered.
std::vector<CheckFinding> RequestAddresses(const std::vector<AddressToRequest>& addresses, const RequestOptions& options,
                                           const RequestProgress& progress = {},
                                           const std::atomic<bool>* cancel = nullptr);

// The whole check: content and addresses, in the newsletter's order per kind of finding.
std::vector<CheckFinding> RunNewsletterCheck(const CheckInput& input, const RequestOptions& options, bool requestAddresses);

}  // namespace brevora
