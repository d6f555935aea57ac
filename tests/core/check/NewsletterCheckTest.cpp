// The newsletter check: one fault of each kind found at its place, a clean newsletter clean,
// and the web addresses requested from a real server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "check/AccessibilityFindings.h"
#include "check/AddressRequests.h"
#include "check/HtmlScan.h"
#include "check/NewsletterCheck.h"
#include "compose/PagePictures.h"
#include "document/BlockWorkspace.h"
#include "document/TemplateReader.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::WriteBytes;

// A JPEG whose frame header says width x 10, padded to bytes (the check reads headers only).
std::string JpegBytes(int width, std::size_t bytes = 0) {
  // The check reads only the headers, so the bytes up to the width are fixed and only the width
  // and the padding change from call to call.
  std::string jpeg = "\xFF\xD8\xFF\xE0";
  jpeg += std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16);
  jpeg += std::string("\xFF\xC0\x00\x11\x08\x00\x0A", 7);
  // The width goes into two bytes, high byte first, so only widths up to 65535 come back
  // unchanged.
  jpeg += static_cast<char>(width >> 8);
  jpeg += static_cast<char>(width & 0xFF);
  jpeg += std::string(10, '\x01');
  // Zero bytes pad the picture to the requested file size, which the size checks read; with the
  // default of 0, or a size already reached, nothing is added.
  if (jpeg.size() < bytes) jpeg.resize(bytes, '\0');
  return jpeg;
}

// Builds a PNG header with only the width written; it goes in as four bytes, high byte first.
std::string PngBytes(int width) {
  std::string png = "\x89PNG\r\n\x1A\n";
  png += std::string("\x00\x00\x00\x0DIHDR", 8);
  for (int shift : {24, 16, 8, 0}) png += static_cast<char>((width >> shift) & 0xFF);
  png += std::string("\x00\x00\x00\x10", 4);
  return png;
}

// A good newsletter: every finding a test wants is one change away from it.
struct NewsletterFixture {
  // Holds the pictures the fixture and its tests write; tests add more files to this same folder.
  ScratchFolder folder;
  ComposeInput compose;
  std::vector<TNewsBlock> blocks;

  // Each test changes one field of this state and then calls Input, so every finding it expects
  // comes from that change alone.
  NewsletterFixture() {
    // This 300-wide, 1000-byte picture is used as the header picture and by both blocks, and it
    // raises no picture finding.
    WriteBytes(folder / "good.jpg", JpegBytes(300, 1000));
    NewsletterDesign& s = compose.design;
    s.subject = "Neuigkeiten aus der R\xF6sterei";
    s.headerPicture = (folder / "good.jpg").string();
    s.headerLine = "Liebe $ANREDE $NAME,";
    s.secondHeadline = "hier sind unsere Neuigkeiten.";
    // The literal is split after the hex escape because a following "e" would otherwise be read as
    // one more hex digit of that escape.
    s.imprintText = "R\xF6sterei GmbH, Hafenstra\xDF" "e 12, Hamburg";
    s.contactAddress = "info@example.com";
    s.unsubscribeText = "Newsletter abbestellen";
    s.unsubscribeLink = "https://example.com/abmelden";
    TNewsBlock block;
    block.Headline = "Neuer Kaffee";
    block.PictureFile = (folder / "good.jpg").string();
    block.LinkText = "Zum Kaffee";
    block.LinkUrl = "https://example.com/kaffee";
    block.TextHtml = "Unser <b>neuer</b> Kaffee ist da.";
    // Two equal blocks; findings number them 1 and 2, while places outside the blocks report block
    // 0.
    blocks = {block, block};
    compose.programDir = folder.text();
    compose.tempDir = folder.path();
    compose.ownPictureFolders = {folder.path()};
  }

  // Turns the fixture into check input at call time, so edits made after construction are seen;
  // call it again after each change.
  CheckInput Input() {
    std::vector<std::string> files;
    for (const TNewsBlock& b : blocks) {
      // Each block becomes one text with its fields on CRLF lines in a fixed order: headline,
      // picture, link text, link address, picture side, text.
      files.push_back(b.Headline + "\r\n" + b.PictureFile + "\r\n" + b.LinkText + "\r\n" + b.LinkUrl +
                               "\r\n" + b.PictureSide + "\r\n" + b.TextHtml + "\r\n");
    }
    SetBlockFiles(compose, std::move(files));
    return ReadCheckInput(compose);
  }
};

