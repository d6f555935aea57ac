// brevora-export: loads a template the way the desktop program does at start (settings,
// then the block sections cut into block files, here held in memory) and writes one output
// format with the same generators.
#include "brevora-export/ExportCommand.h"

#include <memory>
#include <string_view>

#include "compose/NewsletterHtml.h"
#include "compose/RssFeed.h"
#include "compose/TextVersion.h"

namespace brevora {

namespace {

bool IsMailFormat(const std::string& format) { return format == "eml" || format == "msg"; }

int WriteFormat(const CommandLine& line, const fs::path& output, const ComposeInput& input, MailFormatWriter writeMail,
                std::string& err) {
  const std::string_view format = line.name();
  std::string error;
  if (format == "html") {
    error = FailureSentence(BuildNewsletterHtml(input, output));
  } else if (format == "text") {
    error = FailureSentence(BuildTextExport(input, output));
  } else if (format == "rss") {
    error = FailureSentence(BuildRssFeed(input, output, line.now ? *line.now : LocalNow()));
  } else if (!writeMail) {
    error = "the e-mail formats are written by the helper program beside " + BinaryFolder();
  } else {
    const int status = writeMail(std::string(format), input, output, line.now, error);
    if (status != kExitDone) {
      err += "brevora-export: " + error + "\n";
      return status;
    }
  }
  if (!error.empty()) {
    err += "brevora-export: " + error + "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

int RunExport(const CommandLine& line, std::string& err, MailFormatWriter writeMail) {
  LoadedTemplate loaded;
  if (const int status = LoadTemplate(line, loaded, err); status != kExitDone) return status;
  const fs::path output = line.arguments.at(1);
  if (const std::string problem = OutputProblem(output, line.arguments.at(0)); !problem.empty()) {
    err += "brevora-export: " + problem + "\n";
    return kExitFailed;
  }

  // The e-mail is made from the page, its pictures and the text version as files; the other
  // formats need no working files.
  std::unique_ptr<WorkFolder> work;
  if (IsMailFormat(std::string(line.name()))) {
    work = std::make_unique<WorkFolder>();
    if (!UseWorkFolder(*work, loaded.input, err)) return kExitFailed;
  }

  const int status = WriteFormat(line, output, loaded.input, writeMail, err);
  if (!loaded.loadMessage.empty()) {
    err += "brevora-export: " + loaded.loadMessage + "\n";
    if (status == kExitDone) return kExitPartial;
  }
  return status;
}

int RunExport(const std::vector<std::string>& args, std::string& err, MailFormatWriter writeMail) {
  CommandLine line;
  if (const int status = ParseCommandLine(args, line, err); status != kExitDone) return status;
  if (line.name() == "check") {
    err += UsageText();
    return kExitUsage;
  }
  return RunExport(line, err, writeMail);
}

}  // namespace brevora
