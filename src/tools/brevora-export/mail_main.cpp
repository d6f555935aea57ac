// Entry point of brevora-export-mail, which brevora-export starts for the e-mail formats and
// the check: the same command line, with the mail, .msg and web libraries linked in.
#include <iostream>

#include "brevora-export/CheckCommand.h"
#include "brevora-export/ExportCommand.h"
#include "brevora-export/MailFormats.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (brevora::IsCheckCommand(args)) return brevora::RunCheckCommand(args, std::cout, std::cerr);
  std::string messages;
  const int status = brevora::RunExport(args, messages, brevora::WriteMailFormat);
  std::cerr << messages;
  return status;
}
