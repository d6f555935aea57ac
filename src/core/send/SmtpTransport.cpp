// SMTP submission over libcurl. The server's replies are read from libcurl's incoming
// protocol lines; what goes out (the login among it) is never looked at or kept.
#include "send/SmtpTransport.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/WebConnection.h"

namespace brevora {

namespace {

// Holds the message being sent and how much of it libcurl has already read; it lives on Send's
// stack for one transfer only.
struct Upload {
  const std::string* message = nullptr;
  std::size_t offset = 0;
};

// The read callback copies up to size*count bytes starting at offset and moves offset on. Once the
// whole message is taken it returns 0, which ends the upload. For example, a 10000-byte message
// read through a 4096-byte buffer gives 4096, 4096, 1808, then 0.
std::size_t ReadMessage(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t left = upload->message->size() - upload->offset;
  const std::size_t n = std::min(left, size * count);
  std::memcpy(buffer, upload->message->data() + upload->offset, n);
  upload->offset += n;
  return n;
}

// The server's reply lines of one transfer (the greeting and QUIT's "221" among them).
using ReplyLines = std::vector<std::string>;

// Only CURLINFO_HEADER_IN, the server's protocol lines, is kept, so outgoing data such as the
// login never lands in lines. The callback returns 0 in every case.
int KeepReplies(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
  if (type != CURLINFO_HEADER_IN) return 0;
  auto* lines = static_cast<ReplyLines*>(user);
  std::string line(data, size);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Trailing CR and LF are stripped, so "250 OK\r\n" becomes "250 OK". Empty lines are dropped,
  // and at most 200 lines are kept per transfer.
  if (!line.empty() && lines->size() < 200) lines->push_back(std::move(line));
  return 0;
}

// The last line of the reply that decided the transfer (its code is libcurl's response code).
std::string DecidingReply(const ReplyLines& lines, long code) {
  // Searches from the end for the last line starting with the code's digits. With code 550 and the
  // lines "220 ready", "250 ok", "550 5.1.1 unknown", it returns the third line. With no match it
  // returns the last line, or the bare code when no lines were kept.
  const std::string prefix = std::to_string(code);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->rfind(prefix, 0) == 0) return *it;
  }
  return lines.empty() ? prefix : lines.back();
}

// The listed libcurl errors count as CannotConnect whatever the reply. Any other failure is judged
// by the reply code: 4xx is Temporary, 500 and above is Permanent, and anything else, such as 0
// when no reply came, is ConnectionLost.
SmtpReply::Outcome OutcomeOf(CURLcode code, long reply) {
  if (code == CURLE_OK) return SmtpReply::Outcome::Accepted;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return SmtpReply::Outcome::CannotConnect;
    default:
      break;
  }
  if (reply >= 400 && reply < 500) return SmtpReply::Outcome::Temporary;
  if (reply >= 500) return SmtpReply::Outcome::Permanent;
  return SmtpReply::Outcome::ConnectionLost;
}

}  // namespace

struct SmtpTransport::Handle {
  CURL* curl = nullptr;
  ~Handle() {
    if (curl) curl_easy_cleanup(curl);  // says QUIT on the open connection
  }
};

// Only caFile comes from the environment; the timeouts keep their defaults of 30, 120 and 900
// seconds.
SmtpOptions SmtpOptionsFromEnvironment() {
  SmtpOptions options;
  if (const char* ca = std::getenv("BREVORA_SMTP_CA_FILE")) options.caFile = ca;
  return options;
}

std::string SmtpUrl(const SenderAccount& account) {
  std::string host = account.server;
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";  // an IPv6 address
  return std::string(account.security == SmtpSecurity::Tls ? "smtps://" : "smtp://") + host + ":" +
         std::to_string(account.port);
}

SmtpTransport::SmtpTransport(SenderAccount account, std::string password, SmtpOptions options)
    : account_(std::move(account)), password_(std::move(password)), options_(std::move(options)) {}

SmtpTransport::~SmtpTransport() = default;