// kind, place, block of every finding, for comparing with expectations.
using Key = std::tuple<FindingKind, FixPlace, int>;
// Sorting makes the comparison ignore the order in which the check reports findings; duplicates
// are kept, so a finding reported twice must be expected twice.
std::vector<Key> Keys(const std::vector<CheckFinding>& findings) {
  std::vector<Key> keys;
  for (const CheckFinding& f : findings) keys.emplace_back(f.kind, f.where.place, f.where.block);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The fixture on its own is the baseline every other test starts from.
TEST(NewsletterCheck, aGoodNewsletterHasNoFindings) {
  NewsletterFixture n;
  EXPECT_TRUE(CheckContent(n.Input()).empty());
}

// Each shipped template is loaded the same way the program composes a newsletter, and a content
// finding fails the test without stopping it, so one run reports every template.
TEST(NewsletterCheck, theShippedTemplatesHaveNoContentFindings) {
  const std::string programDir = std::string(BREVORA_RESOURCES) + "/";
  for (const char* name : {"Brevora_Vorlage.brv", "Vorlagen/Brevora_Vorlage-Cafe.brv",
                           "Vorlagen/Brevora_Vorlage-Fahrradwerkstatt.brv", "Vorlagen/Brevora_Vorlage-Steuerberatung.brv",
                           "Vorlagen/Brevora_Vorlage-Yogastudio.brv"}) {
    ScratchFolder work;
    const fs::path file = programDir + name;
    const DesignReadResult settings = ReadTemplateDesign(file, programDir, programDir + "Images/");
    BlockWorkspace workspace(work.path(), programDir, programDir + "Images/", Language::German);
    workspace.LoadBlocks(file);
    ComposeInput compose;
    compose.design = settings.design;
    SetBlockFiles(compose, workspace.BlockTexts());
    compose.captions = workspace.Captions();
    compose.programDir = programDir;
    compose.tempDir = work.path();
    compose.ownPictureFolders = NewsletterPictureFolders(programDir, work.text(), {file});
    // Naming the template in each failure shows which file holds the finding.
    for (const CheckFinding& f : CheckContent(ReadCheckInput(compose))) ADD_FAILURE() << name << ": " << DescribeFinding(f);
  }
}

// One change per field, each giving one finding; blocks[0] reports as block 1 and blocks[1] as
// block 2.
TEST(NewsletterCheck, findsOneFaultOfEachKindAtItsPlace) {
  NewsletterFixture n;
  const fs::path& f = n.folder.path();
  // A file with a picture name but text content gives PictureNotPicture for block 1.
  WriteBytes(f / "notes.jpg", "just some text");
  WriteBytes(f / "wide.png", PngBytes(800));
  WriteBytes(f / "heavy.jpg", JpegBytes(500, 250 * 1024));
  NewsletterDesign& s = n.compose.design;
  // A subject of 61 characters is over the limit.
  s.subject = std::string(61, 'x');
  // Without the space the two placeholders run together and are reported as one wrong placeholder,
  // "$ANREDE$NAME".
  s.headerLine = "Liebe $ANREDE$NAME,";
  s.imprintText = "";
  s.contactAddress = "";
  s.unsubscribeLink = "";
  s.newsSeparator = (f / "gone.jpg").string();
  // The 500-wide, 250 KB picture is heavy but not too wide, so the footer separator gets
  // PictureHeavy and no width finding.
  s.footerSeparator = (f / "heavy.jpg").string();
  n.blocks[0].Headline = "";
  // Tags and a non-breaking space count as no text, so the block gets BlockNoText.
  n.blocks[0].TextHtml = "<b> </b>&nbsp;";
  n.blocks[0].PictureFile = (f / "notes.jpg").string();
  n.blocks[0].LinkText = "hier klicken!";
  n.blocks[1].Headline = "Hallo $Name";
  n.blocks[1].PictureFile = (f / "wide.png").string();
  // This one text gives five findings at block 2's text: a bad mail address, a link with no
  // scheme, a vague link text, and an inline picture that is both not sent and without alt.
  n.blocks[1].TextHtml = "Mehr <a href=\"mailto:info@@example\">bei uns</a> und <a href=\"www.example.com\">Click here</a>"
                         " <img src=\"" + (f / "heavy.jpg").string() + "\">";

  const std::vector<Key> expected = {
      {FindingKind::PictureMissing, FixPlace::NewsSeparator, 0},
      {FindingKind::PictureNotPicture, FixPlace::BlockPicture, 1},
      {FindingKind::PictureTooWide, FixPlace::BlockPicture, 2},
      {FindingKind::PictureHeavy, FixPlace::FooterSeparator, 0},
      {FindingKind::PictureNotSent, FixPlace::BlockText, 2},
      {FindingKind::SubjectTooLong, FixPlace::Subject, 0},
      {FindingKind::UnsubscribeMissing, FixPlace::UnsubscribeLink, 0},
      {FindingKind::ImprintMissing, FixPlace::ImprintText, 0},
      {FindingKind::ContactMissing, FixPlace::ContactAddress, 0},
      {FindingKind::BlockNewHeadline, FixPlace::BlockHeadline, 1},
      {FindingKind::BlockNoText, FixPlace::BlockText, 1},
      {FindingKind::VagueLinkText, FixPlace::BlockLinkText, 1},
      {FindingKind::VagueLinkText, FixPlace::BlockText, 2},
      {FindingKind::PlaceholderWrong, FixPlace::HeaderLine, 0},
      {FindingKind::PlaceholderWrong, FixPlace::BlockHeadline, 2},
      {FindingKind::MailAddressInvalid, FixPlace::BlockText, 2},
      {FindingKind::LinkInvalid, FixPlace::BlockText, 2},
      {FindingKind::PictureNoAlt, FixPlace::BlockHeadline, 1},  // the picture takes the empty headline
      {FindingKind::PictureNoAlt, FixPlace::BlockText, 2},
  };
  // Keys returns sorted keys, so the expectation is sorted the same way before comparing.
  std::vector<Key> sortedExpected = expected;
  std::sort(sortedExpected.begin(), sortedExpected.end());
  const std::vector<CheckFinding> findings = CheckContent(n.Input());
  EXPECT_EQ(Keys(findings), sortedExpected);
  // Beyond kind and place, some findings carry a value or subject: the measured width and the
  // exact wrong placeholder text.
  for (const CheckFinding& finding : findings) {
    if (finding.kind == FindingKind::PictureTooWide) {
      EXPECT_EQ(finding.value, 800);
    }
    if (finding.kind == FindingKind::PlaceholderWrong && finding.where.place == FixPlace::HeaderLine) {
      EXPECT_EQ(finding.subject, "$ANREDE$NAME");
    }
    if (finding.kind == FindingKind::PlaceholderWrong && finding.where.place == FixPlace::BlockHeadline) {
      EXPECT_EQ(finding.subject, "$Name");
    }
  }
}

// Pictures count as outside by where the file really is, so a symlink inside the newsletter folder
// and a "../" path out of it are both caught.
TEST(NewsletterCheck, picturesFromOutsideTheNewslettersFoldersAndWhatASingleMailShows) {
  NewsletterFixture n;  // its pictures lie in its own folder
  ScratchFolder elsewhere;
  const fs::path privatePicture = elsewhere / "private.jpg";
  WriteBytes(privatePicture, JpegBytes(300, 1000));
  // The link lies in the newsletter's folder but points to the private file elsewhere.
  fs::create_symlink(privatePicture, n.folder / "link.jpg");
  n.compose.design.footerSeparator = privatePicture.string();
  n.blocks[0].PictureFile = (n.folder / "link.jpg").string();  // a link out of the folder
  n.blocks[1].PictureFile = n.folder.text() + "../" + elsewhere.path().filename().string() + "/private.jpg";
  // A picture in the block text, given as a file URL, is reported as PictureNotSent rather than
  // PictureOutside.
  n.blocks[0].TextHtml += "<img alt=\"Foto\" src=\"file://" + privatePicture.string() + "\">";

  // Compared without a sort, so this list must already be in the order that Keys sorts into.
  const std::vector<Key> outside = {
      {FindingKind::PictureOutside, FixPlace::FooterSeparator, 0},
      {FindingKind::PictureOutside, FixPlace::BlockPicture, 1},
      {FindingKind::PictureOutside, FixPlace::BlockPicture, 2},
      {FindingKind::PictureNotSent, FixPlace::BlockText, 1},
  };
  EXPECT_EQ(Keys(CheckContent(n.Input())), outside);

  // Turning on external pictures adds one newsletter-wide finding while the outside findings stay.
  n.compose.externalPictures = true;
  n.compose.pictureBaseUrl = "https://example.com/pics/";
  std::vector<Key> withExternal = outside;
  withExternal.emplace_back(FindingKind::ExternalPictures, FixPlace::Newsletter, 0);
  std::sort(withExternal.begin(), withExternal.end());
  EXPECT_EQ(Keys(CheckContent(n.Input())), withExternal);

  // A single mail: the placeholders of the greeting line, the pictures from outside and the
  // external pictures; no other finding.
  const std::vector<CheckFinding> single = CheckSingleMail(n.Input());
  // The single mail check reports each greeting placeholder on its own, as PlaceholderForList, and
  // drops PictureNotSent.
  std::vector<Key> expected = {{FindingKind::PlaceholderForList, FixPlace::HeaderLine, 0},
                               {FindingKind::PlaceholderForList, FixPlace::HeaderLine, 0},
                               {FindingKind::PictureOutside, FixPlace::FooterSeparator, 0},
                               {FindingKind::PictureOutside, FixPlace::BlockPicture, 1},
                               {FindingKind::PictureOutside, FixPlace::BlockPicture, 2},
                               {FindingKind::ExternalPictures, FixPlace::Newsletter, 0}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Keys(single), expected);
  // These two lines index the unsorted result, so they rely on the greeting placeholders coming
  // first and in their order in the line.
  EXPECT_EQ(single[0].subject, "$ANREDE");
  EXPECT_EQ(single[1].subject, "$NAME");
  // Longer words such as $ANREDEN and $NAMEN are not taken as placeholders, so with external
  // pictures off only the three outside pictures remain.
  n.compose.design.headerLine = "Liebe Kunden, $ANREDEN und $NAMEN sind keine";
  n.compose.externalPictures = false;
  EXPECT_EQ(Keys(CheckSingleMail(n.Input())).size(), 3u);
}

// The allowed folders are the program's and the data's Images folders with their subfolders, and
// the folder of each template file.
TEST(NewsletterCheck, theNewslettersOwnPictureFolders) {
  ScratchFolder root;
  const std::vector<fs::path> folders =
      NewsletterPictureFolders(root.text() + "program/", root.text() + "data/", {root / "docs/t.brv", ""});
  EXPECT_EQ(UserPicturesFolder(root.text() + "data/"), root.text() + "data/Images/");
  // Images2 shows a match must end at a folder boundary, not be a name prefix; "Images/../" shows
  // the path is normalised before comparing.
  const std::pair<const char*, bool> cases[] = {
      {"program/Images/a.jpg", true}, {"program/Images/sub/a.jpg", true}, {"data/Images/a.jpg", true},
      {"docs/a.jpg", true},           {"program/a.jpg", false},           {"program/Images2/a.jpg", false},
      {"data/a.jpg", false},          {"other/a.jpg", false},             {"program/Images/../a.jpg", false},
  };
  for (const auto& [file, inside] : cases) EXPECT_EQ(IsInsideFolders(root / file, folders), inside) << file;
}

// The ratio is reported in hundredths, so 284 means 2.84:1 for #999999 on white.
TEST(NewsletterCheck, coloursBelowTheContrastReadersNeed) {
  struct Case {
    const char* name;
    const char* text;
    const char* link;
    const char* background;
    const char* blockText;
    std::vector<Key> expected;
    std::int64_t ratio;  // of the first finding, in hundredths
  };
  // Each case sets the page colours and one block text, and gives the findings expected and the
  // ratio of the first.
  const std::vector<Case> cases = {
      {"dark on white", "#333333", "#0000FF", "#FFFFFF", "Text", {}, 0},
      {"grey text", "#999999", "#0000FF", "#FFFFFF", "Text", {{FindingKind::ContrastLow, FixPlace::TextColour, 0}}, 284},
      {"orange links", "#000000", "#FF9900", "#FFFFFF", "<a href=\"https://example.com/\">Text</a>",
       {{FindingKind::ContrastLow, FixPlace::LinkColour, 0}}, 214},
      {"light text on a dark page is fine", "#EEEEEE", "#FFCC00", "#222222", "Text", {}, 0},
      {"grey in a block", "#000000", "#0000FF", "#FFFFFF", "Ein <font color=\"#AAAAAA\">blasser</font> Satz.",
       {{FindingKind::ContrastLow, FixPlace::BlockText, 1}}, 232},
      // 3.54:1 is enough for a large headline, not for text of the page's size.
      {"large headline passes at 3:1", "#000000", "#0000FF", "#FFFFFF", "<font size=\"5\" color=\"#888888\">Gro\xDF</font>",
       {}, 0},
      {"small text of that grey does not", "#000000", "#0000FF", "#FFFFFF",
       "<h2 style=\"color: #888\">Gro\xDF</h2><span style=\"color:rgb(136, 136, 136)\">klein</span>",
       {{FindingKind::ContrastLow, FixPlace::BlockText, 1}}, 354},
      {"highlighted text weighs its own background", "#000000", "#0000FF", "#FFFFFF",
       "<span style=\"background-color: navy\">dunkel</span>", {{FindingKind::ContrastLow, FixPlace::BlockText, 1}}, 131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewsletterFixture n;
    n.compose.design.textColour.text = c.text;
    n.compose.design.linkColour.text = c.link;
    n.compose.design.backgroundColour.text = c.background;
    // One block only, so a block finding is at block 1.
    n.blocks.resize(1);
    n.blocks[0].TextHtml = c.blockText;
    const std::vector<CheckFinding> findings = CheckContent(n.Input());
    EXPECT_EQ(Keys(findings), c.expected);
    // The ratio is checked only when a finding came back; the 0 in the cases without one is not
    // compared.
    if (!findings.empty()) {
      EXPECT_EQ(findings.front().value, c.ratio);
    }
  }
  // Black on white is the largest possible ratio, 21:1.
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  // The short form expands each digit, and a word that names no colour gives an empty result.
  EXPECT_EQ(ParseHtmlColour("#abc"), ParseHtmlColour("#AABBCC"));
  EXPECT_FALSE(ParseHtmlColour("transparent"));
}

// A block picture takes its alternative from the block headline; inline pictures need a non-blank
// alt attribute.
TEST(NewsletterCheck, picturesNeedATextAlternative) {
  NewsletterFixture n;
  // The bold non-breaking space shows no text, so the block picture counts as without alt.
  n.blocks[0].Headline = "<b>&nbsp;</b>";  // no visible headline: the picture has no alternative
  n.blocks[1].TextHtml = "<img src=\"https://example.com/a.png\" alt=\"Karte\"> <img src=\"https://example.com/b.png\" alt=\" \">"
                         "<img src=\"https://example.com/c.png\">";
  std::vector<CheckFinding> findings;
  for (const CheckFinding& f : CheckContent(n.Input()))
    if (f.kind == FindingKind::PictureNoAlt) findings.push_back(f);
  // The three findings come back in this order: the headline first, then the text pictures in the
  // order they appear.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].where, (FixLocation{FixPlace::BlockHeadline, 1}));
  // For a picture in the text, the subject is its src address, not the alt.
  EXPECT_EQ(findings[1].subject, "https://example.com/b.png");
  EXPECT_EQ(findings[2].subject, "https://example.com/c.png");
  EXPECT_EQ(DescribeFinding(findings[2]),
            "block 2, text: https://example.com/c.png: the picture has no text alternative (alt)");
}

// A subject of spaces only is empty, not too long.
TEST(NewsletterCheck, emptySubjectAndSizes) {
  NewsletterFixture n;
  n.compose.design.subject = "  ";
  // 110 KB of text in one block gives HtmlTooLarge.
  n.blocks[0].TextHtml = std::string(110 * 1024, 'a');
  // Three pictures of 2 MB travel in the mail as about 8 MB of base64.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "big" + std::to_string(i) + ".jpg";
    WriteBytes(n.folder / name, JpegBytes(400, 2 * 1024 * 1024));
    // Each copy of block 2 gets its own 2 MB picture, so the mail grows with every copy.
    n.blocks.push_back(n.blocks[1]);
    n.blocks.back().PictureFile = (n.folder / name).string();
  }
  const std::vector<Key> keys = Keys(CheckContent(n.Input()));
  // Only presence is checked, since these large inputs may give other findings too.
  for (const Key& key : std::vector<Key>{{FindingKind::SubjectEmpty, FixPlace::Subject, 0},
                                         {FindingKind::HtmlTooLarge, FixPlace::Newsletter, 0},
                                         {FindingKind::MailTooLarge, FixPlace::Newsletter, 0}})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << static_cast<int>(std::get<0>(key));

  // With the pictures on the web the mail carries none of them.
  n.compose.externalPictures = true;
  n.compose.pictureBaseUrl = "https://example.com/pics/";
  // With external pictures the mail carries no picture data, so MailTooLarge disappears while the
  // HTML size finding can stay.
  const std::vector<Key> external = Keys(CheckContent(n.Input()));
  EXPECT_EQ(std::count(external.begin(), external.end(), Key{FindingKind::MailTooLarge, FixPlace::Newsletter, 0}), 0);
}

// Each text goes into the second headline; the second string of a case is the one wrong
// placeholder expected, or empty for no finding.
TEST(NewsletterCheck, placeholders) {
  // A $ before a digit, a lone "US$" and unknown capital words such as $DOLLAR pass; wrong case,
  // run-together names and a trailing $ are findings.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Liebe $ANREDE $NAME,", ""},   {"Liebe $ANREDE$NAME,", "$ANREDE$NAME"}, {"Hallo $Name", "$Name"},
      {"Hallo $anrede", "$anrede"},   {"Preis: $5", ""},                       {"$NAME$", "$NAME$"},
      {"$ANREDENAME", "$ANREDENAME"}, {"US$ und $DOLLAR", ""},
  };
  for (const auto& [text, wrong] : cases) {
    NewsletterFixture n;
    n.compose.design.secondHeadline = text;
    const std::vector<CheckFinding> findings = CheckContent(n.Input());
    if (wrong.empty()) {
      EXPECT_TRUE(findings.empty()) << text;
    } else {
      // One finding each, and its subject is the whole wrong token.
      ASSERT_EQ(findings.size(), 1u) << text;
      EXPECT_EQ(findings[0].subject, wrong);
    }
  }
}

