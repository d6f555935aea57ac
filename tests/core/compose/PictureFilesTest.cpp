// Tests of the picture check by file signature and of the picture copies beside a page.
#include "compose/PictureFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace brevora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each case gets its own new folder from mkdtemp, and the folder is removed with all its contents
// afterwards.
class IsPictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, which is why it gets the string's writable
    // buffer.
    std::string pattern = (fs::temp_directory_path() / "brevora-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Write creates or truncates the file and writes the bytes unchanged in binary mode.
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream file(folder_ / name, std::ios::binary);
    file << bytes;
    return folder_ / name;
  }

  fs::path folder_;
};

// The s suffix makes each literal a std::string that keeps its embedded zero bytes. A file counts
// as a picture when it starts with the full JPEG, PNG or GIF87a/GIF89a signature, whatever its
// name.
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

// The signature must match from the first byte, in full, and byte for byte. So truncated
// signatures, a PNG signature with LF in place of CR LF, GIF88a, lower-case gif and a leading
// space are all refused.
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

// A link is judged by what it points to. A dangling link, a folder (directly or through a link), a
// missing file and an empty path are all refused.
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

// The copy cases reuse the temporary folder and Write, and add readers for content and permission
// bits.
class CopyPictureTest : public IsPictureFileTest {
 protected:
  std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // lstat reports on a link itself, not its target. The mask keeps the permission and special
  // bits, and a failed lstat leaves the zeroed struct, giving 0.
  mode_t Mode(const fs::path& file) {
    struct stat info {};
    lstat(file.c_str(), &info);
    return info.st_mode & 07777;
  }
  // The bytes start with the JPEG signature, so they pass the picture check.
  const std::string jpeg = "\xFF\xD8\xFF\xE0 new picture"s;
};

// created is true for a new copy and false when an earlier copy is replaced. The result has no
// execute bit either way, even over a 0755 file. Copying a file onto itself reports AlreadyThere
// and leaves it intact.
TEST_F(CopyPictureTest, CreatesOrReplacesAnEarlierCopyWithoutAnExecuteBit) {
  const fs::path source = Write("src.jpg", jpeg);
  fs::create_directory(folder_ / "out");
  const PictureCopyResult fresh = CopyPicture(source, folder_ / "out/a.jpg", {});
  EXPECT_EQ(fresh.outcome, PictureCopyOutcome::Copied);
  EXPECT_TRUE(fresh.created);
  EXPECT_EQ(Read(folder_ / "out/a.jpg"), jpeg);
  EXPECT_EQ(Mode(folder_ / "out/a.jpg") & 0111, 0u);

  // An earlier copy of a picture that carries an execute bit (a GIF that is also a script).
  const fs::path old = Write("out/b.gif", "GIF89a\n#!/bin/sh\necho owned\n"s);
  chmod(old.c_str(), 0755);
  const PictureCopyResult replaced = CopyPicture(source, old, {});
  EXPECT_EQ(replaced.outcome, PictureCopyOutcome::Copied);
  EXPECT_FALSE(replaced.created);
  EXPECT_EQ(Read(old), jpeg);
  EXPECT_EQ(Mode(old) & 0111, 0u);

  EXPECT_EQ(CopyPicture(source, source, {}).outcome, PictureCopyOutcome::AlreadyThere);
  EXPECT_EQ(Read(source), jpeg);
}