void SmtpTransport::Disconnect() { handle_.reset(); }

// The handle is created lazily and cached, so later calls reuse the same connection until
// Disconnect. When NewConnection fails, handle_ stays empty and the next call tries again.
void* SmtpTransport::Curl() {
  if (handle_) return handle_->curl;
  ConnectionSetup setup;
  setup.protocols = "smtp,smtps";
  setup.redirects = RedirectRule::None;
  setup.caFile = options_.caFile;
  setup.connectTimeoutMs = options_.connectTimeoutSeconds * 1000;
  setup.transferTimeoutMs = options_.mailTimeoutSeconds * 1000;
  setup.stallSeconds = options_.stallSeconds;
  CurlEasy connection = NewConnection(setup);
  if (!connection) return nullptr;
  handle_ = std::make_unique<Handle>();
  // Ownership moves from CurlEasy into Handle, whose destructor cleans the handle up.
  CURL* h = handle_->curl = connection.release();
  curl_easy_setopt(h, CURLOPT_URL, SmtpUrl(account_).c_str());
  // STARTTLS is required, never optional: a server that does not offer it is refused.
  curl_easy_setopt(h, CURLOPT_USE_SSL,
                   account_.security == SmtpSecurity::None ? static_cast<long>(CURLUSESSL_NONE)
                                                           : static_cast<long>(CURLUSESSL_ALL));
  // Login options are set only when the account names a user; otherwise no login is attempted.
  if (!account_.user.empty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, account_.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password_.c_str());
  }
  return h;
}

// The debug hook and error buffer point at locals, so they are set for this one transfer and
// unhooked before returning.
SmtpReply SmtpTransport::Perform(void* handle) {
  CURL* h = static_cast<CURL*>(handle);
  ReplyLines lines;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);  // the replies reach KeepReplies, nothing is printed
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, KeepReplies);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &lines);
  const CURLcode code = curl_easy_perform(h);
  long reply = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, nullptr);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);

  SmtpReply result;
  result.outcome = OutcomeOf(code, reply);
  result.code = static_cast<int>(reply);
  // Accepted, Temporary and Permanent outcomes, and a refused login the server answered, carry the
  // server's own reply line. Other failures carry libcurl's error buffer, or its generic text when
  // the buffer is empty.
  if (result.outcome == SmtpReply::Outcome::Accepted || result.outcome == SmtpReply::Outcome::Temporary ||
      result.outcome == SmtpReply::Outcome::Permanent || (code == CURLE_LOGIN_DENIED && reply > 0)) {
    result.text = DecidingReply(lines, reply);
  } else {
    result.text = error[0] ? error : curl_easy_strerror(code);
  }
  return result;
}

SmtpReply SmtpTransport::Send(const std::string& from, const std::string& to, const std::string& message) {
  CURL* h = static_cast<CURL*>(Curl());
  if (!h) return SmtpReply{SmtpReply::Outcome::CannotConnect, 0, "libcurl could not start"};
  const std::string mailFrom = "<" + from + ">";
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
  Upload upload{&message, 0};
  // Clears a NOOP left behind by Test, so this transfer sends the mail.
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadMessage);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  const SmtpReply reply = Perform(h);
  // MAIL_RCPT is cleared before the list is freed, so the handle never keeps pointing at freed
  // memory.
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
  curl_easy_setopt(h, CURLOPT_READDATA, nullptr);
  curl_slist_free_all(recipients);
  return reply;
}

// Sends NOOP with no upload and no recipient. Afterwards it restores CUSTOMREQUEST and NOBODY, so
// a later Send on the same connection makes a normal mail transfer.
SmtpReply SmtpTransport::Test() {
  CURL* h = static_cast<CURL*>(Curl());
  if (!h) return SmtpReply{SmtpReply::Outcome::CannotConnect, 0, "libcurl could not start"};
  curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NOOP");
  curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  SmtpReply reply = Perform(h);
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
  return reply;
}

}  // namespace brevora
