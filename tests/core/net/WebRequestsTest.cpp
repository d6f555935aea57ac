// The web requests against a real web server on loopback: one answer for the same address in
// the newsletter check and in the external-pictures window, the deadline of a whole check, and
// the total time limit of an update transfer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "check/AddressRequests.h"
#include "delivery/AddressCheck.h"
#include "net/AddressProbe.h"
#include "support/LoopbackServer.h"
#include "update/UpdateTransfer.h"

namespace brevora {
namespace {

using Clock = std::chrono::steady_clock;

// Each test gets its own loopback server, started from the script in the test support folder;
// server.url joins a path to the server's address.
class WebRequestsTest : public ::testing::Test {
 protected:
  testing::LoopbackServer server{std::string(BREVORA_TEST_SUPPORT) + "/check_http_server.py"};
};

// Each case has one expected answer, shared by the picture window's CheckAddress and by the
// check's RequestAddresses in both address roles.
TEST_F(WebRequestsTest, theCheckAndThePictureWindowGiveTheSameAddressTheSameAnswer) {
  struct Case {
    std::string url;
    bool reachable;
  };
  // A redirect counts by where it ends: /redirect is reachable and /redirect-missing is not. A
  // closed port and a file address are never reachable.
  const std::vector<Case> cases = {
      {server.url("/ok"), true},
      {server.url("/redirect"), true},
      {server.url("/head-refused"), true},
      {server.url("/no-location"), true},  // an answer below 400 after the redirects
      {server.url("/missing"), false},
      {server.url("/redirect-missing"), false},
      {server.url("/server-error"), false},
      {"http://127.0.0.1:1/closed", false},
      {"file:///etc/hostname", false},
  };
  RequestOptions check;
  // Both limits are 2000 ms, the same value passed to CheckAddress below, so the two sides wait
  // equally long.
  check.connectTimeoutMs = check.totalTimeoutMs = 2000;
  check.tryHttps = false;
  for (const Case& c : cases) {
    const bool window = CheckAddress(c.url, 2000) == AddressState::Reachable;
    for (AddressRole role : {AddressRole::Link, AddressRole::Picture}) {
      const std::vector<CheckFinding> findings = RequestAddresses({{c.url, role, {}}}, check);
      // An empty findings list means the address was reachable. On a mismatch, the message shows
      // the first finding's description.
      EXPECT_EQ(findings.empty(), c.reachable) << c.url << (findings.empty() ? "" : ": " + DescribeFinding(findings[0]));
    }
    EXPECT_EQ(window, c.reachable) << c.url;
  }
}

TEST_F(WebRequestsTest, addressesLeftAtTheDeadlineOrBeyondTheCapAreNotChecked) {
  // Seven addresses, two at a time, with a one-second deadline: /ok answers, and the six /slow
  // ones are still waiting when the time runs out.
  std::vector<AddressToRequest> addresses = {{server.url("/ok"), AddressRole::Link, {}}};
  // The query part keeps the six addresses distinct, so none is merged with another.
  for (int i = 0; i < 6; ++i) addresses.push_back({server.url("/slow?" + std::to_string(i)), AddressRole::Link, {}});
  RequestOptions options;
  options.totalTimeoutMs = 20000;
  options.deadlineMs = 1000;
  options.parallel = 2;
  options.tryHttps = false;
  const auto started = Clock::now();
  std::vector<CheckFinding> findings = RequestAddresses(addresses, options);
  // The deadline ends the run, not the 20-second total timeout; 2500 ms leaves room for start-up.
  EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(2500));
  ASSERT_EQ(findings.size(), 6u);
  for (const CheckFinding& f : findings) {
    EXPECT_EQ(f.kind, FindingKind::AddressNotChecked) << DescribeFinding(f);
    // A value of 0 marks the deadline as the cause; for the cap below, the value is the cap
    // itself.
    EXPECT_EQ(f.value, 0);
    EXPECT_NE(DescribeFinding(f).find("not checked (the check's time ran out)"), std::string::npos);
  }

  // The cap counts distinct addresses: a second place of the same address costs nothing.
  options.deadlineMs = 10000;
  options.maxAddresses = 2;
  // Three distinct addresses against a cap of 2. /ok, counted once for both places, and /missing
  // are checked: /missing gives LinkBroken and /ok gives nothing. /redirect is reported as not
  // checked, with value 2.
  addresses = {{server.url("/ok"), AddressRole::Link, {}},
               {server.url("/ok"), AddressRole::Picture, {}},
               {server.url("/missing"), AddressRole::Link, {}},
               {server.url("/redirect"), AddressRole::Link, {}}};
  findings = RequestAddresses(addresses, options);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].kind, FindingKind::LinkBroken);
  EXPECT_EQ(findings[1].kind, FindingKind::AddressNotChecked);
  EXPECT_EQ(findings[1].subject, server.url("/redirect"));
  EXPECT_EQ(findings[1].value, 2);
}

TEST_F(WebRequestsTest, aProbeCancelledMidwayLeavesTheRestNotChecked) {
  std::atomic<int> asked{0};
  ProbeOptions options;
  options.parallel = 1;
  // With one request at a time, progress counts the answers and cancellation turns true after the
  // first, so /slow is never asked.
  options.cancelled = [&asked] { return asked.load() >= 1; };
  options.progress = [&asked](std::size_t, std::size_t) { ++asked; };
  const std::vector<AddressAnswer> answers = ProbeAddresses({server.url("/ok"), server.url("/slow")}, options);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].verdict, AddressVerdict::Reachable);
  EXPECT_EQ(answers[1].verdict, AddressVerdict::NotChecked);
}

TEST_F(WebRequestsTest, aDrippingUpdateServerIsGivenUpAtTheTimeLimit) {
  TransferOptions options;
  // /drip sends slowly enough that only the 1500 ms limit on the whole transfer stops it; the
  // 4-second bound allows for start-up.
  options.timeLimitMs = 1500;
  std::string text;
  const auto started = Clock::now();
  const TransferResult result = FetchUpdateText(server.url("/drip"), text, options);
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(4));
  EXPECT_EQ(result.outcome, TransferOutcome::ConnectionLost) << result.detail;
  // On failure, none of the partly received text is kept.
  EXPECT_TRUE(text.empty());
  // Without a limit of the caller's the description has its own; a download's grows with its size.
  EXPECT_GT(DownloadTimeLimitMs(100 << 20), DownloadTimeLimitMs(1 << 20));
  EXPECT_GE(DownloadTimeLimitMs(0), kDescriptionTimeLimitMs);
}

}  // namespace
}  // namespace brevora
