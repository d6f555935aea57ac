// A real web server on loopback for the update check's tests: support/update_server.py run
// with python3, over HTTPS with a certificate made by openssl for this run (its authority
// file handed to the program), or over plain HTTP.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace brevora::testing {

class UpdateServer {
 public:
  enum class Scheme { Https, Http };

  // Serves root; the certificate files are made in certFolder.
  UpdateServer(const std::filesystem::path& root, const std::filesystem::path& certFolder, Scheme scheme) {
    std::vector<std::string> args = {"python3", BREVORA_TEST_SUPPORT "/update_server.py", "--root", root.string()};
    if (scheme == Scheme::Https) {
      caFile_ = (certFolder / "cert.pem").string();
      const std::string key = (certFolder / "key.pem").string();
      const std::string command =
          "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=localhost "
          "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" + key + "' -out '" + caFile_ + "' 2>/dev/null";
      if (std::system(command.c_str()) != 0) return;
      args.insert(args.end(), {"--cert", caFile_, "--key", key});
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipeFds[1], 1);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp("python3", argv.data());
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    FILE* out = ::fdopen(pipeFds[0], "r");
    int port = 0;
    if (out && std::fscanf(out, "%d", &port) == 1) port_ = port;
    if (out) std::fclose(out);
    url_ = std::string(scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
  }
  ~UpdateServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  bool running() const { return port_ > 0; }
  // "https://127.0.0.1:PORT/"
  const std::string& url() const { return url_; }
  const std::string& caFile() const { return caFile_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string url_;
  std::string caFile_;
};

}  // namespace brevora::testing
