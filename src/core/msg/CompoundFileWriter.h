// Writes a Compound File Binary (the container of Outlook .msg files, version 3 with 512-byte
// sectors) from storages and streams collected in memory. Everything is laid out once at the
// end, so that the time grows with the number of entries and bytes, never with their product
// (libgsf's writer sorted every storage's children again at each addition).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brevora {

class CompoundFileWriter {
 public:
  using EntryId = std::size_t;
  static constexpr EntryId kRoot = 0;

  CompoundFileWriter();

  // A storage inside parent (kRoot or an id AddStorage gave). Names are UTF-8, at most 31
  // characters, unique within their storage.
  EntryId AddStorage(EntryId parent, const std::string& name);
  void AddStream(EntryId parent, const std::string& name, std::string data);
  void SetRootClassId(const std::array<std::uint8_t, 16>& classId) { rootClassId_ = classId; }

  // The whole file; empty when it would not fit the format (more than about 2 GB).
  std::string Bytes() const;

 private:
  struct Entry {
    std::string name;  // UTF-16LE, without the terminating NUL
    bool storage = false;
    std::string data;
    std::vector<EntryId> children;
  };

  EntryId Add(EntryId parent, const std::string& name, bool storage, std::string data);

  std::vector<Entry> entries_;
  std::array<std::uint8_t, 16> rootClassId_{};
};

}  // namespace brevora
