// Entry point of brevora-export: the page, the text and the feed are written here; the
// e-mail formats and the check by the helper program beside it. Messages go to standard
// error through a plain write: the C++ streams would cost their set-up at every start.
#include <unistd.h>

#include "brevora-export/ExportCommand.h"

namespace {

void ShowMessages(const std::string& text) {
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return;  // nowhere to show them
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string messages;
  const int status = brevora::NeedsMailHelper(args) ? brevora::RunMailHelper(argv, messages)
                                                    : brevora::RunExport(args, messages);
  ShowMessages(messages);
  return status;
}
