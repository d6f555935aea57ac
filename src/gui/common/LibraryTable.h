// The start of the table of functions that each of the program's own loaded libraries hands
// out (see ProgramLibrary.h): kept free of Qt, as the mail and web library has none.
#pragma once

#include <cstdint>

namespace brevora {

struct LibraryTableHeader {
  std::uint32_t version;
  std::uint32_t size;  // sizeof the whole table
};

// extern "C" const LibraryTableHeader* brevora_library_table(): the one symbol a library exports.
inline constexpr char kLibraryTableSymbol[] = "brevora_library_table";
using LibraryTableFunction = const LibraryTableHeader* (*)();

}  // namespace brevora
