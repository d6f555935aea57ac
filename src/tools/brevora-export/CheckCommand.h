// brevora-export check: the newsletter check of a template on the command line, for scripts
// that run before a mailing.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brevora {

// True when the arguments ask for the check (its first word that is not an option is "check").
bool IsCheckCommand(const std::vector<std::string>& args);

// brevora-export [--json] [--offline] [--timeout SECONDS] [--date TEXT] [--program-dir DIR]
// [--external URL] check TEMPLATE.brv OUTPUT: one finding a line (or JSON) to OUTPUT, "-" for
// out. Exit status 0 nothing found, 4 findings, 1 failed, 2 usage, 3 nothing found in a
// template that was cut short.
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brevora
