// The e-mail builder end to end: a small newsletter written with BuildMailFile and taken
// apart again with GMime.
#include "mail/MailBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "MailTestSupport.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using test::BlockLines;
using test::MailPart;
using test::ParsedMail;

// Holds header.jpg, separator.png and dot.gif. MakeNewsletter uses them as the frame pictures, and
// the tests below read them again as the bytes the embedded parts must carry.
const fs::path kFixtures = fs::path(BREVORA_TEST_DATA) / "mail";

// Every leaf of a part tree, depth first.
void CollectLeaves(const MailPart& part, std::vector<const MailPart*>& leaves) {
  // A part with no children counts as a leaf, so an empty multipart would be collected too. Leaves
  // are gathered depth first in document order.
  if (part.children.empty()) leaves.push_back(&part);
  for (const MailPart& child : part.children) CollectLeaves(child, leaves);
}

std::vector<const MailPart*> Leaves(const ParsedMail& mail) {
  std::vector<const MailPart*> leaves;
  CollectLeaves(mail.body, leaves);
  return leaves;
}

// Returns the first leaf whose lower-cased "type/subtype" equals type exactly, or nullptr when
// there is none. Callers check the result with ASSERT_NE before using it.
const MailPart* FindLeaf(const ParsedMail& mail, const std::string& type) {
  for (const MailPart* leaf : Leaves(mail)) {
    if (leaf->contentType == type) return leaf;
  }
  return nullptr;
}

std::vector<const MailPart*> PictureParts(const ParsedMail& mail) {
  std::vector<const MailPart*> pictures;
  for (const MailPart* leaf : Leaves(mail)) {
    // rfind with position 0 only tests for the "image/" prefix, so every image subtype counts as a
    // picture.
    if (leaf->contentType.rfind("image/", 0) == 0) pictures.push_back(leaf);
  }
  return pictures;
}

// The text version as the builder must carry it: the file without its first line.
std::string TextVersionFromSecondLine(const fs::path& tempDir) {
  const std::string text = test::ReadBytes(tempDir / "preview1.txt");
  const std::size_t firstEnd = text.find("\r\n");
  // With no CR LF in the file the result is empty; for example "Kopf\r\nHallo" gives "Hallo".
  return firstEnd == std::string::npos ? std::string() : text.substr(firstEnd + 2);
}

// Each test gets its own scratch folder, so the fixture pictures copied in Newsletter never clash
// between tests.
class MailBuilderTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  // This initializer reads scratch, so scratch must stay declared before output.
  fs::path output = scratch.path() / "out" / "newsletter.eml";

  // Only the "out" folder is made, so the output folder starts empty.
  // failedBuildLeavesTheOlderFileUntouched relies on this when it counts the entries.
  void SetUp() override { fs::create_directories(output.parent_path()); }

  // A newsletter with the three fixture pictures in the frame and two block pictures, one of
  // them with a blank and an umlaut in its name and written without a link (the generator
  // then puts its name on a line of its own inside the quotation marks).
  ComposeInput Newsletter() {
    const fs::path pictures = scratch.path() / "pictures";
    fs::create_directories(pictures);
    // The copied name holds the Windows-1252 byte 0xE4. The parts are expected to name it in
    // UTF-8, as "Bild \xC3\xA4hnlich.jpg".
    fs::copy_file(kFixtures / "header.jpg", pictures / "Bild \xE4hnlich.jpg");
    fs::copy_file(kFixtures / "separator.png", pictures / "produkt.png");
    return test::MakeNewsletter(
        scratch.path(), {
                            {"Gr\xFC\xDF" "e aus der Werkstatt", (pictures / "Bild \xE4hnlich.jpg").string(), "", "",
                             "left", "Text mit <b>Umlaut</b> \xE4"},
                            {"Neues Produkt", (pictures / "produkt.png").string(), "Mehr", "www.example.com/p",
                             "right", "Zweiter Text"},
                            {"Ohne Bild", "", "", "", "left", "Nur Text"},
                        });
  }

  ParsedMail Build(const ComposeInput& input) {
    // EXPECT rather than ASSERT lets a failed build still be parsed, so a test reports both
    // problems.
    const Outcome built = BuildMailFile(input, output);
    EXPECT_TRUE(built) << FailureSentence(built);
    ParsedMail mail = test::ParseMailFile(output);
    EXPECT_TRUE(mail.parsed);
    return mail;
  }
};

