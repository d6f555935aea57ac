// One picture address asked through the program's address probe.
#include "delivery/AddressCheck.h"

#include "net/AddressProbe.h"

namespace brevora {

// Probes one address on its own, with the timeout used both for connecting and for the whole time
// allowed for that address.
AddressState CheckAddress(const std::string& url, long timeoutMilliseconds, const std::function<bool()>& cancelled) {
  ProbeOptions options;
  options.connectTimeoutMs = timeoutMilliseconds;
  options.perAddressMs = timeoutMilliseconds;
  options.parallel = 1;
  options.cancelled = cancelled;
  const AddressAnswer answer = ProbeAddresses({url}, options).front();
  // Any verdict other than Reachable is reported as Missing.
  return answer.verdict == AddressVerdict::Reachable ? AddressState::Reachable : AddressState::Missing;
}

}  // namespace brevora
