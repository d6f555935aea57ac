// HTML encapsulated in RTF: our encapsulation returns the HTML unchanged, and RTF as Outlook
// writes it gives back its HTML.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "msg/CompressedRtf.h"
#include "msg/MsgReader.h"
#include "msg/RtfHtml.h"

namespace brevora {
namespace {

// Reads a file from the msg folder of the test data in binary mode. A missing file gives an empty
// string, which then fails the test's expectations.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(BREVORA_TEST_DATA) + "/msg/" + name, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The HTML mixes what RTF treats specially: backslashes, braces, tabs, CR LF and lone LF,
// entities, characters beyond code page 1252 up to four UTF-8 bytes, and a > inside a quoted
// attribute. All of it must come back byte for byte.
TEST(RtfHtml, EncapsulatedHtmlComesBackUnchanged) {
  const std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>T & {x}</title>"
      "<style>p {color:red} a\\b</style></head>\r\n<body>\n<p>Gr\xC3\xBC\xC3\x9F"
      "e &amp; &nbsp;&#8364; \\ {braces}\ttab \xE2\x82\xAC \xC5\x9D \xF0\x9F\x98\x80 \xE4\xBD\xA0</p>\r\n"
      "<br><img src=\"cid:pic1@brevora\" alt='a > b'>a < b &unknown x<!-- c <p> --></body></html>\n";
  std::string rtf = EncapsulateHtmlInRtf(html);
  // rfind from position 0 can only match at the start, so this checks that the output begins with
  // this header.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 ", 0), 0u);
  EXPECT_NE(rtf.find("{\\*\\htmltag64}"), std::string::npos);
  // The body text is shared with RTF readers, the markup is not.
  EXPECT_NE(rtf.find("Gr\\'fc\\'dfe"), std::string::npos);
  // The tag is kept verbatim in its own group, including the > inside the quoted attribute.
  EXPECT_NE(rtf.find("{\\*\\htmltag0 <img src=\"cid:pic1@brevora\" alt='a > b'>}"), std::string::npos);

  DeEncapsulatedRtf back = DeEncapsulateRtf(rtf);
  EXPECT_EQ(back.kind, RtfContentKind::Html);
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.utf8, html);
  // And it survives the compression that stores it.
  EXPECT_EQ(DeEncapsulateRtf(DecompressRtf(CompressRtf(rtf)).rtf).utf8, html);
}

TEST(RtfHtml, DeEncapsulatesOutlookStyleRtf) {
  // Font code pages, \htmlrtf groups, \uN with fallback, surrogate pairs, \tab, \par inside a
  // tag, and the \mhtmltag and field groups that must not show.
  DeEncapsulatedRtf result = DeEncapsulateRtf(ReadFixture("outlook_encapsulated.rtf"));
  EXPECT_EQ(result.kind, RtfContentKind::Html);
  // The expected text holds only the HTML: nothing from the groups listed above, and both Unicode
  // forms turned into UTF-8.
  EXPECT_EQ(result.utf8,
            "<html><head><style>p {margin:0}\r\na:link {color:blue}</style></head><body lang=DE>"
            "<p class=MsoNormal>Gr\xC3\xBC\xC3\x9F"
            "e\taus K\xC3\xB6ln &amp; Bonn \xE2\x82\xAC\xF0\x9F\x98\x80"
            "<img src=\"cid:image001.png@01D78380.EF6DC500\"></p>"
            "<p>\xE6\x97\xA5\xE6\x9C\xAC\xE4\xBD\xA0\xE5\xA5\xBD</p></body></html>");
}

TEST(RtfHtml, OutlookRtfOfARealMessageMatchesItsStoredHtml) {
  // This message carries both PR_HTML and the RTF that Outlook made from it.
  MsgReadResult read =
      ReadMsgFile(std::string(BREVORA_SHARED_TESTDATA) + "/msg/bbottema_issue87_client_submit_time.msg");
  ASSERT_EQ(read.error, "");
  DecompressedRtf rtf = DecompressRtf(read.message.compressedRtf);
  ASSERT_EQ(rtf.error, "");
  DeEncapsulatedRtf html = DeEncapsulateRtf(rtf.rtf);
  ASSERT_EQ(html.kind, RtfContentKind::Html);
  for (const char* piece :
       {"src=\"cid:image001.jpg@01DAB694.3F5B8B30\"", "src=\"cid:image002.png@01DAB694.3F5B8B30\"",
        "mit freundlichen Gr\xC3\xBC\xC3\x9F"
        "en",
        "Marktgemeinde Gr\xC3\xB6"
        "dig"}) {
    EXPECT_NE(html.utf8.find(piece), std::string::npos) << piece;
  }
  // The stored HTML keeps its single-byte code page, so the same greeting is searched as
  // single-byte values here, while the RTF result above is UTF-8.
  EXPECT_NE(read.message.htmlBody.find("mit freundlichen Gr\xFC\xDF"
                                       "en"),
            std::string::npos);
}

// The kind comes from the header alone. \fromtext gives Text, with \par as CR LF and \tab as a
// tab. No marker gives None even when htmltag groups follow, and a \fromhtml1 after body text is
// ignored.
TEST(RtfHtml, RecognisesWhatTheRtfCarries) {
  struct Case {
    std::string rtf;
    RtfContentKind kind;
    std::string text;
  };
  const std::vector<Case> cases{
      {"{\\rtf1\\ansi\\fromtext \\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Line one\\par Line\\tab two}",
       RtfContentKind::Text, "Line one\r\nLine\ttwo"},
      {"{\\rtf1\\ansi\\deff0 {\\*\\htmltag0 <p>} plain RTF}", RtfContentKind::None, ""},
      {"not rtf at all", RtfContentKind::None, ""},
      // A control word past the header does not count.
      {"{\\rtf1 text first \\fromhtml1 {\\*\\htmltag0 <p>}}", RtfContentKind::None, ""},
  };
  for (const Case& c : cases) {
    DeEncapsulatedRtf result = DeEncapsulateRtf(c.rtf);
    EXPECT_EQ(result.kind, c.kind) << c.rtf;
    EXPECT_EQ(result.utf8, c.text) << c.rtf;
  }
}

TEST(RtfHtml, SurvivesHostileRtf) {
  // 100000 open braces must be refused with an error instead of exhausting the stack.
  std::string deep = "{\\rtf1\\fromhtml1 " + std::string(100000, '{') + "x";
  EXPECT_NE(DeEncapsulateRtf(deep).error, "");
  for (const std::string& rtf : {std::string("{\\rtf1\\fromhtml1 {\\*\\htmltag0 \\'"),
                                 std::string("{\\rtf1\\fromhtml1 \\bin999999999 x"),
                                 std::string("{\\rtf1\\fromhtml1 \\u-99999999999999999999 \\uc99999 x}"),
                                 std::string("{\\rtf1\\fromhtml1 }}}}}} text \\")}) {
    DeEncapsulatedRtf result = DeEncapsulateRtf(rtf);
    EXPECT_EQ(result.kind, RtfContentKind::Html);
  }
}

TEST(RtfHtml, ReplacesTheDeclaredCharset) {
  // Only the charset value in the meta declaration is replaced, and its quotes are kept. The same
  // word in body text stays, and input without a declaration or with nothing after charset= comes
  // back unchanged.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"},
      {"<META charset='windows-1252'><p>charset=x</p>", "<META charset='utf-8'><p>charset=x</p>"},
      {"<html><p>no declaration</p>", "<html><p>no declaration</p>"},
      {"<meta charset=", "<meta charset="},
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(ReplaceHtmlCharsetDeclaration(input, "utf-8"), expected);
}

}  // namespace
}  // namespace brevora
