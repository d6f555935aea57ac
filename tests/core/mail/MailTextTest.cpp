// Windows-1252 to UTF-8, the subject and the plain-text alternative.
#include "mail/MailText.h"

#include <gtest/gtest.h>

namespace brevora {
namespace {

TEST(Windows1252ToUtf8, convertsEveryByteWithoutLoss) {
  EXPECT_EQ(Windows1252ToUtf8("Gr\xFC\xDF" "e"), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(Windows1252ToUtf8("\x80 \x84\x93\x94 \x9F"), "\xE2\x82\xAC \xE2\x80\x9E\xE2\x80\x9C\xE2\x80\x9D \xC5\xB8");
  // Undefined in Windows-1252: kept as the C1 control of the same number.
  EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  EXPECT_EQ(Windows1252ToUtf8("\xA0\xFF"), "\xC2\xA0\xC3\xBF");
  EXPECT_EQ(Windows1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(PlainTextAlternative, isTheTextFromItsSecondLineWithCrLf) {
  struct Case {
    std::string textVersion;
    std::string alternative;
  };
  const std::vector<Case> cases = {
      {" \r\nHallo\r\n\r\nText\r\n", "Hallo\r\n\r\nText\r\n"},
      {" \r\nOhne Zeilenende", "Ohne Zeilenende\r\n"},
      {" \nLF\rCR\r\n", "LF\r\nCR\r\n"},
      {" \r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainTextAlternative(c.textVersion), c.alternative);
}

}  // namespace
}  // namespace brevora
