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
#include <vector>

#include "compose/ComposeInput.h"

namespace brevora {

// Writes format "eml" or "msg" of the loaded newsletter to output, dated now when given.
// Returns an exit status of the contract below, with the reason in error.
using MailFormatWriter = int (*)(const std::string& format, const ComposeInput& input,
                                 const std::filesystem::path& output, const std::optional<std::tm>& now,
                                 std::string& error);

// Exit status: 0 written; 1 failed (reason in err, no output left behind); 2 usage;
// 3 written from a partial load (the load error in err). err collects the messages for the
// caller to show: the export itself needs no stream, whose set-up costs more than a feed. Without writeMail the e-mail
// formats fail.
int RunExport(const std::vector<std::string>& args, std::string& err, MailFormatWriter writeMail = nullptr);

// True when the arguments ask for eml, msg or the check, which the helper program makes.
bool NeedsMailHelper(const std::vector<std::string>& args);

// Replaces this process by the helper program beside it, with the same arguments; returns
// only when it cannot be started (status 1, the reason in err).
int RunMailHelper(char** argv, std::string& err);

}  // namespace brevora
