// The templates for which the user said "do not ask again" when the newsletter check ran
// before a send, export or hand-off: one path a line in "NoCheck.ini" in the user's data folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Failure.h"

namespace brevora {

// The list's file in the user's data folder (a folder text ending in "/").
std::filesystem::path CheckPromptListFile(const std::string& userDataDir);

// True when the template is on the list, or the list holds the line "*" (every template).
bool IsCheckPromptOff(const std::filesystem::path& listFile, const std::filesystem::path& templateFile);

// Puts the template on the list; empty or a readable reason.
Outcome TurnCheckPromptOff(const std::filesystem::path& listFile, const std::filesystem::path& templateFile);

}  // namespace brevora
