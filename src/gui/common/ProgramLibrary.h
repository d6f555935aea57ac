// The loader of the program's own libraries that are loaded on first use (the mail and web
// library, the browser engine): from the program's own folder by full path, never through
// the system's search path. Each library hands out one table of functions that starts with
// its version and its size, so that a library of another version is refused with a message
// instead of being called.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/LibraryTable.h"

namespace brevora {

enum class LibraryProblem {
  None,
  Missing,       // no such file in the program's folder
  NotLoadable,   // the system could not load it (detail says why)
  NoTable,       // it lacks the table: not one of ours
  OtherVersion,  // its table is of another version or size
};

struct LibraryLoad {
  const LibraryTableHeader* table = nullptr;
  LibraryProblem problem = LibraryProblem::None;
  std::filesystem::path path;
  std::string detail;         // the system's reason when it could not be loaded
  std::uint32_t version = 0;  // OtherVersion: the version it has
};

// Loads folder/fileName and checks its table against version and size. The library stays
// loaded until the program ends. Safe to call from any thread.
LibraryLoad LoadLibraryFrom(const std::filesystem::path& folder, const char* fileName, std::uint32_t version,
                            std::uint32_t size);

// The same from the folder of the running program (asked of the system, so that a worker
// thread may call it before any window exists).
LibraryLoad LoadProgramLibrary(const char* fileName, std::uint32_t version, std::uint32_t size);

// The load's table as the library's own table type.
template <typename Table>
const Table* TableOf(const LibraryLoad& load) {
  return load.table ? reinterpret_cast<const Table*>(load.table) : nullptr;
}

// Why the library cannot be used, in the interface language; empty when it can.
QString LibraryProblemText(const LibraryLoad& load);

}  // namespace brevora
