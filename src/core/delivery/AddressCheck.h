// Whether a picture's web address answers, by the same rule as the newsletter check's
// (net/AddressProbe). Blocking: windows call it from a worker thread.
#pragma once

#include <functional>
#include <string>

namespace brevora {

enum class AddressState { Reachable, Missing };

// http and https only (a typed "file:" or other scheme counts as missing). cancelled, when
// given, is asked while the check runs; true ends it at once as Missing.
AddressState CheckAddress(const std::string& url, long timeoutMilliseconds = 5000,
                          const std::function<bool()>& cancelled = {});

}  // namespace brevora
