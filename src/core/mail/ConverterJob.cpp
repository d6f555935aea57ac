// The converter's command-line rules and its one job.
#include "mail/ConverterJob.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

ConverterRequest ReadConverterArguments(const std::vector<std::string>& arguments, const ConverterTokens& tokens) {
  ConverterRequest request;
  // No arguments, or an unknown first token, leave accepted false and every other field at its
  // default.
  if (arguments.empty()) return request;
  const std::string& token = arguments[0];
  if (token == tokens.conversion) {
    request.accepted = true;
  } else if (token == tokens.conversionWithTime) {
    request.accepted = true;
    request.copyTime = true;
  } else {
    return request;
  }
  // {token, "a.msg", "b.eml", "true"} gives input a.msg, output b.eml and deleteInput; "TRUE" or a
  // missing fourth argument keeps the input.
  if (arguments.size() > 1) request.input = arguments[1];
  if (arguments.size() > 2) request.output = arguments[2];
  request.deleteInput = arguments.size() > 3 && arguments[3] == "true";
  return request;
}

ConversionDirection DirectionOfInput(const fs::path& input) {
  const std::string lower = LowerAscii(input.string());
  // ".msg" is checked first, so "c:/mail/notes.msg.eml" holds both and converts from msg to eml.
  if (Contains(lower, ".msg")) return ConversionDirection::MsgToEml;
  if (Contains(lower, ".eml")) return ConversionDirection::EmlToMsg;
  return ConversionDirection::Unknown;
}

std::optional<std::time_t> DosTimeReading(std::time_t time) {
  std::tm local{};
  if (!localtime_r(&time, &local)) return std::nullopt;
  const int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) return std::nullopt;
  // Only the seconds change, so the reading stays the same whatever the zone does.
  return time - local.tm_sec % 2;
}

std::string CopyTimeAsDosReading(const fs::path& from, const fs::path& to) {
  struct stat input {};
  if (::stat(from.c_str(), &input) != 0) {
    return "The time of \"" + from.string() + "\" could not be read: " + std::strerror(errno);
  }
  // Only whole seconds are taken, and the new time gets zero nanoseconds; 10:15:07 becomes
  // 10:15:06.
  const std::optional<std::time_t> reading = DosTimeReading(input.st_mtim.tv_sec);
  if (!reading) return "The time of \"" + from.string() + "\" lies outside the DOS years 1980 to 2107.";
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time of to as it is; only times[1], the modification time, is
  // set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = *reading;
  times[1].tv_nsec = 0;
  // Flags 0 follow a symbolic link at to, so the link's target gets the time.
  if (::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) {
    return "The time of \"" + to.string() + "\" could not be set: " + std::strerror(errno);
  }
  return {};
}

std::string RunConversion(const ConverterRequest& request, const FileConversions& conversions) {
  std::error_code error;
  // A status that cannot be read also counts as a missing input, because exists then returns
  // false.
  if (!fs::exists(request.input, error)) {
    return "The input file \"" + request.input.string() + "\" does not exist.";
  }
  // equivalent returns false when the output does not exist yet, so a new output passes.
  if (fs::equivalent(request.input, request.output, error)) {
    return "The output file \"" + request.output.string() + "\" is the input file.";
  }
  // The output is replaced atomically by the conversion, so a failure (or a kill) leaves the
  // old output whole; a folder, device or pipe is refused before anything is read.
  if (const WriteTarget target = ResolveWriteTarget(request.output); !target.refusal)
    return FailureSentence(target.refusal);

  std::string failure;
  // The direction comes from the input path alone; the output's extension is not checked.
  switch (DirectionOfInput(request.input)) {
    case ConversionDirection::MsgToEml:
      failure = conversions.msgToEml(request.input, request.output);
      break;
    case ConversionDirection::EmlToMsg:
      failure = conversions.emlToMsg(request.input, request.output);
      break;
    case ConversionDirection::Unknown:
      failure = "The input path \"" + request.input.string() + "\" names neither an .msg nor an .eml file.";
      break;
  }
  // A failed conversion returns before the time copy and the deletion, so the input stays.
  if (!failure.empty()) return failure;

  // A failed time copy returns before the deletion, so the input is kept although the output is
  // already written.
  if (request.copyTime) {
    if (std::string timeFailure = CopyTimeAsDosReading(request.input, request.output); !timeFailure.empty()) {
      return timeFailure;
    }
  }
  // remove returns false with no error when the file is already gone, hence the second wording.
  if (request.deleteInput && !fs::remove(request.input, error)) {
    return "The output was written, but the input file \"" + request.input.string() +
           "\" could not be deleted: " + (error ? error.message() : std::string("it is gone"));
  }
  return {};
}

}  // namespace brevora
