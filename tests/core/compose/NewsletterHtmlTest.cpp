// The newsletter page: whole-page layout of a small newsletter, the block cell forms, the
// overview, border and separators, and how pictures are copied and referenced.
#include "compose/NewsletterHtml.h"

#include <gtest/gtest.h>

#include <functional>

#include "compose/PhoneLayout.h"
#include "document/BlockWorkspace.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::TinyJpegBytes;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Three scratch folders keep the roles apart: program holds the pictures under Images/, work is
// the temporary folder, and out receives the page and its picture copies. The design starts with
// no separators and fixed text, link and background colours, so the expected strings below can
// spell them out.
class NewsletterHtmlTest : public ::testing::Test {
 protected:
  NewsletterHtmlTest() {
    input.programDir = program.text();
    input.tempDir = work.path();
    input.newsletterDate = "11.04.2011";
    // With nothing after the folder, the header image comes out as an empty src and an empty ALIGN
    // in the whole-page case.
    input.design.headerPicture = program.text() + "Images/";  // what an empty KopfLogo reads as
    input.design.newsSeparator = "";
    input.design.footerSeparator = "";
    input.design.textColour.text = "#111111";
    input.design.linkColour.text = "#0000FF";
    input.design.backgroundColour.text = "#FFFFFF";
  }

  // SetBlockFiles runs before the caption is added, so input.blocks.size() already counts the new
  // block. The first block is therefore captioned as number 1, the second as 2.
  void AddBlock(const TNewsBlock& block) {
    blockFiles.push_back(JoinLines(BlockFileLines(block)));
    SetBlockFiles(input, blockFiles);
    input.captions.push_back(BlockCaption(static_cast<int>(input.blocks.size()), block.Headline));
  }
  // Only the block files are cleared; input.captions keeps its entries, so a case that needs them
  // gone clears them itself, as the phone-layout case does.
  void ClearBlocks() {
    blockFiles.clear();
    SetBlockFiles(input, blockFiles);
  }

  // Every line, the last one included, is followed by CR LF. An empty list gives an empty text.
  static std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
  }

  // Page returns the composed page text for the out folder; the cases that need files on disk call
  // BuildNewsletterHtml instead.
  std::string Page() { return ComposeNewsletterHtml(input, out.path()); }

  ScratchFolder program;
  ScratchFolder work;
  ScratchFolder out;
  ComposeInput input;
  std::vector<std::string> blockFiles;
};

