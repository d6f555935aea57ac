// The reachability check through libcurl.
#include "delivery/AddressCheck.h"

#include <curl/curl.h>

#include <mutex>

namespace brevora {

namespace {

void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body is not wanted: the first bytes end the transfer.
size_t StopAtBody(char*, size_t, size_t, void*) { return 0; }

int AskCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* predicate = static_cast<const std::function<bool()>*>(cancelled);
  return *predicate && (*predicate)() ? 1 : 0;
}

long AskStatus(const std::string& url, long timeoutMilliseconds, bool head, const std::function<bool()>& cancelled) {
  CURL* curl = curl_easy_init();
  if (!curl) return 0;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMilliseconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMilliseconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Brevora");
  curl_easy_setopt(curl, CURLOPT_NOBODY, head ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, StopAtBody);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AskCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  // A GET stopped by StopAtBody ends with a write error after the status arrived.
  if (result == CURLE_OK || result == CURLE_WRITE_ERROR) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  return status;
}

bool Success(long status) { return status >= 200 && status < 300; }

}  // namespace

AddressState CheckAddress(const std::string& url, long timeoutMilliseconds, const std::function<bool()>& cancelled) {
  InitialiseOnce();
  if (Success(AskStatus(url, timeoutMilliseconds, true, cancelled))) return AddressState::Reachable;
  if (cancelled && cancelled()) return AddressState::Missing;
  // Some servers refuse HEAD (405, 501) or close the connection on it; GET decides.
  return Success(AskStatus(url, timeoutMilliseconds, false, cancelled)) ? AddressState::Reachable
                                                                         : AddressState::Missing;
}

}  // namespace brevora
