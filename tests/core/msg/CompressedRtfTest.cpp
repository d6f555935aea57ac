// Compressed RTF: the published worked examples, round trips, and damaged input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "msg/CompressedRtf.h"

namespace brevora {
namespace {

// Each value is cut to a char, so byte tables can be written as hex numbers, zeros and values
// above 0x7F included.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A plain RTF text and the exact bytes the compressor must produce for it; each pair is checked in
// both directions.
struct WorkedExample {
  std::string rtf;
  std::string compressed;
};

// The two examples of MS-OXRTFCP section 3 ("simple" and "with a run that overlaps itself").
std::vector<WorkedExample> WorkedExamples() {
  return {
      {"{\\rtf1\\ansi\\ansicpg1252\\pard hello world}\r\n",
       Bytes({0x2d, 0x00, 0x00, 0x00, 0x2b, 0x00, 0x00, 0x00, 0x4c, 0x5a, 0x46, 0x75, 0xf1,
              0xc5, 0xc7, 0xa7, 0x03, 0x00, 0x0a, 0x00, 0x72, 0x63, 0x70, 0x67, 0x31, 0x32,
              0x35, 0x42, 0x32, 0x0a, 0xf3, 0x20, 0x68, 0x65, 0x6c, 0x09, 0x00, 0x20, 0x62,
              0x77, 0x05, 0xb0, 0x6c, 0x64, 0x7d, 0x0a, 0x80, 0x0f, 0xa0})},
      {"{\\rtf1 WXYZWXYZWXYZWXYZWXYZ}",
       Bytes({0x1a, 0x00, 0x00, 0x00, 0x1c, 0x00, 0x00, 0x00, 0x4c, 0x5a, 0x46, 0x75, 0xe2, 0xd4, 0x4b,
              0x51, 0x41, 0x00, 0x04, 0x20, 0x57, 0x58, 0x59, 0x5a, 0x0d, 0x6e, 0x7d, 0x01, 0x0e, 0xb0})},
  };
}

// Equal bytes are required, not just a working round trip, so the compressor's choice of matches
// must be fixed; decoding the same bytes must give no error and the original text.
TEST(CompressedRtf, WorkedExamplesCompressToThePublishedBytesAndBack) {
  for (const WorkedExample& example : WorkedExamples()) {
    EXPECT_EQ(CompressRtf(example.rtf), example.compressed) << example.rtf;
    DecompressedRtf back = DecompressRtf(example.compressed);
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.rtf, example.rtf);
  }
}

// The inputs are the empty text, one byte, one long run of a single character, markup lines that
// differ only in a counter, and every byte value in shifting orders.
TEST(CompressedRtf, RoundTripsLongAndUnusualInput) {
  std::string repetitive;
  for (int i = 0; i < 2000; ++i)
    repetitive +=
        "{\\*\\htmltag64 <td class=\"x\">}\\htmlrtf {\\htmlrtf0 cell " + std::to_string(i) + "}\r\n";
  std::string allBytes;
  // 7 is odd, so b * 7 modulo 256 visits each of the 256 byte values once per round; adding round
  // shifts the order, giving 40 × 256 = 10240 bytes.
  for (int round = 0; round < 40; ++round)
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>((b * 7 + round) & 0xFF));
  const std::vector<std::string> inputs{"", "a", std::string(10000, 'x'), repetitive, allBytes};
  for (const std::string& input : inputs) {
    std::string compressed = CompressRtf(input);
    DecompressedRtf back = DecompressRtf(compressed);
    ASSERT_EQ(back.error, "") << input.size();
    EXPECT_EQ(back.rtf, input);
  }
  // The dictionary does its work on text with repeated words.
  EXPECT_LT(CompressRtf(repetitive).size(), repetitive.size() / 3);
}

TEST(CompressedRtf, ReadsTheStoredForm) {
  std::string body = "{\\rtf1 plain}";
  // The header bytes are laid out the way the other tests lay them out: bytes 0-3 count everything
  // after byte 4 (body plus 12), bytes 4-7 give the raw size, bytes 8-11 hold a type unlike the
  // worked examples', and bytes 12-15, where the checksum goes, are zero; the body follows as it
  // is.
  std::string stored = Bytes({static_cast<int>(body.size() + 12), 0, 0, 0, static_cast<int>(body.size()), 0,
                              0, 0, 0x4d, 0x45, 0x4c, 0x41, 0, 0, 0, 0}) +
                       body;
  DecompressedRtf result = DecompressRtf(stored);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.rtf, body);
}

