// Text and path helpers shared by the whole program.
#include "platform/TextUtils.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/LineBreaks.h"

namespace brevora {
namespace {

TEST(TextUtils, PadLeftFillsToTheWidthOnly) {
  EXPECT_EQ(PadLeft("7", '0', 3), "007");
  EXPECT_EQ(PadLeft("12", '0', 4), "0012");
  EXPECT_EQ(PadLeft("1234", '0', 3), "1234");
}

TEST(TextUtils, ExtractWordSkipsRunsOfDelimiters) {
  EXPECT_EQ(ExtractWord(1, "news.2024.brv", "."), "news");
  EXPECT_EQ(ExtractWord(2, "..a..b", "."), "b");
  EXPECT_EQ(ExtractWord(3, "a.b", "."), "");
  EXPECT_EQ(ExtractWord(1, "", "."), "");
}

TEST(TextUtils, IsDigitsOnly) {
  EXPECT_FALSE(IsDigitsOnly(""));
  EXPECT_TRUE(IsDigitsOnly("120"));
  EXPECT_FALSE(IsDigitsOnly(" 12"));
  EXPECT_FALSE(IsDigitsOnly("1a"));
}

TEST(TextUtils, FolderOfPath) {
  EXPECT_EQ(FolderOfPath("/opt/brevora/brevora"), "/opt/brevora");
  EXPECT_EQ(FolderOfPath("/brevora"), "/");
  EXPECT_EQ(FolderOfPath("brevora"), "");
  EXPECT_EQ(FolderOfPath("C:\\dir\\file.exe"), "C:\\dir");
  EXPECT_EQ(FolderOfPath("C:\\file.exe"), "C:\\");
}

TEST(TextUtils, WithTrailingBackslashAddsOneSeparator) {
  EXPECT_EQ(WithTrailingBackslash(""), "");
  EXPECT_EQ(WithTrailingBackslash("/tmp"), "/tmp/");
  EXPECT_EQ(WithTrailingBackslash("/tmp/"), "/tmp/");
  EXPECT_EQ(WithTrailingBackslash("/"), "/");
  EXPECT_EQ(WithTrailingBackslash("/a"), "/a/");  // a real folder here, unlike a bare "X"
}

TEST(TextUtils, FileNamePartTakesEitherSeparator) {
  EXPECT_EQ(FileNamePart("/p/Images\\logo.jpg"), "logo.jpg");
  EXPECT_EQ(FileNamePart("C:\\pics/x.jpg"), "x.jpg");
  EXPECT_EQ(FileNamePart("/p/Images/"), "");
  EXPECT_EQ(LocalPathText("/p/Images\\logo.jpg"), "/p/Images/logo.jpg");
}

TEST(TextUtils, TrimAndCase) {
  EXPECT_EQ(Trim(std::string("\x01 a b\t\r\n ", 9)), "a b");
  EXPECT_EQ(UpperAnsi("ä\xE4\xFF\x9Az"), "ä\xC4\x9F\x8AZ");
  EXPECT_EQ(UpperAscii("ab\xE4"), "AB\xE4");
  EXPECT_EQ(ReplaceAllIgnoreCase("X\xE3\xBCy\xC3\xBC", "\xC3\xBC", "!"), "X!y!");
  EXPECT_EQ(ReplaceFirst("$S$a$S$", "$S$", "/p/"), "/p/a$S$");
}

// Eight bytes are looked at together: a break anywhere in a word, bytes next to CR and LF
// in value (and with the high bit), a break in the tail after the last whole word.
TEST(TextUtils, FindLineBreakFindsTheFirstCrOrLfFromAnyPosition) {
  const std::string bytes = std::string("ab\x0B\x0C\x0E\x09\x8A\x8D\x00\xFF\x1A\x1D", 12) + "\r\n";
  std::mt19937 random(7);
  for (int n = 0; n < 200; ++n) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = bytes[random() % bytes.size()];
    for (std::size_t from = 0; from <= text.size(); ++from) {
      const std::size_t expected = text.find_first_of("\r\n", from);
      ASSERT_EQ(FindLineBreak(text, from), expected) << testing::PrintToString(text) << " from " << from;
    }
  }
}

TEST(TextUtils, SplitLinesAcceptsEveryLineEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SplitLines("\n\r"), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextUtils, GradientColorAtRunsFromStartToEnd) {
  const unsigned start = 16643823, end = 15784647;
  EXPECT_EQ(GradientColorAt(start, end, 0, 100), start);
  EXPECT_EQ(GradientColorAt(start, end, 99, 100), end);
  // Red 0xEF to 0xC7 over 100 positions: at 50, 0xEF + (0xC7 - 0xEF) * 50 / 99 = 239 - 20 = 219.
  EXPECT_EQ(GradientColorAt(start, end, 50, 100) & 0xFF, 219u);
}

}  // namespace
}  // namespace brevora