// With no blocks the page still has every frame: the header picture row, the headline and date
// row, and the imprint footer.
TEST_F(NewsletterHtmlTest, WritesTheWholePageOfANewsletterWithoutBlocks) {
  input.design.subject = "Betreff & mehr";
  input.design.headerLine = "Hallo";
  input.design.secondHeadline = "Welt";
  input.design.dateText = " Stand: ";
  input.design.imprintText = "Imprint";
  input.design.contactAddress = "a@b.example";
  input.design.homePage = "www.b.example";
  const std::string expected =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
      "<HTML><HEAD><TITLE>Betreff & mehr</TITLE>\r\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">\r\n"
      "\r\n"
      "</HEAD>\r\n"
      "<BODY aLink=\"#0000FF\" bgColor=\"#FFFFFF\" link=\"#0000FF\" vLink=\"#0000FF\">\r\n"
      "<center><table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"100%\" bgColor=\"#FFFFFF\">\r\n"
      "<tr>\r\n"
      "<td align=\"center\">\r\n"
      "\r\n"
      "<table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"600\" bgColor=\"#FFFFFF\">\r\n"
      "\r\n"
      "<tr>\r\n"
      "<td>\r\n"
      "<table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"600\">\r\n"
      "<tr><td><div ALIGN=\"\"><a name=\"top\">\r\n"
      "<img border=\"0\" alt=\"\" src=\"\">\r\n"
      "</a></div></td></tr>\r\n"
      "</table>\r\n</td>\r\n</tr>\r\n\r\n<tr>\r\n<td>\r\n"
      "<table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"600\">\r\n"
      "<tr>\r\n"
      "<td class=\"Textgross\" vAlign=\"top\"><P><b>\r\n"
      "<font face=\"Arial\" color=\"#111111\" size=\"2\">\r\n"
      "Hallo\r\n"
      "</font></b></P><P><font face=\"Arial\" color=\"#111111\" size=\"2\"><b>\r\n"
      "Welt\r\n"
      "</b></font></P></td>\r\n"
      "<td align=\"right\" class=\"text\" vAlign=\"top\">\r\n"
      "<font face=\"Arial\" color=\"#111111\" size=\"2\">\r\n"
      "Stand:\r\n"
      "</font>\r\n"
      "<font face=\"Arial\" color=\"#111111\" size=\"2\">\r\n"
      "11.04.2011\r\n"
      "</font></td>\r\n"
      "</tr>\r\n"
      "</table>\r\n"
      "</td>\r\n"
      "</tr>\r\n"
      "\r\n<tr>\r\n<td>\r\n<br>\r\n<div ALIGN=\"\">\r\n"
      "<table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"600\">\r\n"
      "<tr>\r\n"
      "<td class=text><font face=\"Arial\" color=\"#111111\" size=\"2\">\r\n"
      "Imprint\r\n"
      "</font><br><br><A href=\"mailto:a@b.example\">\r\n"
      "<font face=\"Arial\" color=\"#0000FF\" size=\"2\">a@b.example</font></a><br>\r\n"
      "<A href=\"http://www.b.example\">\r\n"
      "<font face=\"Arial\" color=\"#0000FF\" size=\"2\">www.b.example</font></a></td>\r\n"
      "</tr>\r\n</table>\r\n</td>\r\n</tr>\r\n</table></center>\r\n\r\n</BODY>\r\n</HTML>\r\n";
  EXPECT_EQ(Page(), expected);
}

// A right-side picture puts the text cell, spanning two columns, first and the picture cell after
// it. A left-side picture reverses that order.
TEST_F(NewsletterHtmlTest, PutsTheTextCellBeforeARightPictureAndAfterALeftOne) {
  TNewsBlock right{"Kopf", program.text() + "Images/p.jpg", "Mehr", " \"www.x.example\" ", "right", "Text"};
  AddBlock(right);
  const std::string page = Page();
  const std::string expected =
      "<table border=\"0\" cellPadding=\"0\" cellSpacing=\"10\" width=\"600\">\r\n<tr>\r\n"
      "<td class=\"textgross\" colSpan=\"2\" vAlign=\"top\"><b><font face=\"Arial\" color=\"#111111\" size=\"2\">\r\n"
      "Kopf\r\n"
      "</font></b><br><font face=\"Arial\" color=\"#111111\" size=\"2\">\r\n"
      "Text\r\n"
      "</font><br>\r\n"
      "<A href=\"\r\nhttp://www.x.example\r\n\" target=\"_blank\"><b><font face=\"Arial\" color=\"#0000FF\" size=\"2\">\r\n"
      "Mehr\r\n"
      "</font></b></a>\r\n"
      "</td>\r\n"
      "<td class=\"text\" vAlign=\"top\"><A href=\"\r\nhttp://www.x.example\r\n"
      "\" target=\"_blank\"><img border=\"0\" src=\"p.jpg\" alt=\"Kopf\">\r\n"
      "</a></td>\r\n"
      "</tr>\r\n</table>\r\n</td></tr>\r\n";
  // In the right-side form the href value is written between CR LF breaks, both in the text link
  // and around the picture. The page is printed when the fragment is missing.
  EXPECT_NE(page.find(expected), std::string::npos) << page;

  ClearBlocks();
  TNewsBlock left{"Kopf", program.text() + "Images/p.jpg", "Mehr", "www.x.example", "left", "Text"};
  AddBlock(left);
  const std::string leftPage = Page();
  // The left-side form writes its link on a single line, so it is searched for without the inner
  // breaks, and the picture must come before it.
  const std::size_t picture = leftPage.find("<img border=\"0\" src=\"p.jpg\"");
  const std::size_t link = leftPage.find(
      "<A href=\"http://www.x.example\" target=\"_blank\"><b><font face=\"Arial\" color=\"#0000FF\" "
      "size=\"2\">Mehr</font></b></a>\r\n");
  ASSERT_NE(picture, std::string::npos);
  ASSERT_NE(link, std::string::npos);
  EXPECT_LT(picture, link);
}

