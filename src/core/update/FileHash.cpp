// The SHA-256 of a downloaded file (OpenSSL) and the check of a download against its
// description. Kept apart from the update rules so that the desktop program can load the
// crypto library only when it checks a download.
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

#include "update/UpdateRules.h"

namespace brevora {

std::string FileSha256(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return {};
  std::array<char, 65536> buffer;
  while (in) {
    in.read(buffer.data(), buffer.size());
    if (in.gcount() > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) != 1)
      return {};
  }
  if (in.bad()) return {};
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
  unsigned length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return {};
  static const char* kHex = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

bool KeepVerifiedDownload(const std::filesystem::path& file, const UpdateDescription& description) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (!error && size == description.size && FileSha256(file) == description.sha256) return true;
  std::filesystem::remove(file, error);
  return false;
}

}  // namespace brevora
