// Outlook's compressed RTF (MS-OXRTFCP): the LZ77-style format of PR_RTF_COMPRESSED with its
// pre-filled 4096-byte dictionary, and the stored ("MELA") form. The decoder takes hostile
// input: every size is checked and the output is capped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brevora {

// The CRC-32 variant the format uses (reflected 0xEDB88320 table, start value 0, no final XOR).
std::uint32_t CompressedRtfCrc(std::string_view data);

// Compresses rtf with the dictionary ("LZFu"), header included.
std::string CompressRtf(std::string_view rtf);

struct DecompressedRtf {
  std::string rtf;    // with an error: what could be decoded before the damage (may be empty)
  std::string error;  // empty on success
};

// Largest RTF the decoder produces; bigger claims are refused.
inline constexpr std::size_t kMaxDecompressedRtf = 64u * 1024 * 1024;

// Decompresses a PR_RTF_COMPRESSED value; checks the header sizes and, for "LZFu", the CRC.
// Damaged input gives the reason and as much RTF as decodes before the damage.
DecompressedRtf DecompressRtf(std::string_view compressed);

}  // namespace brevora
