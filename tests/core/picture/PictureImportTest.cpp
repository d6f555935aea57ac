// Taking a chosen picture into the picture folder.
#include "picture/PictureImport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <tuple>
#include <vector>

#include "core/picture/JpegFixtures.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;
using testing::EncodeFixture;
using testing::JpegKind;
using testing::PatternBitmap;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Walks the folder recursively, so any subfolder or file left anywhere below it counts and an
// empty result shows the import left nothing behind.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

// Each test gets a fresh scratch folder with program/Images created in SetUp, plus a 60 x 40
// baseline JPEG held in memory; images is built from folder, so folder has to be declared before
// it.
class PictureImport : public ::testing::Test {
 protected:
  ScratchFolder folder;
  fs::path images = folder / "program/Images";
  std::string jpeg = EncodeFixture(JpegKind::Baseline, PatternBitmap(60, 40));

  void SetUp() override { fs::create_directories(images); }
};

TEST_F(PictureImport, JpegSourceIsCopiedUnderEightRandomCharactersAndJpg) {
  const fs::path source = folder / "Fotos/Foto.JPEG";
  // The source has an upper-case .JPEG extension and is made read-only (0444); the copies must
  // still end in lower-case .jpg, match the source bytes and be writable by their owner.
  WriteBytes(source, jpeg);
  ::chmod(source.c_str(), 0444);

  const ImportedPicture first = ImportPicture(source, images);
  const ImportedPicture second = ImportPicture(source, images);
  ASSERT_TRUE(first.status.ok()) << first.status.reason;
  ASSERT_TRUE(second.status.ok()) << second.status.reason;
  for (const fs::path& copy : {first.copy, second.copy}) {
    EXPECT_EQ(copy.parent_path(), images);
    EXPECT_TRUE(std::regex_match(copy.filename().string(), std::regex("[0-9A-Za-z]{8}\\.jpg"))) << copy;
    EXPECT_EQ(ReadBytes(copy), jpeg);
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);
  }
  // Importing the same source twice gives two different random names, so the second copy never
  // replaces the first and exactly two files end up in the folder.
  EXPECT_NE(first.copy, second.copy);
  EXPECT_EQ(ReadBytes(source), jpeg);
  EXPECT_EQ(FilesIn(images).size(), 2u);
}

// Each name fails at a different stage: a missing path and a directory cannot be read, half a JPEG
// stops early, and bytes with a GIF header or no bytes at all are not JPEG.
TEST_F(PictureImport, PictureThatDoesNotDecodeIsNotCopied) {
  fs::create_directories(folder / "folder.jpg");
  WriteBytes(folder / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  WriteBytes(folder / "picture.jpg", std::string("GIF89a", 6) + std::string(40, '\0'));
  WriteBytes(folder / "empty.jpg", "");
  const std::vector<std::tuple<const char*, PictureProblem>> cases = {
      {"missing.jpg", PictureProblem::Unreadable},
      {"folder.jpg", PictureProblem::Unreadable},
      {"cut.jpg", PictureProblem::Truncated},
      {"picture.jpg", PictureProblem::NotJpeg},
      {"empty.jpg", PictureProblem::NotJpeg},
  };
  for (const auto& [name, problem] : cases) {
    const ImportedPicture imported = ImportPicture(folder / name, images);
    EXPECT_EQ(imported.status.problem, problem) << name;
    EXPECT_FALSE(imported.status.reason.empty()) << name;
    // No failure yields a copy path or leaves a file in the images folder, and each one carries a
    // non-empty reason.
    EXPECT_TRUE(imported.copy.empty()) << name;
  }
  EXPECT_TRUE(FilesIn(images).empty());
}

TEST_F(PictureImport, PictureFolderThatCannotBeWrittenLeavesNothingBehind) {
  WriteBytes(folder / "Foto.jpg", jpeg);
  // Below a plain file no folder can exist, even for root.
  WriteBytes(folder / "plain", "x");
  // A destination below a plain file cannot be created, so the import fails before writing, and
  // the reason names the destination folder.
  ImportedPicture imported = ImportPicture(folder / "Foto.jpg", folder / "plain/Images");
  EXPECT_EQ(imported.status.problem, PictureProblem::WriteFailed);
  EXPECT_NE(imported.status.reason.find("plain/Images"), std::string::npos) << imported.status.reason;
  EXPECT_TRUE(imported.copy.empty());

  // Root ignores permission bits, so the read-only folder case only runs for other users.
  if (::geteuid() != 0) {  // root writes into read-only folders regardless
    fs::permissions(images, fs::perms::owner_read | fs::perms::owner_exec);
    imported = ImportPicture(folder / "Foto.jpg", images);
    // Write permission is given back right after the call and before any expectation, so the
    // folder returns to its normal state whatever the outcome.
    fs::permissions(images, fs::perms::owner_all);
    EXPECT_EQ(imported.status.problem, PictureProblem::WriteFailed);
    EXPECT_TRUE(FilesIn(images).empty());
  }
}

}  // namespace
}  // namespace brevora
