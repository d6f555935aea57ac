// The e-mail formats of brevora-export (eml and msg), kept apart from the page, text and
// feed formats because they need the mail libraries.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "compose/ComposeInput.h"

namespace brevora {

// Writes format "eml" or "msg" of the loaded newsletter to output. Returns the exit status
// of the brevora-export contract (0 written, 1 failed with the reason in error, 2 usage).
// With a time the message is dated with it and comes out the same for the same inputs.
int WriteMailFormat(const std::string& format, const ComposeInput& input, const std::filesystem::path& output,
                    const std::optional<std::tm>& now, std::string& error);

}  // namespace brevora
