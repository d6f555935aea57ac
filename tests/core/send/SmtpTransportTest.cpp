// The SMTP connection against a real mail server on loopback (aiosmtpd): STARTTLS with a
// certificate made for the test, login, one connection for many mails, and how each kind
// of failure is reported.
#include "send/SmtpTransport.h"

#include <gtest/gtest.h>

#include "../mail/MailTestSupport.h"
#include "support/SmtpTestServer.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using Outcome = SmtpReply::Outcome;

// The lone dot line would end the DATA phase if sent as is, so the first test checks that it
// arrives unchanged.
const std::string kMessage = "From: news@example.com\r\nTo: a@example.com\r\nSubject: Test\r\n\r\nHallo\r\n.\r\nEnde\r\n";

// Each test starts its own server on loopback with a certificate made in the scratch folder; the
// five-second limits make a hung exchange fail quickly.
class SmtpTransportTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  SenderAccount account;
  SmtpOptions options;

  void SetUp() override {
    testing::MakeTestCertificate(scratch.path());
    account.address = "news@example.com";
    account.server = "127.0.0.1";
    account.user = "news";
    // Pointing caFile at the test certificate lets verification succeed against the loopback
    // server.
    options.caFile = (scratch.path() / "cert.pem").string();
    options.connectTimeoutSeconds = 5;
    options.stallSeconds = 5;
  }
  // Server options: certificate, key and the one login the server accepts, matching the account's
  // user and the password the tests pass as correct; extra options are appended.
  std::vector<std::string> Tls(std::vector<std::string> more = {}) {
    std::vector<std::string> o = {"--cert", (scratch.path() / "cert.pem").string(), "--key",
                                  (scratch.path() / "key.pem").string(), "--auth", "news:geheim"};
    o.insert(o.end(), more.begin(), more.end());
    return o;
  }
};

// Test() and both mails go through the same transport object; Received lists the accepted
// recipients in order.
TEST_F(SmtpTransportTest, StartTlsLoginAndOneConnectionForSeveralMails) {
  testing::SmtpTestServer server(scratch.path() / "out", Tls());
  account.port = server.port();
  SmtpTransport transport(account, "geheim", options);
  EXPECT_EQ(transport.Test().outcome, Outcome::Accepted);
  for (const char* to : {"a@example.com", "b@example.com"}) {
    const SmtpReply reply = transport.Send("news@example.com", to, kMessage);
    EXPECT_EQ(reply.outcome, Outcome::Accepted) << reply.text;
    EXPECT_EQ(reply.code, 250);
    EXPECT_NE(reply.text.find("queued as"), std::string::npos) << reply.text;
  }
  const std::vector<std::string> expected = {"a@example.com", "b@example.com"};
  EXPECT_EQ(server.Received(), expected);
  // The line that starts with a dot arrives as it was written.
  EXPECT_NE(server.Message(1).find("\r\n.\r\nEnde"), std::string::npos);
}

