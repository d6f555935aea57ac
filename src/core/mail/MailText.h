// Text pieces of an e-mail made from the newsletter's Windows-1252 texts: the subject line,
// the plain-text alternative and their conversion to UTF-8 for the message headers and parts.
#pragma once

#include <string>
#include <string_view>

#include "platform/CodePage.h"  // Windows1252ToUtf8

namespace brevora {

// The subject as it goes into the message: leading and trailing blanks and control
// characters removed, blanks inside kept.
std::string MailSubject(std::string_view subjectField);

// The plain-text alternative from the text version: its lines from the second to the last,
// each followed by CR LF. A text of one line or none gives an empty text.
std::string PlainTextAlternative(std::string_view textVersion);

}  // namespace brevora
