// Asks web addresses with libcurl's multi interface: one thread, many transfers at once, each
// in up to three steps (HEAD, GET when HEAD was refused, and a HEAD over https for plain http
// addresses that answered).
#include "net/AddressProbe.h"

#include <deque>
#include <map>
#include <memory>

namespace brevora {

namespace {

enum class Step { Head, Get, HttpsProbe };

struct Transfer {
  std::size_t index = 0;
  Step step = Step::Head;
  bool bodyStarted = false;  // GET: stopped on purpose once the answer began
  std::string url;
  bool cutByDeadline = false;  // its time limit is what was left of the deadline
};

size_t StopAtBody(char*, size_t, size_t, void* userdata) {
  // The status line and headers say all that is needed; the body is not downloaded.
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

bool StartsWithHttp(const std::string& url) {
  if (url.size() < 7) return false;
  std::string scheme = url.substr(0, 7);
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return scheme == "http://";
}

class MultiProbe {
 public:
  explicit MultiProbe(const ProbeOptions& options) : options_(options), multi_(curl_multi_init()) {}
  ~MultiProbe() {
    for (auto& [easy, transfer] : active_) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
  }
  MultiProbe(const MultiProbe&) = delete;
  MultiProbe& operator=(const MultiProbe&) = delete;

  std::vector<AddressAnswer> Run(const std::vector<std::string>& urls) {
    answers_.resize(urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) waiting_.push_back({i, Step::Head, false, urls[i], false});
    while (!waiting_.empty() || !active_.empty()) {
      if (options_.cancelled && options_.cancelled()) break;
      if (options_.deadline.passed()) break;
      StartWaiting();
      int running = 0;
      curl_multi_perform(multi_, &running);
      CollectFinished();
      if (!active_.empty()) curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
    }
    // Whatever is still open keeps the verdict it had: NotChecked unless an earlier step
    // already found the address reachable.
    return answers_;
  }

 private:
  void StartWaiting() {
    while (!waiting_.empty() && static_cast<int>(active_.size()) < options_.parallel) {
      auto transfer = std::make_unique<Transfer>(waiting_.front());
      waiting_.pop_front();
      CURL* easy = curl_easy_init();
      if (!easy) {
        Finish(transfer->index, AddressVerdict::Unreachable, 0, "out of memory");
        continue;
      }
      ConnectionSetup setup;
      setup.caFile = options_.caFile;
      setup.connectTimeoutMs =
          transfer->step == Step::HttpsProbe ? std::min(options_.connectTimeoutMs, 3000L) : options_.connectTimeoutMs;
      setup.transferTimeoutMs = options_.perAddressMs;
      setup.deadline = options_.deadline;
      transfer->cutByDeadline = setup.deadline.TransferLimitMs(setup.transferTimeoutMs) < setup.transferTimeoutMs;
      ApplyConnectionSetup(easy, setup);
      curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, IgnoreHeaders);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, StopAtBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
      curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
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
    // A transfer cut short by the deadline has no verdict of its own: it stays NotChecked.
    if (!answered && code == CURLE_OPERATION_TIMEDOUT && transfer.cutByDeadline) return;
    switch (transfer.step) {
      case Step::HttpsProbe:
        // Any answer over a verified connection short of an error page means https works.
        answers_[transfer.index].httpsAvailable = answered && (status < 400 || status == 405 || status == 501);
        Done();
        return;
      case Step::Head:
        if ((answered && status >= 400) || (!answered && !IsFinalError(code))) {
          waiting_.push_back({transfer.index, Step::Get, false, transfer.url, false});  // some servers refuse HEAD
          return;
        }
        break;
      case Step::Get:
        break;
    }
    if (answered && status < 400) {
      answers_[transfer.index].verdict = AddressVerdict::Reachable;
      answers_[transfer.index].status = status;
      if (options_.askHttps && StartsWithHttp(transfer.url) && StartsWithHttp(effectiveUrl)) {
        waiting_.push_back({transfer.index, Step::HttpsProbe, false, "https://" + transfer.url.substr(7), false});
        return;
      }
      Done();
    } else if (answered) {
      Finish(transfer.index, AddressVerdict::ErrorStatus, status, {});
    } else {
      Finish(transfer.index, IsCertificateError(code) ? AddressVerdict::Certificate : AddressVerdict::Unreachable, 0,
             curl_easy_strerror(code));
    }
  }

  void Finish(std::size_t index, AddressVerdict verdict, long status, std::string detail) {
    answers_[index].verdict = verdict;
    answers_[index].status = status;
    answers_[index].detail = std::move(detail);
    Done();
  }

  void Done() {
    ++done_;
    if (options_.progress) options_.progress(done_, answers_.size());
  }

  const ProbeOptions& options_;
  CURLM* multi_;
  std::vector<AddressAnswer> answers_;
  std::deque<Transfer> waiting_;
  std::map<CURL*, std::unique_ptr<Transfer>> active_;
  std::size_t done_ = 0;
};

}  // namespace

std::vector<AddressAnswer> ProbeAddresses(const std::vector<std::string>& urls, const ProbeOptions& options) {
  StartCurlOnce();
  return MultiProbe(options).Run(urls);
}

}  // namespace brevora
