// The text version, the text export and the RSS feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>

#include "compose/RssFeed.h"
#include "compose/TextVersion.h"
#include "document/BlockWorkspace.h"
#include "platform/TextUtils.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Sets the local time zone for one test, as TZ does for the program.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // getenv gives nullptr when TZ is unset, and old_ then stays empty. The value is copied into a
    // string because the next setenv may change the memory it points to.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // tzset makes the time functions use the new rule at once, not only after some later call.
    tzset();
  }
  ~ScopedTimeZone() {
    // An empty old_ means TZ was unset before, so it is removed again rather than set to an empty
    // string.
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Copying is deleted so that two objects cannot both restore TZ at destruction.
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

class TextAndFeedTest : public ::testing::Test {
 protected:
  // The expected strings in the tests below depend on these exact design values.
  TextAndFeedTest() {
    input.programDir = "/p/";
    input.tempDir = work.path();
    input.newsletterDate = "05.03.2012";
    input.design.headerLine = "Liebe $ANREDE $NAME,";
    input.design.secondHeadline = "Intro";
    input.design.imprintText = "Imprint";
    input.design.contactAddress = "a@b.example";
    input.design.homePage = "www.b.example";
  }

  // Each call hands over every block added so far, so the order of AddBlock calls is the order of
  // the blocks.
  void AddBlock(const std::string& lines) {
    blockFiles.push_back(lines);
    SetBlockFiles(input, blockFiles);
  }

  // Declared first, so it is constructed before the other members and destroyed after them. Under
  // this rule, 5 March falls in winter time, giving +0100.
  const ScopedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
  ScratchFolder work;
  ComposeInput input;
  std::vector<std::string> blockFiles;
  // The fields run seconds, minutes, hours, day, month counted from 0 (2 is March) and years since
  // 1900 (112 is 2012).
  std::tm now{3, 7, 9, 5, 2, 112, 0, 0, 0, 0, nullptr};  // 5 March 2012, 09:07:03
};

// With no date line, the layout is a blank line, the greeting, the second headline, a blank line,
// "Impressum:", a blank line, the imprint, the contact address and the home page.
TEST_F(TextAndFeedTest, TextVersionWithoutDateAndBlocks) {
  input.design.dateShown = false;
  EXPECT_EQ(ComposeTextVersion(input),
            " \r\nLiebe $ANREDE $NAME,\r\nIntro\r\n \r\nImpressum:\r\n \r\nImprint\r\na@b.example\r\nwww.b.example\r\n");
}

TEST_F(TextAndFeedTest, TextVersionStripsMarkupAndWritesLinks) {
  input.design.dateText = " Stand ";
  input.design.imprintExtra = "HRB 1";
  AddBlock("Gr\xC3\xBC\xC3\x9F" "e\r\n\r\nMehr\r\nwww.x.example/?a=b\r\nleft\r\n<p>Hallo</p><p>Welt &amp; mehr</p>\r\n");
  // An address with "@" gets "mailto:". A block with an empty "Mehr" line still writes its link.
  AddBlock("Ohne Text\r\n\r\n\r\nmail@x.example\r\nleft\r\nx\r\n");
  // With no link, the block writes no link line at all.
  AddBlock("Ohne Adresse\r\n\r\nMehr\r\n\r\nleft\r\ny\r\n");
  EXPECT_EQ(ComposeTextVersion(input),
            " \r\nLiebe $ANREDE $NAME,\r\nIntro\r\nStand 05.03.2012\r\n"
            " \r\nGr\xFC\xDF" "e\r\n \r\nHallo\r\nWelt & mehr\r\n\r\n \r\nMehr\r\nhttp://www.x.example/?a=3Db\r\n \r\n"
            " \r\nOhne Text\r\n \r\nx\r\n \r\n\r\nmailto:mail@x.example\r\n \r\n"
            " \r\nOhne Adresse\r\n \r\ny\r\n \r\n"
            " \r\nImpressum:\r\n \r\nImprint\r\nHRB 1\r\na@b.example\r\nwww.b.example\r\n");
}

TEST_F(TextAndFeedTest, AStrayLessThanSignInAHeadlineSwallowsNothing) {
  // The "<" has no ">" after it on its own line, so it stays as text, and the ">" on the next line
  // survives too.
  AddBlock("Preis <5\r\n\r\n\r\n\r\nleft\r\nmehr > danach\r\n");
  AddBlock("Zweite\r\n\r\n\r\n\r\nleft\r\nText\r\n");
  const std::string text = ComposeTextVersion(input);
  EXPECT_NE(text.find("\r\nPreis <5\r\n \r\nmehr > danach\r\n \r\n \r\nZweite\r\n"), std::string::npos) << text;
}

TEST_F(TextAndFeedTest, TypographicSignsOfTheConversionReachTheText) {
  // ConvertString writes the euro sign and the German quotation marks as entities; the text
  // version turns them back into the Windows-1252 signs.
  input.design.secondHeadline = "Preis: 11,90 \x80, \x84" "Angebot\x93";
  AddBlock("\x84Neu\x93\r\n\r\n\r\n\r\nleft\r\n&hellip; nur &#8364; 5 &ndash; &bdquo;jetzt&ldquo;\r\n");
  const std::string text = ComposeTextVersion(input);
  EXPECT_NE(text.find("\r\nPreis: 11,90 \x80, \x84" "Angebot\x93\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\x84Neu\x93\r\n \r\n\x85 nur \x80 5 \x96 \x84jetzt\x93\r\n"), std::string::npos) << text;
}

TEST_F(TextAndFeedTest, TextExportLeavesOutTheGreetingLine) {
  // An empty failure sentence means the text version was written to preview1.txt in tempDir.
  ASSERT_EQ(FailureSentence(BuildTextVersion(input)), "");
  const std::string version = ReadBytes(work / "preview1.txt");
  EXPECT_EQ(version, ComposeTextVersion(input));
  // The export is the text version from the second headline on, after one blank line, so only the
  // greeting line is gone.
  EXPECT_EQ(ComposeTextExport(input), " \r\n" + version.substr(version.find("Intro")));
  // A curly-brace block that swallows everything leaves a one-line text: nothing to leave out.
  input.design.headerLine = "{open";
  // The "{" is never closed, so the curly-brace markup runs to the end and only the first blank
  // line is left.
  EXPECT_EQ(ComposeTextExport(input), " \r\n");
}

// The export converts batch by batch what the text version converts whole: a newsletter long
// enough for many batches, with curly-brace markup open across many lines and entities at
// line ends, gives the same lines either way.
TEST_F(TextAndFeedTest, TextExportOfALongNewsletterIsTheTextVersionWithoutTheGreeting) {
  const char* const pieces[] = {"Text ", "{open ", "close} ", "&amp;", "&", "&euro;", "&#8222;", "<p>", "</p>",
                                "<br>",  "a < b ", "x&nbsp", "\x80", "\xC3\xBC", "<b>fett</b> ", "}", "{"};
  // A fixed seed makes every run build the same newsletter.
  std::mt19937 random(5);
  for (int n = 0; n < 1500; ++n) {
    std::string text;
    for (int k = random() % 40; k > 0; --k) text += pieces[random() % std::size(pieces)];
    // About a quarter of the lines end in "&" and a quarter in "&am". Both are unfinished entities
    // that a batch boundary can split.
    const std::string ending = random() % 4 == 0 ? "&" : random() % 3 == 0 ? "&am" : "";
    blockFiles.push_back("Meldung " + std::to_string(n) + ending + "\r\n\r\nmehr\r\nwww.x.example\r\nleft\r\n" +
                         text + ending + "\r\n");
  }
  SetBlockFiles(input, blockFiles);
  const std::string version = ComposeTextVersion(input);
  ASSERT_GT(version.size(), 100'000u);  // several batches of the export
  std::vector<std::string> lines = SplitLines(version);
  // Index 0 is the leading blank line and index 1 is the greeting, which the export leaves out.
  lines.erase(lines.begin() + 1);
  const std::string expected = JoinLinesCrLf(lines);
  const std::string exported = ComposeTextExport(input);
  // mismatch finds the first differing byte, so a failure prints 80 bytes from there instead of
  // two strings of over 100 KB.
  const auto [differs, _] = std::mismatch(exported.begin(), exported.end(), expected.begin(), expected.end());
  const std::size_t at = static_cast<std::size_t>(differs - exported.begin());
  EXPECT_EQ(exported.size(), expected.size());
  EXPECT_EQ(exported.substr(at, 80), expected.substr(at, 80)) << "from byte " << at;
}

TEST(RFC822Date, UsesEnglishNamesAndTheOffsetInForceAtThatTime) {
  struct Case {
    const char* zone;
    std::tm time;
    const char* text;
  };
  // Zones as POSIX rules, so that no time-zone database is needed.
  const char* const berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
  const char* const newYork = "EST5EDT,M3.2.0,M11.1.0";
  // Month 6 is July, so Berlin gives +0200 and New York -0400. In January New York gives -0500.
  // POSIX writes offsets with the opposite sign, so "IST-5:30" gives +0530. The UTC case checks
  // the leap day 2024.
  const Case cases[] = {
      {berlin, {3, 7, 9, 5, 2, 112, 0, 0, 0, 0, nullptr}, "Mon, 5 Mar 2012 09:07:03 +0100"},
      {berlin, {0, 0, 12, 15, 6, 126, 0, 0, 0, 0, nullptr}, "Wed, 15 Jul 2026 12:00:00 +0200"},
      {berlin, {0, 0, 23, 31, 11, 126, 0, 0, 0, 0, nullptr}, "Thu, 31 Dec 2026 23:00:00 +0100"},
      {newYork, {0, 0, 8, 10, 0, 127, 0, 0, 0, 0, nullptr}, "Sun, 10 Jan 2027 08:00:00 -0500"},
      {newYork, {30, 59, 23, 4, 6, 126, 0, 0, 0, 0, nullptr}, "Sat, 4 Jul 2026 23:59:30 -0400"},
      {"IST-5:30", {0, 0, 0, 1, 0, 126, 0, 0, 0, 0, nullptr}, "Thu, 1 Jan 2026 00:00:00 +0530"},
      {"UTC0", {0, 0, 0, 29, 1, 124, 0, 0, 0, 0, nullptr}, "Thu, 29 Feb 2024 00:00:00 +0000"},
  };
  for (const Case& c : cases) {
    // The zone is set anew for each case and restored at the end of each iteration.
    const ScopedTimeZone zone(c.zone);
    EXPECT_EQ(RFC822Date(c.time), c.text) << c.zone;
  }
}

TEST_F(TextAndFeedTest, FeedWithoutBlocks) {
  input.design.subject = "News";
  // The channel description joins the greeting line and the second headline with one space. With
  // no blocks, no item is written.
  EXPECT_EQ(ComposeRssFeed(input, now),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rss version=\"2.0\">\r\n  <channel>\r\n"
            "  <title>News</title>\r\n  <link>http://www.b.example</link>\r\n"
            "  <description>Liebe $ANREDE $NAME, Intro</description>\r\n  <language>de-de</language>\r\n"
            "  <copyright>www.b.example</copyright>\r\n  <pubDate>Mon, 5 Mar 2012 09:07:03 +0100</pubDate>\r\n"
            "</channel>\r\n</rss>\r\n");
}

TEST_F(TextAndFeedTest, FeedItemsAreWellFormed) {
  input.design.subject = "Tom & Jerry <3";
  // The "]]>" inside the text cannot stay in one CDATA section, so the feed splits it across two.
  // The "&" in the link becomes "&amp;" after "=" has become "=3D".
  AddBlock("A & B\r\n\r\n\r\nwww.x.example/?a=b&c=d\r\nleft\r\n<b>x</b> ]]> y\r\n");
  // A block without a link gets neither link nor guid.
  AddBlock("Ohne Link\r\n\r\n\r\n\r\nleft\r\nz\r\n");
  const std::string feed = ComposeRssFeed(input, now);
  EXPECT_NE(feed.find("  <title>Tom &amp; Jerry &lt;3</title>\r\n"), std::string::npos);
  EXPECT_NE(feed.find("    <item>\r\n        <title>A &amp; B</title>\r\n"
                      "        <description><![CDATA[<b>x</b> ]]]]><![CDATA[> y]]></description>\r\n"
                      "        <link>http://www.x.example/?a=3Db&amp;c=3Dd</link>\r\n"
                      "        <guid isPermaLink=\"true\">http://www.x.example/?a=3Db&amp;c=3Dd</guid>\r\n"
                      "        <pubDate>Mon, 5 Mar 2012 09:07:03 +0100</pubDate>\r\n    </item>\r\n"),
            std::string::npos);
  EXPECT_NE(feed.find("<title>Ohne Link</title>\r\n        <description><![CDATA[z]]></description>\r\n"
                      "        <pubDate>"),
            std::string::npos);
}

TEST_F(TextAndFeedTest, FeedIsUtf8WithEveryWindows1252CharacterAndNoUnusedByte) {
  std::string all;
  // The bytes 0x20 to 0xFF make 224 characters.
  for (int byte = 0x20; byte <= 0xFF; ++byte) all += static_cast<char>(byte);
  input.design.subject = all;
  // The bytes 81, 8D, 8F, 90 and 9D have no Windows-1252 character, and 01 is a control byte. Each
  // of these six becomes "?".
  AddBlock("\x96 Gr\xFC\xDF" "e \x80\r\n\r\n\r\n\r\nleft\r\n<i>\x84" "Zitat\x93 \x81\x8D\x8F\x90\x9D\x01</i>\r\n");
  const std::string feed = ComposeRssFeed(input, now);
  // rfind at position 0 only tests whether the feed starts with the declaration.
  EXPECT_EQ(feed.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_NE(feed.find("<title>\xE2\x80\x93 Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC</title>"), std::string::npos);
  // The block text has passed the conversion, which writes quotation marks as entities.
  EXPECT_NE(feed.find("<![CDATA[<i>&bdquo;Zitat&ldquo; ?????" "?</i>]]>"), std::string::npos) << feed;
  // The subject line: all 224 characters, each unused byte as "?", markup escaped.
  const std::size_t title = feed.find("  <title>") + 9;
  // title points just past "  <title>", whose nine characters are skipped.
  const std::string shown = feed.substr(title, feed.find("</title>", title) - title);
  // Of the first thirteen bytes, only "&" is escaped. The quotation mark stays, since inside an
  // element it needs no escaping.
  EXPECT_EQ(shown.substr(0, 13), " !\"#$%&amp;'(");
  EXPECT_NE(shown.find("\xE2\x82\xAC?\xE2\x80\x9A"), std::string::npos);  // 80 81 82
  EXPECT_NE(shown.find("\xC5\xBD??\xE2\x80\x98"), std::string::npos);      // 8E 8F 90 91
  EXPECT_NE(shown.find("\xC5\x93?\xC5\xBE"), std::string::npos);            // 9C 9D 9E
  EXPECT_TRUE(shown.ends_with("\xC3\xBD\xC3\xBE\xC3\xBF"));              // FD FE FF
}

}  // namespace
}  // namespace brevora
