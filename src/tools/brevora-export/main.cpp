// Entry point of brevora-export.
#include <iostream>

#include "brevora-export/ExportCommand.h"

int main(int argc, char** argv) {
  return brevora::RunExport(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
