// Export file names, the text export and the picture export for upload.
#include "delivery/ExportFiles.h"

#include <algorithm>

#include "compose/PictureFiles.h"
#include "compose/TextVersion.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

bool HasExtension(const fs::path& path, std::string_view extension) {
  const std::string name = LowerAscii(path.filename().string());
  const std::string ending = LowerAscii(extension);
  return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

fs::path WithExtension(const fs::path& path, std::string_view extension) {
  if (HasExtension(path, extension)) return path;
  return fs::path(path.string() + std::string(extension));
}

MailFileKind MailExportKind(const fs::path& chosen, bool integrationOn) {
  return integrationOn && HasExtension(chosen, ".msg") ? MailFileKind::Msg : MailFileKind::Eml;
}

fs::path MailExportPath(const fs::path& chosen, bool integrationOn) {
  if (MailExportKind(chosen, integrationOn) == MailFileKind::Msg) return chosen;
  return WithExtension(chosen, ".eml");
}

std::string WriteTextExport(const ComposeInput& input, const fs::path& output) {
  return BuildTextExport(input, output);
}

namespace {

class PictureCollector {
 public:
  explicit PictureCollector(fs::path folder) : folder_(std::move(folder)) {}

  void Copy(const std::string& picture) {
    if (Trim(picture).empty()) return;
    const std::string name = FileNamePart(picture);
    if (name.empty()) return;
    // Only real pictures are copied, and never over a file of the folder that is no picture.
    const PictureCopyOutcome outcome = CopyPicture(fs::path(LocalPathText(picture)), folder_ / name, {}).outcome;
    const bool copied = outcome == PictureCopyOutcome::Copied || outcome == PictureCopyOutcome::AlreadyThere;
    auto& list = copied ? result_.copied : result_.failed;
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
  }

  PictureExport Take() {
    // A picture copied once under its name is in the folder even if another copy failed.
    std::erase_if(result_.failed, [this](const std::string& name) {
      return std::find(result_.copied.begin(), result_.copied.end(), name) != result_.copied.end();
    });
    return std::move(result_);
  }

 private:
  fs::path folder_;
  PictureExport result_;
};

}  // namespace

PictureExport ExportPictures(const ComposeInput& input, const fs::path& folder) {
  PictureCollector pictures(folder);
  pictures.Copy(input.settings.KopfLogo);
  pictures.Copy(input.settings.SeperatorNews);
  for (const std::string_view blockFile : input.blocks) {
    const OutputBlock block = ReadBlockForOutput(blockFile, input.programDir);
    pictures.Copy(block.PictureFile);
  }
  pictures.Copy(input.settings.SeperatorImpressum);
  return pictures.Take();
}

}  // namespace brevora
