// The compound file writer: every stream reads back whole through libgsf's reader (streams
// on both sides of the mini-stream cutoff, nested storages, a file large enough to need the
// extra allocation-table list), and each storage's children form the sorted red-black tree
// that the format asks for.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "msg/CodePages.h"
#include "msg/CompoundFileWriter.h"
#include "msg/GObjectPtr.h"

namespace brevora {
namespace {

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
}

// path ("A/B/stream") -> contents of every stream, as libgsf reads the file.
void ReadAll(GsfInfile* storage, const std::string& prefix, std::map<std::string, std::string>& out) {
  for (int i = 0; i < gsf_infile_num_children(storage); ++i) {
    GObjectPtr<GsfInput> child(gsf_infile_child_by_index(storage, i));
    std::string path = prefix + gsf_infile_name_by_index(storage, i);
    if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
      ReadAll(GSF_INFILE(child.get()), path + "/", out);
      continue;
    }
    std::string data(static_cast<std::size_t>(gsf_input_size(child.get())), '\0');
    if (!data.empty()) gsf_input_read(child.get(), data.size(), reinterpret_cast<guint8*>(data.data()));
    out[path] = data;
  }
}

// Every stream of file as libgsf reads it; empty when libgsf cannot open the file.
std::map<std::string, std::string> ReadBack(const std::string& file) {
  EnsureGsfInitialized();
  GObjectPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()),
                                                  static_cast<gsf_off_t>(file.size()), FALSE));
  GObjectPtr<GsfInfile> root(gsf_infile_msole_new(input.get(), nullptr));
  std::map<std::string, std::string> read;
  if (root) ReadAll(root.get(), "", read);
  return read;
}

// Checks the sibling tree under each storage of the file's directory: names in order from
// left to right, no red node with a red child, the same number of black nodes on every path.
void CheckTrees(const std::string& file) {
  std::size_t sector = Le32(file, 0x30);
  std::string directory;
  std::vector<std::uint32_t> fat;
  for (std::size_t i = 0; i < Le32(file, 0x2C) && i < 109; ++i) {
    std::size_t at = (Le32(file, 0x4C + 4 * i) + 1) * 512;
    for (std::size_t j = 0; j < 128; ++j) fat.push_back(Le32(file, at + 4 * j));
  }
  for (; sector < 0xFFFFFFFAu; sector = fat.at(sector)) directory += file.substr((sector + 1) * 512, 512);
  auto entry = [&](std::uint32_t id) { return directory.substr(id * 128, 128); };
  auto name = [&](std::uint32_t id) {
    std::string e = entry(id);
    return Utf16LeToUtf8(e.substr(0, (static_cast<unsigned char>(e[64]) | static_cast<unsigned char>(e[65]) << 8) - 2));
  };
  auto before = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    std::string x = a, y = b;
    for (char& c : x) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : y) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return x < y;
  };
  std::function<int(std::uint32_t, bool, std::vector<std::string>&)> walk = [&](std::uint32_t id, bool parentRed,
                                                                                std::vector<std::string>& names) {
    if (id == 0xFFFFFFFFu) return 0;
    std::string e = entry(id);
    bool red = e[67] == 0;
    EXPECT_FALSE(red && parentRed) << name(id);
    int left = walk(Le32(e, 68), red, names);
    names.push_back(name(id));
    int right = walk(Le32(e, 72), red, names);
    EXPECT_EQ(left, right) << "black heights differ under " << name(id);
    if (e[66] == 1 || e[66] == 5) {  // a storage: its own children
      std::vector<std::string> children;
      walk(Le32(e, 76), false, children);
      for (std::size_t i = 1; i < children.size(); ++i) EXPECT_TRUE(before(children[i - 1], children[i])) << children[i];
    }
    return left + (red ? 0 : 1);
  };
  std::vector<std::string> root;
  walk(0, false, root);
}

TEST(CompoundFileWriter, EveryStreamReadsBackAndTheTreesAreValid) {
  for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{2000}}) {
    SCOPED_TRACE(count);
    CompoundFileWriter writer;
    std::map<std::string, std::string> expected;
    std::size_t sizes[] = {0, 1, 63, 64, 4095, 4096, 4097, 10000};
    for (std::size_t i = 0; i < count; ++i) {
      char name[48];
      std::snprintf(name, sizeof name, "__attach_version1.0_#%08zX", i);
      auto storage = writer.AddStorage(CompoundFileWriter::kRoot, name);
      std::string data(sizes[i % 8], static_cast<char>('a' + i % 26));
      writer.AddStream(storage, "__substg1.0_37010102", data);
      expected[std::string(name) + "/__substg1.0_37010102"] = data;
      if (i % 100 == 0) {
        auto inner = writer.AddStorage(storage, "inner");
        writer.AddStream(inner, "z", "deep " + std::to_string(i));
        expected[std::string(name) + "/inner/z"] = "deep " + std::to_string(i);
      }
    }
    writer.AddStream(CompoundFileWriter::kRoot, "__properties_version1.0", std::string(32, '\x01'));
    expected["__properties_version1.0"] = std::string(32, '\x01');
    std::string file = writer.Bytes();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.size() % 512, 0u);

    EXPECT_EQ(ReadBack(file), expected);
    CheckTrees(file);
  }
}

TEST(CompoundFileWriter, LargeFilesListTheirAllocationTableBeyondTheHeader) {
  // Past 109 sectors of allocation table (about 7 MB) the table's sectors are listed in
  // sectors of their own.
  CompoundFileWriter writer;
  std::string big(9u << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  writer.AddStream(CompoundFileWriter::kRoot, "big", big);
  writer.AddStream(CompoundFileWriter::kRoot, "small", "tiny");
  std::string file = writer.Bytes();
  ASSERT_GT(Le32(file, 0x2C), 109u);
  EXPECT_EQ(Le32(file, 0x48), 1u);  // one sector of the list
  std::map<std::string, std::string> read = ReadBack(file);
  EXPECT_EQ(read["big"], big);
  EXPECT_EQ(read["small"], "tiny");
}

}  // namespace
}  // namespace brevora