TEST(NewsletterCheck, mailAddresses) {
  // A mailto prefix in any case, a query, percent escapes, a non-ASCII domain byte and a comma
  // list are all accepted.
  for (const char* good : {"info@example.com", "mailto:a.b+c@sub.example.de", "MAILTO:x@example.org?subject=Hallo",
                           "a@example.com,b@example.com", "m%C3%BC@example.com", "info@m\xFCller.de"})
    EXPECT_TRUE(IsMailAddress(good)) << good;
  // Rejected: no domain dot, doubled @ or dots, a hyphen or dot at the start of a part, a space,
  // and a list ending in a comma.
  for (const char* bad : {"", "mailto:", "info", "info@", "@example.com", "info@example", "in fo@example.com",
                          "info@@example.com", "info@example..com", "info@-example.com", ".info@example.com",
                          "a@example.com,"})
    EXPECT_FALSE(IsMailAddress(bad)) << bad;
}

// The width is read from the header of each format; a file that is not a picture, or does not
// exist, gives -1.
TEST(NewsletterCheck, pictureWidths) {
  ScratchFolder folder;
  WriteBytes(folder / "a.jpg", JpegBytes(1234));
  WriteBytes(folder / "a.png", PngBytes(601));
  WriteBytes(folder / "a.gif", std::string("GIF89a\x58\x02\x10\x00", 10));
  WriteBytes(folder / "a.txt", "hello world, no picture");
  EXPECT_EQ(PictureWidth(folder / "a.jpg"), 1234);
  EXPECT_EQ(PictureWidth(folder / "a.png"), 601);
  EXPECT_EQ(PictureWidth(folder / "a.gif"), 600);
  EXPECT_EQ(PictureWidth(folder / "a.txt"), -1);
  EXPECT_EQ(PictureWidth(folder / "none.jpg"), -1);
  // A shipped picture is checked too, so the reader is tested on a real file and not only on built
  // headers.
  EXPECT_EQ(PictureWidth(std::string(BREVORA_RESOURCES) + "/Images/NEW1.jpg"), 600);
}

