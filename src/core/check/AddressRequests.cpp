// Requests the newsletter's web addresses with libcurl's multi interface: one thread, many
// transfers at once, each in up to three steps (HEAD, GET when HEAD was refused, and a HEAD
// over https for plain http addresses that answered).
#include "check/AddressRequests.h"

#include <curl/curl.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/TextUtils.h"

namespace brevora {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

enum class Step { Head, Get, HttpsProbe };

enum class Outcome { Ok, Broken, Unreachable, Certificate };

// What became of one distinct address.
struct AddressResult {
  std::string url;
  Outcome outcome = Outcome::Ok;
  long status = 0;
  std::string detail;
  bool httpsAvailable = false;
};

struct Transfer {
  std::size_t result = 0;  // index into the results
  Step step = Step::Head;
  bool bodyStarted = false;  // GET: stopped on purpose once the answer began
  std::string url;
};

size_t StopAtBody(char*, size_t, size_t, void* userdata) {
  // The status line and headers say all the check needs; the body is not downloaded.
  static_cast<Transfer*>(userdata)->bodyStarted = true;
  return 0;
}

size_t IgnoreHeaders(char*, size_t size, size_t count, void*) { return size * count; }

bool IsCertificateError(CURLcode code) {
  return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_ISSUER_ERROR ||
         code == CURLE_SSL_PINNEDPUBKEYNOTMATCH || code == CURLE_SSL_CERTPROBLEM;
}

// Errors after which a GET would meet the same wall.
bool IsFinalError(CURLcode code) {
  return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT ||
         code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL || IsCertificateError(code);
}

class MultiRequester {
 public:
  MultiRequester(const RequestOptions& options, const RequestProgress& progress, const std::atomic<bool>* cancel)
      : options_(options), progress_(progress), cancel_(cancel), multi_(curl_multi_init()) {}
  ~MultiRequester() {
    for (auto& [easy, transfer] : active_) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
  }
  MultiRequester(const MultiRequester&) = delete;
  MultiRequester& operator=(const MultiRequester&) = delete;

  std::vector<AddressResult> Run(std::vector<std::string> urls) {
    results_.resize(urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) {
      results_[i].url = urls[i];
      waiting_.push_back({i, Step::Head, false, urls[i]});
    }
    while (!waiting_.empty() || !active_.empty()) {
      if (cancel_ && cancel_->load()) break;
      StartWaiting();
      int running = 0;
      curl_multi_perform(multi_, &running);
      CollectFinished();
      if (!active_.empty()) curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
    }
    return results_;
  }

