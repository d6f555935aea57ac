// Finding picture references in a page and telling local files from addresses.
#include "mail/HtmlPictureReferences.h"

#include <gtest/gtest.h>

namespace brevora {
namespace {

std::vector<std::string> Values(const std::string& page) {
  std::vector<std::string> values;
  for (const HtmlAttributeValue& value : FindPictureAttributes(page)) values.emplace_back(value.text(page));
  return values;
}

TEST(FindPictureAttributes, readsPictureAttributesAsABrowserDoes) {
  struct Case {
    std::string page;
    std::vector<std::string> values;
  };
  const std::vector<Case> cases = {
      // The generator's unlinked picture cell: the name on a line of its own.
      {"<td><img alt=\"Kopf\" border=\"0\" \r\nsrc=\"bild.jpg\r\n\"></td>", {"bild.jpg\r\n"}},
      {"<IMG SRC='a.png'><img\nsrc=b.gif><img src = \"c d.jpg\" >", {"a.png", "b.gif", "c d.jpg"}},
      // ">" and a fake attribute inside a quoted value do not end the tag or start a value.
      {"<img alt=\"a > b src=x.jpg\" src=\"real.jpg\">", {"real.jpg"}},
      {"<body background=\"bg.gif\"><td BACKGROUND=cell.jpg>", {"bg.gif", "cell.jpg"}},
      // src of other elements, and text that only looks like a tag, are no pictures.
      {"<script src=\"s.js\"></script><iframe src=\"f.html\"> a < b src=\"t.jpg\"", {}},
      {"<!-- <img src=\"hidden.jpg\"> --><img src=\"shown.jpg\">", {"shown.jpg"}},
      {"<style>td { x: '<img src=\"css.jpg\">' }</style><img src=\"after.jpg\">", {"after.jpg"}},
      {"<img src>", {}},
      {"<img src=\"unterminated.jpg", {"unterminated.jpg"}},
      {"<img/src=\"slash.jpg\"/>", {"slash.jpg"}},
      // "</" before a non-letter is a bogus comment up to the next ">"; an end tag's quoted
      // value may hold ">".
      {"</3 <img src=\"bogus.jpg\"> <img src=\"next.jpg\">", {"next.jpg"}},
      {"</a title=\">\"><img src=\"after-end-tag.jpg\">", {"after-end-tag.jpg"}},
      // Every src of a picture is found, so that each is rewritten.
      {"<img src=\"one.jpg\" SRC=\"two.jpg\">", {"one.jpg", "two.jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Values(c.page), c.values) << c.page;
}

TEST(LocalFileOfReference, namesLocalFilesOnly) {
  const std::filesystem::path folder = "/work/temp";
  struct Case {
    std::string reference;
    std::optional<std::filesystem::path> file;
  };
  const std::vector<Case> cases = {
      {"bild.jpg", folder / "bild.jpg"},
      {"\r\n bild.jpg\r\n", folder / "bild.jpg"},
      {"sub\\bild.jpg", folder / "sub/bild.jpg"},
      {"/home/user/bild.jpg", std::filesystem::path("/home/user/bild.jpg")},
      {"file:///home/user/mein%20bild.jpg", std::filesystem::path("/home/user/mein bild.jpg")},
      {"FILE://localhost/tmp/x.png", std::filesystem::path("/tmp/x.png")},
      {"file://server/share/x.png", std::nullopt},
      {"http://www.example.com/x.jpg", std::nullopt},
      {"https://www.example.com/x.jpg", std::nullopt},
      {"//cdn.example.com/x.jpg", std::nullopt},
      {"cid:img1@brevora", std::nullopt},
      {"data:image/gif;base64,R0lGOD", std::nullopt},
      {"C:\\Bilder\\x.jpg", std::nullopt},
      {"", std::nullopt},
      {" \r\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalFileOfReference(c.reference, folder), c.file) << c.reference;
}

TEST(PercentDecoded, decodesEscapesAndKeepsBrokenOnesAsWritten) {
  EXPECT_EQ(PercentDecoded("mein%20Bild%C3%A4.jpg"), "mein Bild\xC3\xA4.jpg");
  EXPECT_EQ(PercentDecoded("100%.jpg"), "100%.jpg");
  EXPECT_EQ(PercentDecoded("a%zz.jpg"), "a%zz.jpg");
}

}  // namespace
}  // namespace brevora
