// Entry point of brevora-export: the page, the text and the feed are written here; the
// commands that need the mail libraries (the e-mail formats, the check) by the helper program
// beside it. Messages go to standard error through a plain write: the C++ streams would cost
// their set-up at every start.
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
  int status = brevora::kExitDone;
  brevora::CommandLine line;
  if (brevora::NeedsMailHelper(args))
    status = brevora::RunMailHelper(argv, messages);
  else if ((status = brevora::ParseCommandLine(args, line, messages)) == brevora::kExitDone)
    status = brevora::RunExport(line, messages);
  ShowMessages(messages);
  return status;
}
