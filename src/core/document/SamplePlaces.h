// Where templates may be saved: the shipped samples, the program's own and the user's copies
// of them, are copied out again at every start, so nothing of the user's may be kept there.
#pragma once

#include <filesystem>

#include "platform/AppPaths.h"

namespace brevora {

enum class SamplesFolder {
  None,            // any other place
  UserSamples,     // a "Brevora/Templates/" folder (letter case ignored), as UserTemplatesDir
  ProgramSamples,  // the program's SampleTemplatesDir or a folder below it
};

// Which samples folder the template file target would lie in.
SamplesFolder SamplesFolderOf(const std::filesystem::path& target, const TAppPaths& paths);

// Where Save writes the template last saved or opened as saveFileName: a sample from either
// samples folder goes under its own name into the documents folder ("Brevora/Templates/x.brv"
// becomes "Brevora/x.brv"); anything else stays where it is.
std::filesystem::path SaveTarget(const std::filesystem::path& saveFileName, const TAppPaths& paths);

}  // namespace brevora
