// What the start-up finds out about Outlook, and how an Outlook message is made on this
// machine. Outlook counts as available when a program is registered for Outlook messages
// (application/vnd.ms-outlook); the Office "Bitness" values of the machine hive choose
// whether the .msg is made in process or by the converter program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "mail/ConverterTokens.h"
#include "platform/RegistryStore.h"

namespace brevora {

struct TOutlookState {
  bool IntegrationOn = false;  // the Outlook commands may be used
  bool Outlook2010 = false;    // the Office 14.0 Outlook key holds a "Bitness" value
  bool Outlook64Bit = false;   // a 64-bit Outlook: the converter program makes the .msg
};

inline constexpr const char* kOutlookMimeType = "application/vnd.ms-outlook";
inline constexpr const char* kNoOutlookMarker = "nooutlook.ini";
inline constexpr const char* kOutlook2010Key = "SOFTWARE\\Microsoft\\Office\\14.0\\Outlook";

// What detection looks at.
struct OutlookFacts {
  bool noOutlookMarker = false;         // "nooutlook.ini" in the program folder
  bool outlookProgramRegistered = false;  // a program opens application/vnd.ms-outlook
};

// The detection proper: nothing when the marker is there; otherwise the 2010 and 64-bit
// tests on the machine hive, and integration when Outlook is 64-bit or a program is
// registered for Outlook messages.
TOutlookState DetectOutlook(const OutlookFacts& facts, const RegistryStore& machine);

// Writes "UseInternalMIMEConversion" = "1" under "Software\Redemption" of the user hive
// unless it already reads "1". Empty, or why the hive could not be written.
std::string RequestInternalMimeConversion(const std::filesystem::path& userHive);

// The converter's command line for one .eml to .msg conversion: the token in force, the
// input and the output (each one argument, so no quoting is needed).
std::vector<std::string> ConverterArguments(const ConverterTokens& tokens, const std::filesystem::path& eml,
                                            const std::filesystem::path& msg);

// The file name of the converter program beside the desktop program.
inline constexpr const char* kConverterProgram = "BRV_64BitConvert";

}  // namespace brevora
