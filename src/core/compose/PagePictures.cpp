// Naming the page's pictures: one rule for the page and every copy of its pictures.
#include "compose/PagePictures.h"

#include <algorithm>

#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// NameOf returns a reference to this for a path without a file name, so the reference stays valid
// after the call.
const std::string kNoName;

}  // namespace

const std::string& PictureNames::NameOf(std::string_view path) {
  // The path is keyed as LocalPathText gives it, so the same picture met again finds its earlier
  // entry and keeps its name.
  const std::string key = LocalPathText(path);
  if (const auto known = pictureOfPath_.find(key); known != pictureOfPath_.end())
    return pictures_[known->second].name;
  const std::string fileName = FileNamePart(key);
  // A path with no file name is not recorded and takes no name, so each such call repeats this
  // check.
  if (fileName.empty()) return kNoName;
  std::string name = FreeName(fileName);
  // The name is stored upper-cased, so "Photo.JPG" and "photo.jpg" count as one name.
  takenNames_.insert(UpperAnsi(name));
  pictureOfPath_.emplace(key, pictures_.size());
  pictures_.push_back({key, std::move(name)});
  return pictures_.back().name;
}

std::string PictureNames::FreeName(const std::string& fileName) const {
  if (!takenNames_.count(UpperAnsi(fileName))) return fileName;
  // The number goes before the extension, so that the copy keeps its type; a name whose
  // only dot leads it (".jpg") has no extension.
  const std::size_t dot = fileName.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? fileName.substr(0, dot) : fileName;
  const std::string extension = hasExtension ? fileName.substr(dot) : std::string();
  // Counting starts at 2 and takes the first free name: with "logo.png" and "logo-2.png" taken,
  // the result is "logo-3.png", and a taken ".jpg" becomes ".jpg-2".
  for (std::size_t n = 2;; ++n) {
    std::string candidate = stem + "-" + std::to_string(n) + extension;
    if (!takenNames_.count(UpperAnsi(candidate))) return candidate;
  }
}

std::vector<std::string> PagePicturePaths(const ComposeInput& input) {
  const NewsletterDesign& s = input.design;
  std::vector<std::string> paths;
  const bool separator = !Trim(s.newsSeparator).empty();
  paths.push_back(s.headerPicture);
  if (s.overview && separator && s.headerSeparator) paths.push_back(s.newsSeparator);
  for (std::size_t i = 0; i < input.blocks.size(); ++i) {
    // With headerSeparator off, three blocks get two separators, one between each pair; with it
    // on, they get three.
    if (separator && (i > 0 || s.headerSeparator)) paths.push_back(s.newsSeparator);
    std::string picture = ReadBlockPicture(input.blocks[i], input.programDir);
    if (!picture.empty()) paths.push_back(std::move(picture));
  }
  if (!Trim(s.footerSeparator).empty()) paths.push_back(s.footerSeparator);
  return paths;
}

PictureNames NamePagePictures(const ComposeInput& input) {
  PictureNames names;
  // Naming in page order lets the picture shown first keep its plain file name.
  for (const std::string& path : PagePicturePaths(input)) names.NameOf(path);
  return names;
}

std::vector<fs::path> NewsletterPictureFolders(const std::string& programDir, const std::string& userDataDir,
                                               const std::vector<fs::path>& templateFiles) {
  std::vector<fs::path> folders;
  if (!programDir.empty()) folders.emplace_back(WithTrailingBackslash(programDir) + "Images/");
  if (!userDataDir.empty()) folders.emplace_back(UserPicturesFolder(userDataDir));
  for (const fs::path& file : templateFiles) {
    if (file.empty()) continue;
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    // A template file whose absolute path cannot be formed adds no folder.
    if (!error) folders.push_back(absolute.parent_path());
  }
  return folders;
}

bool IsInsideFolders(const fs::path& file, const std::vector<fs::path>& folders) {
  std::error_code error;
  const fs::path real = fs::weakly_canonical(file, error);
  // A file whose path cannot be resolved counts as outside every folder.
  if (error) return false;
  for (const fs::path& folder : folders) {
    fs::path base = fs::weakly_canonical(folder, error);
    if (error) continue;
    // A trailing slash leaves an empty last component, which would never match the file's path.
    if (!base.has_filename()) base = base.parent_path();
    // Component by component, so that "/a/Images2" is not inside "/a/Images".
    auto [baseEnd, realAt] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    // The file must lie below the folder; the folder itself does not count.
    if (baseEnd == base.end() && realAt != real.end()) return true;
  }
  return false;
}

}  // namespace brevora