// The server fails one address temporarily, rejects another and drops the connection during DATA
// for a third; after Disconnect, the retries of the dropped and the temp-failed address are
// accepted, as the final Received list shows.
TEST_F(SmtpTransportTest, FailuresAreToldApart) {
  testing::SmtpTestServer server(scratch.path() / "out",
                                 Tls({"--tempfail", "t@example.com", "--reject", "r@example.com", "--drop-in-data",
                                      "d@example.com"}));
  account.port = server.port();
  SmtpTransport transport(account, "geheim", options);
  EXPECT_EQ(transport.Send("news@example.com", "t@example.com", kMessage).outcome, Outcome::Temporary);
  const SmtpReply rejected = transport.Send("news@example.com", "r@example.com", kMessage);
  EXPECT_EQ(rejected.outcome, Outcome::Permanent);
  EXPECT_EQ(rejected.code, 550);
  EXPECT_NE(rejected.text.find("no such user"), std::string::npos) << rejected.text;
  EXPECT_EQ(transport.Send("news@example.com", "d@example.com", kMessage).outcome, Outcome::ConnectionLost);
  // After ConnectionLost, the connection is closed here before the next Send.
  transport.Disconnect();
  EXPECT_EQ(transport.Send("news@example.com", "d@example.com", kMessage).outcome, Outcome::Accepted);
  EXPECT_EQ(transport.Send("news@example.com", "t@example.com", kMessage).outcome, Outcome::Accepted);

  SmtpTransport wrongPassword(account, "falsch", options);
  const SmtpReply refused = wrongPassword.Send("news@example.com", "a@example.com", kMessage);
  // A refused login is reported as CannotConnect with the server's 535, not as a failure of that
  // recipient.
  EXPECT_EQ(refused.outcome, Outcome::CannotConnect);
  EXPECT_EQ(refused.code, 535) << refused.text;

  SmtpOptions untrusted = options;
  untrusted.caFile.clear();  // the test certificate is nobody's the system trusts
  EXPECT_EQ(SmtpTransport(account, "geheim", untrusted).Test().outcome, Outcome::CannotConnect);
  // Only the two retries were accepted; the rejected, temp-failed, dropped and refused mails left
  // nothing behind.
  const std::vector<std::string> expected = {"d@example.com", "t@example.com"};
  EXPECT_EQ(server.Received(), expected);
}

TEST_F(SmtpTransportTest, ServerWithoutStartTlsIsRefusedUnlessThePlainConnectionWasChosen) {
  testing::SmtpTestServer server(scratch.path() / "out", {});
  account.port = server.port();
  // With no user, no login is tried; with the security the account starts with, the server's
  // missing STARTTLS makes Test fail, and only SmtpSecurity::None sends in the clear.
  account.user.clear();
  EXPECT_EQ(SmtpTransport(account, "", options).Test().outcome, Outcome::CannotConnect);
  account.security = SmtpSecurity::None;
  EXPECT_EQ(SmtpTransport(account, "", options).Send("news@example.com", "a@example.com", kMessage).outcome,
            Outcome::Accepted);
  EXPECT_EQ(server.Received().size(), 1u);
}

TEST(SendAccount, PlainConnectionsOnlyToThisComputer) {
  struct Case {
    const char* text;
    bool usable;
  };
  const std::vector<Case> cases = {
      {"[Account]\nAddress=a@example.com\nServer=mail.example.com\nSecurity=starttls ; 587\n", true},
      {"[Account]\nAddress=a@example.com\nServer=mail.example.com\nSecurity=none\n", false},
      {"[Account]\nAddress=a@example.com\nServer=127.0.0.1\nSecurity=none\n", true},
      {"[Account]\nAddress=a@example.com\nServer=::1\nSecurity=none\n", true},
      {"[Account]\nAddress=a@example.com\nServer=localhost.example.com\nSecurity=none\n", false},
      {"[Account]\nAddress=kein\nServer=mail.example.com\n", false},
      {"[Account]\nAddress=a@example.com\nServer=mail.example.com\nPort=x\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseAccount(c.text).problem.empty(), c.usable) << ParseAccount(c.text).problem;
  }
  const AccountRead read = ParseAccount(
      "[Account]\nName=Muster GmbH\nAddress=news@example.com\nServer=mail.example.com\nPort=465\nSecurity=tls\n"
      "User=news\nRatePerMinute=30   ; ordinary\nGreeting=Guten Tag ; used where a recipient has no name\n");
  EXPECT_EQ(read.account.port, 465);
  EXPECT_EQ(read.account.security, SmtpSecurity::Tls);
  EXPECT_EQ(read.account.ratePerMinute, 30);
  EXPECT_EQ(read.account.greeting, "Guten Tag");
  // Writing the account back with AccountFileText and reading it again keeps the greeting.
  EXPECT_EQ(ParseAccount(AccountFileText(read.account)).account.greeting, "Guten Tag");
}

}  // namespace
}  // namespace brevora
