// Fuzzes the compressed-RTF decoder and the RTF de-encapsulation with arbitrary bytes, and the
// compressor with a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "msg/CompressedRtf.h"
#include "msg/RtfHtml.h"

using brevora::fuzz::Require;

namespace {

std::uint32_t DeclaredRawSize(std::string_view data) {
  std::uint32_t value = 0;
  // Reads bytes 4 to 7 as a little-endian 32-bit number; bytes 10 00 00 00 give 16.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[4 + i]);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  DecompressedRtf decompressed = DecompressRtf(input);
  if (decompressed.error.empty()) {
    // A successful decode never yields more bytes than the header declares.
    Require(decompressed.rtf.size() <= DeclaredRawSize(input));
    DeEncapsulateRtf(decompressed.rtf);
  }

  DeEncapsulatedRtf content = DeEncapsulateRtf(input);
  // A result whose kind is None carries no text.
  Require(content.kind != RtfContentKind::None || content.utf8.empty());

  DecompressedRtf back = DecompressRtf(CompressRtf(input));
  // Compressing any input and decompressing it must give back exactly the same bytes with no
  // error.
  Require(back.error.empty() && back.rtf == input);
  return 0;
}
