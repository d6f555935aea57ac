// Collects the local pictures of a page as message parts with Content-IDs.
#include "mail/InlinePictures.h"

#include <map>
#include <optional>
#include <random>
#include <system_error>

#include "compose/PictureFiles.h"
#include "mail/HtmlPictureReferences.h"
#include "platform/FileUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// The picture file a reference names, read and checked; nullopt when it is not one or when it
// is larger than maxBytes (then tooLarge is set).
std::optional<MailPicture> ReadPicture(const fs::path& file, std::uintmax_t maxBytes, bool& tooLarge) {
  if (!IsPictureFile(file)) return std::nullopt;
  LimitedRead read = ReadRegularFile(file, maxBytes);
  tooLarge = read.problem == ReadProblem::TooLarge;
  if (!read) return std::nullopt;
  // Checked again on the bytes actually read, in case the file changed after the first look.
  std::string mimeType = PictureMimeType(read.bytes);
  if (mimeType.empty()) return std::nullopt;
  MailPicture picture;
  picture.fileName = file.filename().string();
  picture.mimeType = std::move(mimeType);
  picture.bytes = std::move(read.bytes);
  return picture;
}

// One key per file, however the page spells its path.
std::string FileKey(const fs::path& file) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(file, error);
  return error ? file.lexically_normal().string() : canonical.string();
}

}  // namespace

std::string RandomIdTag() {
  static const char kHex[] = "0123456789ABCDEF";
  std::random_device device;
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
  std::uint64_t value = generator();
  std::string tag;
  for (int i = 0; i < 16; ++i, value >>= 4) tag += kHex[value & 0xF];
  return tag;
}

std::string PictureMimeType(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0) return "image/jpeg";
  if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0) return "image/png";
  if (bytes.size() >= 6 && (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0)) {
    return "image/gif";
  }
  return {};
}

PageWithPictures EmbedLocalPictures(std::string html, const fs::path& pageFolder, const std::string& idTag,
                                    std::uintmax_t maxTotalBytes) {
  PageWithPictures result;
  std::uintmax_t total = 0;
  const std::vector<HtmlAttributeValue> values = FindPictureAttributes(html);
  // Every message gets Content-IDs of its own: a tag shared by its pictures plus the number.
  const std::string tag = idTag.empty() ? RandomIdTag() : idTag;
  std::map<std::string, std::size_t> pictureOfFile;  // file key -> index in result.pictures
  // A newsletter names the same few pictures in every block: each spelling is looked up once.
  struct Looked {
    bool local = false;
    std::optional<std::size_t> index;
  };
  std::map<std::string, Looked, std::less<>> lookedUp;

  std::string page;
  page.reserve(html.size());
  std::size_t copied = 0;
  for (const HtmlAttributeValue& value : values) {
    const std::string_view reference = value.text(html);
    std::optional<std::size_t> index;
    bool local = false;
    // The text as written first, then with its "%XX" escapes decoded, as a browser reads it.
    for (const std::string& candidate : {std::string(reference), PercentDecoded(reference)}) {
      if (auto seen = lookedUp.find(candidate); seen != lookedUp.end()) {
        local = local || seen->second.local;
        index = seen->second.index;
        if (index) break;
        continue;
      }
      Looked& looked = lookedUp[candidate];
      const std::optional<fs::path> file = LocalFileOfReference(candidate, pageFolder);
      if (!file) continue;
      local = looked.local = true;
      // Only the pictures beside the page travel, as only they are shown in the preview.
      if (!IsPictureBesidePage(*file, pageFolder)) continue;
      const std::string key = FileKey(*file);
      if (auto known = pictureOfFile.find(key); known != pictureOfFile.end()) {
        index = looked.index = known->second;
        break;
      }
      bool tooLarge = false;
      std::optional<MailPicture> picture = ReadPicture(*file, maxTotalBytes - total, tooLarge);
      if (tooLarge) {
        Failure tooLarge = Failure::Of(FailureKind::PictureTooLargeForMail, file->string());
        tooLarge.limitMegabytes = kMaxMailPictureMegabytes;
        result.problem = std::move(tooLarge);
        return result;
      }
      if (picture) {
        total += picture->bytes.size();
        picture->contentId = "img" + std::to_string(result.pictures.size() + 1) + "." + tag + "@brevora";
        index = looked.index = result.pictures.size();
        pictureOfFile.emplace(key, *index);
        result.pictures.push_back(std::move(*picture));
        break;
      }
    }
    if (!index && !local) continue;
    page.append(html, copied, value.start - copied);
    // A local file that does not travel leaves no path of this computer in the mail.
    if (index) page += "cid:" + result.pictures[*index].contentId;
    copied = value.start + value.length;
  }
  page.append(html, copied, std::string::npos);
  result.html = std::move(page);
  return result;
}

}  // namespace brevora
