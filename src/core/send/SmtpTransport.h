// Hands messages to the account's SMTP submission server over libcurl: STARTTLS on 587,
// TLS from the start on 465, plain only to this computer; login when the account names a
// user. One connection is opened and reused for every mail until it breaks or is dropped.
#pragma once

#include <memory>
#include <string>

#include "send/SendAccount.h"
#include "send/SendJob.h"

namespace brevora {

struct SmtpOptions {
  std::string caFile;  // a certificate authority to trust instead of the system's (tests)
  long connectTimeoutSeconds = 30;
  long stallSeconds = 120;     // a server that sends nothing for this long has dropped the mail
  long mailTimeoutSeconds = 900;  // one mail, from connecting to the server's reply
};

// The options of a send: BREVORA_SMTP_CA_FILE names a certificate authority (tests, or a
// server with a certificate of its own making).
SmtpOptions SmtpOptionsFromEnvironment();

class SmtpTransport : public MailTransport {
 public:
  // The password is held in memory only, for the connection's login.
  SmtpTransport(SenderAccount account, std::string password, SmtpOptions options = {});
  ~SmtpTransport() override;

  SmtpReply Send(const std::string& from, const std::string& to, const std::string& message) override;
  void Disconnect() override;

  // Connects, logs in and says NOOP: what "Verbindung testen" shows.
  SmtpReply Test();

 private:
  struct Handle;
  SmtpReply Perform(void* curl);
  void* Curl();

  SenderAccount account_;
  std::string password_;
  SmtpOptions options_;
  std::unique_ptr<Handle> handle_;
};

// The server address libcurl is given: smtp://host:port for STARTTLS and plain, smtps:// for TLS.
std::string SmtpUrl(const SenderAccount& account);

}  // namespace brevora
