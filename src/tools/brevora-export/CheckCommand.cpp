// brevora-export check: loads the template as the other formats do and prints the findings
// of the newsletter check, as lines or as JSON.
#include "brevora-export/CheckCommand.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#include "check/AddressRequests.h"
#include "compose/PagePictures.h"
#include "mail/MailText.h"
#include "platform/AppPaths.h"
#include "platform/FileUtils.h"
#include "platform/WindowsInfo.h"

namespace brevora {

namespace {

constexpr double kMaxTimeoutSeconds = 600;
constexpr double kMaxDeadlineSeconds = 24 * 3600;

// Reads option as seconds into milliseconds when given; false, with the reason in err, when
// it is no number of seconds above 0 and up to max.
bool SecondsOption(const CommandLine& line, std::string_view option, double max, long& milliseconds,
                   std::string& err) {
  const std::string* value = line.Value(option);
  if (!value) return true;
  const std::optional<double> seconds = ParseSeconds(*value, max);
  if (!seconds) {
    char range[32];
    std::snprintf(range, sizeof range, "%g", max);
    err += "brevora-export: " + std::string(option) + " wants seconds between 0 and " + range + ", not \"" + *value +
           "\"\n";
    return false;
  }
  milliseconds = static_cast<long>(*seconds * 1000);
  return true;
}

std::string JsonString(const std::string& utf8) {
  std::string quoted;
  for (const char c : utf8) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return "\"" + EscapeControls(quoted) + "\"";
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
  for (const CheckFinding& f : findings)
    text += std::string(FindingKindName(f.kind)) + "\t" + EscapeControls(DescribeFinding(f)) + "\n";
  return text;
}

}  // namespace

std::string EscapeControls(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  auto escape = [&out](unsigned code) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    out += escaped;
  };
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto u = static_cast<unsigned char>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
    if (u < 0x20 || u == 0x7f) {
      escape(u);
    } else if (u == 0xc2 && next >= 0x80 && next <= 0x9f) {  // U+0080 to U+009F, the C1 controls
      escape(next);
      ++i;
    } else {
      out += static_cast<char>(u);
    }
  }
  return out;
}

int RunCheckCommand(const CommandLine& line, std::ostream& out, std::string& err) {
  RequestOptions requestOptions;
  if (!SecondsOption(line, "--timeout", kMaxTimeoutSeconds, requestOptions.totalTimeoutMs, err) ||
      !SecondsOption(line, "--deadline", kMaxDeadlineSeconds, requestOptions.deadlineMs, err))
    return kExitUsage;
  requestOptions.connectTimeoutMs = std::min(requestOptions.connectTimeoutMs, requestOptions.totalTimeoutMs);

  LoadedTemplate loaded;
  if (const int status = LoadTemplate(line, loaded, err); status != kExitDone) return status;
  const std::string& output = line.arguments.at(1);
  if (output != "-") {
    if (const std::string problem = OutputProblem(output, line.arguments.at(0)); !problem.empty()) {
      err += "brevora-export: " + problem + "\n";
      return kExitFailed;
    }
  }
  // The blocks are checked from memory; the work folder is where the newsletter's own
  // pictures would be, as in the desktop program. Without it the check would not see them
  // all, which is a failure, not fewer findings.
  WorkFolder work;
  if (!UseWorkFolder(work, loaded.input, err)) return kExitFailed;
  // The folders whose pictures belong to the newsletter; the check names any other.
  const std::string userDataDir =
      ComputeAppPaths({"", DataHomeFolder(ProcessEnvironment(), ::getuid()), "", ""}).UserDataDir;
  loaded.input.ownPictureFolders = NewsletterPictureFolders(line.programDir, userDataDir, {line.arguments.at(0)});

  const std::vector<CheckFinding> findings =
      RunNewsletterCheck(ReadCheckInput(loaded.input), requestOptions, !line.Has("--offline"));
  const std::string report = line.Has("--json") ? FormatJson(findings) : FormatLines(findings);

  if (output == "-") {
    out << report << std::flush;
    if (!out) {
      err += "brevora-export: the report could not be written to standard output\n";
      return kExitFailed;
    }
  } else if (const Outcome written = WriteFileAtomically(output, report); !written) {
    err += "brevora-export: " + FailureSentence(written) + "\n";
    return kExitFailed;
  }
  if (!loaded.loadMessage.empty()) err += "brevora-export: " + loaded.loadMessage + "\n";
  if (!findings.empty()) return kExitFindings;
  return loaded.loadMessage.empty() ? kExitDone : kExitPartial;
}

}  // namespace brevora
