// Subject, plain-text alternative and Windows-1252 to UTF-8 conversion for the mail builder.
#include "mail/MailText.h"

#include <cstdint>
#include <vector>

#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Code points of the bytes 80 to 9F; the undefined ones keep their own number.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) {
    if (c >= 0x80 && c < 0xA0) {
      AppendUtf8(out, kHighControls[c - 0x80]);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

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