// Block one has an address but no link text, so only its picture is linked. Block two has link
// text but no address, so nothing is linked. Block three has no picture and takes the text-only
// form N.
TEST_F(NewsletterHtmlTest, LinksOnlyWhatHasAnAddress) {
  AddBlock({"NoText", "/pics/a.jpg", "", "www.x.example", "left", "t"});  // picture linked, no text link
  AddBlock({"NoUrl", "/pics/b.jpg", "Mehr", "", "left", "t"});            // nothing linked
  AddBlock({"NoPic", "", "Mehr", "mail@x.example", "left", "t"});         // form N
  const std::string page = Page();
  EXPECT_NE(page.find("<td class=\"text\" vAlign=\"top\"><A href=\"\r\nhttp://www.x.example\r\n"), std::string::npos);
  // None of the three blocks writes the bold link-text anchor in the form with a trailing break.
  EXPECT_EQ(page.find("target=\"_blank\"><b><font face=\"Arial\" color=\"#0000FF\" size=\"2\">\r\n"), std::string::npos);
  // The unlinked picture is written with alt first, and its file name is set between CR LF breaks.
  EXPECT_NE(page.find("<td class=\"text\" vAlign=\"top\"><img alt=\"NoUrl\" border=\"0\" \r\nsrc=\"b.jpg\r\n\"></td>\r\n"),
            std::string::npos);
  // The text-only cell writes its class without quotes, which the phone-layout case has to undo
  // before comparing.
  EXPECT_NE(page.find("<td class=textgross colSpan=\"2\" vAlign=\"top\"><b>"), std::string::npos);
  EXPECT_NE(page.find("<A href=\"mailto:mail@x.example\" target=\"_blank\">"), std::string::npos);
}

// The border is an outer table whose cell spacing is the border width (3) and whose background is
// the border colour. The inner table has padding 5 and the page background.
TEST_F(NewsletterHtmlTest, DrawsTheBorderWithCellSpacing) {
  input.design.border = true;
  input.design.borderWidth.text = "3";
  input.design.borderColour.text = "#FF0000";
  const std::string page = Page();
  EXPECT_NE(page.find("\r\n<table border=\"0\" cellPadding=\"0\" cellSpacing=\"3\" width=\"600\" bgColor=\"#FF0000\">"
                      "<tr valign=\"top\"><td>\r\n<table border=\"0\" cellPadding=\"5\" cellSpacing=\"0\" width=\"600\" "
                      "bgColor=\"#FFFFFF\">\r\n\r\n"),
            std::string::npos);
  // The border's two tables are closed before the usual closing of the centred page.
  EXPECT_NE(page.find("</td></tr></table>\r\n</tr>\r\n</table>\r\n</td>\r\n</tr>\r\n</table></center>"),
            std::string::npos);
}

