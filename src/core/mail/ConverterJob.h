// One run of the converter program: its command line, one conversion between an ".eml" and
// an ".msg" file, and the optional time copy and deletion of the input. Kept apart from the
// program's main so that the rules can be tested with stand-in conversions.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mail/ConverterTokens.h"

namespace brevora {

// The command line: token, input file, output file, optional "true".
struct ConverterRequest {
  bool accepted = false;  // the first argument is one of the two tokens
  bool copyTime = false;  // it is the token that also copies the input's time
  std::filesystem::path input;
  std::filesystem::path output;
  bool deleteInput = false;  // the fourth argument is exactly "true"
};

// arguments without the program name. Missing paths stay empty.
ConverterRequest ReadConverterArguments(const std::vector<std::string>& arguments, const ConverterTokens& tokens);

enum class ConversionDirection { MsgToEml, EmlToMsg, Unknown };

// Chosen by the lower-cased input path containing ".msg" (first) or ".eml" anywhere, not
// only at its end, so a folder name can decide it.
ConversionDirection DirectionOfInput(const std::filesystem::path& input);

// A conversion from one file to another: empty on success, else the reason. It writes
// nothing when it fails.
using FileConversion = std::function<std::string(const std::filesystem::path& from, const std::filesystem::path& to)>;
struct FileConversions {
  FileConversion emlToMsg;
  FileConversion msgToEml;
};

// Runs an accepted request: a missing input stops it, and so does an output that is the
// input or a folder, device or pipe; the file is converted, replacing an older output only
// when the conversion succeeds; in copy-time mode the output gets the input's time; with "true" the
// input is deleted. Empty when every step was done, else the reason of the step that failed
// (the steps after it are not done).
std::string RunConversion(const ConverterRequest& request, const FileConversions& conversions);

// A time as the old DOS file time reads it: the same local calendar reading, seconds
// rounded down to an even number. nullopt outside the DOS years 1980 to 2107.
std::optional<std::time_t> DosTimeReading(std::time_t time);

// Sets the modification time of to (access time untouched) to the DOS reading of from's
// last-write time. Empty on success, else the reason.
std::string CopyTimeAsDosReading(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace brevora