// ---- web addresses ---------------------------------------------------------------------

class AddressRequestsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh HTTP server on loopback running the helper script, whose paths give
  // each kind of answer.
  testing::LoopbackServer server{std::string(BREVORA_TEST_DATA) + "/../support/check_http_server.py"};
  // Short limits keep the slow path from holding up the test.
  RequestOptions options = [] {
    RequestOptions o;
    o.connectTimeoutMs = 1000;
    o.totalTimeoutMs = 1000;
    return o;
  }();
};

// Block 1 links to /ok and block 2 to /missing, and block 2's text holds six more links.
TEST_F(AddressRequestsTest, linksOkBrokenRedirectedSlowAndRefused) {
  NewsletterFixture n;
  n.blocks[0].LinkUrl = server.url("/ok");
  n.blocks[1].LinkUrl = server.url("/missing");
  n.blocks[1].TextHtml = "<a href=\"" + server.url("/redirect") + "\">a</a> <a href='" + server.url("/redirect-missing") +
                         "'>b</a> <a href=\"" + server.url("/slow") + "\">c</a> <a href=\"" + server.url("/head-refused") +
                         "\">d</a> <a href=\"http://127.0.0.1:1/closed\">e</a> <a href=\"#top\">f</a>";
  // The same /missing address at a second place is requested once, but is reported at both places.
  n.compose.design.unsubscribeLink = server.url("/missing");  // same address, second place
  // Emptying the home page keeps it out of the requested addresses, so the count below is exact.
  n.compose.design.homePage = "";
  const CheckInput input = n.Input();

  // The progress callback keeps its last call, which must report all addresses done.
  std::size_t lastDone = 0;
  std::size_t total = 0;
  const auto started = std::chrono::steady_clock::now();
  const std::vector<CheckFinding> findings = RequestAddresses(AddressesToRequest(input), options,
                                                              [&](std::size_t done, std::size_t all) {
                                                                lastDone = done;
                                                                total = all;
                                                              });
  // The slow address is given up after its time limit while the others go on in parallel.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  EXPECT_EQ(lastDone, total);
  // Seven: ok, missing, redirect, redirect-missing, slow, head-refused and the closed port; "#top"
  // is not requested.
  EXPECT_EQ(total, 7u);  // the missing address of two places is requested once

  // The pointers point into findings and stay valid while that vector lives.
  auto find = [&](const std::string& url, FixPlace place) -> const CheckFinding* {
    for (const CheckFinding& f : findings)
      if (f.subject == url && f.where.place == place) return &f;
    return nullptr;
  };
  const CheckFinding* missing = find(server.url("/missing"), FixPlace::BlockLinkAddress);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->kind, FindingKind::LinkBroken);
  // The status code of a broken link is its value, and block 2's link is its place.
  EXPECT_EQ(missing->value, 404);
  EXPECT_EQ(missing->where.block, 2);
  ASSERT_TRUE(find(server.url("/missing"), FixPlace::UnsubscribeLink));
  // A redirect is followed, so one that ends at a missing page is broken.
  const CheckFinding* redirectMissing = find(server.url("/redirect-missing"), FixPlace::BlockText);
  ASSERT_TRUE(redirectMissing);
  EXPECT_EQ(redirectMissing->kind, FindingKind::LinkBroken);
  const CheckFinding* slow = find(server.url("/slow"), FixPlace::BlockText);
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->kind, FindingKind::LinkUnreachable);
  // Port 1 on loopback has no server, so the connection fails and the address is unreachable.
  const CheckFinding* closed = find("http://127.0.0.1:1/closed", FixPlace::BlockText);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->kind, FindingKind::LinkUnreachable);
  // The addresses that answer, including the path named head-refused, give no finding at all.
  for (const char* fine : {"/ok", "/redirect", "/head-refused"}) {
    for (const CheckFinding& f : findings) EXPECT_NE(f.subject, server.url(fine)) << DescribeFinding(f);
  }
}

