// Tests of the character, entity, link and colour conversions, compared byte for byte.
#include "compose/TextConversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <random>
#include <tuple>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/TextUtils.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string Byte(int code) { return std::string(1, static_cast<char>(code)); }

// The Latin-1 entity names written by EncodeEntities, A1 to FF without AC, AD, B4 and B6,
// as the HTML 4.01 list gives them.
const std::vector<std::string> kEncodedLatin1 = {
    "&iexcl;", "&cent;", "&pound;", "&curren;", "&yen;", "&brvbar;", "&sect;", "&uml;",
    "&copy;", "&ordf;", "&laquo;", "&reg;", "&macr;", "&deg;", "&plusmn;", "&sup2;",
    "&sup3;", "&micro;", "&middot;", "&cedil;", "&sup1;", "&ordm;", "&raquo;", "&frac14;",
    "&frac12;", "&frac34;", "&iquest;", "&Agrave;", "&Aacute;", "&Acirc;", "&Atilde;", "&Auml;",
    "&Aring;", "&AElig;", "&Ccedil;", "&Egrave;", "&Eacute;", "&Ecirc;", "&Euml;", "&Igrave;",
    "&Iacute;", "&Icirc;", "&Iuml;", "&ETH;", "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",
    "&Otilde;", "&Ouml;", "&times;", "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;", "&Uuml;",
    "&Yacute;", "&THORN;", "&szlig;", "&agrave;", "&aacute;", "&acirc;", "&atilde;", "&auml;",
    "&aring;", "&aelig;", "&ccedil;", "&egrave;", "&eacute;", "&ecirc;", "&euml;", "&igrave;",
    "&iacute;", "&icirc;", "&iuml;", "&eth;", "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",
    "&otilde;", "&ouml;", "&divide;", "&oslash;", "&ugrave;", "&uacute;", "&ucirc;", "&uuml;",
    "&yacute;", "&thorn;", "&yuml;",
};

// Code of each character that EncodeEntities replaces, with its entity.
std::map<int, std::string> ExpectedEncoding() {
  std::map<int, std::string> expected;
  std::size_t next = 0;
  for (int code = 0xA1; code <= 0xFF; ++code) {
    if (code == 0xAC || code == 0xAD || code == 0xB4 || code == 0xB6) continue;
    expected[code] = kEncodedLatin1.at(next++);
  }
  expected[0x80] = "&euro;";
  expected[0x89] = "&permil;";
  expected[0x95] = "&bull;";
  expected[0x99] = "&trade;";
  expected['"'] = "&quot;";
  expected['<'] = "&lt;";
  expected['>'] = "&gt;";
  return expected;
}

TEST(EncodeEntities, ReplacesExactlyTheNinetyEightTableCharacters) {
  const std::map<int, std::string> expected = ExpectedEncoding();
  ASSERT_EQ(expected.size(), 98u);
  for (int code = 0; code < 256; ++code) {
    const auto row = expected.find(code);
    const std::string want = row == expected.end() ? Byte(code) : row->second;
    EXPECT_EQ(EncodeEntities("x" + Byte(code) + "y"), "x" + want + "y") << "code " << code;
  }
}

TEST(EncodeEntities, KeepsAmpersandsSoExistingEntitiesSurvive) {
  EXPECT_EQ(EncodeEntities("Gr\xFC\xDF" "e <b>"), "Gr&uuml;&szlig;e &lt;b&gt;");
  EXPECT_EQ(EncodeEntities("M\xFCller & Sohn"), "M&uuml;ller & Sohn");
  EXPECT_EQ(EncodeEntities("a &lt; b < c"), "a &lt; b &lt; c");
  EXPECT_EQ(EncodeEntities("\xA0\xAD\xAC\xB4\xB6"), "\xA0\xAD\xAC\xB4\xB6");
  EXPECT_EQ(EncodeEntities(""), "");
}

TEST(ConvertString, RepairsUtf8UmlautsAndReplacesTypographicSigns) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Stra\xC3\x9F" "e", "Stra\xDF" "e"},
      {"\xC3\x9C\xC3\xBC\xC3\x84\xC3\xA4\xC3\x96\xC3\xB6\xC3\x9F", "\xDC\xFC\xC4\xE4\xD6\xF6\xDF"},
      {"5 \x80", "5 &euro;"},
      {"\x84Zitat\x93", "&bdquo;Zitat&ldquo;"},
      {"\xABTitel\xBB", "&laquo;Titel&raquo;"},
      // The closing quotation marks 91 to 94 other than 93, and o-circumflex, are not rows.
      {"\x91\x92\x94\xF4\xD4", "\x91\x92\x94\xF4\xD4"},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(ConvertString(input), expected) << input;
}

