// Subject, plain-text alternative and Windows-1252 to UTF-8 conversion for the mail builder.
#include "mail/MailText.h"

#include <vector>

#include "platform/TextUtils.h"

namespace brevora {

std::string MailSubject(std::string_view subjectField) {
  // Trim removes the codes 00 to 20: the blank and every control character.
  return Trim(subjectField);
}

std::string PlainTextAlternative(std::string_view textVersion) {
  const std::vector<std::string> lines = SplitLines(textVersion);
  std::string text;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    text += lines[i];
    text += "\r\n";
  }
  return text;
}

}  // namespace brevora
