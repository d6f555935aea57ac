// The newsletter as one HTML 4.0 page of 600-pixel tables, with its pictures copied beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/ComposeInput.h"
#include "platform/FileUtils.h"

namespace brevora {

// The page text, CR LF line ends, Windows-1252. Copies every referenced picture into
// outputFolder when copyPictures is set.
std::string ComposeNewsletterHtml(const ComposeInput& input, const std::filesystem::path& outputFolder,
                                  bool copyPictures = true);

// What the picture copies beside a page must respect besides the page and the template,
// which a picture never replaces.
struct PictureCopyRules {
  std::vector<std::filesystem::path> protectedFiles;  // never replaced by a picture copy
  std::uintmax_t maxBytes = UINTMAX_MAX;              // larger pictures fail the page
  std::uintmax_t limitMegabytes = 0;                  // the limit named when a picture is too large
};

// Writes the page to outputFile (atomically) and copies its pictures beside it. Pages in
// the working folder (preview, mail) are working copies; exports chosen by the user are durable.
// A picture that cannot be copied
// (a file of its name that is no earlier picture copy, the page or the template is in the way;
// too large; a write error) fails the page; a failed page leaves none of the pictures it
// newly copied behind. A folder, device or pipe as outputFile is refused before anything is copied.
Outcome BuildNewsletterHtml(const ComposeInput& input, const std::filesystem::path& outputFile,
                            Durability durability = Durability::Durable, PictureCopyRules rules = {});

// The article overview built from the block captions.
std::string BuildOverview(const ComposeInput& input);

}  // namespace brevora
