// brevora-export: loads a template the way the desktop program does at start (settings,
// then the block sections cut into block files, here held in memory) and writes one output
// format with the same generators.
#include "brevora-export/ExportCommand.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "compose/NewsletterHtml.h"
#include "compose/RssFeed.h"
#include "compose/TextVersion.h"
#include "document/TemplateReader.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"
#include "platform/WindowsInfo.h"

namespace brevora {

namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kPartial = 3;

// The program beside this one that writes the e-mail formats and runs the check.
constexpr const char* kMailHelper = "brevora-export-mail";

// Options that take a value, of the exports and of the check.
constexpr std::string_view kValueOptions[] = {"--date", "--now", "--program-dir", "--external", "--timeout"};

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
int ParseOptions(const std::vector<std::string>& args, ExportOptions& options, std::string& err) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--date" || arg == "--now" || arg == "--program-dir" || arg == "--external") {
      if (!hasValue) {
        err += "brevora-export: " + arg + " needs a value\n" + kUsageText;
        return kUsage;
      }
      const std::string& value = args[++i];
      if (arg == "--date") {
        options.date = value;
      } else if (arg == "--now") {
        options.now = ParseNow(value);
        if (!options.now) {
          err += "brevora-export: --now wants \"YYYY-MM-DD HH:MM:SS\", not \"" + value + "\"\n";
          return kUsage;
        }
      } else if (arg == "--program-dir") {
        options.programDir = WithTrailingBackslash(value);
      } else {
        options.external = true;
        options.pictureBaseUrl = value;
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      err += "brevora-export: unknown option " + arg + "\n" + kUsageText;
      return kUsage;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) {
    err += kUsageText;
    return kUsage;
  }
  options.format = positional[0];
  options.templateFile = positional[1];
  options.output = positional[2];
  if (options.format != "html" && options.format != "text" && options.format != "rss" && options.format != "eml" &&
      options.format != "msg") {
    err += "brevora-export: unknown format \"" + options.format + "\"\n" + kUsageText;
    return kUsage;
  }
  if (options.date.empty()) options.date = TodayText();
  if (options.programDir.empty()) options.programDir = BinaryFolder();
  return kWritten;
}

// A work folder of this run inside the user's private temporary folder, locked while the run
// lasts and removed when it ends. The folders of runs that were killed are no longer locked:
// the next run removes them.
class WorkFolder {
 public:
  WorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const PrivateFolderResult home = MakePrivateFolder(tmp && *tmp ? tmp : "/tmp", ::getuid());
    if (home.path.empty()) {
      error_ = home.error;
      return;
    }
    RemoveStaleWorkFolders(home.path);
    std::string pattern = home.path + "/" + kPrefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      error_ = "cannot create a work folder in \"" + home.path + "\": " + std::strerror(errno);
      return;
    }
    lock_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    path_ = pattern;
  }
  ~WorkFolder() {
    if (!path_.empty()) RemoveFolderTree(path_);
    if (lock_ >= 0) ::close(lock_);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  static constexpr const char* kPrefix = "export-";

  // A folder younger than this may belong to a run that has not locked it yet.
  static constexpr std::time_t kLockDelaySeconds = 60;

  static void RemoveStaleWorkFolders(const std::string& home) {
    std::error_code ec;
    for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(kPrefix, 0) != 0) continue;
      struct stat info {};
      if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
      if (std::time(nullptr) - info.st_mtime < kLockDelaySeconds) continue;
      const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) continue;
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveFolderTree(it->path());
      ::close(fd);
    }
  }

  fs::path path_;
  int lock_ = -1;
  std::string error_;
};

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Refuses an output that cannot take the export (a folder, device or pipe, or the template
// itself under any name), before anything is written.
std::string OutputProblem(const ExportOptions& options) {
  if (const WriteTarget target = ResolveWriteTarget(options.output); !target.error.empty()) return target.error;
  if (SameFile(options.output, options.templateFile))
    return "the output \"" + options.output.string() + "\" is the template itself; choose another file.";
  return {};
}

// The template is mapped, not copied: a program that shortens it meanwhile takes away pages
// the export still reads, which the system reports with SIGBUS. The export then fails as on
// any unreadable template; its output is not replaced (it is still unnamed, or a hidden file
// when the file system has no unnamed files). A handler of the caller's (a fuzzer's) stays.
void StopWhenTheTemplateIsShortened() {
  struct sigaction current {};
  if (::sigaction(SIGBUS, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction stop {};
  stop.sa_handler = [](int) {
    static const char kMessage[] = "brevora-export: the template was shortened while it was read\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(kFailed);
  };
  ::sigemptyset(&stop.sa_mask);
  ::sigaction(SIGBUS, &stop, nullptr);
}

bool IsMailFormat(const std::string& format) { return format == "eml" || format == "msg"; }

int WriteFormat(const ExportOptions& options, const ComposeInput& input, MailFormatWriter writeMail,
                std::string& err) {
  std::string error;
  if (options.format == "html") {
    error = BuildNewsletterHtml(input, options.output);
  } else if (options.format == "text") {
    error = BuildTextExport(input, options.output);
  } else if (options.format == "rss") {
    error = BuildRssFeed(input, options.output, options.now ? *options.now : LocalNow());
  } else if (!writeMail) {
    error = "the e-mail formats are written by " + BinaryFolder() + kMailHelper;
  } else {
    const int status = writeMail(options.format, input, options.output, options.now, error);
    if (status != kWritten) {
      err += "brevora-export: " + error + "\n";
      return status;
    }
  }
  if (!error.empty()) {
    err += "brevora-export: " + error + "\n";
    return kFailed;
  }
  return kWritten;
}

}  // namespace

bool NeedsMailHelper(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) != std::end(kValueOptions)) {
      ++i;  // its value is no format
    } else if (arg.size() <= 1 || arg[0] != '-') {
      return IsMailFormat(arg) || arg == "check";
    }
  }
  return false;
}

