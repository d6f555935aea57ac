// The command frame of brevora-export: what every command shares, from the command line to
// the work folder.
#include "brevora-export/CommandFrame.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/TemplateReader.h"
#include "platform/TextUtils.h"
#include "platform/WindowsInfo.h"

namespace brevora {

namespace {

// The program beside this one that runs the commands needing the mail libraries.
constexpr const char* kMailHelper = "brevora-export-mail";

// The one usage line shared by html, text, rss, eml and msg; UsageText prints it only once,
// because it skips any usage string it has already shown.
constexpr std::string_view kExportUsage =
    "[--date TEXT] [--now \"YYYY-MM-DD HH:MM:SS\"] [--program-dir DIR] [--external URL]\n"
    "                      html|text|rss|eml|msg TEMPLATE.brv OUTPUT";

// Options every command takes.
const std::vector<OptionSpec> kCommonOptions = {
    {"--date", true}, {"--now", true}, {"--program-dir", true}, {"--external", true}};

// Linear search by exact name; the first match wins, and nullptr means the name is not in this
// list.
const OptionSpec* FindOption(const std::vector<OptionSpec>& options, std::string_view name) {
  for (const OptionSpec& option : options)
    if (option.name == name) return &option;
  return nullptr;
}

// Whether any command takes name with a value: such an option's value is never a command word.
bool TakesValueAnywhere(std::string_view name) {
  // Runs before the command is known, so the common options are asked first and then each
  // command's own; the first command that defines the name decides whether it takes a value.
  if (const OptionSpec* option = FindOption(kCommonOptions, name)) return option->takesValue;
  for (const CommandSpec& command : Commands())
    if (const OptionSpec* option = FindOption(command.options, name)) return option->takesValue;
  return false;
}

// A lone "-" is not an option, so it stays a positional argument, as the OUTPUT "-" of check
// needs.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& command : Commands())
    if (command.name == name) return &command;
  return nullptr;
}

// The command word: the first argument that is neither an option nor an option's value.
const std::string* CommandWord(const std::vector<std::string>& args) {
  // Skipping the value of a value-taking option keeps it from being read as the command word: in
  // "--date html text t.brv out" the word is "text". Unknown options are passed over like flags
  // here; ParseCommandLine refuses them later.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!IsOption(args[i])) return &args[i];
    if (TakesValueAnywhere(args[i])) ++i;
  }
  return nullptr;
}

std::string TodayText() {
  const std::tm t = LocalNow();
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return buffer;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month must be 1 to 12; ParseLocalTime checks that range earlier in the same condition, so kDays
// is never indexed out of range.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Compares device and inode, so a hard link or another path to the template still matches; false
// when either file cannot be stat'ed, as with an output not yet created.
bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The template is mapped, not copied: a program that shortens it meanwhile takes away pages
// the command still reads, which the system reports with SIGBUS. The command then fails as on
// any unreadable template; its output is not replaced (it is still unnamed, or a hidden file
// when the file system has no unnamed files). A handler of the caller's (a fuzzer's) stays.
void StopWhenTheTemplateIsShortened() {
  // Only a default action is replaced, so a handler installed by the caller keeps working.
  struct sigaction current {};
  if (::sigaction(SIGBUS, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction stop {};
  // The handler uses nothing but write and _exit, which may be called inside a signal handler; it
  // cannot return, because the faulting read would fault again.
  stop.sa_handler = [](int) {
    static const char kMessage[] = "brevora-export: the template was shortened while it was read\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(kExitFailed);
  };
  ::sigemptyset(&stop.sa_mask);
  ::sigaction(SIGBUS, &stop, nullptr);
}

// Used both to create work folders and to recognise them when stale ones are swept.
constexpr const char* kWorkFolderPrefix = "export-";

// A folder younger than this may belong to a run that has not locked it yet.
constexpr std::time_t kLockDelaySeconds = 60;

// An entry is removed only when its name has the prefix, lstat shows a real folder (a symlink is
// skipped), its mtime is at least kLockDelaySeconds old and a non-blocking exclusive lock
// succeeds, meaning no live run holds it; a listing error ends the sweep quietly.
void RemoveStaleWorkFolders(const std::string& home) {
  std::error_code ec;
  for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kWorkFolderPrefix, 0) != 0) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (std::time(nullptr) - info.st_mtime < kLockDelaySeconds) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveFolderTree(it->path());
    ::close(fd);
  }
}

}  // namespace

