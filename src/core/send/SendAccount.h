// The mail account a list is sent through: the sender, the SMTP submission server and the
// pace. Kept as an INI file ("Account.ini" in the user's config folder, or any file the
// command line names); the password is never part of it.
#pragma once

#include <filesystem>
#include <string>

namespace brevora {

enum class SmtpSecurity { StartTls, Tls, None };

struct SenderAccount {
  std::string name;     // UTF-8
  std::string address;
  std::string server;
  int port = 587;
  SmtpSecurity security = SmtpSecurity::StartTls;
  std::string user;     // empty: the server is used without logging in
  int ratePerMinute = 60;  // ordinary providers allow about one mail a second
  std::string greeting = "Guten Tag";  // for recipients without a name (UTF-8)
  int retrySeconds = 60;   // the first wait before a temporary failure is tried again; doubles
};

struct AccountRead {
  SenderAccount account;
  std::string problem;  // English; empty when the account can be used
};

// Reads [Account] (keys Name, Address, Server, Port, Security, User, RatePerMinute, Greeting,
// RetrySeconds). A comment after a value (" ; ...") is not part of it. Missing or wrong
// values make problem say which.
AccountRead ReadAccountFile(const std::filesystem::path& file);
AccountRead ParseAccount(const std::string& bytes);

// The file's text for an account.
std::string AccountFileText(const SenderAccount& account);

// Where the desktop program keeps the account: configHome + "/KorvaneKG/Brevora/Account.ini".
std::filesystem::path DefaultAccountFile(const std::string& configHome);

// True for a server name that means this computer: "localhost", 127.x.x.x and ::1. Only
// there is a connection without encryption allowed.
bool IsLoopbackHost(const std::string& server);

// What keeps an account from being used.
enum class AccountFault { None, SenderAddress, NoServer, ServerName, Port, PlainToOtherComputer };
AccountFault FindAccountFault(const SenderAccount& account);

// The fault in English words, or empty.
std::string AccountProblem(const SenderAccount& account);

const char* SecurityName(SmtpSecurity security);  // "starttls", "tls", "none"

}  // namespace brevora
