// Export file names, the text export and the picture export for upload.
#include "delivery/ExportFiles.h"

#include "compose/PagePictures.h"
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

Outcome WriteTextExport(const ComposeInput& input, const fs::path& output) {
  return BuildTextExport(input, output);
}

PictureExport ExportPictures(const ComposeInput& input, const fs::path& folder) {
  PictureExport result;
  // The names the page gives them, so that the web addresses of the mail find them.
  const PictureNames names = NamePagePictures(input);
  for (const PagePicture& picture : names.pictures()) {
    // Only real pictures are copied, and never over a file of the folder that is no picture.
    const PictureCopyOutcome outcome = CopyPicture(fs::path(picture.path), folder / picture.name, {}).outcome;
    const bool copied = outcome == PictureCopyOutcome::Copied || outcome == PictureCopyOutcome::AlreadyThere;
    (copied ? result.copied : result.failed).push_back(picture.name);
  }
  return result;
}

}  // namespace brevora