// An existing file that is not an earlier picture copy, such as a script, a link or a folder,
// gives PictureNameForeign. A protected file, a protected name not yet on disk (new.html), and a
// hard link to the template give PictureNameTaken.
TEST_F(CopyPictureTest, NeverReplacesAFileThatIsNoEarlierPictureCopy) {
  const fs::path source = Write("src.jpg", jpeg);
  fs::create_directory(folder_ / "out");
  const fs::path script = Write("out/run.sh", "#!/bin/sh\n"s);
  chmod(script.c_str(), 0755);
  const fs::path elsewhere = Write("elsewhere.png", "\x89PNG\r\n\x1A\nkeep"s);
  fs::create_symlink(elsewhere, folder_ / "out/link.png");
  fs::create_directory(folder_ / "out/dir.jpg");
  // A template that starts like a GIF, and the page, are protected whatever they hold.
  const fs::path templateFile = Write("out/t.brv", "GIF89a\r\n[SETTINGS]\r\n"s);
  const fs::path page = Write("out/news.html", "GIF89a"s);
  const std::vector<fs::path> protectedFiles = {templateFile, page, folder_ / "out/new.html"};
  fs::create_hard_link(templateFile, folder_ / "out/hardlink.gif");

  // The page and the template are taken; the other files are no earlier copies of a picture.
  const std::pair<const char*, FailureKind> refusals[] = {
      {"run.sh", FailureKind::PictureNameForeign},     {"link.png", FailureKind::PictureNameForeign},
      {"dir.jpg", FailureKind::PictureNameForeign},    {"t.brv", FailureKind::PictureNameTaken},
      {"news.html", FailureKind::PictureNameTaken},    {"new.html", FailureKind::PictureNameTaken},
      {"hardlink.gif", FailureKind::PictureNameTaken},
  };
  for (const auto& [name, kind] : refusals) {
    SCOPED_TRACE(name);
    const fs::path target = folder_ / "out" / name;
    // symlink_status counts a link as present without following it, so the check after the copy
    // also covers the link itself.
    const bool existed = fs::exists(fs::symlink_status(target));
    const PictureCopyResult copy = CopyPicture(source, target, protectedFiles);
    EXPECT_EQ(copy.outcome, PictureCopyOutcome::Refused);
    EXPECT_EQ(copy.failure.kind, kind);
    // The failure names the source as its path and the refused target as its detail.
    EXPECT_EQ(copy.failure.path, source.string());
    EXPECT_EQ(copy.failure.detail, target.string());
    EXPECT_EQ(fs::exists(fs::symlink_status(target)), existed);
  }
  EXPECT_EQ(Read(script), "#!/bin/sh\n");
  EXPECT_EQ(Mode(script), 0755u);
  EXPECT_TRUE(fs::is_symlink(folder_ / "out/link.png"));
  EXPECT_EQ(Read(elsewhere), "\x89PNG\r\n\x1A\nkeep"s);
  EXPECT_EQ(Read(templateFile), "GIF89a\r\n[SETTINGS]\r\n"s);
}

// A text file, a missing file, a pipe and a device are all NotAPicture. The 16-byte picture
// exceeds the limit of 8 passed as the fourth argument and gives TooLarge. The out folder stays
// empty in every case.
TEST_F(CopyPictureTest, CopiesNothingButPicturesAndNothingTooLarge) {
  fs::create_directory(folder_ / "out");
  ASSERT_EQ(mkfifo((folder_ / "pipe.jpg").c_str(), 0600), 0);
  for (const fs::path& source : {Write("secret.jpg", "password"), folder_ / "missing.jpg", folder_ / "pipe.jpg",
                                 fs::path("/dev/zero")}) {
    SCOPED_TRACE(source.string());
    EXPECT_EQ(CopyPicture(source, folder_ / "out/x.jpg", {}).outcome, PictureCopyOutcome::NotAPicture);
  }
  const PictureCopyResult large = CopyPicture(Write("big.jpg", jpeg), folder_ / "out/x.jpg", {}, 8);
  EXPECT_EQ(large.outcome, PictureCopyOutcome::TooLarge);
  EXPECT_EQ(large.failure.kind, FailureKind::PictureTooLarge);
  EXPECT_NE(FailureSentence(large.failure).find("too large"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(folder_ / "out"));
}

// The picture's path is swapped between a picture and a private file while it is copied: the
// copy is checked on the bytes it copies, so the private file never lands beside the page.
TEST_F(CopyPictureTest, APathSwappedWhileCopyingNeverCopiesAPrivateFile) {
  Write("real.jpg", jpeg);
  Write("private.txt", "SECRET KEY");
  fs::create_directory(folder_ / "out");
  fs::create_symlink(folder_ / "real.jpg", folder_ / "to-picture");
  fs::create_symlink(folder_ / "private.txt", folder_ / "to-private");
  fs::create_symlink(folder_ / "real.jpg", folder_ / "shared.jpg");
  const std::string a = (folder_ / "a").string(), b = (folder_ / "b").string();
  // done is atomic, so the swapper thread sees the stop written by the main thread.
  std::atomic<bool> done{false};
  // Each new link is made under a spare name and renamed over shared.jpg. rename replaces the name
  // in one step, so shared.jpg always exists, alternately pointing at the picture and at the
  // private file.
  std::thread swapper([&] {
    while (!done) {
      fs::copy_symlink(folder_ / "to-private", a);
      rename(a.c_str(), (folder_ / "shared.jpg").c_str());
      fs::copy_symlink(folder_ / "to-picture", b);
      rename(b.c_str(), (folder_ / "shared.jpg").c_str());
    }
  });
  int leaked = 0;
  for (int i = 0; i < 3000; ++i) {
    // Refused copies are ignored, and a copy that was never written reads as empty. Only output
    // containing the private text counts as a leak.
    CopyPicture(folder_ / "shared.jpg", folder_ / "out/shared.jpg", {});
    if (Read(folder_ / "out/shared.jpg").find("SECRET") != std::string::npos) ++leaked;
  }
  // The thread is stopped and joined before the folder is removed after the case.
  done = true;
  swapper.join();
  EXPECT_EQ(leaked, 0);
}

}  // namespace
}  // namespace brevora
