// The e-mail formats of brevora-export (eml and msg), kept apart from the page, text and
// feed formats because they need the mail libraries.
#pragma once

#include <filesystem>
#include <string>

#include "compose/ComposeInput.h"

namespace brevora {

// Writes format "eml" or "msg" of the loaded newsletter to output. Returns the exit status
// of the brevora-export contract (0 written, 1 failed with the reason in error, 2 usage).
int WriteMailFormat(const std::string& format, const ComposeInput& input, const std::filesystem::path& output,
                    std::string& error);

}  // namespace brevora
