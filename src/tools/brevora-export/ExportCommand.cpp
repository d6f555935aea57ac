// brevora-export: loads a template the way the desktop program does at start (settings,
// then the block sections cut into block files in a private work folder) and writes one
// output format with the same generators.
#include "brevora-export/ExportCommand.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

#include "brevora-export/CheckCommand.h"
#include "brevora-export/MailFormats.h"
#include "compose/NewsletterHtml.h"
#include "compose/RssFeed.h"
#include "compose/TextVersion.h"
#include "document/BlockWorkspace.h"
#include "document/TemplateReader.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kPartial = 3;

const char* const kUsageText =
    "usage: brevora-export [--date TEXT] [--now \"YYYY-MM-DD HH:MM:SS\"] [--program-dir DIR] [--external URL]\n"
    "                      html|text|rss|eml|msg TEMPLATE.brv OUTPUT\n"
    "       brevora-export [--json] [--offline] [--timeout SECONDS] check TEMPLATE.brv OUTPUT|-\n";

struct ExportOptions {
  std::string date;
  std::optional<std::tm> now;
  std::string programDir;
  bool external = false;
  std::string pictureBaseUrl;
  std::string format;
  fs::path templateFile;
  fs::path output;
};

std::optional<std::tm> ParseNow(const std::string& text) {
  std::tm t{};
  char rest = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                  &t.tm_min, &t.tm_sec, &rest) != 6)
    return std::nullopt;
  if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
      t.tm_sec > 60)
    return std::nullopt;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return t;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string TodayText() {
  const std::tm t = LocalNow();
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return buffer;
}

std::string BinaryFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : WithTrailingBackslash(exe.parent_path().string());
}

// Returns kWritten when the options parse, else kUsage with the reason in err.
int ParseOptions(const std::vector<std::string>& args, ExportOptions& options, std::ostream& err) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--date" || arg == "--now" || arg == "--program-dir" || arg == "--external") {
      if (!hasValue) {
        err << "brevora-export: " << arg << " needs a value\n" << kUsageText;
        return kUsage;
      }
      const std::string& value = args[++i];
      if (arg == "--date") {
        options.date = value;
      } else if (arg == "--now") {
        options.now = ParseNow(value);
        if (!options.now) {
          err << "brevora-export: --now wants \"YYYY-MM-DD HH:MM:SS\", not \"" << value << "\"\n";
          return kUsage;
        }
      } else if (arg == "--program-dir") {
        options.programDir = WithTrailingBackslash(value);
      } else {
        options.external = true;
        options.pictureBaseUrl = value;
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      err << "brevora-export: unknown option " << arg << "\n" << kUsageText;
      return kUsage;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) {
    err << kUsageText;
    return kUsage;
  }
  options.format = positional[0];
  options.templateFile = positional[1];
  options.output = positional[2];
  if (options.format != "html" && options.format != "text" && options.format != "rss" && options.format != "eml" &&
      options.format != "msg") {
    err << "brevora-export: unknown format \"" << options.format << "\"\n" << kUsageText;
    return kUsage;
  }
  if (options.date.empty()) options.date = TodayText();
  if (options.programDir.empty()) options.programDir = BinaryFolder();
  return kWritten;
}

// A private folder for the block files, removed when the export ends.
class WorkFolder {
 public:
  WorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brevora-export-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

int WriteFormat(const ExportOptions& options, const ComposeInput& input, std::ostream& err) {
  std::string error;
  if (options.format == "html") {
    error = BuildNewsletterHtml(input, options.output);
  } else if (options.format == "text") {
    error = WriteFileAtomically(options.output, ComposeTextExport(input));
  } else if (options.format == "rss") {
    error = BuildRssFeed(input, options.output, options.now ? *options.now : LocalNow());
  } else {
    const int status = WriteMailFormat(options.format, input, options.output, options.now, error);
    if (status != kWritten) {
      err << "brevora-export: " << error << "\n";
      return status;
    }
  }
  if (!error.empty()) {
    err << "brevora-export: " << error << "\n";
    return kFailed;
  }
  return kWritten;
}

}  // namespace

int RunExport(const std::vector<std::string>& args, std::ostream& err) {
  if (IsCheckCommand(args)) return RunCheckCommand(args, std::cout, err);
  ExportOptions options;
  if (const int status = ParseOptions(args, options, err); status != kWritten) return status;

  const std::string imagesDir = options.programDir + "Images/";
  const SettingsReadResult settings = ReadTemplateSettings(options.templateFile, options.programDir, imagesDir);
  if (!settings.fileRead) {
    err << "brevora-export: cannot read the template \"" << options.templateFile.string() << "\"\n";
    return kFailed;
  }

  WorkFolder work;
  if (work.path().empty()) {
    err << "brevora-export: cannot create a work folder\n";
    return kFailed;
  }
  BlockWorkspace workspace(work.path(), options.programDir, imagesDir, Language::English);
  const WorkspaceMessage loadMessage = workspace.LoadBlocks(options.templateFile);

  ComposeInput input;
  input.settings = settings.settings;
  input.blockFiles = workspace.BlockFiles();
  input.captions = workspace.Captions();
  input.programDir = options.programDir;
  input.tempDir = work.path();
  input.newsletterDate = options.date;
  input.externalPictures = options.external;
  input.pictureBaseUrl = options.pictureBaseUrl;

  const int status = WriteFormat(options, input, err);
  if (loadMessage) {
    err << "brevora-export: " << loadMessage.text << "\n";
    if (status == kWritten) return kPartial;
  }
  return status;
}

}  // namespace brevora
