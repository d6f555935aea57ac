// Starts tests/support/check_http_server.py (or another loopback server) for a test and
// stops it afterwards; with a certificate and key the same port also answers https.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace brevora::testing {

class LoopbackServer {
 public:
  explicit LoopbackServer(const std::string& script, const std::string& certFile = {}, const std::string& keyFile = {})
      : LoopbackServer(certFile.empty() ? std::vector<std::string>{"python3", script}
                                        : std::vector<std::string>{"python3", script, "--cert", certFile, "--key", keyFile}) {}

  // Any server program (found on the PATH) that prints its port on the first line and runs
  // until its standard input closes.
  explicit LoopbackServer(std::vector<std::string> command) {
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
      for (std::string& word : command) argv.push_back(word.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(toServer[0]);
    ::close(fromServer[1]);
    stdin_ = toServer[1];  // the server runs until this is closed
    FILE* out = ::fdopen(fromServer[0], "r");
    char line[32] = {};
    if (!out || !std::fgets(line, sizeof line, out)) throw std::runtime_error("the test server did not start");
    std::fclose(out);
    port_ = std::stoi(line);
  }
  ~LoopbackServer() {
    ::close(stdin_);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string secureUrl(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace brevora::testing
