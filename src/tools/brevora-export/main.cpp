// Entry point of brevora-export: the page, the text and the feed are written here; the
// e-mail formats and the check by the helper program beside it.
#include <iostream>

#include "brevora-export/ExportCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (brevora::NeedsMailHelper(args)) return brevora::RunMailHelper(argv, std::cerr);
  return brevora::RunExport(args, std::cerr);
}
