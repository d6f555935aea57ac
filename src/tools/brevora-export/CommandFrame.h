// The frame every command of brevora-export runs in: the table of commands and their
// options, one option parser, the exit statuses, the guard that keeps an output off the
// template, the template's loading and the private work folder. A command is added by a row in
// the table (CommandFrame.cpp) and a run function in the binary that runs it.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "compose/ComposeInput.h"
#include "platform/FileUtils.h"

namespace brevora {

// The exit statuses of every command.
enum ExitStatus : int {
  kExitDone = 0,      // written, or nothing found
  kExitFailed = 1,    // the reason on stderr, no output left behind
  kExitUsage = 2,     // the command line is wrong
  kExitPartial = 3,   // done from a template whose last block was cut short
  kExitFindings = 4,  // the check found something
};

struct OptionSpec {
  std::string_view name;  // "--json"
  bool takesValue = false;
};

struct CommandSpec {
  std::string_view name;                    // the command word: "html", "check", ...
  std::vector<std::string_view> arguments;  // the words after it, as the usage names them
  std::vector<OptionSpec> options;          // its own options, beyond the common ones
  bool mailHelper = false;                  // run by brevora-export-mail (it needs the mail libraries)
  std::string_view usage;                   // its usage line, without the program name
};

// Every command brevora-export knows, in the order of the usage text.
const std::vector<CommandSpec>& Commands();

// A parsed command line: the command with its arguments and options. The options every
// command shares (--date, --now, --program-dir, --external) are parsed into their fields.
struct CommandLine {
  const CommandSpec* command = nullptr;
  std::vector<std::string> arguments;
  std::map<std::string, std::string, std::less<>> values;  // options with a value: the last one given
  std::set<std::string, std::less<>> flags;

  std::string date;  // the newsletter date text; today when not given
  std::optional<std::tm> now;
  std::string programDir;  // ends in "/"; the binary's folder when not given
  bool external = false;
  std::string pictureBaseUrl;

  std::string_view name() const { return command ? command->name : std::string_view(); }
  bool Has(std::string_view flag) const { return flags.count(flag) > 0; }
  const std::string* Value(std::string_view option) const;
};

// Parses args (without the program name). Returns kExitDone, or kExitUsage with the reason
// and the usage text in err.
int ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& err);

// The usage text of every command.
std::string UsageText();

// A time "YYYY-MM-DD HH:MM:SS" that exists in the calendar (year 0001-9999, second 00-59).
std::optional<std::tm> ParseLocalTime(const std::string& text);

// A number of seconds above 0 and up to max, as "--timeout 2.5" gives it; nullopt otherwise.
std::optional<double> ParseSeconds(const std::string& text, double max);

// The folder of the running binary, ending in "/".
std::string BinaryFolder();
std::tm LocalNow();

// True when the arguments name a command that the helper program runs.
bool NeedsMailHelper(const std::vector<std::string>& args);

// Replaces this process by the helper program beside it, with the same arguments; returns
// only when it cannot be started (kExitFailed, the reason in err).
int RunMailHelper(char** argv, std::string& err);

// Why output cannot take a command's result (a folder, device or pipe, or the template itself
// under any name); empty when it can. Asked before anything is written.
std::string OutputProblem(const std::filesystem::path& output, const std::filesystem::path& templateFile);

// A template loaded as the desktop program loads it at start (settings, then the block
// sections cut into block files), held in memory: the block files are views into the mapped
// template, which the input keeps.
struct LoadedTemplate {
  ComposeInput input;
  std::string loadMessage;  // why the load stopped short; empty when it did not
  std::shared_ptr<const FileMapping> mapping;  // the template as read
  std::string_view bytes() const { return mapping ? mapping->bytes() : std::string_view(); }
};

// Loads the line's template (its first argument) into loaded, with the line's date, program
// folder and external-pictures mode. Returns kExitDone, or kExitFailed with the reason in err.
int LoadTemplate(const CommandLine& line, LoadedTemplate& loaded, std::string& err);

// A work folder of this run inside the user's private temporary folder ($TMPDIR/brevora-<uid>),
// locked while the run lasts and removed when it ends. The folders of runs that were killed
// are no longer locked: the next run removes them.
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  int lock_ = -1;
  std::string error_;
};

// Points input's working files into work. False, with the reason in err, when the run has no
// work folder.
bool UseWorkFolder(const WorkFolder& work, ComposeInput& input, std::string& err);

}  // namespace brevora
