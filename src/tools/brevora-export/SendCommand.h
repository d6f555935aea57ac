// brevora-export send: the newsletter to a recipient list through the account's SMTP
// server, for scripted sending. The job is kept in the send journal of the user's data
// folder, so the same command run again resumes it.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "brevora-export/CommandFrame.h"
#include "compose/ComposeInput.h"

namespace brevora {

struct SendOptions {
  std::filesystem::path account;
  std::filesystem::path recipients;
  std::filesystem::path dryRun;  // empty: send
  bool passwordStdin = false;
  bool startOver = false;
};

// brevora-export [--program-dir DIR] send --account ACCOUNT.ini --recipients LIST.csv
// [--password-stdin] [--dry-run FOLDER] [--new] TEMPLATE.brv. Progress and reasons go to
// standard error as they happen; err takes the usage messages.
int RunSendCommand(const CommandLine& line, std::ostream& out, std::string& err);

// Exit status: 0 every recipient sent; 5 some failed or are left (the job can be resumed);
// 1 nothing could be sent (reason on err). Progress goes to err, the summary line
// "N sent, N failed, N skipped" to out. input is the loaded template (with a work folder as
// its tempDir); templateHash the fingerprint of its file.
int RunSend(const SendOptions& options, const ComposeInput& input, const std::string& templateHash, std::ostream& out,
            std::ostream& err);

}  // namespace brevora
