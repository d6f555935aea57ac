// brevora-export check: the newsletter check of a template on the command line, for scripts
// that run before a mailing.
#pragma once

#include <ostream>
#include <string>

#include "brevora-export/CommandFrame.h"

namespace brevora {

// brevora-export [--json] [--offline] [--timeout SECONDS] [--deadline SECONDS] [--date TEXT]
// [--program-dir DIR] [--external URL] check TEMPLATE.brv OUTPUT: one finding a line (or JSON)
// to OUTPUT, "-" for out. --timeout limits each address, --deadline all of them; addresses
// left then are findings "not checked". Exit status 0 nothing found, 4 findings, 1 failed (also
// when the check could not look at everything), 2 usage, 3 nothing found in a template that
// was cut short. err collects the messages.
int RunCheckCommand(const CommandLine& line, std::ostream& out, std::string& err);

// text with every control character (C0, DEL, C1) written as \u00XX, so that bytes from a
// template never reach a terminal as its commands.
std::string EscapeControls(const std::string& utf8);

}  // namespace brevora
