// The one Windows-1252 table both ways, UTF-8 and ASCII case folding.
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace brevora {
namespace {

TEST(CodePage, everyWindows1252ByteGoesToItsCharacterAndBack) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t cp = Windows1252CodePoint(static_cast<unsigned char>(byte));
    const bool unused = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if (unused) {
      EXPECT_EQ(cp, static_cast<char32_t>(byte));  // read as the C1 control of the same number
      EXPECT_FALSE(Windows1252Byte(cp)) << byte;    // which the code page itself does not hold
    } else {
      ASSERT_TRUE(Windows1252Byte(cp)) << byte;
      EXPECT_EQ(*Windows1252Byte(cp), byte);
    }
  }
  EXPECT_EQ(Windows1252CodePoint(0x80), U'\u20AC');
  EXPECT_EQ(Windows1252CodePoint(0x9F), U'\u0178');
  EXPECT_FALSE(Windows1252Byte(U'\u0100'));
  EXPECT_EQ(Windows1252ToUtf8("\x80 \x81\xE4\x9F"), "\u20AC \xC2\x81\xC3\xA4\u0178");
}

TEST(CodePage, utf8BothWaysWithInvalidInputReplaced) {
  std::string out;
  for (char32_t cp : {U'A', U'\u00E4', U'\u20AC', U'\U0001F600', char32_t{0xD800}, char32_t{0x110000}})
    AppendUtf8(out, cp);
  EXPECT_EQ(out, "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToCodePoints(out), (std::u32string{U'A', U'\u00E4', U'\u20AC', U'\U0001F600', 0xFFFD, 0xFFFD}));
  // A lone continuation byte, an overlong form and a cut sequence each read as one U+FFFD.
  EXPECT_EQ(Utf8ToCodePoints("\x80x\xC0\xAFy\xE2\x82"), (std::u32string{0xFFFD, U'x', 0xFFFD, 0xFFFD, U'y', 0xFFFD, 0xFFFD}));
  EXPECT_TRUE(IsValidUtf8(out));
  EXPECT_TRUE(IsValidUtf8(""));
  for (std::string_view bad : {"\x80", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

TEST(CodePage, hexBytesInEitherCaseAndNothingElse) {
  EXPECT_EQ(HexByte("=fC", 1), 0xFC);
  EXPECT_EQ(HexByte("A0", 0), 0xA0);
  for (const auto& [text, at] : {std::pair<std::string_view, std::size_t>{"F", 0}, {"FG", 0}, {" F", 0}, {"AB", 1}, {"AB", 3}})
    EXPECT_FALSE(HexByte(text, at)) << text << " at " << at;
}

TEST(CodePage, asciiCaseFoldingLeavesEveryOtherByte) {
  EXPECT_EQ(LowerAscii("Content-TYPE \xC4\xE4 I"), "content-type \xC4\xE4 i");
  EXPECT_EQ(UpperAscii("utf-8 \xE4\xFF i"), "UTF-8 \xE4\xFF I");
  EXPECT_TRUE(EqualsIgnoreAsciiCase("Windows-1252", "WINDOWS-1252"));
  EXPECT_FALSE(EqualsIgnoreAsciiCase("\xC4", "\xE4"));  // Ä and ä are no ASCII letters
  EXPECT_TRUE(StartsWithIgnoreAsciiCase("HTTP://x", "http://"));
  EXPECT_FALSE(StartsWithIgnoreAsciiCase("http", "http://"));
}

}  // namespace
}  // namespace brevora
