// libcurl transfers of the update check.
#include "update/UpdateTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "net/WebConnection.h"
#include "update/UpdateRules.h"

namespace brevora {

namespace {

// What a transfer collects: into memory (the description) or into a file (the download).
struct Sink {
  // When text is set, chunks are appended to it and fd is not used; otherwise they are written to
  // fd.
  std::string* text = nullptr;
  int fd = -1;
  std::uint64_t written = 0;
  // The most bytes taken in all; a chunk that would go past it ends the transfer.
  std::uint64_t limit = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  // Set by Run before the transfer starts, so that Progress can reach cancel and progress through
  // the same user pointer.
  const TransferOptions* options = nullptr;
};

// libcurl's write callback. Returning fewer bytes than offered makes libcurl stop with a write
// error. The flags tooLarge and writeFailed tell Run which reason it was, since the CURLcode alone
// cannot. The limit is checked before anything is kept, so a chunk that would cross it is dropped
// whole: with limit 100 and 90 written, a 20-byte chunk ends the transfer and the 90 bytes stay.
size_t WriteChunk(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  if (sink->written + bytes > sink->limit) {
    sink->tooLarge = true;
    return 0;
  }
  if (sink->text) {
    sink->text->append(data, bytes);
  } else {
    // A write may take fewer bytes than asked, so it is repeated until the whole chunk is out. A
    // call interrupted by a signal is tried again.
    size_t done = 0;
    while (done < bytes) {
      const ssize_t n = ::write(sink->fd, data + done, bytes - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        sink->writeFailed = true;
        return 0;
      }
      done += static_cast<size_t>(n);
    }
  }
  sink->written += bytes;
  return bytes;
}

// A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which Run reports as
// Cancelled. total and done are libcurl's download counters and are passed on as they are.
int Progress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
  const auto* sink = static_cast<Sink*>(user);
  if (sink->options->cancel && sink->options->cancel->load()) return 1;
  if (sink->options->progress)
    sink->options->progress(static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(total));
  return 0;
}

// The address is checked before any connection is made, so a refused address never reaches
// libcurl.
TransferResult Run(const std::string& url, Sink& sink, const TransferOptions& options, long timeLimitMs) {
  TransferResult result;
  if (std::string reason = RefusedUpdateUrl(url); !reason.empty()) {
    result.outcome = TransferOutcome::Refused;
    result.detail = reason;
    return result;
  }
  ConnectionSetup setup;
  setup.protocols = "https,http";  // http only got past RefusedUpdateUrl for loopback
  setup.redirects = RedirectRule::HttpsOnly;
  setup.caFile = options.caFile;
  setup.connectTimeoutMs = 20 * 1000;
  // A limit set in options wins over the one the caller passes, whether that is the fixed
  // description limit or the download's size-based one.
  setup.transferTimeoutMs = options.timeLimitMs > 0 ? options.timeLimitMs : timeLimitMs;
  setup.stallSeconds = 60;
  CurlEasy curl = NewConnection(setup);
  if (!curl) {
    result.detail = "libcurl could not start";
    return result;
  }
  sink.options = &options;
  CURL* h = curl.get();
  // libcurl writes its detailed message here during curl_easy_perform. Being a local of this call,
  // it outlives that call.
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  // With FAILONERROR, an HTTP status of 400 or above ends the transfer as
  // CURLE_HTTP_RETURNED_ERROR, which maps to NotFound below.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteChunk);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);

  const CURLcode code = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.httpStatus);
  // libcurl's detailed text is preferred; the generic text for the code is used only when none was
  // written.
  result.detail = error[0] ? error : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OK: result.outcome = TransferOutcome::Done; break;
    case CURLE_ABORTED_BY_CALLBACK: result.outcome = TransferOutcome::Cancelled; break;
    case CURLE_HTTP_RETURNED_ERROR: result.outcome = TransferOutcome::NotFound; break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
      result.outcome = TransferOutcome::HostUnreachable;
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
      result.outcome = TransferOutcome::Untrusted;
      break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
      result.outcome = TransferOutcome::ConnectionLost;
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      result.outcome = TransferOutcome::Refused;
      break;
    default: result.outcome = TransferOutcome::Failed; break;
  }
  // Checked after the switch: the sink's flags explain a write error that the switch alone can
  // only report as Failed.
  if (sink.tooLarge) {
    result.outcome = TransferOutcome::TooLarge;
    result.detail = "the server sent more than was announced";
  } else if (sink.writeFailed) {
    result.outcome = TransferOutcome::Failed;
    result.detail = "the download could not be written to the disk";
  }
  return result;
}

}  // namespace

// Two minutes plus one second per 16 KiB, capped so that the milliseconds still fit in a long.
// 10485760 bytes give 120 + 640 = 760 seconds, which is 760000 ms.
long DownloadTimeLimitMs(std::uint64_t size) {
  const std::uint64_t seconds = 120 + size / (16 * 1024);
  return static_cast<long>(std::min<std::uint64_t>(seconds, std::numeric_limits<long>::max() / 1000) * 1000);
}

TransferResult FetchUpdateText(const std::string& url, std::string& text, const TransferOptions& options,
                               std::size_t maxBytes) {
  // Emptied first, and again on any outcome but Done, so the caller never holds part of a
  // description.
  text.clear();
  Sink sink;
  sink.text = &text;
  sink.limit = maxBytes;
  TransferResult result = Run(url, sink, options, kDescriptionTimeLimitMs);
  if (result.outcome != TransferOutcome::Done) text.clear();
  return result;
}

TransferResult DownloadUpdateFile(const std::string& url, const std::filesystem::path& target,
                                  const TransferOptions& options, std::uint64_t maxBytes) {
  std::error_code ignored;
  // Whatever is at target is removed first. With O_EXCL, open then fails instead of reusing a file
  // that has since appeared there, and O_NOFOLLOW refuses a link as the last part of the path.
  std::filesystem::remove(target, ignored);
  Sink sink;
  sink.limit = maxBytes;
  sink.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (sink.fd < 0) {
    TransferResult result;
    result.detail = "cannot create " + target.string();
    return result;
  }
  TransferResult result = Run(url, sink, options, DownloadTimeLimitMs(maxBytes));
  // A failing close can mean data never reached the disk, so it turns Done into Failed. For any
  // other outcome the earlier reason is kept.
  if (::close(sink.fd) != 0 && result.outcome == TransferOutcome::Done) {
    result.outcome = TransferOutcome::Failed;
    result.detail = "the download could not be written to the disk";
  }
  if (result.outcome != TransferOutcome::Done) std::filesystem::remove(target, ignored);
  return result;
}

}  // namespace brevora
