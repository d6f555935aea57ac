// Which program the desktop opens a kind of file with, read from the freedesktop.org
// association files (mimeapps.list, mimeinfo.cache), as xdg-open decides it.
#pragma once

#include <string>

#include "platform/WindowsInfo.h"

namespace brevora {

// The desktop entry (e.g. "thunderbird.desktop") registered for mimeType: the user's and
// the system's defaults first, then the added associations, then the entries that declare
// the type, without those an association file removes. Empty when no program is registered.
std::string RegisteredDesktopEntry(const std::string& mimeType, const EnvironmentLookup& env);

}  // namespace brevora
