// Writes a template file (".brv") in the exact layout the reader expects.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "document/NewsletterDocument.h"
#include "platform/Failure.h"

namespace brevora {

// The file text: [SETTINGS], 28 values, four flags, then each block file's lines under a
// header numbered by its position.
std::string ComposeTemplate(const TNewsletterSettings& settings,
                            const std::vector<std::vector<std::string>>& blockLines);

// Writes settings and the block files (in the order given) to target, atomically.
// Returns an empty string on success, else a readable reason.
Outcome WriteTemplate(const std::filesystem::path& target, const TNewsletterSettings& settings,
                          const std::vector<std::filesystem::path>& blockFiles);

}  // namespace brevora