// The separator picture is referenced by its file name alone (sep.jpg), and the centre alignment
// is written in upper case.
TEST_F(NewsletterHtmlTest, PlacesSeparatorsAndOverviewAnchors) {
  input.design.newsSeparator = "/pics/sep.jpg";
  input.design.newsSeparatorAlign = Alignment::FromText("center");
  input.design.overview = true;
  AddBlock({"Eins", "", "", "", "left", "1"});
  AddBlock({"Zwei", "", "", "", "left", "2"});
  std::string page = Page();
  // Without a header separator, block one's anchor is followed only by a break; the news separator
  // first appears after block two's anchor.
  EXPECT_NE(page.find("<a name=\"meldung1\"></a>\r\n</td></tr><tr><td><br>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<a name=\"meldung2\"></a>\r\n<tr><td>\r\n<div ALIGN=\"CENTER\">\r\n"
                      "<br><img alt=\"\" border=\"0\" src=\"sep.jpg\"></div><br>\r\n"),
            std::string::npos);
  // With the overview switched on, the TOPICS heading follows the header table.
  EXPECT_NE(page.find("</table>\r\n<br>\r\n<font face=\"Arial\" color=\"#111111\" size=\"2\"><b>TOPICS:</b><br>\r\n"),
            std::string::npos);

  input.design.headerSeparator = true;
  page = Page();
  // With the header separator on, the separator also sits under the header (here with a lower-case
  // align), and block one gets a separator row too.
  EXPECT_NE(page.find("</table>\r\n<div align=\"CENTER\">\r\n<br><img alt=\"\" border=\"0\" src=\"sep.jpg\"></div><br>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<a name=\"meldung1\"></a>\r\n<tr><td>\r\n"), std::string::npos);

  // A separator of a single space gives two line breaks in place of a picture.
  input.design.newsSeparator = " ";
  EXPECT_NE(Page().find("<a name=\"meldung1\"></a>\r\n<br><br>\r\n"), std::string::npos);
}

// Captions are read as "MeldungN:  title". The all-capitals NEUE MELDUNG entry is dropped, and the
// numbering counts only kept entries in two digits. So meldung3 is shown as 02 and meldung12 as
// 11, while the anchors keep the caption numbers.
TEST_F(NewsletterHtmlTest, NumbersOverviewEntriesAndSkipsShoutedMeldung) {
  input.design.jumpLink = true;
  input.design.font = "Times New Roman";
  input.captions = {"Meldung1:  Erste", "Meldung2:  NEUE MELDUNG", "Meldung3:  Neue Meldung"};
  for (int i = 4; i <= 12; ++i) input.captions.push_back("Meldung" + std::to_string(i) + ":  H" + std::to_string(i));
  const std::string overview = BuildOverview(input);
  // The 18 characters of the top anchor plus two CRs make up the first 20 characters.
  EXPECT_EQ(overview.substr(0, 20), "<a name=\"top\"></a>\r\r");
  // The font name is written unquoted even though it contains spaces.
  EXPECT_NE(overview.find("<a href=\"#meldung1\"><font face=Times New Roman color=\"#0000FF\" size=2><b>01: Erste</b>"
                          "</font></a><br>"),
            std::string::npos);
  EXPECT_EQ(overview.find("NEUE MELDUNG"), std::string::npos);
  EXPECT_NE(overview.find("\"#meldung3\"><font face=Times New Roman color=\"#0000FF\" size=2><b>02: Neue Meldung"),
            std::string::npos);
  EXPECT_NE(overview.find("\"#meldung12\"><font face=Times New Roman color=\"#0000FF\" size=2><b>11: H12"),
            std::string::npos);

  input.design.numbering = false;
  input.design.jumpLink = false;
  input.captions = {"Meldung1:  X"};
  // Without jump link and numbering the overview starts with a single CR, and the entry shows the
  // bare title.
  EXPECT_EQ(BuildOverview(input), "\r<a href=\"#meldung1\"><font face=Times New Roman color=\"#0000FF\" size=2><b>X</b>"
                                  "</font></a><br>");
}