// Built once on first call; mailHelper is set for eml, msg, check and send, which NeedsMailHelper
// hands to the helper program.
const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = {
      {"html", {"TEMPLATE.brv", "OUTPUT"}, {}, false, kExportUsage},
      {"text", {"TEMPLATE.brv", "OUTPUT"}, {}, false, kExportUsage},
      {"rss", {"TEMPLATE.brv", "OUTPUT"}, {}, false, kExportUsage},
      {"eml", {"TEMPLATE.brv", "OUTPUT"}, {}, true, kExportUsage},
      {"msg", {"TEMPLATE.brv", "OUTPUT"}, {}, true, kExportUsage},
      {"check",
       {"TEMPLATE.brv", "OUTPUT|-"},
       {{"--json", false}, {"--offline", false}, {"--timeout", true}, {"--deadline", true}},
       true,
       "[--json] [--offline] [--timeout SECONDS] [--deadline SECONDS] check TEMPLATE.brv OUTPUT|-"},
      {"send",
       {"TEMPLATE.brv"},
       {{"--account", true}, {"--recipients", true}, {"--password-stdin", false}, {"--dry-run", true}, {"--new", false}},
       true,
       "[--program-dir DIR] send --account ACCOUNT.ini --recipients LIST.csv [--password-stdin]\n"
       "                      [--dry-run FOLDER] [--new] TEMPLATE.brv"},
  };
  return commands;
}

// The pointer points into values and stays valid while the line lives and values is not changed.
const std::string* CommandLine::Value(std::string_view option) const {
  const auto found = values.find(option);
  return found == values.end() ? nullptr : &found->second;
}

// Only the first line carries "usage:"; later lines are indented to line up under it.
std::string UsageText() {
  std::string text;
  std::vector<std::string_view> shown;
  for (const CommandSpec& command : Commands()) {
    if (std::find(shown.begin(), shown.end(), command.usage) != shown.end()) continue;
    text += (shown.empty() ? "usage: brevora-export " : "       brevora-export ") + std::string(command.usage) + "\n";
    shown.push_back(command.usage);
  }
  return text;
}

// The trailing %c makes any character after the seconds a seventh conversion, so the count is no
// longer 6 and the text is refused; %4d caps the year at 9999.
std::optional<std::tm> ParseLocalTime(const std::string& text) {
  std::tm t{};
  char rest = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                  &t.tm_min, &t.tm_sec, &rest) != 6)
    return std::nullopt;
  // The month is range-checked before DaysInMonth is called, so the 30th of month 2 is refused and
  // its 29th passes only in a leap year.
  if (t.tm_year < 1 || t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > DaysInMonth(t.tm_year, t.tm_mon) ||
      t.tm_hour < 0 || t.tm_hour > 23 || t.tm_min < 0 || t.tm_min > 59 || t.tm_sec < 0 || t.tm_sec > 59)
    return std::nullopt;
  // Back to std::tm conventions: years since 1900, months from 0.
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return t;
}

// The whole text must be a number: "2.5" with max 600 gives 2.5, while "2s", "", "0", "-1" and
// "nan" (which fails seconds > 0) all give nullopt.
std::optional<double> ParseSeconds(const std::string& text, double max) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end || !(seconds > 0) || seconds > max) return std::nullopt;
  return seconds;
}

// localtime_r writes into a local tm instead of the shared buffer of localtime.
std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// Reads the /proc/self/exe link; when it cannot be read, "./" makes the folder relative to the
// working directory.
std::string BinaryFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : WithTrailingBackslash(exe.parent_path().string());
}

// The command word is found first, so the second pass knows which command's own options are
// allowed.
int ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& err) {
  const std::string* word = CommandWord(args);
  if (!word) {
    err += UsageText();
    return kExitUsage;
  }
  line.command = FindCommand(*word);
  if (!line.command) {
    err += "brevora-export: unknown format \"" + *word + "\"\n" + UsageText();
    return kExitUsage;
  }
  bool wordSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!IsOption(arg)) {
      // Compared by address: only that one element is dropped, and a later argument with the same
      // text stays positional.
      if (wordSeen || &arg != word)
        line.arguments.push_back(arg);
      else
        wordSeen = true;
      continue;
    }
    // An option belonging only to another command is unknown here and ends in kExitUsage.
    const OptionSpec* option = FindOption(kCommonOptions, arg);
    if (!option) option = FindOption(line.command->options, arg);
    if (!option) {
      err += "brevora-export: unknown option " + arg + "\n" + UsageText();
      return kExitUsage;
    }
    if (!option->takesValue) {
      line.flags.insert(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      err += "brevora-export: " + arg + " needs a value\n" + UsageText();
      return kExitUsage;
    }
    // The next argument is taken as the value even if it starts with "-", matching the skip in
    // CommandWord; a repeated option keeps the last value.
    line.values[arg] = args[++i];
  }
  // The number of positional arguments must equal the command's argument list exactly.
  if (line.arguments.size() != line.command->arguments.size()) {
    err += UsageText();
    return kExitUsage;
  }
  if (const std::string* now = line.Value("--now")) {
    line.now = ParseLocalTime(*now);
    if (!line.now) {
      err += "brevora-export: --now wants a date and time that exist, as \"YYYY-MM-DD HH:MM:SS\", not \"" + *now +
             "\"\n";
      return kExitUsage;
    }
  }
  const std::string* date = line.Value("--date");
  line.date = date ? *date : TodayText();
  const std::string* programDir = line.Value("--program-dir");
  line.programDir = programDir ? WithTrailingBackslash(*programDir) : BinaryFolder();
  if (const std::string* external = line.Value("--external")) {
    line.external = true;
    line.pictureBaseUrl = *external;
  }
  return kExitDone;
}

