// A library with the table of another version, to see the loader refuse it.
#include "common/LibraryTable.h"

extern "C" __attribute__((visibility("default"))) const brevora::LibraryTableHeader* brevora_library_table() {
  static const struct {
    brevora::LibraryTableHeader header;
    void (*unknown)();
  } table{{1, sizeof table}, nullptr};
  return &table.header;
}
