// Finding line ends in large texts (templates, page texts) quickly.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brevora {

// The position of the next CR or LF at or after from; npos when there is none. Eight bytes
// are looked at together: find_first_of looks every character up in its set, and even a
// plain loop over the bytes costs a template of a thousand blocks more than the rest of its
// reading.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      // A byte of lf (cr) is zero where the text holds LF (CR); the lowest marked byte of
      // each is its first zero byte (a borrow can only mark bytes above it).
      const std::uint64_t lf = word ^ (kOnes * '\n');
      const std::uint64_t cr = word ^ (kOnes * '\r');
      const std::uint64_t marks = ((lf - kOnes) & ~lf & kHighBits) | ((cr - kOnes) & ~cr & kHighBits);
      if (marks != 0) return i + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    }
  }
  for (; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') return i;
  }
  return std::string_view::npos;
}

}  // namespace brevora
