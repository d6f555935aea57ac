// Text pieces of an e-mail made from the newsletter's Windows-1252 texts: the subject line,
// the plain-text alternative and their conversion to UTF-8 for the message headers and parts.
#pragma once

#include <string>
#include <string_view>

namespace brevora {

// Windows-1252 bytes as UTF-8. The five codes that Windows-1252 leaves undefined (81, 8D, 8F,
// 90, 9D) become the C1 control characters of the same number, as Windows itself maps them,
// so that no byte is lost.
std::string Windows1252ToUtf8(std::string_view text);

// The subject as it goes into the message: leading and trailing blanks and control
// characters removed, blanks inside kept.
std::string MailSubject(std::string_view subjectField);

// The plain-text alternative from the text version: its lines from the second to the last,
// each followed by CR LF. A text of one line or none gives an empty text.
std::string PlainTextAlternative(std::string_view textVersion);

}  // namespace brevora
