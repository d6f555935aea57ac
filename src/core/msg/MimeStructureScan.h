// A quick count of the MIME parts and header lines of an .eml, made before GMime parses it.
// GMime builds every part and header of a message as objects of a few hundred bytes to a few
// kilobytes each, whatever the message's own size: a small file of many tiny parts would cost
// many times its size in memory. The count lets the reader refuse such a file up front.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevora {

struct MimeStructureCount {
  std::size_t parts = 1;        // upper bound of the parts GMime makes (boundary lines + 1)
  std::size_t headerLines = 0;  // upper bound of the header lines it parses
};

// Counts in one pass. A line counts as a boundary when it starts with "--" and a boundary
// that some Content-Type of the file names (every "--" line when one is written in the split
// form of RFC 2231). Header lines count in the message's header block, after every boundary
// line, and in the header block that follows one of type message/*.
MimeStructureCount CountMimeStructure(std::string_view bytes);

// Largest number of MIME parts an .eml may have.
inline constexpr std::size_t kMaxMimeParts = 10000;

// Empty when GMime may parse bytes within a small multiple of their size in memory, else the
// reason to refuse the file.
std::string MimeStructureRefusal(std::string_view bytes);

}  // namespace brevora
