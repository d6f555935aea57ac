// The newsletter check's addresses: each distinct one asked once through the address probe,
// its answer turned into findings for every place that uses it.
#include "check/AddressRequests.h"

#include <chrono>
#include <map>
#include <string>

#include "net/AddressProbe.h"

namespace brevora {

namespace {

// notCheckedValue: 0 when the deadline came first, else the cap of addresses that was reached.
CheckFinding FindingOf(const AddressToRequest& address, const AddressAnswer& answer, std::size_t notCheckedValue,
                       bool& any) {
  // any starts true because every verdict except Reachable becomes a finding. A reachable address
  // is reported only as a plain-http link whose https answer exists, and a picture never is.
  any = true;
  CheckFinding finding;
  finding.where = address.where;
  finding.subject = address.url;
  finding.value = answer.status;
  finding.detail = answer.detail;
  const bool picture = address.role == AddressRole::Picture;
  switch (answer.verdict) {
    case AddressVerdict::Reachable:
      any = answer.httpsAvailable && !picture;
      finding.kind = FindingKind::LinkInsecure;
      // Insecure links carry no status, and DescribeFinding prints none for them.
      finding.value = 0;
      break;
    case AddressVerdict::ErrorStatus:
      finding.kind = picture ? FindingKind::PictureAddressBroken : FindingKind::LinkBroken;
      break;
    case AddressVerdict::Unreachable:
      finding.kind = picture ? FindingKind::PictureAddressBroken : FindingKind::LinkUnreachable;
      break;
    case AddressVerdict::Certificate:
      finding.kind = picture ? FindingKind::PictureAddressBroken : FindingKind::LinkCertificate;
      break;
    case AddressVerdict::NotChecked:
      finding.kind = FindingKind::AddressNotChecked;
      // 0 tells DescribeFinding that the deadline passed, and a nonzero value gives the cap: 1000
      // reads "more than 1000 addresses".
      finding.value = static_cast<std::int64_t>(notCheckedValue);
      break;
  }
  return finding;
}

}  // namespace

std::vector<CheckFinding> RequestAddresses(const std::vector<AddressToRequest>& addresses, const RequestOptions& options,
                                           const RequestProgress& progress, const std::atomic<bool>* cancel) {
  // urls keeps each distinct address once, in order of first use. indexOf maps an address to its
  // slot, which is also its slot in answers.
  std::vector<std::string> urls;
  std::map<std::string, std::size_t> indexOf;
  for (const AddressToRequest& address : addresses) {
    if (indexOf.emplace(address.url, urls.size()).second) urls.push_back(address.url);
  }
  const std::size_t distinct = urls.size();
  // Only the first maxAddresses distinct addresses are probed.
  if (urls.size() > options.maxAddresses) urls.resize(options.maxAddresses);

  ProbeOptions probe;
  probe.connectTimeoutMs = options.connectTimeoutMs;
  probe.perAddressMs = options.totalTimeoutMs;
  probe.parallel = options.parallel;
  probe.askHttps = options.tryHttps;
  probe.caFile = options.caFile;
  if (options.deadlineMs > 0) probe.deadline = Deadline::In(std::chrono::milliseconds(options.deadlineMs));
  if (cancel) probe.cancelled = [cancel] { return cancel->load(); };
  // progress is captured by reference, which holds because ProbeAddresses returns before this
  // function does. The total passed on is the distinct count, addresses beyond the cap included.
  if (progress) probe.progress = [&progress, distinct](std::size_t done, std::size_t) { progress(done, distinct); };
  std::vector<AddressAnswer> answers = ProbeAddresses(urls, probe);
  answers.resize(distinct);  // the addresses beyond the cap: not checked

  // Read after the probe. Once cancelled, every unanswered address is dropped, those beyond the
  // cap too, while answered ones are still reported.
  const bool cancelled = cancel && cancel->load();
  std::vector<CheckFinding> findings;
  for (const AddressToRequest& address : addresses) {
    const std::size_t index = indexOf[address.url];
    const AddressAnswer& answer = answers[index];
    // An address left unanswered by a cancel has no outcome to report.
    if (cancelled && answer.verdict == AddressVerdict::NotChecked) continue;
    bool any = false;
    // Each use gets its own finding from the shared answer. An index at or beyond the cap marks
    // the address as capped rather than timed out: with a cap of 1000, the 1001st distinct address
    // has index 1000.
    CheckFinding finding = FindingOf(address, answer, index >= options.maxAddresses ? options.maxAddresses : 0, any);
    if (any) findings.push_back(std::move(finding));
  }
  return findings;
}

// Content findings come first and web findings after. This path reports no progress and cannot be
// cancelled.
std::vector<CheckFinding> RunNewsletterCheck(const CheckInput& input, const RequestOptions& options, bool requestAddresses) {
  std::vector<CheckFinding> findings = CheckContent(input);
  if (requestAddresses) {
    std::vector<CheckFinding> web = RequestAddresses(AddressesToRequest(input), options);
    findings.insert(findings.end(), web.begin(), web.end());
  }
  return findings;
}

}  // namespace brevora