TEST_F(MailBuilderTest, messageHasTextAlternativeToHtmlWithRelatedPictures) {
  const ParsedMail mail = Build(Newsletter());

  // The builder marks the message with X-Unsent "1" and always writes a Date header.
  EXPECT_EQ(mail.unsentHeader, "1");
  EXPECT_FALSE(mail.date.empty());
  // The expected tree is multipart/alternative holding text/plain first, then multipart/related.
  // The related part holds the HTML page first, followed only by inline pictures.
  ASSERT_EQ(mail.body.contentType, "multipart/alternative");
  ASSERT_EQ(mail.body.children.size(), 2u);
  EXPECT_EQ(mail.body.children[0].contentType, "text/plain");
  const MailPart& related = mail.body.children[1];
  ASSERT_EQ(related.contentType, "multipart/related");
  ASSERT_GE(related.children.size(), 2u);
  EXPECT_EQ(related.children[0].contentType, "text/html");
  EXPECT_EQ(related.children[0].charset, "windows-1252");
  // Starts at 1 because child 0 is the HTML page.
  for (std::size_t i = 1; i < related.children.size(); ++i) {
    EXPECT_EQ(related.children[i].contentType.rfind("image/", 0), 0u) << related.children[i].contentType;
    EXPECT_EQ(related.children[i].disposition, "inline");
  }
}

TEST_F(MailBuilderTest, everyLocalPictureIsEmbeddedOnceAndReferencedByContentId) {
  const ComposeInput input = Newsletter();
  const ParsedMail mail = Build(input);
  const MailPart* html = FindLeaf(mail, "text/html");
  ASSERT_NE(html, nullptr);

  // The file names of the pictures beside the page, with the bytes each part must carry.
  const std::map<std::string, std::string> expected = {
      {"header.jpg", test::ReadBytes(kFixtures / "header.jpg")},
      {"separator.png", test::ReadBytes(kFixtures / "separator.png")},
      {"dot.gif", test::ReadBytes(kFixtures / "dot.gif")},
      {"Bild \xC3\xA4hnlich.jpg", test::ReadBytes(kFixtures / "header.jpg")},
      {"produkt.png", test::ReadBytes(kFixtures / "separator.png")},
  };
  // The two block pictures are copies of fixtures, so content type and bytes follow the fixture
  // each was copied from.
  const std::map<std::string, std::string> types = {
      {"header.jpg", "image/jpeg"},  {"separator.png", "image/png"}, {"dot.gif", "image/gif"},
      {"Bild \xC3\xA4hnlich.jpg", "image/jpeg"}, {"produkt.png", "image/png"},
  };

  std::map<std::string, const MailPart*> partOfId;
  for (const MailPart* picture : PictureParts(mail)) {
    ASSERT_FALSE(picture->contentId.empty());
    // emplace returns false for a Content-ID already in the map, which is how a duplicate ID is
    // caught.
    EXPECT_TRUE(partOfId.emplace(picture->contentId, picture).second) << "Content-ID used twice";
    ASSERT_EQ(expected.count(picture->fileName), 1u) << picture->fileName;
    EXPECT_EQ(picture->bytes, expected.at(picture->fileName)) << picture->fileName;
    EXPECT_EQ(picture->contentType, types.at(picture->fileName));
  }
  // One part per picture file, though the separator is shown before every block.
  EXPECT_EQ(partOfId.size(), expected.size());

  const std::vector<std::string> sources = test::SrcValues(html->bytes);
  ASSERT_FALSE(sources.empty());
  std::size_t separatorUses = 0;
  for (const std::string& src : sources) {
    // Empty src values are skipped. Every other value must be "cid:" plus the Content-ID of one
    // part, with substr(4) removing the scheme.
    if (src.empty()) continue;
    ASSERT_EQ(src.rfind("cid:", 0), 0u) << "local reference left: " << src;
    ASSERT_EQ(partOfId.count(src.substr(4)), 1u) << src;
    if (partOfId.at(src.substr(4))->fileName == "separator.png") ++separatorUses;
  }
  // With three blocks the news separator appears twice, once before each block after the first.
  EXPECT_EQ(separatorUses, input.blocks.size() - 1);  // not before the first block
}

