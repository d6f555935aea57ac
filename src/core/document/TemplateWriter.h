// Writes a template file (".brv") in the exact layout the reader expects.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "document/NewsletterDocument.h"
#include "platform/Failure.h"

namespace brevora {

// The file text: [SETTINGS] with the design in 28 values and four flags, then each block
// file's lines under a header numbered by its position.
std::string ComposeTemplate(const NewsletterDesign& design,
                            const std::vector<std::vector<std::string>>& blockLines);

// Writes the design and the block files (in the order given) to target, atomically.
// A block file that cannot be read or a failed write is the failure.
[[nodiscard]] Outcome WriteTemplate(const std::filesystem::path& target, const NewsletterDesign& design,
                                    const std::vector<std::filesystem::path>& blockFiles);

}  // namespace brevora
