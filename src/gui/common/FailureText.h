// The reasons that the core gives for a failed file operation ("Cannot write "/x": Permission
// denied", in the system's English words) said in the interface language.
#pragma once

#include <QString>
#include <string>

namespace brevora {

// reason: a UTF-8 text from the core. Known shapes and system errors are translated; any
// other text comes back as it is.
QString FailureText(const std::string& reason);

}  // namespace brevora
