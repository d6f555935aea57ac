// The names of the page's pictures: one name per distinct picture path, taken names numbered,
// and the page, its copies and its references all following them.
#include "compose/PagePictures.h"

#include <gtest/gtest.h>

#include "compose/NewsletterHtml.h"
#include "document/BlockWorkspace.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::TinyJpegBytes;
using testing::WriteBytes;
namespace fs = std::filesystem;

// A name is the last path component; names that clash regardless of letter case get -N before the
// last dot, or at the end when the name has no dot or only a leading one. In "the first free
// number", p-2.jpg is already held by the second path, so the third path skips 2 and takes
// p-3.jpg, and the fourth takes P-4.jpg. The single-byte upper- and lower-case umlauts also count
// as the same letter.
TEST(PictureNames, EachDistinctPathGetsANameOfItsOwnInTheOrderMet) {
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::vector<std::string> names;  // one per distinct path
  };
  const std::vector<Case> cases = {
      {"same name from two folders", {"/a/photo.jpg", "/b/photo.jpg"}, {"photo.jpg", "photo-2.jpg"}},
      {"letter case ignored", {"/a/Photo.JPG", "/b/photo.jpg", "/c/PHOTO.jpg"}, {"Photo.JPG", "photo-2.jpg", "PHOTO-3.jpg"}},
      {"the same path again keeps its name", {"/a/photo.jpg", "/b/photo.jpg", "/a/photo.jpg"}, {"photo.jpg", "photo-2.jpg"}},
      {"backslash read as slash", {"C:\\pics\\photo.jpg", "C:/pics/photo.jpg"}, {"photo.jpg"}},
      {"paths differ byte for byte", {"/a/photo.jpg", "/a//photo.jpg"}, {"photo.jpg", "photo-2.jpg"}},
      {"the first free number", {"/a/p.jpg", "/b/p-2.jpg", "/c/p.jpg", "/d/P.jpg"}, {"p.jpg", "p-2.jpg", "p-3.jpg", "P-4.jpg"}},
      {"a name without extension", {"/a/README", "/b/readme", "/c/.jpg", "/d/.jpg"}, {"README", "readme-2", ".jpg", ".jpg-2"}},
      {"a stem with dots", {"/a/x.y.gif", "/b/x.y.gif"}, {"x.y.gif", "x.y-2.gif"}},
      {"umlauts ignore letter case too", {"/a/\xC4pfel.jpg", "/b/\xE4pfel.jpg"}, {"\xC4pfel.jpg", "\xE4pfel-2.jpg"}},
      {"no file name gets no name", {"/a/", "", "/b/x.jpg"}, {"x.jpg"}},
  };
  for (const Case& c : cases) {
    PictureNames names;
    // Every path is named, repeats included. pictures() then holds one entry per distinct path, in
    // the order first met, and paths without a file name add none.
    for (const std::string& path : c.paths) names.NameOf(path);
    std::vector<std::string> got;
    for (const PagePicture& picture : names.pictures()) got.push_back(picture.name);
    EXPECT_EQ(got, c.names) << c.what;
  }
}

// The news separator is b/photo.jpg and there is no header separator, so the separator is met
// first between blocks one and two.
class PagePicturesTest : public ::testing::Test {
 protected:
  PagePicturesTest() {
    input.programDir = program.text();
    input.tempDir = out.path();
    input.design.headerPicture = program.text() + "Images/";  // no header graphic
    input.design.newsSeparator = program.text() + "b/photo.jpg";
    input.design.headerSeparator = false;
  }
  // Each picture becomes one whole block file, and all of them replace the input's blocks at once.
  void AddBlocks(const std::vector<std::string>& pictures) {
    std::vector<std::string> files;
    for (const std::string& picture : pictures) {
      std::string text;
      for (const std::string& line : BlockFileLines({"H", picture, "", "", "left", "t"})) text += line + "\r\n";
      files.push_back(text);
    }
    SetBlockFiles(input, files);
  }

  ScratchFolder program;
  ScratchFolder out;
  ComposeInput input;
};

TEST_F(PagePicturesTest, ThePageCopiesAndReferencesEachPictureUnderItsOwnName) {
  WriteBytes(program / "a/photo.jpg", TinyJpegBytes() + "A");
  WriteBytes(program / "b/photo.jpg", TinyJpegBytes() + "B");
  WriteBytes(program / "c/PHOTO.JPG", TinyJpegBytes() + "C");
  // Block 1 a missing picture, block 2 a/photo.jpg, block 3 c/PHOTO.JPG, block 4 a/photo.jpg
  // again; from block 2 on each block has the separator b/photo.jpg before its picture.
  AddBlocks({"$STARTPATH$missing/photo.jpg", "$STARTPATH$a/photo.jpg", "$STARTPATH$c\\PHOTO.JPG",
             "$STARTPATH$a/photo.jpg"});
  // Block one's missing picture is met first and takes photo.jpg. Then come the separator
  // (photo-2.jpg), a/photo.jpg (photo-3.jpg) and c/PHOTO.JPG (PHOTO-4.JPG). Block four reuses
  // photo-3.jpg.
  ASSERT_EQ(FailureSentence(BuildNewsletterHtml(input, out / "news.html")), "");

  EXPECT_FALSE(fs::exists(out / "photo.jpg")) << "the missing picture keeps its name to itself";
  EXPECT_EQ(ReadBytes(out / "photo-2.jpg"), TinyJpegBytes() + "B");  // the separator, met first in block 2
  EXPECT_EQ(ReadBytes(out / "photo-3.jpg"), TinyJpegBytes() + "A");
  EXPECT_EQ(ReadBytes(out / "PHOTO-4.JPG"), TinyJpegBytes() + "C");
  const std::string page = ReadBytes(out / "news.html");
  std::vector<std::string> sources;
  // Each src value runs from just past the five characters of src=" up to the next quote or CR.
  // The first entry is the empty header picture.
  for (std::size_t at = page.find("src=\""); at != std::string::npos; at = page.find("src=\"", at + 1))
    sources.push_back(page.substr(at + 5, page.find_first_of("\"\r", at + 5) - at - 5));
  EXPECT_EQ(sources, (std::vector<std::string>{"", "photo.jpg", "photo-2.jpg", "photo-3.jpg", "photo-2.jpg",
                                               "PHOTO-4.JPG", "photo-2.jpg", "photo-3.jpg"}));

  input.externalPictures = true;
  input.pictureBaseUrl = "https://x.example/p/";
  // Web addresses follow the same numbered names as the copies.
  const std::string web = ComposeNewsletterHtml(input, out.path(), false);
  EXPECT_NE(web.find("src=\"https://x.example/p/photo-3.jpg\r\n"), std::string::npos);
  EXPECT_NE(web.find("src=\"https://x.example/p/PHOTO-4.JPG\r\n"), std::string::npos);
}

// The paths are listed once per use in page order: the separator appears three times, and block
// two, which has no picture, adds no path.
TEST_F(PagePicturesTest, PathsAreListedInPageOrderAtEachUse) {
  input.design.headerPicture = "/logo.gif";
  input.design.overview = true;
  input.design.headerSeparator = true;
  input.design.footerSeparator = "/end.gif";
  AddBlocks({"/one.jpg", ""});
  EXPECT_EQ(PagePicturePaths(input),
            (std::vector<std::string>{"/logo.gif", input.design.newsSeparator, input.design.newsSeparator,
                                      "/one.jpg", input.design.newsSeparator, "/end.gif"}));
}

}  // namespace
}  // namespace brevora
