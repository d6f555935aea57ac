// The plain-text counterpart of the newsletter, and the text-file export made from it.
#pragma once

#include <filesystem>
#include <string>

#include "compose/ComposeInput.h"
#include "platform/Failure.h"

namespace brevora {

// The text version: header, blocks and footer without markup, CR LF line ends. Its first
// line is always a single blank.
std::string ComposeTextVersion(const ComposeInput& input);

// Writes ComposeTextVersion to tempDir + "preview1.txt".
Outcome BuildTextVersion(const ComposeInput& input);

// The text export: the text version without its second line (the greeting line).
std::string ComposeTextExport(const ComposeInput& input);
// Writes ComposeTextExport to outputFile (atomically), in chunks as it is made.
Outcome BuildTextExport(const ComposeInput& input, const std::filesystem::path& outputFile);

}  // namespace brevora
