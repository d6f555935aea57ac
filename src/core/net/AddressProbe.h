// Whether web addresses answer: the one rule for "reachable" that the newsletter check and
// the external-pictures window share. Each address is asked with HEAD, with GET where the
// server refuses HEAD, redirects followed; several addresses at a time, on the caller's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "net/WebConnection.h"

namespace brevora {

enum class AddressVerdict {
  Reachable,    // the last answer after the redirects has a status below 400
  ErrorStatus,  // the server answers with an error status (404, 500, ...)
  Unreachable,  // no answer: unknown host, refused, timed out, not an http(s) address
  Certificate,  // the secure connection's certificate is not valid
  NotChecked,   // not asked: cancelled, or the deadline came first
};

struct AddressAnswer {
  AddressVerdict verdict = AddressVerdict::NotChecked;
  long status = 0;
  std::string detail;            // libcurl's reason when there was no answer
  bool httpsAvailable = false;   // askHttps: the plain http address answers over https too
};

struct ProbeOptions {
  long connectTimeoutMs = 5000;
  long perAddressMs = 10000;  // each request of an address
  int parallel = 8;
  // Asks reachable plain http addresses once more over https, to report those that have it.
  bool askHttps = false;
  std::string caFile;
  // The end of the whole probe: addresses not answered by then stay NotChecked.
  Deadline deadline;
  // Asked between steps; true ends the probe at once, the rest NotChecked.
  std::function<bool()> cancelled;
  // Called on the probing thread after each address is answered.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// One answer per address, in the same order (give each address once).
std::vector<AddressAnswer> ProbeAddresses(const std::vector<std::string>& urls, const ProbeOptions& options);

}  // namespace brevora