// The editor's blue FONT wrapper inside a link is removed and the closing tag is written in lower
// case. Each block is followed by a right-aligned "nach oben" link back to the top anchor.
TEST_F(NewsletterHtmlTest, WritesJumpLinksAndStripsTheEditorsLinkBlue) {
  input.design.jumpLink = true;
  AddBlock({"H", "", "", "", "left", "<a href=\"x\"><FONT color=\"#0000FF\"><u>x</u></FONT></A>"});
  const std::string page = Page();
  EXPECT_NE(page.find("<a href=\"x\"><u>x</u></a>"), std::string::npos);
  EXPECT_NE(page.find("<table width=600 border=0 cellspacing=0 cellpadding=0><tr><td class=textgross colSpan=3 "
                      "vAlign=top><b><font face='Arial' color='#111111' size=2><div align=right><a href=\"#top\">"
                      "nach oben</a></tr></td></table>\r\n</td></tr>\r\n"),
            std::string::npos);
}

// Without an unsubscribe link, the imprint is written byte for byte with its extra line. With a
// link, the footer switches form: the class is quoted, and each two-byte UTF-8 umlaut becomes its
// one-byte ISO-8859-1 form, the charset the page head declares.
TEST_F(NewsletterHtmlTest, ChoosesTheFooterFormByTheUnsubscribeLink) {
  input.design.imprintText = "Gr\xC3\xBC\xC3\x9F" "e";  // UTF-8 umlauts, repaired only in form U
  input.design.imprintExtra = "HRB 1";
  input.design.unsubscribeText = "Abmelden";
  std::string page = Page();
  EXPECT_NE(page.find("<td class=text><font face=\"Arial\" color=\"#111111\" size=\"2\">\r\nGr\xC3\xBC\xC3\x9F" "e\r\n"
                      "<br>HRB 1\r\n"),
            std::string::npos);

  input.design.unsubscribeLink = "abmelden@x.example";
  page = Page();
  EXPECT_NE(page.find("<td class=\"text\"><font face=\"Arial\" color=\"#111111\" size=\"2\">Gr\xFC\xDF" "e\r\n"
                      "<br>HRB 1\r\n"),
            std::string::npos);
  // An unsubscribe address containing @ is linked with mailto: and shown with the unsubscribe
  // text.
  EXPECT_NE(page.find("<A href=\"mailto:abmelden@x.example\">\r\n<font face=\"Arial\" color=\"#0000FF\" "
                      "size=\"2\">Abmelden</font></a></td>\r\n"),
            std::string::npos);
}

// The header path uses a backslash and the logo is still copied, so the backslash works as a
// folder separator.
TEST_F(NewsletterHtmlTest, CopiesOnlyRealPicturesAndReferencesThemByName) {
  WriteBytes(program / "Images/logo.jpg", TinyJpegBytes());
  WriteBytes(program / "secret.txt", "private");
  input.design.headerPicture = program.text() + "Images\\logo.jpg";
  AddBlock({"H", "$STARTPATH$secret.txt", "", "", "left", "t"});
  // An empty failure sentence means the page was built.
  ASSERT_EQ(FailureSentence(BuildNewsletterHtml(input, out / "news.html")), "");
  EXPECT_EQ(ReadBytes(out / "logo.jpg"), TinyJpegBytes());
  EXPECT_FALSE(fs::exists(out / "secret.txt"));
  const std::string page = ReadBytes(out / "news.html");
  EXPECT_NE(page.find("src=\"logo.jpg\""), std::string::npos);
  // A file that fails the picture check is not copied, yet the block still refers to it by name.
  EXPECT_NE(page.find("src=\"secret.txt\r\n"), std::string::npos);  // referenced, though missing
}