bool NeedsMailHelper(const std::vector<std::string>& args) {
  const std::string* word = CommandWord(args);
  const CommandSpec* command = word ? FindCommand(*word) : nullptr;
  return command && command->mailHelper;
}

// execv returns only on failure; on success this process becomes the helper with the same argv.
int RunMailHelper(char** argv, std::string& err) {
  const std::string helper = BinaryFolder() + kMailHelper;
  ::execv(helper.c_str(), argv);
  err += "brevora-export: cannot start " + helper + ": " + std::strerror(errno) + "\n";
  return kExitFailed;
}

// A refusal from ResolveWriteTarget is reported as its sentence before the same-file check is
// made.
std::string OutputProblem(const fs::path& output, const fs::path& templateFile) {
  if (const WriteTarget target = ResolveWriteTarget(output); !target.refusal) return FailureSentence(target.refusal);
  if (SameFile(output, templateFile))
    return "the output \"" + output.string() + "\" is the template itself; choose another file.";
  return {};
}

// The SIGBUS handler goes in before the mapping exists, so a shortened template is caught from the
// first read on.
int LoadTemplate(const CommandLine& line, LoadedTemplate& loaded, std::string& err) {
  const fs::path templateFile = line.arguments.at(0);
  // Read once, through a mapping of the file: the design and the block sections come from
  // the same bytes, which are neither copied nor held twice.
  StopWhenTheTemplateIsShortened();
  const MappedRead templateRead = MapTemplateBytes(templateFile);
  if (!templateRead) {
    err += "brevora-export: cannot read the template \"" + templateFile.string() +
           "\": " + TemplateReadProblem(templateRead.problem, templateRead.error, Language::English) + "\n";
    return kExitFailed;
  }
  const std::string_view templateBytes = templateRead.mapping->bytes();
  ComposeInput& input = loaded.input;
  const std::string imagesDir = line.programDir + "Images/";
  input.design = ReadDesignFromText(templateBytes, line.programDir, imagesDir);
  // The block files are views into the template read: nobody edits them, and neither a
  // round trip through a thousand small files nor a thousand copies would gain anything.
  loaded.mapping = templateRead.mapping;
  const BlockCutResult cut = CutBlockFilesIntoInput(templateBytes, templateRead.mapping, input);
  // A cut-short load is not a failure here; the message is kept, and the command decides to return
  // kExitPartial.
  loaded.loadMessage = BlockCutMessage(cut, templateFile, Language::English);
  input.programDir = line.programDir;
  input.newsletterDate = line.date;
  input.externalPictures = line.external;
  input.pictureBaseUrl = line.pictureBaseUrl;
  input.templateFile = templateFile;
  return kExitDone;
}

WorkFolder::WorkFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; on failure path_ stays empty and error_ holds the
  // reason for UseWorkFolder.
  const PrivateFolderResult home = MakePrivateFolder(tmp && *tmp ? tmp : "/tmp", ::getuid());
  if (home.path.empty()) {
    error_ = FailureSentence(home.outcome);
    return;
  }
  RemoveStaleWorkFolders(home.path);
  // mkdtemp replaces the six X's in place; until the lock below is taken, the folder's young mtime
  // keeps other runs' sweeps off it.
  std::string pattern = home.path + "/" + kWorkFolderPrefix + "XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    error_ = "cannot create a work folder in \"" + home.path + "\": " + std::strerror(errno);
    return;
  }
  // If the open fails, the folder is still used, only without a lock.
  lock_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ >= 0) ::flock(lock_, LOCK_EX);
  path_ = pattern;
}

WorkFolder::~WorkFolder() {
  // The tree is removed while the lock is still held, so another run's sweep cannot take the lock
  // and remove the folder at the same time.
  if (!path_.empty()) RemoveFolderTree(path_);
  if (lock_ >= 0) ::close(lock_);
}

bool UseWorkFolder(const WorkFolder& work, ComposeInput& input, std::string& err) {
  // An empty path means the constructor failed, and error() then holds its reason.
  if (work.path().empty()) {
    err += "brevora-export: " + work.error() + "\n";
    return false;
  }
  input.tempDir = work.path();
  return true;
}

}  // namespace brevora
