// Starts tests/support/smtp_server.py (aiosmtpd on loopback) for a test and stops it
// afterwards: STARTTLS with a certificate made by openssl for the test, login, and the
// faults the script can inject. The messages it accepted are read back from its folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LoopbackServer.h"

namespace brevora::testing {

// A self-signed certificate for localhost and 127.0.0.1 in folder (cert.pem, key.pem).
inline void MakeTestCertificate(const std::filesystem::path& folder) {
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
                              "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
                              (folder / "key.pem").string() + "' -out '" + (folder / "cert.pem").string() +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a test certificate");
}

class SmtpTestServer {
 public:
  // options: the script's own options (--cert, --auth, --tempfail ...); --out is set here.
  SmtpTestServer(const std::filesystem::path& outFolder, const std::vector<std::string>& options)
      : out_(outFolder), server_(Command(outFolder, options)) {}

  int port() const { return server_.port(); }

  // The envelope recipients of the accepted messages, in order.
  std::vector<std::string> Received() const {
    std::vector<std::string> lines;
    std::ifstream log(out_ / "received.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  // The n-th accepted message (from 1).
  std::string Message(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.eml", n);
    std::ifstream file(out_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

 private:
  static std::vector<std::string> Command(const std::filesystem::path& outFolder, const std::vector<std::string>& options) {
    std::filesystem::create_directories(outFolder);
    // Debian's Python, which has aiosmtpd, whatever other Python the PATH names first.
    std::vector<std::string> command = {"/usr/bin/python3", BREVORA_SMTP_SERVER_SCRIPT, "--out", outFolder.string()};
    command.insert(command.end(), options.begin(), options.end());
    return command;
  }

  std::filesystem::path out_;
  LoopbackServer server_;
};

}  // namespace brevora::testing
