// Tests of the picture check by file signature.
#include "compose/PictureFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace brevora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class IsPictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brevora-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream file(folder_ / name, std::ios::binary);
    file << bytes;
    return folder_ / name;
  }

  fs::path folder_;
};

TEST_F(IsPictureFileTest, AcceptsJpegPngAndGifBySignatureWhateverTheName) {
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {"photo.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF\0"s},
      {"bare.jpg", "\xFF\xD8\xFF"s},
      {"logo.png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s},
      {"old.gif", "GIF87a\x01\0\x01\0"s},
      {"new.gif", "GIF89a"s},
      {"no-extension", "\xFF\xD8\xFF\xDB"s},
  };
  for (const auto& [name, bytes] : pictures) EXPECT_TRUE(IsPictureFile(Write(name, bytes))) << name;
}

TEST_F(IsPictureFileTest, RefusesEverythingElseNamedLikeAPicture) {
  const std::vector<std::pair<std::string, std::string>> others = {
      {"empty.jpg", ""},
      {"cut.jpg", "\xFF\xD8"s},
      {"cut.png", "\x89PNG\r\n\x1A"s},
      {"unix.png", "\x89PNG\n\n\x1A\n"s},
      {"gif88.gif", "GIF88a"s},
      {"lower.gif", "gif89a"s},
      {"late.jpg", " \xFF\xD8\xFF"s},
      {"secret.jpg", "ssh-rsa AAAA"s},
      {"bitmap.jpg", "BM\x36\0\0\0"s},
  };
  for (const auto& [name, bytes] : others) EXPECT_FALSE(IsPictureFile(Write(name, bytes))) << name;
}

TEST_F(IsPictureFileTest, FollowsLinksButRefusesFoldersAndMissingFiles) {
  const fs::path picture = Write("real.png", "\x89PNG\r\n\x1A\n"s);
  const fs::path text = Write("secret.txt", "password");
  fs::create_symlink(picture, folder_ / "link.png");
  fs::create_symlink(text, folder_ / "link.jpg");
  fs::create_symlink(folder_ / "gone.jpg", folder_ / "dangling.jpg");
  fs::create_directory(folder_ / "folder.jpg");
  fs::create_directory_symlink(folder_ / "folder.jpg", folder_ / "folderlink.jpg");

  EXPECT_TRUE(IsPictureFile(folder_ / "link.png"));
  EXPECT_FALSE(IsPictureFile(folder_ / "link.jpg"));
  EXPECT_FALSE(IsPictureFile(folder_ / "dangling.jpg"));
  EXPECT_FALSE(IsPictureFile(folder_ / "folder.jpg"));
  EXPECT_FALSE(IsPictureFile(folder_ / "folderlink.jpg"));
  EXPECT_FALSE(IsPictureFile(folder_ / "missing.jpg"));
  EXPECT_FALSE(IsPictureFile(""));
}

TEST_F(IsPictureFileTest, RefusesDevicesAndPipes) {
  EXPECT_FALSE(IsPictureFile("/dev/zero"));
  ASSERT_EQ(mkfifo((folder_ / "pipe.jpg").c_str(), 0600), 0);
  // A pipe must be refused without being opened: opening it would wait for a writer.
  EXPECT_FALSE(IsPictureFile(folder_ / "pipe.jpg"));
}

}  // namespace
}  // namespace brevora
