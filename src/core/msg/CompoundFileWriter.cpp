// Compound File Binary layout (MS-CFB, version 3): header, the streams' sectors, the mini
// stream that holds every stream under 4096 bytes, its allocation table, the directory, the
// allocation table and, past 109 of its sectors, the sectors that list them.
#include "msg/CompoundFileWriter.h"

#include <algorithm>
#include <cstring>

#include "msg/CodePages.h"

namespace brevora {

namespace {

// Sectors of 512 bytes make this a version 3 file. The header stores the sector size as shift 9
// (2^9 = 512) and the mini sector size as shift 6 (2^6 = 64).
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kMiniSectorSize = 64;
// Streams shorter than this go into the mini stream in 64-byte units. The same value is written
// into the header, so readers split streams the same way.
constexpr std::size_t kMiniStreamCutoff = 4096;
constexpr std::size_t kEntrySize = 128;
// One allocation-table sector holds 128 four-byte sector numbers.
constexpr std::size_t kIdsPerSector = kSectorSize / 4;
// The header itself lists the first 109 allocation-table sectors; any more are listed by DIFAT
// sectors.
constexpr std::size_t kHeaderFatSlots = 109;
// Reserved values for table entries and directory links. kFreeSector and kNoStream share
// 0xFFFFFFFF.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kFatSector = 0xFFFFFFFDu;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFCu;
constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;
// Sector numbers stay below the reserved values, and the file within 2 GB for every reader.
constexpr std::size_t kMaxSectors = (std::size_t{1} << 31) / kSectorSize - 1;

// Both writers overwrite bytes of a buffer that is already sized, so every offset must lie inside
// it.
void PutLe16(std::string& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

void PutLe32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Rounds up: 0 bytes need 0 units, and 4097 bytes need 9 sectors of 512.
std::size_t SectorsFor(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit; }

// The order of siblings in a storage: shorter names first, then by upper-cased characters.
bool NameBefore(const std::string& a, const std::string& b) {
  // Names are UTF-16LE bytes, so comparing byte counts compares lengths, and "B" sorts before
  // "aa". Only ASCII a to z are upper-cased, so "ab" and "AB" compare equal.
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
    auto unit = [](const std::string& s, std::size_t at) {
      auto value =
          static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
      return value >= 'a' && value <= 'z' ? static_cast<std::uint16_t>(value - 32) : value;
    };
    if (unit(a, i) != unit(b, i)) return unit(a, i) < unit(b, i);
  }
  return false;
}

// For each directory entry: its left and right siblings in the parent's tree, the root of its own
// children's tree, and its colour.
struct TreeLinks {
  std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
  bool red = false;
};

// A balanced search tree over sorted ids (middle as the root). All nodes are black but those
// on the deepest level of an incomplete tree, which makes it a valid red-black tree: every
// path from the root to an empty link passes the same number of black nodes.
std::uint32_t BuildTree(const std::vector<std::size_t>& sorted, std::size_t begin, std::size_t end, int depth,
                        int deepest, std::vector<TreeLinks>& links) {
  if (begin >= end) return kNoStream;
  // With five sorted ids, index 2 is the root, 1 and 4 lie below it, and 0 and 3 lie on depth 2.
  // Depth(5) is 2, so 0 and 3 turn red and every path passes two black nodes.
  std::size_t middle = begin + (end - begin) / 2;
  TreeLinks& node = links[sorted[middle]];
  // A lone root stays black because depth 0 never turns red.
  node.red = depth == deepest && depth > 0;
  std::uint32_t left = BuildTree(sorted, begin, middle, depth + 1, deepest, links);
  std::uint32_t right = BuildTree(sorted, middle + 1, end, depth + 1, deepest, links);
  links[sorted[middle]].left = left;
  links[sorted[middle]].right = right;
  return static_cast<std::uint32_t>(sorted[middle]);
}

// Returns floor(log2(count)), or -1 for none: 5 halves to 2, 1 and 0, which gives 2.
int Depth(std::size_t count) {  // of the deepest level of BuildTree's tree, counted from 0
  int depth = -1;
  while (count > 0) {
    count /= 2;
    ++depth;
  }
  return depth;
}

}  // namespace

// Entry 0 is the root storage. Ids handed out by Add therefore start at 1 and always equal
// positions in entries_.
CompoundFileWriter::CompoundFileWriter() { entries_.push_back({Utf8ToUtf16Le("Root Entry"), true, {}, {}}); }

CompoundFileWriter::EntryId CompoundFileWriter::Add(EntryId parent, const std::string& name, bool storage,
                                                     std::string data) {
  EntryId id = entries_.size();
  // Names are cut to 62 bytes, which is 31 UTF-16 units, so the 64-byte name field keeps room for
  // the terminator. parent must be the root or an id already returned.
  entries_.push_back({Utf8ToUtf16Le(name).substr(0, 62), storage, std::move(data), {}});
  entries_[parent].children.push_back(id);
  return id;
}

CompoundFileWriter::EntryId CompoundFileWriter::AddStorage(EntryId parent, const std::string& name) {
  return Add(parent, name, true, {});
}

void CompoundFileWriter::AddStream(EntryId parent, const std::string& name, std::string data) {
  Add(parent, name, false, std::move(data));
}

std::string CompoundFileWriter::Bytes() const {
  // Where each stream's data goes: regular sectors, or the mini stream.
  std::vector<std::uint32_t> start(entries_.size(), kEndOfChain);
  std::vector<std::uint32_t> fat;       // next sector of each sector
  std::vector<std::uint32_t> miniFat;  // next mini sector of each mini sector
  // Appends count links, each pointing to the next slot and the last ending the chain, then
  // returns the first slot. On a 3-entry table, count 2 adds 4 and kEndOfChain and returns 3; a
  // count of 0 adds nothing.
  auto chain = [](std::vector<std::uint32_t>& table, std::size_t count) {
    auto first = static_cast<std::uint32_t>(table.size());
    for (std::size_t i = 0; i < count; ++i)
      table.push_back(i + 1 == count ? kEndOfChain : static_cast<std::uint32_t>(table.size() + 1));
    return first;
  };
  for (EntryId id = 1; id < entries_.size(); ++id) {
    const Entry& e = entries_[id];
    if (e.storage || e.data.empty()) continue;
    // Storages and empty streams get no sectors and keep kEndOfChain as their start.
    if (e.data.size() < kMiniStreamCutoff) start[id] = chain(miniFat, SectorsFor(e.data.size(), kMiniSectorSize));
    else start[id] = chain(fat, SectorsFor(e.data.size(), kSectorSize));
  }
  std::size_t miniStreamBytes = miniFat.size() * kMiniSectorSize;
  // The sector order follows these calls: large streams, then the mini stream, its table and the
  // directory, each as one consecutive chain. The allocation and DIFAT sectors come after them.
  std::uint32_t miniStreamStart = miniFat.empty() ? kEndOfChain : chain(fat, SectorsFor(miniStreamBytes, kSectorSize));
  std::size_t miniFatSectors = SectorsFor(miniFat.size() * 4, kSectorSize);
  std::uint32_t miniFatStart = miniFatSectors ? chain(fat, miniFatSectors) : kEndOfChain;
  std::uint32_t directoryStart = chain(fat, SectorsFor(entries_.size() * kEntrySize, kSectorSize));

  // The allocation table covers its own sectors and those that list them.
  std::size_t used = fat.size(), fatSectors = 0, difatSectors = 0;
  // Adding table sectors raises the number of sectors to list, so the sizes are recomputed until
  // they stop changing. For example, 200 used sectors need 2 table sectors, and 202 still need 2.
  // Each DIFAT sector lists 127 table sectors and uses its last slot to point to the next.
  for (;;) {
    std::size_t needed = SectorsFor(used + fatSectors + difatSectors, kIdsPerSector);
    std::size_t difatNeeded = needed > kHeaderFatSlots ? SectorsFor(needed - kHeaderFatSlots, kIdsPerSector - 1) : 0;
    if (needed == fatSectors && difatNeeded == difatSectors) break;
    fatSectors = needed;
    difatSectors = difatNeeded;
  }
  std::size_t totalSectors = used + fatSectors + difatSectors;
  // An empty result means the file would exceed kMaxSectors.
  if (totalSectors > kMaxSectors) return {};
  auto fatStart = static_cast<std::uint32_t>(fat.size());
  fat.insert(fat.end(), fatSectors, kFatSector);
  auto difatStart = static_cast<std::uint32_t>(fat.size());
  fat.insert(fat.end(), difatSectors, kDifatSector);
  // The table is padded with free entries to fill its last sector.
  fat.resize(fatSectors * kIdsPerSector, kFreeSector);

  // One zeroed header sector comes before sector 0, which is why sectorOffset adds one.
  std::string out((1 + totalSectors) * kSectorSize, '\0');
  auto sectorOffset = [](std::uint32_t sector) { return (std::size_t{sector} + 1) * kSectorSize; };

  // Header.
  std::memcpy(out.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  // Minor version 0x3E, major version 3 and byte order 0xFFFE, then the two sector shifts. The
  // directory sector count at 0x28 stays zero, as version 3 requires.
  PutLe16(out, 0x18, 0x003E);
  PutLe16(out, 0x1A, 0x0003);
  PutLe16(out, 0x1C, 0xFFFE);
  PutLe16(out, 0x1E, 9);
  PutLe16(out, 0x20, 6);
  PutLe32(out, 0x2C, static_cast<std::uint32_t>(fatSectors));
  PutLe32(out, 0x30, directoryStart);
  PutLe32(out, 0x38, kMiniStreamCutoff);
  PutLe32(out, 0x3C, miniFatStart);
  PutLe32(out, 0x40, static_cast<std::uint32_t>(miniFatSectors));
  PutLe32(out, 0x44, difatSectors ? difatStart : kEndOfChain);
  PutLe32(out, 0x48, static_cast<std::uint32_t>(difatSectors));
  for (std::size_t i = 0; i < kHeaderFatSlots; ++i)
    PutLe32(out, 0x4C + 4 * i, i < fatSectors ? fatStart + static_cast<std::uint32_t>(i) : kFreeSector);
  for (std::size_t d = 0; d < difatSectors; ++d) {
    std::size_t at = sectorOffset(difatStart + static_cast<std::uint32_t>(d));
    for (std::size_t i = 0; i + 1 < kIdsPerSector; ++i) {
      std::size_t fatIndex = kHeaderFatSlots + d * (kIdsPerSector - 1) + i;
      PutLe32(out, at + 4 * i, fatIndex < fatSectors ? fatStart + static_cast<std::uint32_t>(fatIndex) : kFreeSector);
    }
    PutLe32(out, at + kSectorSize - 4,
            d + 1 < difatSectors ? difatStart + static_cast<std::uint32_t>(d + 1) : kEndOfChain);
  }

  // Stream data, the mini stream and its table: chains are consecutive, so each is one copy.
  for (EntryId id = 1; id < entries_.size(); ++id) {
    const Entry& e = entries_[id];
    if (e.storage || e.data.empty()) continue;
    // Mini stream data sits at its start index times 64 inside the mini stream, whose own sectors
    // are also consecutive.
    std::size_t at = e.data.size() < kMiniStreamCutoff
                         ? sectorOffset(miniStreamStart) + std::size_t{start[id]} * kMiniSectorSize
                         : sectorOffset(start[id]);
    std::memcpy(out.data() + at, e.data.data(), e.data.size());
  }
  // With no mini streams, miniFatSectors is 0 and nothing is written at miniFatStart.
  for (std::size_t i = 0; i < miniFatSectors * kIdsPerSector; ++i)
    PutLe32(out, sectorOffset(miniFatStart) + 4 * i, i < miniFat.size() ? miniFat[i] : kFreeSector);
  for (std::size_t i = 0; i < fat.size(); ++i) PutLe32(out, sectorOffset(fatStart) + 4 * i, fat[i]);

  // Directory.
  std::vector<TreeLinks> links(entries_.size());
  for (EntryId id = 0; id < entries_.size(); ++id) {
    std::vector<std::size_t> sorted(entries_[id].children.begin(), entries_[id].children.end());
    std::sort(sorted.begin(), sorted.end(),
              [&](std::size_t a, std::size_t b) { return NameBefore(entries_[a].name, entries_[b].name); });
    // Every entry gets a child tree. An entry without children, such as a stream, gets kNoStream
    // as its child.
    links[id].child = BuildTree(sorted, 0, sorted.size(), 0, Depth(sorted.size()), links);
  }
  std::size_t directoryBytes = SectorsFor(entries_.size() * kEntrySize, kSectorSize) * kSectorSize;
  // Slots in the last directory sector beyond the entries keep zero names and type 0, with
  // kNoStream links.
  for (std::size_t slot = 0; slot * kEntrySize < directoryBytes; ++slot) {
    std::size_t at = sectorOffset(directoryStart) + slot * kEntrySize;
    PutLe32(out, at + 68, kNoStream);
    PutLe32(out, at + 72, kNoStream);
    PutLe32(out, at + 76, kNoStream);
    if (slot >= entries_.size()) continue;
    const Entry& e = entries_[slot];
    std::memcpy(out.data() + at, e.name.data(), e.name.size());
    // The length counts the terminating zero unit, which gives 22 for "Root Entry".
    PutLe16(out, at + 64, static_cast<std::uint16_t>(e.name.size() + 2));
    // Type 5 is the root, 1 a storage and 2 a stream. In the next byte, colour 0 is red and 1 is
    // black.
    out[at + 66] = static_cast<char>(slot == kRoot ? 5 : e.storage ? 1 : 2);
    out[at + 67] = static_cast<char>(links[slot].red ? 0 : 1);
    PutLe32(out, at + 68, links[slot].left);
    PutLe32(out, at + 72, links[slot].right);
    if (e.storage) PutLe32(out, at + 76, links[slot].child);
    if (slot == kRoot) std::memcpy(out.data() + at + 80, rootClassId_.data(), rootClassId_.size());
    // The root's start and size describe the mini stream, while storages get 0 for both. The size
    // fits in 32 bits because kMaxSectors keeps the file under 2 GB.
    std::uint32_t first = slot == kRoot ? miniStreamStart : e.storage ? 0 : start[slot];
    std::size_t size = slot == kRoot ? miniStreamBytes : e.data.size();
    PutLe32(out, at + 116, first);
    PutLe32(out, at + 120, static_cast<std::uint32_t>(size));
  }
  return out;
}

}  // namespace brevora