 private:
  void StartWaiting() {
    while (!waiting_.empty() && static_cast<int>(active_.size()) < options_.parallel) {
      auto transfer = std::make_unique<Transfer>(waiting_.front());
      waiting_.pop_front();
      CURL* easy = curl_easy_init();
      if (!easy) {
        Finish(transfer->result, Outcome::Unreachable, 0, "out of memory");
        continue;
      }
      const bool probe = transfer->step == Step::HttpsProbe;
      curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, probe ? std::min(options_.connectTimeoutMs, 3000L) : options_.connectTimeoutMs);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
      curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0 (compatible; Brevora newsletter check)");
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, IgnoreHeaders);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, StopAtBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
      curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
      if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
      if (transfer->step != Step::Get) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      curl_multi_add_handle(multi_, easy);
      active_.emplace(easy, std::move(transfer));
    }
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      char* effective = nullptr;
      curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
      const std::string effectiveUrl = effective ? effective : "";
      auto found = active_.find(easy);
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      active_.erase(found);
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
      Handle(*transfer, code, status, effectiveUrl);
    }
  }

  void Handle(const Transfer& transfer, CURLcode code, long status, const std::string& effectiveUrl) {
    const bool answered = code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.bodyStarted);
    switch (transfer.step) {
      case Step::HttpsProbe:
        // Any answer over a verified connection short of an error page means https works.
        results_[transfer.result].httpsAvailable = answered && (status < 400 || status == 405 || status == 501);
        Done();
        return;
      case Step::Head:
        if ((answered && status >= 400) || (!answered && !IsFinalError(code))) {
          waiting_.push_back({transfer.result, Step::Get, false, transfer.url});  // some servers refuse HEAD
          return;
        }
        break;
      case Step::Get:
        break;
    }
    if (answered && status < 400) {
      results_[transfer.result].outcome = Outcome::Ok;
      results_[transfer.result].status = status;
      if (options_.tryHttps && StartsWithHttp(transfer.url) && StartsWithHttp(effectiveUrl)) {
        waiting_.push_back({transfer.result, Step::HttpsProbe, false, "https://" + transfer.url.substr(7)});
        return;
      }
      Done();
    } else if (answered) {
      Finish(transfer.result, Outcome::Broken, status, {});
    } else {
      Finish(transfer.result, IsCertificateError(code) ? Outcome::Certificate : Outcome::Unreachable, 0,
             curl_easy_strerror(code));
    }
  }

  static bool StartsWithHttp(const std::string& url) { return LowerAscii(url.substr(0, 7)) == "http://"; }

  void Finish(std::size_t result, Outcome outcome, long status, std::string detail) {
    results_[result].outcome = outcome;
    results_[result].status = status;
    results_[result].detail = std::move(detail);
    Done();
  }

  void Done() {
    ++done_;
    if (progress_) progress_(done_, results_.size());
  }

  const RequestOptions& options_;
  const RequestProgress& progress_;
  const std::atomic<bool>* cancel_;
  CURLM* multi_;
  std::vector<AddressResult> results_;
  std::deque<Transfer> waiting_;
  std::map<CURL*, std::unique_ptr<Transfer>> active_;
  std::size_t done_ = 0;
};

CheckFinding FindingOf(const AddressToRequest& address, const AddressResult& result, bool& any) {
  any = true;
  CheckFinding finding;
  finding.where = address.where;
  finding.subject = address.url;
  finding.value = result.status;
  finding.detail = result.detail;
  const bool picture = address.role == AddressRole::Picture;
  switch (result.outcome) {
    case Outcome::Ok:
      any = result.httpsAvailable && !picture;
      finding.kind = FindingKind::LinkInsecure;
      finding.value = 0;
      break;
    case Outcome::Broken:
      finding.kind = picture ? FindingKind::PictureAddressBroken : FindingKind::LinkBroken;
      break;
    case Outcome::Unreachable:
      finding.kind = picture ? FindingKind::PictureAddressBroken : FindingKind::LinkUnreachable;
      break;
    case Outcome::Certificate:
      finding.kind = picture ? FindingKind::PictureAddressBroken : FindingKind::LinkCertificate;
      break;
  }
  return finding;
}

}  // namespace

std::vector<CheckFinding> RequestAddresses(const std::vector<AddressToRequest>& addresses, const RequestOptions& options,
                                           const RequestProgress& progress, const std::atomic<bool>* cancel) {
  InitCurlOnce();
  std::vector<std::string> urls;
  std::map<std::string, std::size_t> indexOf;
  for (const AddressToRequest& address : addresses) {
    if (indexOf.emplace(address.url, urls.size()).second) urls.push_back(address.url);
  }
  const std::vector<AddressResult> results = MultiRequester(options, progress, cancel).Run(urls);
  const bool cancelled = cancel && cancel->load();
  std::vector<CheckFinding> findings;
  for (const AddressToRequest& address : addresses) {
    const AddressResult& result = results[indexOf[address.url]];
    // An address left unanswered by a cancel has no outcome to report.
    if (cancelled && result.outcome == Outcome::Ok) continue;
    bool any = false;
    CheckFinding finding = FindingOf(address, result, any);
    if (any) findings.push_back(std::move(finding));
  }
  return findings;
}

std::vector<CheckFinding> RunNewsletterCheck(const CheckInput& input, const RequestOptions& options, bool requestAddresses) {
  std::vector<CheckFinding> findings = CheckContent(input);
  if (requestAddresses) {
    std::vector<CheckFinding> web = RequestAddresses(AddressesToRequest(input), options);
    findings.insert(findings.end(), web.begin(), web.end());
  }
  return findings;
}

}  // namespace brevora