TEST(ConvertString, MatchesTheUtf8PairsInEitherWindows1252LetterCase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\xE3\xBC", "\xFC"},  // a-tilde + 1/4 is the lower-case form of C3 BC
      {"\xE3\x84", "\xC4"},
      {"\xE3\xA4", "\xE4"},
      {"\xE3\x96", "\xD6"},
      {"\xE3\xB6", "\xF6"},
      {"\xC3\x8C", "\xDC"},  // 9C (oe) upper-cases to 8C (OE)
      {"\xE3\x9C", "\xDC"},
      {"\xE3\x8C", "\xDC"},
      {"\xC3\xFF", "\xDF"},  // FF (y diaeresis) upper-cases to 9F
      {"\xE3\x9F", "\xDF"},
      // 9D has no case partner, so C3 9D is no row in any case.
      {"\xC3\x9D", "\xC3\x9D"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(ConvertString(input), expected) << input;
}

TEST(ConvertString, ReplacesLeftToRightWithoutOverlap) {
  EXPECT_EQ(ConvertString("\xC3\xC3\x9C"), "\xC3\xDC");
  EXPECT_EQ(ConvertString("a\xC3\xBC\xC3\xBC\x80\x80z"), "a\xFC\xFC&euro;&euro;z");
  EXPECT_EQ(ConvertString("x\xE3\xBC\xC3\xBCy"), "x\xFC\xFCy");
}

// The rows are applied one after the other, each to the whole text, matching as UpperAnsi
// does; ConvertString does it in one pass. Random texts of the bytes that matter (in both
// letter cases, next to each other) give the same either way.
TEST(ConvertString, GivesWhatApplyingTheRowsInTurnGives) {
  const std::pair<const char*, const char*> rows[] = {
      {"\xC3\x9C", "\xDC"}, {"\xC3\xBC", "\xFC"}, {"\xC3\x84", "\xC4"}, {"\xC3\xA4", "\xE4"},
      {"\xC3\x96", "\xD6"}, {"\xC3\xB6", "\xF6"}, {"\xC3\x9F", "\xDF"}, {"\x80", "&euro;"},
      {"\x84", "&bdquo;"},   {"\x93", "&ldquo;"},   {"\xBB", "&raquo;"},   {"\xAB", "&laquo;"},
  };
  const std::string alphabet = "\xC3\xE3\x9C\x8C\xBC\x84\xA4\x96\xB6\x9F\xFF\x80\x93\xBB\xAB\xDC\xFC\xC4" "aZ&;";
  std::mt19937 random(20261214);
  for (int n = 0; n < 3000; ++n) {
    std::string text(random() % 12, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string inTurn = text;
    for (const auto& [from, to] : rows) inTurn = ReplaceAllIgnoreCase(inTurn, from, to);
    ASSERT_EQ(ConvertString(text), inTurn) << testing::PrintToString(text);
  }
}

// Line by line, in batches of many kilobytes, the conversion gives what it gives on the whole
// text, also where a batch would end inside curly-brace markup or just after an "&".
TEST(PlainTextStream, GivesWhatTheWholeTextGives) {
  const std::string longLine(40000, 'x');
  const std::vector<std::vector<std::string>> cases = {
      {longLine + "&", ";b", "c"},               // an entity across the line break
      {longLine + "&a", "m;", longLine},
      {longLine + "{open", longLine, "close}", "after"},
      {longLine + "<b", "b>", longLine + "<br>", "&euro;"},
      {"{", longLine, longLine, longLine},  // markup open to the end
  };
  for (const auto& lines : cases) {
    std::string whole;
    std::string streamed;
    int pieces = 0;
    PlainTextStream stream([&](std::string_view piece) {
      streamed += piece;
      ++pieces;
    });
    for (const std::string& line : lines) {
      whole += line + "\r\n";
      stream.AddLine(line);
    }
    stream.Finish();
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(streamed, Html2TextString(whole)) << lines.front().substr(longLine.size());
  }
}

// The decoding rows: quot, amp, lt, gt, nbsp and the Latin-1 characters 161 to 255, with the
// broken bar and the macron under their older names.
std::vector<std::pair<std::string, char>> ExpectedDecoding() {
  std::vector<std::pair<std::string, char>> rows = {
      {"&quot;", '"'}, {"&#34;", '"'}, {"&amp;", '&'},  {"&#38;", '&'},  {"&lt;", '<'},
      {"&#60;", '<'},  {"&gt;", '>'},  {"&#62;", '>'},  {"&nbsp;", ' '}, {"&#160;", ' '},
  };
  std::map<int, std::string> names;
  std::size_t next = 0;
  for (int code = 0xA1; code <= 0xFF; ++code) {
    if (code == 0xAC || code == 0xAD || code == 0xB4 || code == 0xB6) continue;
    names[code] = kEncodedLatin1.at(next++);
  }
  names[0xAC] = "&not;";
  names[0xAD] = "&shy;";
  names[0xB4] = "&acute;";
  names[0xB6] = "&para;";
  names[0xA6] = "&brkbar;";
  names[0xAF] = "&hibar;";
  for (const auto& [code, name] : names) {
    rows.emplace_back(name, static_cast<char>(code));
    rows.emplace_back("&#" + std::to_string(code) + ";", static_cast<char>(code));
  }
  return rows;
}

TEST(EntityToChar, DecodesAllHundredRowsByNameAndNumber) {
  const auto rows = ExpectedDecoding();
  ASSERT_EQ(rows.size(), 200u);
  for (const auto& [entity, character] : rows) EXPECT_EQ(EntityToChar(entity), character) << entity;
}

TEST(EntityToChar, DecodesTheWindows1252SignsByNameAndUnicodeNumber) {
  const std::vector<std::tuple<std::string, std::string, char>> rows = {
      {"&euro;", "&#8364;", '\x80'},  {"&sbquo;", "&#8218;", '\x82'}, {"&bdquo;", "&#8222;", '\x84'},
      {"&hellip;", "&#8230;", '\x85'}, {"&permil;", "&#8240;", '\x89'}, {"&lsquo;", "&#8216;", '\x91'},
      {"&rsquo;", "&#8217;", '\x92'}, {"&ldquo;", "&#8220;", '\x93'}, {"&rdquo;", "&#8221;", '\x94'},
      {"&bull;", "&#8226;", '\x95'},  {"&ndash;", "&#8211;", '\x96'}, {"&mdash;", "&#8212;", '\x97'},
      {"&trade;", "&#8482;", '\x99'},
  };
  for (const auto& [name, number, character] : rows) {
    EXPECT_EQ(EntityToChar(name), character) << name;
    EXPECT_EQ(EntityToChar(number), character) << number;
  }
  // The current names of the broken bar and the macron, beside the older ones.
  EXPECT_EQ(EntityToChar("&brvbar;"), '\xA6');
  EXPECT_EQ(EntityToChar("&macr;"), '\xAF');
  EXPECT_EQ(EntityToChar("&brkbar;"), '\xA6');
  EXPECT_EQ(EntityToChar("&hibar;"), '\xAF');
}

TEST(EntityToChar, GivesABlankForAnythingThatIsNoRow) {
  for (const char* entity :
       {"&EURO;", "&Euro;", "&#128;", "&#x20AC;", "&#08364;", "&tilde;", "&oelig;", "&#x41;", "&#xFC;",
        "&#0252;", "&#065;", "&#65;", "&#159;", "&#256;", "&AMP;", "&Nbsp;", "&UUML;", "&amp", "amp;", "&;",
        "&", ""}) {
    EXPECT_EQ(EntityToChar(entity), ' ') << entity;
  }
}

TEST(Html2TextString, StripsMarkupAndDecodesEntities) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<p>Gr&uuml;&szlig;e</p>", "Gr\xFC\xDF" "e\r\n"},
      {"a &bogus; b", "a   b"},
      {"Preis: 11,90 &euro;", "Preis: 11,90 \x80"},
      {"&bdquo;Zitat&ldquo; &#8222;x&#8220;", "\x84Zitat\x93 \x84x\x93"},
      {"Tom & Jerry", "Tom & Jerry"},
      // The scan after "&" swallows "<b>x<" as text; the "/b>" that follows is text too.
      {"A & B <b>x</b>", "A & B <b>x</b>"},
      {"body {color:red} Text", "body  Text"},
      // Line breaks of the input stay as they are.
      {"a\r\nb\nc\rd", "a\r\nb\nc\rd"},
      // Either closing sign ends either kind of markup; curly-brace blocks run across lines.
      {"x{a>b}c", "xb}c"},
      {"x<a}b>", "xb>"},
      {"a>b}c", "a>b}c"},
      {"x{\r\n<br>}y", "x}y"},
      // Decoded characters are text, not markup.
      {"&lt;b&gt;", "<b>"},
      {"&lt;p&gt;x&#60;/p&#62;", "<p>x</p>"},
      // Entities inside a tag vanish with it.
      {"<a title=\"&amp;\">t</a>", "t"},
      // The characters collected for an entity are not examined for markup.
      {"&<b>;x", " x"},
      {"&a{b;c}d", " c}d"},
      // Eight characters after "&" at most, the ";" included.
      {"&1234567;", " "},
      {"&12345678;", "&12345678;"},
      {"&uuml", "&uuml"},
      {"end &", "end &"},
      {"&;", " "},
      {"&&amp;", " "},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(Html2TextString(input), expected) << input;
}

TEST(Html2TextString, EndsALineAtBreaksParagraphsListItemsRowsAndHeadings) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<p>Hallo</p><p>Welt</p>", "Hallo\r\nWelt\r\n"},
      {"a<br>b<BR/>c<Br />d<br clear=\"all\">e", "a\r\nb\r\nc\r\nd\r\ne"},
      {"<div>a</DIV><ul><li>b</li></ul><table><tr><td>c</td></tr></table>", "a\r\nb\r\nc\r\n"},
      {"<h1>a</h1><H6>b</H6 >c</h7>d</h0>", "a\r\nb\r\ncd"},
      {"a<br>\r\nb", "a\r\n\r\nb"},
      // Other tags, opening tags and look-alikes end no line.
      {"<p>a<b>b</b><li>c<hr>d<bra>e</pre>f</p2>g</ p>h<brx/>i<br\t>j", "abcdefgh" "i\r\nj"},
      // Only markup opened by "<" and closed by ">" counts.
      {"a{br>b", "ab"},
      {"a<br}b>", "ab>"},
      {"a<br {x}>b", "a>b"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(Html2TextString(input), expected) << input;
}

TEST(Html2TextString, TakesALessThanSignWithoutALaterGreaterSignOnItsLineAsText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Preis <5\r\nmehr > danach", "Preis <5\r\nmehr > danach"},
      {"x<a\r\nhref=\"y\">z", "x<a\r\nhref=\"y\">z"},
      {"x<a\nb>c", "x<a\nb>c"},
      {"x<a\rb>c", "x<a\rb>c"},
      {"a < b <b>fett</b> c < d", "a fett c < d"},
      {"<<<", "<<<"},
      {"<", "<"},
      {"a<b>", "a"},
      // A "<" inside a curly-brace block is part of it.
      {"{<}x", "x"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(Html2TextString(input), expected) << input;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brevora-textconv-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

using Html2TextFile = TempFolder;

TEST_F(Html2TextFile, WritesTheConvertedBytesOverAnExistingFile) {
  WriteAll(folder_ / "in.htm", "<p>Gr&uuml;&szlig;e\r\n</p>\0x"s);
  WriteAll(folder_ / "out.txt", "old content that is longer");
  HTML2Text(folder_ / "in.htm", folder_ / "out.txt");
  EXPECT_EQ(ReadAll(folder_ / "out.txt"), "Gr\xFC\xDF" "e\r\n\r\n\0x"s);
}

TEST_F(Html2TextFile, ThrowsWhenTheInputIsMissingOrTheOutputCannotBeWritten) {
  EXPECT_THROW(HTML2Text(folder_ / "missing.htm", folder_ / "out.txt"), std::runtime_error);
  EXPECT_FALSE(fs::exists(folder_ / "out.txt"));
  WriteAll(folder_ / "in.htm", "text");
  EXPECT_THROW(HTML2Text(folder_ / "in.htm", folder_ / "no-folder" / "out.txt"), std::runtime_error);
}

TEST(CleanLink, RemovesForbiddenCharactersThenTrims) {
  EXPECT_EQ(CleanLink("  \"http://firma.de/'seite'\"  "), "http://firma.de/seite");
  EXPECT_EQ(CleanLink("a\"b{c}d\xB0" "e\xB2" "f\xB3g*h\x80i'j"), "abcdefghij");
  EXPECT_EQ(CleanLink("\t\r\n\x01 x y \x1F"), "x y");
  EXPECT_EQ(CleanLink("\" www.x.de \""), "www.x.de");
  // Only the listed signs go: superscript one, the other quotation marks and A0 stay.
  EXPECT_EQ(CleanLink("\xB9\x93\x94\xA0"), "\xB9\x93\x94\xA0");
}

TEST(Check3D, WritesEveryEqualsSignAsEquals3D) {
  EXPECT_EQ(Check3D("a=b==c="), "a=3Db=3D=3Dc=3D");
  EXPECT_EQ(Check3D("=3D"), "=3D3D");
  EXPECT_EQ(Check3D(""), "");
}

TEST(NormalizeHtmlLink, CompletesAddressesForThePage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"info@firma.de", "mailto:info@firma.de"},
      {"  info@firma.de\r\n", "mailto:info@firma.de"},
      {"MailTo:info@firma.de", "MailTo:info@firma.de"},
      {"http://firma.de/?u=a@b.de", "mailto:http://firma.de/?u=a@b.de"},
      {"www.firma.de", "http://www.firma.de"},
      {" www.firma.de/?a=b ", "http://www.firma.de/?a=b"},
      {"HTTPS://firma.de", "HTTPS://firma.de"},
      {"Http://firma.de", "Http://firma.de"},
      {"see http://firma.de", "see http://firma.de"},
      {"mailto:info", "mailto:info"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"ftp://firma.de", "http://ftp://firma.de"},
      {"", "http://"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(NormalizeHtmlLink(input), expected) << input;
}

TEST(NormalizeTextLink, CompletesAddressesForTextAndFeed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"www.firma.de/?a=b", "http://www.firma.de/?a=3Db"},
      {"http://firma.de/?Subject=a=b", "http://firma.de/?Subject=a=b"},
      {"http://firma.de/?subject=a=b", "http://firma.de/?subject=3Da=3Db"},
      {"Http://firma.de/?u=a@b.de", "Http://firma.de/?u=3Da@b.de"},
      {"www.firma.de/?u=a@b.de", "mailto:www.firma.de/?u=3Da@b.de"},
      {"info@firma.de", "mailto:info@firma.de"},
      {"MAILTO:info@firma.de", "MAILTO:info@firma.de"},
      {"mailto:info@firma.de?Subject=a=b", "mailto:info@firma.de?Subject=3Da=3Db"},
      {"mailto:news?Subject=a=b", "mailto:news?Subject=a=b"},
      {" www.firma.de", "http:// www.firma.de"},
      {"https://firma.de/?a=b", "https://firma.de/?a=3Db"},
      {"\\\\server\\a=b", "\\\\server\\a=b"},
      {"", "http://"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(NormalizeTextLink(input), expected) << input;
}

TEST(ColorToHtmlHex, WritesRedGreenBlueInUpperCaseHex) {
  EXPECT_EQ(ColorToHtmlHex(0x0080FF), "#FF8000");
  EXPECT_EQ(ColorToHtmlHex(0xAB0080FF), "#FF8000");
  EXPECT_EQ(ColorToHtmlHex(0x000000), "#000000");
  EXPECT_EQ(ColorToHtmlHex(0xC0B0A0), "#A0B0C0");
}

TEST(HtmlHexToColor, ReadsSixHexDigitsWithOrWithoutHash) {
  for (const char* text : {"#FF8000", "FF8000", "#ff8000", "fF8000 and more"}) {
    ColorValue color = 0x123456;
    EXPECT_TRUE(HtmlHexToColor(text, color)) << text;
    EXPECT_EQ(color, 0x0080FFu) << text;
  }
}

TEST(HtmlHexToColor, KeepsTheOldColourWhenTheTextDoesNotParse) {
  for (const char* text : {"#GG0000", "", "#", "#FF80", "#FF800", "##FF8000", "FF 800", "+F8000", "0xFF00"}) {
    ColorValue color = 0x123456;
    EXPECT_FALSE(HtmlHexToColor(text, color)) << text;
    EXPECT_EQ(color, 0x123456u) << text;
  }
}

TEST(RandomAlphaNum, DrawsTheRequestedNumberOfDigitsAndLetters) {
  EXPECT_EQ(RandomAlphaNum(0), "");
  const std::string name = RandomAlphaNum(8);
  ASSERT_EQ(name.size(), 8u);
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    for (char c : RandomAlphaNum(50)) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << static_cast<int>(c);
      seen.insert(c);
    }
  }
  // 10000 draws out of 62 characters reach every one, "z" and "0" included.
  EXPECT_EQ(seen.size(), 62u);
  EXPECT_NE(RandomAlphaNum(16), RandomAlphaNum(16));
}

}  // namespace
}  // namespace brevora