// The picture base URL is joined to the name exactly as given. Without a trailing slash the result
// is picslogo.jpg. The copy beside the page is made either way.
TEST_F(NewsletterHtmlTest, ExternalPicturesAreAddressedOnTheWebAndStillCopied) {
  WriteBytes(program / "Images/logo.jpg", TinyJpegBytes());
  input.design.headerPicture = program.text() + "Images/logo.jpg";
  input.externalPictures = true;
  input.pictureBaseUrl = "https://x.example/pics/";
  ASSERT_EQ(FailureSentence(BuildNewsletterHtml(input, out / "news.html")), "");
  EXPECT_NE(ReadBytes(out / "news.html").find("src=\"https://x.example/pics/logo.jpg\""), std::string::npos);
  EXPECT_TRUE(fs::exists(out / "logo.jpg"));
  input.pictureBaseUrl = "https://x.example/pics";
  EXPECT_NE(Page().find("src=\"https://x.example/picslogo.jpg\""), std::string::npos);
}

// Here the page folder is the picture folder, so the logo's copy target is the logo itself, and
// its bytes must come through unchanged.
TEST_F(NewsletterHtmlTest, WritingThePageIntoThePictureFolderKeepsThePictures) {
  WriteBytes(program / "Images/logo.jpg", TinyJpegBytes());
  input.design.headerPicture = program.text() + "Images/logo.jpg";
  ASSERT_EQ(FailureSentence(BuildNewsletterHtml(input, program / "Images/news.html")), "");
  EXPECT_EQ(ReadBytes(program / "Images/logo.jpg"), TinyJpegBytes());
}

// The block picture passes the signature check because it starts with JPEG bytes, but its name
// meets an existing script in out. The build fails with PictureNameForeign, and the detail names
// the target path.
TEST_F(NewsletterHtmlTest, APictureInTheWayOfAFileFailsThePageAndLeavesNoCopyBehind) {
  WriteBytes(program / "Images/logo.jpg", TinyJpegBytes());
  WriteBytes(program / "evil/run.sh", TinyJpegBytes() + "\n#!/bin/sh\n");
  input.design.headerPicture = program.text() + "Images/logo.jpg";
  AddBlock({"H", program.text() + "evil/run.sh", "", "", "left", "t"});
  WriteBytes(out / "run.sh", "#!/bin/sh\necho mine\n");
  WriteBytes(out / "news.html", "older page");

  const Outcome built = BuildNewsletterHtml(input, out / "news.html");
  ASSERT_FALSE(built);
  EXPECT_EQ(built.failure().kind, FailureKind::PictureNameForeign);
  EXPECT_EQ(built.failure().detail, (out / "run.sh").string());
  EXPECT_NE(FailureSentence(built).find("run.sh"), std::string::npos) << FailureSentence(built);
  // The script and the earlier page keep their bytes.
  EXPECT_EQ(ReadBytes(out / "run.sh"), "#!/bin/sh\necho mine\n");
  EXPECT_EQ(ReadBytes(out / "news.html"), "older page");
  // The header logo, copied for this build, is removed again.
  EXPECT_FALSE(fs::exists(out / "logo.jpg")) << "a failed page leaves none of its new copies";
}

// A picture named like the template, or like the page, fails the build. The template keeps its
// bytes and no page is written.
TEST_F(NewsletterHtmlTest, NeitherTheTemplateNorThePageIsReplacedByAPicture) {
  // A template that starts like a GIF, and a block picture of the same name.
  WriteBytes(out / "t.brv", "GIF89a\r\n[SETTINGS]\r\n");
  input.templateFile = out / "t.brv";
  WriteBytes(program / "pics/t.brv", "GIF89a evil");
  AddBlock({"H", program.text() + "pics/t.brv", "", "", "left", "t"});
  EXPECT_FALSE(BuildNewsletterHtml(input, out / "news.html"));
  EXPECT_EQ(ReadBytes(out / "t.brv"), "GIF89a\r\n[SETTINGS]\r\n");
  EXPECT_FALSE(fs::exists(out / "news.html"));

  // The second half runs without a template file, so only the page's own name is in the way.
  input.templateFile.clear();
  ClearBlocks();
  WriteBytes(program / "pics/news.html", "GIF89a evil");
  AddBlock({"H", program.text() + "pics/news.html", "", "", "left", "t"});
  EXPECT_FALSE(BuildNewsletterHtml(input, out / "news.html"));
  EXPECT_FALSE(fs::exists(out / "news.html"));
}