TEST_F(MailBuilderTest, htmlBodyIsThePageWithOnlyItsPictureReferencesReplaced) {
  const ComposeInput input = Newsletter();
  const ParsedMail mail = Build(input);
  const MailPart* html = FindLeaf(mail, "text/html");
  ASSERT_NE(html, nullptr);
  std::string page = test::ReadBytes(input.tempDir / "preview1.html");
  std::string body = html->bytes;
  // Blank out the values of every src in both; what remains must be byte for byte the same,
  // the lone carriage returns of the overview line and the Windows-1252 letters included.
  const std::regex src(R"(src="[^"]*")", std::regex::icase);
  EXPECT_EQ(std::regex_replace(body, src, "src=\"\""), std::regex_replace(page, src, "src=\"\""));
  // The HTML body keeps the raw Windows-1252 bytes of the page rather than converting them, which
  // matches its windows-1252 charset.
  EXPECT_NE(body.find("Gr\xFC\xDF" "e"), std::string::npos);
}

TEST_F(MailBuilderTest, plainTextIsTheTextVersionFromItsSecondLine) {
  const ComposeInput input = Newsletter();
  const ParsedMail mail = Build(input);
  const MailPart* text = FindLeaf(mail, "text/plain");
  ASSERT_NE(text, nullptr);
  // Unlike the page, the text part is re-encoded as UTF-8.
  EXPECT_EQ(text->charset, "utf-8");

  std::string expected = TextVersionFromSecondLine(input.tempDir);
  ASSERT_NE(expected.find("\xFC"), std::string::npos) << "fixture should hold a Windows-1252 letter";
  // Windows-1252 "ü" and "ß" as UTF-8.
  std::string utf8;
  // Maps only the three letters the fixture uses. Any other byte above 0x7F would be left as it is
  // and make the comparison fail.
  for (char c : expected) {
    if (c == '\xFC') utf8 += "\xC3\xBC";
    else if (c == '\xDF') utf8 += "\xC3\x9F";
    else if (c == '\xE4') utf8 += "\xC3\xA4";
    else utf8 += c;
  }
  EXPECT_EQ(text->bytes, utf8);
  // The header line's placeholders reach the text part unsubstituted.
  EXPECT_NE(text->bytes.find("Hallo $ANREDE $NAME\r\n"), std::string::npos);
}

TEST_F(MailBuilderTest, subjectLosesOuterBlanksAndControlCharactersOnly) {
  struct Case {
    std::string field;
    std::string subject;  // UTF-8
  };
  // Blanks and control characters (0x01, 0x1F, CR, LF, tab) are stripped only at the ends, so the
  // inner double blank survives. Windows-1252 0x80 becomes the three UTF-8 bytes E2 82 AC.
  const std::vector<Case> cases = {
      {"  Juni-Ausgabe  ", "Juni-Ausgabe"},
      {"\t\x01 Juni  Ausgabe \x1F\r\n", "Juni  Ausgabe"},
      {"Gr\xFC\xDF" "e \x80 5", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5"},
      {"   ", ""},
  };
  ComposeInput input = Newsletter();
  // Each case rebuilds into the same output file, which also checks that rebuilding overwrites it.
  for (const Case& c : cases) {
    input.design.subject = c.field;
    EXPECT_EQ(Build(input).subject, c.subject) << c.field;
  }
}

// In this mode no picture is embedded. The HTML becomes the second child of the alternative part
// directly, with no related wrapper.
TEST_F(MailBuilderTest, externalPicturesModeEmbedsNothingAndKeepsWebAddresses) {
  ComposeInput input = Newsletter();
  input.externalPictures = true;
  input.pictureBaseUrl = "https://www.example.com/bilder/";
  const ParsedMail mail = Build(input);

  EXPECT_TRUE(PictureParts(mail).empty());
  ASSERT_EQ(mail.body.contentType, "multipart/alternative");
  ASSERT_EQ(mail.body.children.size(), 2u);
  EXPECT_EQ(mail.body.children[0].contentType, "text/plain");
  EXPECT_EQ(mail.body.children[1].contentType, "text/html");
  const std::vector<std::string> sources = test::SrcValues(mail.body.children[1].bytes);
  // A picture's web address is pictureBaseUrl followed by its file name, for example
  // ".../bilder/header.jpg".
  EXPECT_NE(std::find(sources.begin(), sources.end(), "https://www.example.com/bilder/header.jpg"), sources.end());
  for (const std::string& src : sources) {
    EXPECT_EQ(src.rfind("https://www.example.com/bilder/", 0), 0u) << src;
  }
}

TEST_F(MailBuilderTest, onlyThePicturesBesideThePageTravelAndNoLocalPathIsLeft) {
  // A private file under a picture's name beside the page, another one elsewhere, and a
  // real picture named by a file address and by a bare path: the preview shows none of them
  // (only pictures beside the page), so none of them may travel, nor their paths.
  const std::string secret = "TOP-SECRET-CONTENT";
  // notes.jpg sits in the working folder under a picture-like name but is not a picture the
  // preview shows beside the page, so its bytes must not travel.
  test::WriteBytes(scratch.path() / "temp" / "notes.jpg", secret + " 1");
  test::WriteBytes(scratch.path() / "private" / "key.png", secret + " 2");
  const fs::path elsewhere = scratch.path() / "pictures" / "extra.gif";
  fs::create_directories(elsewhere.parent_path());
  fs::copy_file(kFixtures / "dot.gif", elsewhere);
  // key.png is referenced by an absolute path, extra.gif by both a file address and a bare path,
  // and the remote address is kept as written.
  const std::string typed = "<img src=\"notes.jpg\"><table background='" +
                            (scratch.path() / "private" / "key.png").string() + "'></table><img src=file://" +
                            elsewhere.string() + "><img src=\"" + elsewhere.string() +
                            "\"><img src=\"http://www.example.com/remote.jpg\">";
  ComposeInput input = test::MakeNewsletter(scratch.path(), {{"Getippt", "", "", "", "left", typed}});

  const ParsedMail mail = Build(input);
  const std::string file = test::ReadBytes(output);
  EXPECT_EQ(file.find("TOP-SECRET"), std::string::npos);
  // The base64 check also catches the secret if it were embedded as a base64 part.
  EXPECT_EQ(file.find("VE9QLVNFQ1JFVC"), std::string::npos);  // base64 of the same
  // No absolute path of the scratch folder may remain anywhere in the file, headers included.
  EXPECT_EQ(file.find(scratch.path().string()), std::string::npos) << "a path of this computer";
  EXPECT_EQ(file.find("notes.jpg"), std::string::npos);

  const MailPart* html = FindLeaf(mail, "text/html");
  ASSERT_NE(html, nullptr);
  const std::vector<std::string> sources = test::SrcValues(html->bytes);
  EXPECT_NE(std::find(sources.begin(), sources.end(), "http://www.example.com/remote.jpg"), sources.end());
  // A local reference that is not embedded is emptied rather than left in place, as key.png's
  // background shows.
  EXPECT_NE(html->bytes.find("background=''"), std::string::npos);
  for (const MailPart* picture : PictureParts(mail)) {
    EXPECT_EQ(picture->bytes.find("TOP-SECRET"), std::string::npos) << picture->fileName;
    EXPECT_NE(picture->fileName, "extra.gif");
  }
}

TEST_F(MailBuilderTest, twoPicturesOfOneNameTravelAsTwoPartsUnderTheirOwnNames) {
  // The two names differ only in case, and camera2's bytes differ from camera1's.
  const fs::path camera1 = scratch.path() / "camera1" / "IMG_0001.JPG";
  const fs::path camera2 = scratch.path() / "camera2" / "img_0001.jpg";
  test::WriteBytes(camera1, test::ReadBytes(kFixtures / "header.jpg"));
  test::WriteBytes(camera2, test::ReadBytes(kFixtures / "header.jpg") + "second");
  const ComposeInput input = test::MakeNewsletter(
      scratch.path(), {{"Eins", camera1.string(), "", "", "left", "a"},
                       {"Zwei", camera2.string(), "", "", "left", "b"},
                       {"Drei", camera1.string(), "", "", "right", "c"}});
  const ParsedMail mail = Build(input);
  std::map<std::string, const MailPart*> partOfName;
  // Keys carry the "cid:" prefix so src values can be looked up as they stand.
  for (const MailPart* picture : PictureParts(mail)) partOfName["cid:" + picture->contentId] = picture;
  const MailPart* html = FindLeaf(mail, "text/html");
  ASSERT_NE(html, nullptr);
  std::vector<std::string> blockPictures;  // the part names the block pictures show, in page order
  for (const std::string& src : test::SrcValues(html->bytes)) {
    ASSERT_EQ(partOfName.count(src), 1u) << src;
    const std::string& name = partOfName.at(src)->fileName;
    // The prefix filter keeps only the camera photos and drops the frame pictures.
    if (name.rfind("IMG", 0) == 0 || name.rfind("img", 0) == 0) blockPictures.push_back(name);
  }
  // The second file of the same name gets "-2" before its extension. Block three reuses camera1,
  // so it shares camera1's part rather than adding a third.
  EXPECT_EQ(blockPictures, (std::vector<std::string>{"IMG_0001.JPG", "img_0001-2.jpg", "IMG_0001.JPG"}));
  for (const auto& [src, part] : partOfName) {
    if (part->fileName == "IMG_0001.JPG") {
      EXPECT_EQ(part->bytes, test::ReadBytes(camera1));
    }
    if (part->fileName == "img_0001-2.jpg") {
      EXPECT_EQ(part->bytes, test::ReadBytes(camera2));
    }
  }
  // Two photos plus header.jpg, separator.png and dot.gif make five parts.
  EXPECT_EQ(partOfName.size(), 5u);  // header, separator, imprint separator and the two photos
}

TEST_F(MailBuilderTest, theMessageHasASenderAndAMessageIdMadeFromItsContentAtAGivenTime) {
  ComposeInput input = Newsletter();
  // A fixed time makes the output reproducible: identical input at this time must give identical
  // bytes.
  const std::tm time{0, 30, 9, 14, 11, 126, 0, 0, 0, 0, nullptr};
  // The lambda captures input by reference, so the subject change below affects later builds.
  const auto build = [&](const fs::path& file, const std::optional<std::tm>& at) {
    EXPECT_TRUE(BuildMailFile(input, file, at));
    return test::ParseMailFile(file);
  };
  const ParsedMail first = build(output, time);
  EXPECT_EQ(first.from, "info@example.com");
  EXPECT_NE(first.messageId.find("@example.com"), std::string::npos) << first.messageId;
  EXPECT_EQ(build(scratch.path() / "again.eml", time).messageId, first.messageId);
  EXPECT_EQ(test::ReadBytes(scratch.path() / "again.eml"), test::ReadBytes(output)) << "same inputs, same bytes";
  // Without a given time the Message-ID differs, and a changed subject changes it as well.
  EXPECT_NE(build(scratch.path() / "later.eml", std::nullopt).messageId, first.messageId);
  input.design.subject = "Ein anderer Betreff";
  EXPECT_NE(build(scratch.path() / "other.eml", time).messageId, first.messageId);

  struct Case {
    const char* contact;
    const char* from;
  };
  // The mailto: scheme, the query and outer blanks are removed while letter case is kept. Empty
  // input, a missing "@", lists, display names, non-ASCII bytes, a one-label domain, a double dot
  // and characters such as "_" or "!" all fall back to kUnknownSender.
  const Case cases[] = {
      {"  mailto:Team@Example.org?subject=x ", "Team@Example.org"},
      {"", kUnknownSender},
      {"info at example.com", kUnknownSender},
      {"a@b.example, c@d.example", kUnknownSender},
      {"\"Jo\" <jo@x.example>", kUnknownSender},
      {"m\xFCller@x.example", kUnknownSender},
      {"team@localhost", kUnknownSender},
      {"a..b@x.example", kUnknownSender},
      {"a@x_y!.example", kUnknownSender},
  };
  for (const Case& c : cases) {
    input.design.contactAddress = c.contact;
    EXPECT_EQ(MailSenderAddress(input), c.from) << c.contact;
  }
  input.design.contactAddress = "";
  // Even with the fallback sender a Message-ID is still produced.
  const ParsedMail unknown = build(scratch.path() / "unknown.eml", std::nullopt);
  EXPECT_EQ(unknown.from, kUnknownSender);
  EXPECT_FALSE(unknown.messageId.empty());
}

TEST_F(MailBuilderTest, failedBuildLeavesTheOlderFileUntouched) {
  test::WriteBytes(output, "older message");
  ComposeInput input = Newsletter();
  // The working folder is a file: the page cannot be written there.
  fs::remove_all(input.tempDir);
  test::WriteBytes(input.tempDir, "not a folder");

  const Outcome built = BuildMailFile(input, output);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.failure().step, FailureStep::MailPage);
  EXPECT_EQ(built.failure().kind, FailureKind::CannotWrite);
  EXPECT_EQ(built.failure().error, ENOTDIR);
  EXPECT_EQ(built.failure().path, (input.tempDir / "preview1.html").string());
  EXPECT_EQ(test::ReadBytes(output), "older message");
  // Exactly one entry in the output folder means no temporary file is left behind after the
  // failure.
  EXPECT_EQ(std::distance(fs::directory_iterator(output.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left beside the output";
}

TEST_F(MailBuilderTest, unwritableOutputIsReportedAndNothingIsLeft) {
  // The output's parent is a plain file, so the failure happens at the MailWrite step instead.
  const fs::path intoFile = scratch.path() / "plain-file" / "newsletter.eml";
  test::WriteBytes(scratch.path() / "plain-file", "x");
  const Outcome built = BuildMailFile(Newsletter(), intoFile);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.failure().step, FailureStep::MailWrite);
  // FailureSentence joins the step's sentence, the "Cannot write" message with the quoted path,
  // and the system's error text.
  EXPECT_EQ(FailureSentence(built),
            "The e-mail file could not be written: Cannot write \"" + intoFile.string() + "\": Not a directory");
}

TEST_F(MailBuilderTest, buildingAgainReplacesTheFile) {
  ComposeInput input = Newsletter();
  input.design.subject = "Erste";
  Build(input);
  input.design.subject = "Zweite";
  // A second build with a new subject replaces the earlier file.
  EXPECT_EQ(Build(input).subject, "Zweite");
}

}  // namespace
}  // namespace brevora
