// The newsletter as an RSS 2.0 feed in UTF-8: one channel, one item per block.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "compose/ComposeInput.h"
#include "platform/Failure.h"

namespace brevora {

// "Mon, 5 Mar 2012 09:07:03 +0100" for a local date and time, with the offset from UTC that
// the local time zone (TZ) has at that time.
std::string RFC822Date(const std::tm& localTime);

std::string ComposeRssFeed(const ComposeInput& input, const std::tm& now);

// Writes the feed to outputFile (atomically).
Outcome BuildRssFeed(const ComposeInput& input, const std::filesystem::path& outputFile, const std::tm& now);

}  // namespace brevora
