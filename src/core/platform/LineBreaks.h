// Finding line ends in large texts (templates, page texts) quickly.
#pragma once

#include <cstddef>
#include <string_view>

namespace brevora {

// The position of the next CR or LF at or after from; npos when there is none. A plain loop:
// find_first_of looks every character up in its set, which costs a template of a thousand
// blocks more than the rest of its reading.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') return i;
  }
  return std::string_view::npos;
}

}  // namespace brevora
