// Entry point of brevora-export-mail, which brevora-export starts for the commands that need
// the mail, .msg and web libraries: the same command line, parsed by the same frame, each
// command run by its function below.
#include <iostream>

#include "brevora-export/CheckCommand.h"
#include "brevora-export/ExportCommand.h"
#include "brevora-export/MailFormats.h"
#include "brevora-export/SendCommand.h"

namespace {

int RunMailExport(const brevora::CommandLine& line, std::ostream&, std::string& err) {
  return brevora::RunExport(line, err, brevora::WriteMailFormat);
}

struct CommandRun {
  std::string_view name;
  int (*run)(const brevora::CommandLine& line, std::ostream& out, std::string& err);
};

constexpr CommandRun kRuns[] = {
    {"eml", RunMailExport},
    {"msg", RunMailExport},
    {"check", brevora::RunCheckCommand},
    {"send", brevora::RunSendCommand},
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string messages;
  brevora::CommandLine line;
  int status = brevora::ParseCommandLine(args, line, messages);
  if (status == brevora::kExitDone) {
    status = brevora::kExitUsage;
    for (const CommandRun& command : kRuns)
      if (command.name == line.name()) status = command.run(line, std::cout, messages);
    if (status == brevora::kExitUsage && messages.empty()) messages = brevora::UsageText();
  }
  std::cout.flush();
  std::cerr << messages;
  return status;
}