// The page path is a folder, so the build fails, and the logo copy is never made.
TEST_F(NewsletterHtmlTest, AFolderOrPipeAsPageIsRefusedBeforeAnyPictureIsCopied) {
  WriteBytes(program / "Images/logo.jpg", TinyJpegBytes());
  input.design.headerPicture = program.text() + "Images/logo.jpg";
  fs::create_directory(out / "page.html");
  EXPECT_FALSE(BuildNewsletterHtml(input, out / "page.html"));
  EXPECT_TRUE(fs::is_directory(out / "page.html"));
  EXPECT_FALSE(fs::exists(out / "logo.jpg"));
}

// What a mail program that ignores style blocks gets from a page optimised for phones: the
// phone layout's head lines and attributes taken out again.
std::string WithoutPhoneLayout(std::string page) {
  // After each replacement the search resumes just past the replacement text, so a replacement is
  // never searched again. With an empty replacement it resumes at the same spot, which catches
  // occurrences that follow one another directly.
  auto removeAll = [&page](const std::string& text, const std::string& by = {}) {
    for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + by.size()))
      page.replace(at, text.size(), by);
  };
  // Each phone head line is removed together with its CR LF.
  for (const std::string& line : PhoneHeadLines()) removeAll(line + "\r\n");
  removeAll(" lang=\"de\"");
  removeAll(" lang=\"en\"");
  removeAll(" role=\"presentation\"");
  removeAll(" class=\"brv-full\"");
  // The phone classes that were added to an existing attribute are turned back into the table
  // page's plain attribute.
  removeAll("<tr class=\"brv-block\">", "<tr>");
  removeAll("class=\"textgross brv-text\"", "class=\"textgross\"");
  removeAll("class=\"text brv-pic\"", "class=\"text\"");
  return page;
}

// For each variant, the phone page minus its head lines and added attributes must equal the table
// page, apart from how the text-only cell writes its class.
TEST_F(NewsletterHtmlTest, APageForPhonesIsTheTablePageWithAStyleBlockAndAttributesOnly) {
  struct Variant {
    const char* name;
    std::function<void(NewsletterDesign&)> set;
  };
  const std::vector<Variant> variants = {
      {"plain", [](NewsletterDesign&) {}},
      {"border, overview, jump links",
       [](NewsletterDesign& s) {
         s.border = true;
         s.borderWidth.text = "3";
         s.overview = true;
         s.jumpLink = true;
         s.newsSeparator = "/pics/sep.jpg";
         s.unsubscribeText = "Abmelden";
         s.unsubscribeLink = "www.x.example/ab";
       }},
  };
  // Each variant starts from the fixture's design and from no blocks or captions, so the earlier
  // variant leaves nothing behind.
  const NewsletterDesign defaults = input.design;
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    input.design = defaults;
    ClearBlocks();
    input.captions.clear();
    variant.set(input.design);
    AddBlock({"Rechts", "/pics/r.jpg", "Mehr dazu", "www.x.example", "right", "Der Text <b>ist</b> hier."});
    AddBlock({"Links", "/pics/l.jpg", "", "", "left", "Und noch einer."});
    AddBlock({"Ohne Bild", "", "Link", "www.x.example", "left", "Nur Text."});
    input.design.optimisedForPhones = false;
    std::string tablePage = Page();
    input.design.optimisedForPhones = true;
    const std::string phonePage = Page();
    // Switching the phone layout on must change the page; otherwise the comparison below would
    // prove nothing.
    ASSERT_NE(phonePage, tablePage);
    // The text cell without picture is written with its class unquoted on the table page.
    for (std::size_t at = tablePage.find("class=textgross colSpan=\"2\""); at != std::string::npos;
         at = tablePage.find("class=textgross colSpan=\"2\"", at))
      tablePage.replace(at, 15, "class=\"textgross\"");
    // The loop above replaces the 15 characters of class=textgross with the quoted form. The
    // search resumes at the same position, where the quoted form no longer matches the pattern, so
    // the loop ends.
    EXPECT_EQ(WithoutPhoneLayout(phonePage), tablePage);

    // Every table says it only lays out; the 600-pixel ones take a phone's width.
    std::size_t tables = 0;
    // Each table tag is taken from <table up to, but not including, its closing >.
    for (std::size_t at = phonePage.find("<table"); at != std::string::npos; at = phonePage.find("<table", at + 1)) {
      ++tables;
      const std::string tag = phonePage.substr(at, phonePage.find('>', at) - at);
      EXPECT_NE(tag.find(" role=\"presentation\""), std::string::npos) << tag;
      // The 600 width is written both quoted and unquoted, so both spellings count as wide.
      const bool wide = tag.find("width=\"600\"") != std::string::npos || tag.find("width=600") != std::string::npos;
      EXPECT_EQ(tag.find("class=\"brv-full\"") != std::string::npos, wide) << tag;
    }
    // At least seven tables make sure the check is not satisfied by a page with hardly any tables.
    EXPECT_GE(tables, 7u);
  }
}

