// The newsletter as one HTML 4.0 page of 600-pixel tables, with its pictures copied beside it.
#pragma once

#include <filesystem>
#include <string>

#include "compose/ComposeInput.h"
#include "platform/FileUtils.h"

namespace brevora {

// The page text, CR LF line ends, Windows-1252. Copies every referenced picture into
// outputFolder when copyPictures is set.
std::string ComposeNewsletterHtml(const ComposeInput& input, const std::filesystem::path& outputFolder,
                                  bool copyPictures = true);

// Writes the page to outputFile (atomically) and copies its pictures beside it. Pages in
// the working folder (preview, mail) are working copies; exports chosen by the user are durable.
// Returns an empty string on success, else a readable reason.
std::string BuildNewsletterHtml(const ComposeInput& input, const std::filesystem::path& outputFile,
                                Durability durability = Durability::Durable);

// The article overview built from the block captions.
std::string BuildOverview(const ComposeInput& input);

}  // namespace brevora
