// The e-mail formats of brevora-export: "eml" is the mail builder's file, "msg" the Outlook
// message made from it.
#include "brevora-export/MailFormats.h"

#include <system_error>

#include "mail/MailBuilder.h"
#include "msg/MsgConvert.h"

namespace brevora {

namespace {

// These statuses are returned to RunExport, which passes any value other than kExitDone straight
// out as the exit status, so they keep to the contract the header states.
constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int WriteEml(const ComposeInput& input, const std::filesystem::path& output, const std::optional<std::tm>& now,
             std::string& error) {
  if (const Outcome written = BuildMailFile(input, output, now); !written) {
    error = FailureSentence(written);
    return kFailed;
  }
  return kWritten;
}

int WriteMsg(const ComposeInput& input, const std::filesystem::path& output, const std::optional<std::tm>& now,
             std::string& error) {
  // The .msg is converted from an .eml, so the mail is first built as temp.eml in the input's
  // tempDir; if that fails, WriteEml has already set error.
  const std::filesystem::path eml = input.tempDir / "temp.eml";
  if (WriteEml(input, eml, now, error) != kWritten) return kFailed;
  const std::string failure = ConvertEmlToMsg(eml, output);
  // The working file is removed whether the conversion worked or not, and a failed removal leaves
  // the status unchanged.
  std::error_code ignored;
  std::filesystem::remove(eml, ignored);  // a working file; the .msg is the result
  if (!failure.empty()) {
    error = "The Outlook message could not be written: " + failure;
    return kFailed;
  }
  return kWritten;
}

}  // namespace

int WriteMailFormat(const std::string& format, const ComposeInput& input, const std::filesystem::path& output,
                    const std::optional<std::tm>& now, std::string& error) {
  if (format == "eml") return WriteEml(input, output, now, error);
  if (format == "msg") return WriteMsg(input, output, now, error);
  // Any other name gives kUsage, e.g. "pdf" yields: unknown e-mail format "pdf".
  error = "unknown e-mail format \"" + format + "\"";
  return kUsage;
}

}  // namespace brevora
