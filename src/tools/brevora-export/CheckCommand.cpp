// brevora-export check: loads the template as the other formats do and prints the findings
// of the newsletter check, as lines or as JSON.
#include "brevora-export/CheckCommand.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>

#include "check/AddressRequests.h"
#include "compose/PagePictures.h"
#include "document/BlockWorkspace.h"
#include "document/TemplateReader.h"
#include "mail/MailText.h"
#include "platform/AppPaths.h"
#include "platform/FileUtils.h"
#include "platform/WindowsInfo.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

constexpr int kClean = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kPartial = 3;
constexpr int kFindings = 4;

const char* const kCheckUsage =
    "usage: brevora-export [--json] [--offline] [--timeout SECONDS] [--date TEXT] [--program-dir DIR]\n"
    "                      [--external URL] check TEMPLATE.brv OUTPUT|-\n";

const std::set<std::string> kValueOptions = {"--date", "--now", "--program-dir", "--external", "--timeout"};

struct CheckOptions {
  bool json = false;
  bool offline = false;
  long timeoutMs = 10000;
  std::string date;
  std::string programDir;
  bool external = false;
  std::string pictureBaseUrl;
  fs::path templateFile;
  std::string output;
};

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return buffer;
}

std::string BinaryFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : WithTrailingBackslash(exe.parent_path().string());
}

int ParseCheckOptions(const std::vector<std::string>& args, CheckOptions& options, std::ostream& err) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (kValueOptions.count(arg)) {
      if (i + 1 >= args.size()) {
        err << "brevora-export: " << arg << " needs a value\n" << kCheckUsage;
        return kUsage;
      }
      const std::string& value = args[++i];
      if (arg == "--date") {
        options.date = value;
      } else if (arg == "--program-dir") {
        options.programDir = WithTrailingBackslash(value);
      } else if (arg == "--external") {
        options.external = true;
        options.pictureBaseUrl = value;
      } else if (arg == "--timeout") {
        char* end = nullptr;
        const double seconds = std::strtod(value.c_str(), &end);
        if (end == value.c_str() || *end || !(seconds > 0) || seconds > 600) {
          err << "brevora-export: --timeout wants seconds between 0 and 600, not \"" << value << "\"\n";
          return kUsage;
        }
        options.timeoutMs = static_cast<long>(seconds * 1000);
      }  // --now means nothing to the check; it is accepted as for the other formats
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      err << "brevora-export: unknown option " << arg << "\n" << kCheckUsage;
      return kUsage;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) {
    err << kCheckUsage;
    return kUsage;
  }
  options.templateFile = positional[1];
  options.output = positional[2];
  if (options.date.empty()) options.date = TodayText();
  if (options.programDir.empty()) options.programDir = BinaryFolder();
  return kClean;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FormatJson(const std::vector<CheckFinding>& findings) {
  std::ostringstream json;
  json << "{\n  \"findings\": [";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const CheckFinding& f = findings[i];
    json << (i ? ",\n" : "\n") << "    {\"kind\": " << JsonString(FindingKindName(f.kind))
         << ", \"place\": " << JsonString(FixPlaceName(f.where.place));
    if (IsBlockPlace(f.where.place)) json << ", \"block\": " << f.where.block;
    json << ", \"subject\": " << JsonString(Windows1252ToUtf8(f.subject)) << ", \"value\": " << f.value
         << ", \"message\": " << JsonString(DescribeFinding(f)) << "}";
  }
  json << (findings.empty() ? "]" : "\n  ]") << ",\n  \"count\": " << findings.size() << "\n}\n";
  return json.str();
}

std::string FormatLines(const std::vector<CheckFinding>& findings) {
  std::string text;
  for (const CheckFinding& f : findings) text += std::string(FindingKindName(f.kind)) + "\t" + DescribeFinding(f) + "\n";
  return text;
}

}  // namespace

bool IsCheckCommand(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (kValueOptions.count(args[i])) {
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      continue;
    } else {
      return args[i] == "check";
    }
  }
  return false;
}

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CheckOptions options;
  if (const int status = ParseCheckOptions(args, options, err); status != kClean) return status;

  const std::string imagesDir = options.programDir + "Images/";
  const SettingsReadResult settings = ReadTemplateSettings(options.templateFile, options.programDir, imagesDir);
  if (!settings.fileRead) {
    err << "brevora-export: cannot read the template \"" << options.templateFile.string() << "\"\n";
    return kFailed;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/brevora-check-XXXXXX";
  if (!::mkdtemp(work.data())) {
    err << "brevora-export: cannot create a work folder\n";
    return kFailed;
  }
  struct RemoveWork {
    fs::path path;
    ~RemoveWork() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removeWork{work};

  BlockWorkspace workspace(work, options.programDir, imagesDir, Language::English);
  const WorkspaceMessage loadMessage = workspace.LoadBlocks(options.templateFile);
  ComposeInput compose;
  compose.settings = settings.settings;
  SetBlockFiles(compose, workspace.BlockTexts());
  compose.captions = workspace.Captions();
  compose.programDir = options.programDir;
  compose.tempDir = work;
  compose.newsletterDate = options.date;
  compose.externalPictures = options.external;
  compose.pictureBaseUrl = options.pictureBaseUrl;
  compose.templateFile = options.templateFile;
  const std::string userDataDir = ComputeAppPaths({"", ReadWindowsInfo(ProcessEnvironment(), ::getuid()).AppData, "", ""}).UserDataDir;
  compose.ownPictureFolders = NewsletterPictureFolders(options.programDir, userDataDir, {options.templateFile});

  RequestOptions requestOptions;
  requestOptions.totalTimeoutMs = options.timeoutMs;
  requestOptions.connectTimeoutMs = std::min(requestOptions.connectTimeoutMs, options.timeoutMs);
  const std::vector<CheckFinding> findings = RunNewsletterCheck(ReadCheckInput(compose), requestOptions, !options.offline);
  const std::string report = options.json ? FormatJson(findings) : FormatLines(findings);

  if (options.output == "-") {
    out << report << std::flush;
  } else if (const std::string error = WriteFileAtomically(options.output, report); !error.empty()) {
    err << "brevora-export: " << error << "\n";
    return kFailed;
  }
  if (loadMessage) err << "brevora-export: " << loadMessage.text << "\n";
  if (!findings.empty()) return kFindings;
  return loadMessage ? kPartial : kClean;
}

}  // namespace brevora
