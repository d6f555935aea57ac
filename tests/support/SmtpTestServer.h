// Starts tests/support/smtp_server.py (aiosmtpd on loopback) for a test and stops it
// afterwards: STARTTLS with a certificate made by openssl for the test, login, and the
// faults the script can inject. The messages it accepted are read back from its folder.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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
  SmtpTestServer(const std::filesystem::path& outFolder, std::vector<std::string> options) : out_(outFolder) {
    std::filesystem::create_directories(out_);
    options.insert(options.begin(), {"/usr/bin/python3", BREVORA_SMTP_SERVER_SCRIPT, "--out", out_.string()});
    int toServer[2];
    int fromServer[2];
    if (::pipe(toServer) != 0 || ::pipe(fromServer) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toServer[0], 0);
      ::dup2(fromServer[1], 1);
      ::close(toServer[1]);
      ::close(fromServer[0]);
      std::vector<char*> argv;
      for (std::string& o : options) argv.push_back(o.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(toServer[0]);
    ::close(fromServer[1]);
    stdin_ = toServer[1];
    FILE* out = ::fdopen(fromServer[0], "r");
    char line[32] = {};
    if (!out || !std::fgets(line, sizeof line, out)) throw std::runtime_error("the SMTP test server did not start");
    std::fclose(out);
    port_ = std::stoi(line);
  }
  ~SmtpTestServer() {
    ::close(stdin_);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  int port() const { return port_; }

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
  std::filesystem::path out_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace brevora::testing
