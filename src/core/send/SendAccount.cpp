// Reading and writing the send account file.
#include "send/SendAccount.h"

#include <arpa/inet.h>

#include <charconv>

#include "platform/FileUtils.h"
#include "platform/IniFile.h"
#include "platform/TextUtils.h"
#include "send/RecipientList.h"

namespace brevora {

namespace {

// The value without a trailing comment: a ";" that follows a blank starts one.
std::string WithoutComment(const std::string& value) {
  // The loop starts at 1, so a ";" in the first place is kept as part of the value. Example: "587
  // ; default" is cut at the ";" and trimmed to "587".
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) return Trim(value.substr(0, i));
  }
  return Trim(value);
}

// True only when the whole text is one decimal int. "587x", " 587" and a value beyond int's range
// all give false.
bool ReadNumber(const std::string& text, int& number) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The return after the switch gives "starttls" for a value outside the three enumerators.
const char* SecurityName(SmtpSecurity security) {
  switch (security) {
    case SmtpSecurity::StartTls: return "starttls";
    case SmtpSecurity::Tls: return "tls";
    case SmtpSecurity::None: return "none";
  }
  return "starttls";
}

// Only the first problem found is kept. AccountProblem's check runs only when every value could be
// read, so a wrong value is reported before any fault of the account as a whole.
AccountRead ParseAccount(const std::string& bytes) {
  AccountRead read;
  SenderAccount& a = read.account;
  const IniFile ini(TextAsUtf8(bytes));
  auto value = [&ini](const char* key) { return WithoutComment(ini.Value("Account", key)); };
  auto problem = [&read](const std::string& text) {
    if (read.problem.empty()) read.problem = text;
  };
  a.name = CleanField(value("Name"));
  a.address = CleanField(value("Address"));
  a.server = CleanField(value("Server"));
  a.user = CleanField(value("User"));
  if (const std::string greeting = CleanField(value("Greeting")); !greeting.empty()) a.greeting = greeting;

  const std::string security = LowerAscii(value("Security"));
  // An empty or missing Security means starttls. The value is compared after lowering, so "TLS" is
  // accepted.
  if (security == "starttls" || security.empty())
    a.security = SmtpSecurity::StartTls;
  else if (security == "tls")
    a.security = SmtpSecurity::Tls;
  else if (security == "none")
    a.security = SmtpSecurity::None;
  else
    problem("Security must be starttls, tls or none, not \"" + security + "\".");
  // The default port follows the security chosen above and must be set before Port is read.
  // Example: Security=tls without a Port gives 465; no Security at all gives 587.
  a.port = a.security == SmtpSecurity::Tls ? 465 : 587;
  if (const std::string port = value("Port"); !port.empty() && !ReadNumber(port, a.port))
    problem("Port is not a number: \"" + port + "\".");
  // A missing key leaves the field's default. A value that is present must parse and be at least 1
  // (RatePerMinute) or at least 0 (RetrySeconds).
  if (const std::string rate = value("RatePerMinute"); !rate.empty() && (!ReadNumber(rate, a.ratePerMinute) || a.ratePerMinute < 1))
    problem("RatePerMinute must be a number of at least 1: \"" + rate + "\".");
  if (const std::string retry = value("RetrySeconds"); !retry.empty() && (!ReadNumber(retry, a.retrySeconds) || a.retrySeconds < 0))
    problem("RetrySeconds must be a number: \"" + retry + "\".");
  if (read.problem.empty()) read.problem = AccountProblem(a);
  return read;
}

AccountRead ReadAccountFile(const std::filesystem::path& file) {
  // The file is read through ReadRegularFile with a limit of 64 KiB. When that read fails, the
  // result is an account with its defaults and only this problem.
  const LimitedRead bytes = ReadRegularFile(file, 64 * 1024);
  if (!bytes) {
    AccountRead read;
    read.problem = "The account file " + file.string() + " cannot be read.";
    return read;
  }
  return ParseAccount(bytes.bytes);
}

std::string AccountFileText(const SenderAccount& a) {
  // Every text value passes through CleanField, so none can carry a line break that would start
  // another key. Comments are not written.
  return "[Account]\nName=" + CleanField(a.name) + "\nAddress=" + CleanField(a.address) +
         "\nServer=" + CleanField(a.server) + "\nPort=" + std::to_string(a.port) + "\nSecurity=" +
         SecurityName(a.security) + "\nUser=" + CleanField(a.user) + "\nRatePerMinute=" +
         std::to_string(a.ratePerMinute) + "\nGreeting=" + CleanField(a.greeting) + "\nRetrySeconds=" +
         std::to_string(a.retrySeconds) + "\n";
}

std::filesystem::path DefaultAccountFile(const std::string& configHome) {
  return std::filesystem::path(configHome) / "KorvaneKG" / "Brevora" / "Account.ini";
}

bool IsLoopbackHost(const std::string& server) {
  std::string host = LowerAscii(server);
  // Brackets around an IPv6 literal, as in "[::1]", are removed. The size check leaves "[]" as it
  // is.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  // For IPv6, only ::1 counts.
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

// The checks run in this order and the first one that matches is returned. An account with several
// faults reports only one of them.
AccountFault FindAccountFault(const SenderAccount& a) {
  if (!IsSendableAddress(a.address)) return AccountFault::SenderAddress;
  if (a.server.empty()) return AccountFault::NoServer;
  // These signs would make the server a URL, a path or user@host rather than a host name.
  if (a.server.find_first_of(" /?#@\\") != std::string::npos) return AccountFault::ServerName;
  if (a.port < 1 || a.port > 65535) return AccountFault::Port;
  if (a.security == SmtpSecurity::None && !IsLoopbackHost(a.server)) return AccountFault::PlainToOtherComputer;
  return AccountFault::None;
}

std::string AccountProblem(const SenderAccount& a) {
  switch (FindAccountFault(a)) {
    case AccountFault::None: return {};
    case AccountFault::SenderAddress: return "The sender address \"" + a.address + "\" is not a mail address.";
    case AccountFault::NoServer: return "The account names no SMTP server.";
    case AccountFault::ServerName: return "\"" + a.server + "\" is not a server name.";
    case AccountFault::Port: return "The port " + std::to_string(a.port) + " is out of range.";
    case AccountFault::PlainToOtherComputer:
      return "A connection without encryption is only allowed to this computer, not to " + a.server + ".";
  }
  // Reached only for a value outside the enum.
  return {};
}

}  // namespace brevora
