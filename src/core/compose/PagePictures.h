// The names the newsletter's pictures get beside a page. The page, the preview, the e-mail,
// the HTML export and the folder for upload all name a picture the same way, so that two
// pictures of the same file name from two folders never take each other's place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compose/ComposeInput.h"
#include "platform/AppPaths.h"  // UserPicturesFolder

namespace brevora {

// One distinct picture of a page: its path as the newsletter names it (with "\" read as
// "/") and the file name it has beside the page.
struct PagePicture {
  std::string path;
  std::string name;
};

// Gives each distinct picture path a name of its own, in the order the paths are first met:
// the first keeps its file name; a later one whose name is taken (letter case ignored, as on
// the file systems of web servers and of Windows readers) becomes "stem-2.ext", "stem-3.ext"
// and so on, the first free one. A missing picture is named like any other, so that it never
// borrows the name of another. The same path met again keeps its name.
class PictureNames {
 public:
  // The name beside the page for path; empty for a path without a file name.
  const std::string& NameOf(std::string_view path);
  // The distinct pictures in the order they were first named.
  const std::vector<PagePicture>& pictures() const { return pictures_; }

 private:
  std::string FreeName(const std::string& fileName) const;

  std::unordered_map<std::string, std::size_t> pictureOfPath_;
  std::unordered_set<std::string> takenNames_;  // upper-cased
  std::vector<PagePicture> pictures_;
};

// The picture paths of the newsletter page in the order the page shows them: the header
// graphic, the news separator under the header, each block's separator and picture, the
// imprint separator. A path used several times is listed at each use.
std::vector<std::string> PagePicturePaths(const ComposeInput& input);

// The names of the page's pictures, given in page order.
PictureNames NamePagePictures(const ComposeInput& input);

// The newsletter's own picture folders: the program's Images, the user's picture folder and
// the folders of the given template files (empty ones left out).
std::vector<std::filesystem::path> NewsletterPictureFolders(const std::string& programDir,
                                                            const std::string& userDataDir,
                                                            const std::vector<std::filesystem::path>& templateFiles);

// True when file lies in one of folders or below it, links and ".." followed.
bool IsInsideFolders(const std::filesystem::path& file, const std::vector<std::filesystem::path>& folders);

}  // namespace brevora