int RunMailHelper(char** argv, std::string& err) {
  const std::string helper = BinaryFolder() + kMailHelper;
  ::execv(helper.c_str(), argv);
  err += "brevora-export: cannot start " + helper + ": " + std::strerror(errno) + "\n";
  return kFailed;
}

int RunExport(const std::vector<std::string>& args, std::string& err, MailFormatWriter writeMail) {
  ExportOptions options;
  if (const int status = ParseOptions(args, options, err); status != kWritten) return status;

  const std::string imagesDir = options.programDir + "Images/";
  // Read once, through a mapping of the file: the settings and the block sections come from
  // the same bytes, which are neither copied nor held twice.
  StopWhenTheTemplateIsShortened();
  const MappedRead templateRead = MapTemplateBytes(options.templateFile);
  if (!templateRead) {
    err += "brevora-export: cannot read the template \"" + options.templateFile.string() +
           "\": " + TemplateReadProblem(templateRead.problem, templateRead.error, Language::English) + "\n";
    return kFailed;
  }
  const std::string_view templateBytes = templateRead.mapping->bytes();
  if (const std::string problem = OutputProblem(options); !problem.empty()) {
    err += "brevora-export: " + problem + "\n";
    return kFailed;
  }

  // The block files are views into the template read: nobody edits them, and neither a
  // round trip through a thousand small files nor a thousand copies would gain anything.
  ComposeInput input;
  input.settings = ReadSettingsFromText(templateBytes, options.programDir, imagesDir);
  const BlockCutResult cut = CutBlockFilesIntoInput(templateBytes, templateRead.mapping, input);
  const std::string loadMessage = BlockCutMessage(cut, options.templateFile, Language::English);
  input.programDir = options.programDir;
  input.newsletterDate = options.date;
  input.externalPictures = options.external;
  input.pictureBaseUrl = options.pictureBaseUrl;
  input.templateFile = options.templateFile;

  // The e-mail is made from the page, its pictures and the text version as files; the other
  // formats need no working files.
  std::unique_ptr<WorkFolder> work;
  if (IsMailFormat(options.format)) {
    work = std::make_unique<WorkFolder>();
    if (work->path().empty()) {
      err += "brevora-export: " + work->error() + "\n";
      return kFailed;
    }
    input.tempDir = work->path();
  }

  const int status = WriteFormat(options, input, writeMail, err);
  if (!loadMessage.empty()) {
    err += "brevora-export: " + loadMessage + "\n";
    if (status == kWritten) return kPartial;
  }
  return status;
}

}  // namespace brevora
