// Conversions between .eml and Outlook .msg files, used by the converter program and the
// e-mail export. An .eml that our e-mail builder wrote becomes an unsent Outlook draft with
// its pictures inline.
#pragma once

#include <filesystem>
#include <string>

namespace brevora {

// Each returns an empty string when the output was written, else a readable English reason.
// On failure nothing is written: an older output file stays as it was.
std::string ConvertEmlToMsg(const std::filesystem::path& eml, const std::filesystem::path& msg);
std::string ConvertMsgToEml(const std::filesystem::path& msg, const std::filesystem::path& eml);

}  // namespace brevora