// The German subject and text make the page declare lang de. The head carries the viewport and the
// 620-pixel media rule, and the block row and both of its cells get the phone classes.
TEST_F(NewsletterHtmlTest, APageForPhonesDeclaresTheViewportTheNarrowLayoutAndItsLanguage) {
  input.design.optimisedForPhones = true;
  input.design.subject = "Neues aus der Werkstatt";
  AddBlock({"Herbst", "/pics/r.jpg", "", "", "right", "Wir sind ab Montag wieder f\xFCr Sie da und freuen uns."});
  const std::string page = Page();
  const std::string head = page.substr(0, page.find("</HEAD>"));
  EXPECT_NE(head.find("<HTML lang=\"de\"><HEAD><TITLE>"), std::string::npos);
  EXPECT_NE(head.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"), std::string::npos);
  EXPECT_NE(head.find("@media screen and (max-width: 620px) {"), std::string::npos);
  EXPECT_NE(head.find("</style>\r\n\r\n"), std::string::npos);
  EXPECT_NE(page.find("<tr class=\"brv-block\">\r\n<td class=\"textgross brv-text\""), std::string::npos);
  EXPECT_NE(page.find("<td class=\"text brv-pic\" vAlign=\"top\"><img alt=\"Herbst\""), std::string::npos);
}

// The language is chosen from the words of the subject and text: German words give de and English
// words give en. Words inside markup, such as the href path here, do not count, and an empty
// newsletter gives de.
TEST(NewsletterLanguage, IsTheLanguageWhoseCommonWordsTheNewsletterUses) {
  struct Case {
    const char* subject;
    const char* text;
    const char* language;
  };
  const Case cases[] = {
      {"Neuigkeiten im Juni", "Wir haben <b>neue</b> Kurse f\xFCr Sie und Ihre Familie.", "de"},
      {"News for June", "We have <b>new</b> classes for you and your family.", "en"},
      {"Newsletter", "<a href=\"https://the.example/and/the/for\">Kaffee</a>", "de"},  // markup is no word
      {"", "", "de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    ComposeInput input;
    input.design.subject = c.subject;
    // The block file holds headline H, three empty lines for picture, link text and address, the
    // side, and then the text.
    SetBlockFiles(input, {std::string("H\r\n\r\n\r\n\r\nleft\r\n") + c.text + "\r\n"});
    EXPECT_EQ(NewsletterLanguage(input), c.language);
  }
}

}  // namespace
}  // namespace brevora