TEST(CompressedRtf, ReportsDamageAndKeepsWhatIsIntact) {
  const std::string good = WorkedExamples()[0].compressed;
  std::string badCrc = good;
  // The contents start at byte 16, so flipping byte 20 breaks the checksum while every header
  // field stays valid.
  badCrc[20] ^= 0x01;
  std::string truncated = good.substr(0, good.size() - 5);
  std::string unknownType = good;
  // Byte 8 is the first byte of the type field.
  unknownType[8] = 'X';
  std::string hugeRawSize = good;
  // Byte 7 is the top byte of the raw-size field, so the declared size grows to at least
  // 0x7F000000, far beyond what the data yields.
  hugeRawSize[7] = 0x7F;
  std::string noEndMark = good.substr(0, good.size() - 4);  // contents shortened, header fixed up
  // The size field counts from byte 4. Dropping 4 bytes from the sample's 49 leaves 45, so 41 is
  // stored; writing only byte 0 is enough because the value stays below 256.
  noEndMark[0] = static_cast<char>(noEndMark.size() - 4);
  // The checksum is computed again from byte 16 on and stored at bytes 12-15, so the missing end
  // mark is the only damage.
  std::uint32_t crc = CompressedRtfCrc(std::string_view(noEndMark).substr(16));
  for (int i = 0; i < 4; ++i) noEndMark[12 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);

  const std::string body = DecompressRtf(good).rtf;
  ASSERT_FALSE(body.empty());
  std::string wrongCrcField = good;
  // Only the stored checksum changes, not the contents, so the whole text must still come back,
  // together with an error.
  wrongCrcField[12] ^= 0x5A;
  // Nothing can be decoded from a file too short for its header or of an unknown type; a
  // wrong checksum or size still gives the data as far as it goes.
  enum Kept { kNothing, kPrefix, kAll, kChanged };
  // Each case gives a name for the failure message, the damaged bytes, and how much of the intact
  // text must survive.
  const std::vector<std::tuple<std::string, std::string, Kept>> cases{
      {"short", good.substr(0, 10), kNothing}, {"type", unknownType, kNothing},
      {"checksum", badCrc, kChanged},           {"checksum field", wrongCrcField, kAll},
      {"truncated", truncated, kPrefix},       {"raw size", hugeRawSize, kAll},
      {"end mark", noEndMark, kPrefix},
  };
  for (const auto& [name, data, kept] : cases) {
    DecompressedRtf result = DecompressRtf(data);
    EXPECT_NE(result.error, "") << name;
    if (kept == kChanged) {
      EXPECT_EQ(result.rtf.size(), body.size()) << name;  // a changed byte, decoded all the same
      continue;
    }
    // For kPrefix the decoder may stop at any point, so only as many bytes as it returned are
    // compared with the start of the intact text.
    const std::string expected = kept == kNothing ? "" : kept == kAll ? body : body.substr(0, result.rtf.size());
    EXPECT_EQ(result.rtf, expected) << name;
  }
}

TEST(CompressedRtf, RandomContentsWithAValidHeaderEndWithinTheDeclaredSize) {
  std::mt19937 random(1234);
  for (int round = 0; round < 500; ++round) {
    // Random contents of up to 299 bytes and a declared raw size below 2000; because the checksum
    // matches, the decoder really decodes the bytes, and its output must stay within the declared
    // size.
    std::string contents(random() % 300, '\0');
    for (char& c : contents) c = static_cast<char>(random() & 0xFF);
    std::uint32_t rawSize = random() % 2000;
    std::uint32_t crc = CompressedRtfCrc(contents);
    std::string data;
    // The four header fields are written little-endian: the contents size plus 12, the raw size,
    // the type the worked examples carry in bytes 8-11, and the checksum.
    for (std::uint32_t v : {static_cast<std::uint32_t>(contents.size() + 12), rawSize, 0x75465A4Cu, crc})
      for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    data += contents;
    DecompressedRtf result = DecompressRtf(data);
    EXPECT_LE(result.rtf.size(), rawSize);
  }
}

}  // namespace
}  // namespace brevora
