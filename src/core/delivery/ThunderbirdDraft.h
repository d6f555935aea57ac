// Opening the newsletter as an editable draft in Thunderbird: its compose window takes the
// subject and an HTML body file on the command line, and embeds the pictures that the body
// references by file address when the mail is sent.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "compose/ComposeInput.h"
#include "platform/WindowsInfo.h"

namespace brevora {

// True for the desktop entries of Thunderbird ("thunderbird.desktop",
// "org.mozilla.Thunderbird.desktop", ...).
bool IsThunderbirdEntry(const std::string& desktopEntry);

// The program and fixed arguments of a desktop entry's Exec line, field codes ("%u") left
// out; empty when the entry is not found in the applications folders.
std::vector<std::string> DesktopEntryCommand(const std::string& desktopEntry, const EnvironmentLookup& env);

// The draft page: the newsletter as UTF-8 HTML written to pageFile, its pictures copied beside
// it and referenced by file address (by web address in external-pictures mode). Empty or why
// it failed.
std::string WriteDraftPage(const ComposeInput& input, const std::filesystem::path& pageFile);

// command + "-compose" + the compose argument for subject (UTF-8) and the draft page. Empty
// when the page's path cannot be passed (it holds a quote or a comma).
std::vector<std::string> ThunderbirdComposeCommand(std::vector<std::string> command, const std::string& subject,
                                                   const std::filesystem::path& pageFile);

}  // namespace brevora
