// brevora-export: renders a template to html, text, rss, eml or msg without the window.
// The page, the text and the feed need nothing beyond the core; the e-mail formats and the
// newsletter check live in the helper program "brevora-export-mail" beside it, so that the
// common exports do not pay for loading the mail, .msg and web libraries (which takes longer
// than a whole page export).
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "brevora-export/CommandFrame.h"
#include "compose/ComposeInput.h"

namespace brevora {

// Writes format "eml" or "msg" of the loaded newsletter to output, dated now when given.
// Returns an exit status of the frame, with the reason in error.
using MailFormatWriter = int (*)(const std::string& format, const ComposeInput& input,
                                 const std::filesystem::path& output, const std::optional<std::tm>& now,
                                 std::string& error);

// Runs an export command of the frame (html, text, rss, eml, msg). err collects the messages
// for the caller to show: the export itself needs no stream, whose set-up costs more than a
// feed. Without writeMail the e-mail formats fail.
int RunExport(const CommandLine& line, std::string& err, MailFormatWriter writeMail = nullptr);

// Parses args and runs the export they name; a usage error or a command that is no export
// gives kExitUsage.
int RunExport(const std::vector<std::string>& args, std::string& err, MailFormatWriter writeMail = nullptr);

}  // namespace brevora
