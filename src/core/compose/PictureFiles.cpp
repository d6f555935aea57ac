// Recognises newsletter pictures by their file signature, so that only real pictures leave
// the machine in a mail or an export folder, whatever a template names.
#include "compose/PictureFiles.h"

#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace brevora {

namespace {

constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
constexpr std::string_view kGif87Signature = "GIF87a";
constexpr std::string_view kGif89Signature = "GIF89a";

// The longest signature: only this much of the file is read.
constexpr std::size_t kSignatureLength = 8;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsPictureFile(const std::filesystem::path& path) {
  std::error_code error;
  // is_regular_file follows symbolic links, so a link to a picture counts as the picture.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::array<char, kSignatureLength> buffer{};
  file.read(buffer.data(), buffer.size());
  const std::string_view head(buffer.data(), static_cast<std::size_t>(file.gcount()));
  return StartsWith(head, kJpegSignature) || StartsWith(head, kPngSignature) ||
         StartsWith(head, kGif87Signature) || StartsWith(head, kGif89Signature);
}

}  // namespace brevora