// External pictures are requested under the base address; only the picture the server has loads.
TEST_F(AddressRequestsTest, externalPicturesThatDoNotLoad) {
  NewsletterFixture n;
  WriteBytes(n.folder / "ok1.jpg", JpegBytes(100, 500));
  n.blocks[0].PictureFile = (n.folder / "ok1.jpg").string();
  // Emptying the links and using a mailto unsubscribe means only pictures are requested.
  n.blocks[0].LinkUrl = n.blocks[1].LinkUrl = "";
  n.compose.design.unsubscribeLink = "mailto:abmelden@example.com";
  n.compose.externalPictures = true;
  n.compose.pictureBaseUrl = server.url("/pics/");
  const std::vector<Key> keys = Keys(RequestAddresses(AddressesToRequest(n.Input()), options));
  // good.jpg (header graphic and block 2) is not on the server; ok1.jpg is.
  const std::vector<Key> expected = {{FindingKind::PictureAddressBroken, FixPlace::HeaderGraphic, 0},
                                     {FindingKind::PictureAddressBroken, FixPlace::BlockPicture, 2}};
  EXPECT_EQ(keys, expected);
}

TEST_F(AddressRequestsTest, aCancelStopsAtOnce) {
  std::vector<AddressToRequest> addresses;
  // Each address gets its own query so that none of the 20 are merged as duplicates.
  for (int i = 0; i < 20; ++i) addresses.push_back({server.url("/slow?" + std::to_string(i)), AddressRole::Link, {}});
  // The longer limit means a quick return can come only from the cancel.
  options.totalTimeoutMs = 5000;
  // The cancel flag is set before the call, so no address may be reported.
  std::atomic<bool> cancel{true};
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(RequestAddresses(addresses, options, {}, &cancel).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

// Certificates: an address whose certificate is not trusted is a finding; a plain http address
// is one when the same address answers over https with a trusted certificate.
TEST(AddressRequestsHttps, certificateErrorsAndHttpWhereHttpsWorks) {
  ScratchFolder folder;
  const std::string cert = (folder / "cert.pem").string();
  const std::string key = (folder / "key.pem").string();
  const std::string makeCertificate =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=localhost "
      "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" + key + "' -out '" + cert + "' 2>/dev/null";
  // The test needs openssl on the path; a failed command stops it here.
  ASSERT_EQ(std::system(makeCertificate.c_str()), 0);
  testing::LoopbackServer server{std::string(BREVORA_TEST_DATA) + "/../support/check_http_server.py", cert, key};
  const std::vector<AddressToRequest> addresses = {{server.url("/ok"), AddressRole::Link, {}},
                                                   {server.secureUrl("/ok"), AddressRole::Link, {}},
                                                   {server.secureUrl("/missing"), AddressRole::Link, {}}};
  RequestOptions options;
  options.connectTimeoutMs = options.totalTimeoutMs = 3000;

  // Gives the kind of the first finding for an address, or none.
  auto kindOf = [](const std::vector<CheckFinding>& findings, const std::string& url) {
    for (const CheckFinding& f : findings)
      if (f.subject == url) return std::optional<FindingKind>(f.kind);
    return std::optional<FindingKind>();
  };
  // The system does not know this certificate.
  const std::vector<CheckFinding> untrusted = RequestAddresses(addresses, options);
  EXPECT_EQ(kindOf(untrusted, server.secureUrl("/ok")), FindingKind::LinkCertificate);
  EXPECT_EQ(kindOf(untrusted, server.secureUrl("/missing")), FindingKind::LinkCertificate);
  // An http address is reported as insecure only when its https form works with a trusted
  // certificate.
  EXPECT_EQ(kindOf(untrusted, server.url("/ok")), std::nullopt);  // https with a bad certificate is no better

  // Trusting the test certificate makes https work, so the plain http /ok becomes LinkInsecure.
  options.caFile = cert;
  const std::vector<CheckFinding> trusted = RequestAddresses(addresses, options);
  EXPECT_EQ(kindOf(trusted, server.url("/ok")), FindingKind::LinkInsecure);
  EXPECT_EQ(kindOf(trusted, server.secureUrl("/ok")), std::nullopt);
  EXPECT_EQ(kindOf(trusted, server.secureUrl("/missing")), FindingKind::LinkBroken);
}

// ---- the HTML scanner -------------------------------------------------------------------

TEST(HtmlScan, textPiecesLeaveOutTagsAttributesCommentsAndScripts) {
  // Text outside tags is split into pieces, with each entity as a piece of its own; attribute
  // values, comments and script content give no piece.
  const std::string html = "Gr&uuml;n <a href=\"x.html\" title='Titel'>Link</a><!-- Kommentar --> und"
                           "<script>var x;</script> Ende";
  std::vector<HtmlTextPiece> pieces;
  // The returned state is where the scan stopped; Text here means the input ended outside any tag.
  EXPECT_EQ(FindTextPieces(std::string_view(html), HtmlScanState::Text, pieces), HtmlScanState::Text);
  std::vector<std::string> texts;
  // Pieces are offsets into the input, so they are cut from it and entities get an "E:" prefix.
  for (const HtmlTextPiece& p : pieces) texts.push_back((p.entity ? "E:" : "") + html.substr(p.start, p.length));
  EXPECT_EQ(texts, (std::vector<std::string>{"Gr", "E:&uuml;", "n ", "Link", " und", " Ende"}));
}

// The state one call returns is passed to the next, so a tag or comment open at a line end goes on
// in the next line.
TEST(HtmlScan, stateCarriesOverLineEnds) {
  std::vector<HtmlTextPiece> pieces;
  HtmlScanState state = FindTextPieces(std::u16string_view(u"Text <a href=\"lang"), HtmlScanState::Text, pieces);
  EXPECT_EQ(state, HtmlScanState::TagDoubleQuote);
  pieces.clear();
  // Only "Wort " is text here: it starts at offset 9, after the end of the attribute and the tag,
  // and runs 5 characters up to the comment.
  state = FindTextPieces(std::u16string_view(u"er Wert\">Wort <!-- an"), state, pieces);
  EXPECT_EQ(state, HtmlScanState::Comment);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].start, 9u);
  EXPECT_EQ(pieces[0].length, 5u);
  pieces.clear();
  // After the comment ends, " a < b & c" is one piece from offset 8: a lone "<" or "&" followed by
  // a space starts neither a tag nor an entity.
  EXPECT_EQ(FindTextPieces(std::u16string_view(u"fang --> a < b & c"), state, pieces), HtmlScanState::Text);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].start, 8u);
}

// Tag names are matched in any case; a link with no href is skipped and one never closed takes its
// text to the end.
TEST(HtmlScan, linksWithTheirText) {
  const std::vector<HtmlLink> links =
      FindLinks("<A HREF=\"http://a.de/?x=1&amp;y=2\"><b>Hier</b> klicken</A> <a name=top></a><a href=b.html>offen");
  ASSERT_EQ(links.size(), 2u);
  // The href is kept as written, entities not decoded, while the text loses its inner tags.
  EXPECT_EQ(links[0].href, "http://a.de/?x=1&amp;y=2");
  EXPECT_EQ(links[0].text, "Hier klicken");
  EXPECT_EQ(links[1].href, "b.html");
  EXPECT_EQ(links[1].text, "offen");
  // A ">" inside a quoted alt does not end the tag, and unquoted upper-case src values are found
  // too.
  EXPECT_EQ(FindPictureSources("<img alt='<x>' src=\"a.jpg\"><IMG SRC=b.png>"), (std::vector<std::string>{"a.jpg", "b.png"}));
}

}  // namespace
}  // namespace brevora
