// Outlook's compressed RTF (MS-OXRTFCP): compressor and decoder.
#include "msg/CompressedRtf.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace brevora {

namespace {

constexpr std::uint32_t kTypeCompressed = 0x75465A4C;    // "LZFu"
constexpr std::uint32_t kTypeUncompressed = 0x414C454D;  // "MELA"
// Four little-endian 32-bit fields, read by DecompressRtf in this order: compressed size, raw
// size, type and CRC.
constexpr std::size_t kHeaderSize = 16;
// A reference's offset field has 12 bits, so it can address exactly the 4096 dictionary positions
// 0 to 4095.
constexpr std::size_t kDictionarySize = 4096;
// Positions wrap by masking because the size is a power of two, e.g. (4095 + 1) & 4095 = 0.
constexpr std::size_t kDictionaryMask = kDictionarySize - 1;
constexpr std::size_t kMaxMatch = 17;  // 4-bit length field + 2
constexpr std::size_t kMinMatch = 2;
// Bounds how many hash chain candidates are checked per position, so repetitive input cannot make
// each lookup walk the whole dictionary.
constexpr int kMaxChainSteps = 64;

// Both sides start with this text in the dictionary, so common RTF words compress from the
// first byte on.
constexpr std::string_view kInitialDictionary =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss \\fmodern "
    "\\fscript \\fdecor MS Sans SerifSymbolArialTimes New RomanCourier{\\colortbl\\red0\\green0"
    "\\blue0\r\n\\par \\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";
// Compressor and decoder both start writing at this size, so the preset text's length must not
// change.
static_assert(kInitialDictionary.size() == 207);

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// Callers must guarantee offset + 4 <= data.size(); DecompressRtf checks for the full 16-byte
// header before any read.
std::uint32_t ReadLe32(std::string_view data, std::size_t offset) {
  auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[offset + i]));
  };
  return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

void AppendLe32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

using Dictionary = std::array<unsigned char, kDictionarySize>;

// Positions past the preset text start as zeros on both sides, so the decoder's dictionary matches
// the compressor's byte for byte.
Dictionary InitialDictionary() {
  Dictionary dictionary{};
  std::copy(kInitialDictionary.begin(), kInitialDictionary.end(), dictionary.begin());
  return dictionary;
}

// Finds matches in the sliding dictionary through hash chains over byte pairs. Stale chain
// entries (positions overwritten since) are harmless: every candidate is verified against the
// dictionary's current content.
class MatchFinder {
 public:
  MatchFinder() {
    head_.fill(-1);
    prev_.fill(-1);
    // The preset text's last byte is not inserted here because its pair is incomplete; Write
    // inserts it once the next byte lands.
    for (std::size_t p = 0; p + 1 < kInitialDictionary.size(); ++p) Insert(p);
    filled_ = kInitialDictionary.size();
  }

  // Puts byte at the write position and advances it.
  void Write(unsigned char byte) {
    dictionary_[writePos_] = byte;
    // A position can be hashed only after the byte following it is written; at writePos_ 0 this
    // wraps to 4095.
    std::size_t previous = (writePos_ - 1) & kDictionaryMask;
    if (IsFilled(previous)) Insert(previous);
    writePos_ = (writePos_ + 1) & kDictionaryMask;
    // Once filled_ reaches 4096 the ring has wrapped and every position holds a written byte.
    filled_ = std::min(filled_ + 1, kDictionarySize);
  }

  std::size_t WritePos() const { return writePos_; }

  struct Match {
    std::size_t offset = 0;
    std::size_t length = 0;
  };

  Match Longest(std::string_view input, std::size_t at) const {
    Match best;
    // Fewer than two remaining bytes cannot be hashed or referenced.
    if (at + kMinMatch > input.size()) return best;
    auto consider = [&](std::size_t candidate) {
      // A match starting at the write position would be read by the decoder as the end mark, and
      // unwritten positions hold no real data.
      if (candidate == writePos_ || !IsFilled(candidate)) return;
      std::size_t length = MatchLength(input, at, candidate);
      // Among equally long matches the lowest offset wins, as in Outlook's own output.
      if (length > best.length || (length == best.length && length > 0 && candidate < best.offset))
        best = {candidate, length};
    };
    int steps = 0;
    for (int c = head_[Hash(input[at], input[at + 1])]; c >= 0 && steps < kMaxChainSteps;
         c = prev_[c], ++steps)
      consider(static_cast<std::size_t>(c));
    // At distance 1, MatchLength compares each input byte with the one before it, e.g. "aaaa"
    // after an 'a' matches 4 bytes even if the pair is not chained.
    consider((writePos_ - 1) & kDictionaryMask);  // runs of one repeated byte
    // consider can record a one-byte match, which is worth less than a literal, so it is discarded
    // here.
    if (best.length < kMinMatch) return {};
    return best;
  }

 private:
  static std::size_t Hash(char a, char b) {
    return (static_cast<std::size_t>(static_cast<unsigned char>(a)) << 8) | static_cast<unsigned char>(b);
  }

  bool IsFilled(std::size_t position) const { return filled_ >= kDictionarySize || position < filled_; }

  void Insert(std::size_t position) {
    std::size_t h = Hash(static_cast<char>(dictionary_[position]),
                         static_cast<char>(dictionary_[(position + 1) & kDictionaryMask]));
    // Pushes the position on the front of its pair's chain; chains of overwritten positions keep
    // their old links and rely on verification.
    prev_[position] = head_[h];
    head_[h] = static_cast<int>(position);
  }

  // Bytes at and after the write position are the ones the copy itself writes, so a match may
  // run into them (the decoder copies byte by byte).
  std::size_t MatchLength(std::string_view input, std::size_t at, std::size_t candidate) const {
    // Example: writePos_ 300 and candidate 296 give distance 4; from k = 4 the decoder copies
    // bytes it has just written, which are input[at + k - 4].
    std::size_t distance = (writePos_ - candidate) & kDictionaryMask;
    std::size_t limit = std::min(kMaxMatch, input.size() - at);
    std::size_t k = 0;
    for (; k < limit; ++k) {
      unsigned char expected = k >= distance ? static_cast<unsigned char>(input[at + k - distance])
                                             : dictionary_[(candidate + k) & kDictionaryMask];
      if (static_cast<unsigned char>(input[at + k]) != expected) break;
    }
    return k;
  }

  Dictionary dictionary_ = InitialDictionary();
  // One chain head per byte pair. With prev_ these tables are large, so CompressRtf allocates the
  // finder with make_unique.
  std::array<int, 65536> head_{};
  std::array<int, kDictionarySize> prev_{};
  std::size_t writePos_ = kInitialDictionary.size();
  std::size_t filled_ = 0;
};

// Collects up to eight tokens behind their control byte.
class RunWriter {
 public:
  // Appends to out directly, so out must outlive the writer.
  explicit RunWriter(std::string& out) : out_(out) {}

  void Literal(unsigned char byte) {
    Begin();
    out_.push_back(static_cast<char>(byte));
    Advance();
  }

  void Reference(std::size_t offset, std::size_t length) {
    Begin();
    // Each token's flag is bit tokens_ of its group's control byte, with bit 0 for the first. The
    // byte is reached by index because push_back may reallocate.
    out_[controlAt_] = static_cast<char>(static_cast<unsigned char>(out_[controlAt_]) | (1u << tokens_));
    // Offset in the high 12 bits and length minus 2 in the low 4. For example, offset 300 and
    // length 5 give 0x12C3, written high byte first unlike the header fields.
    std::uint16_t word = static_cast<std::uint16_t>((offset << 4) | ((length - kMinMatch) & 0xF));
    out_.push_back(static_cast<char>(word >> 8));
    out_.push_back(static_cast<char>(word & 0xFF));
    Advance();
  }

 private:
  // The first token of each group of eight reserves a zero control byte. Advance wraps at 8, so
  // the ninth token starts a new group.
  void Begin() {
    if (tokens_ == 0) {
      controlAt_ = out_.size();
      out_.push_back('\0');
    }
  }
  void Advance() { tokens_ = (tokens_ + 1) % 8; }

  std::string& out_;
  std::size_t controlAt_ = 0;
  unsigned tokens_ = 0;
};

}  // namespace

std::uint32_t CompressedRtfCrc(std::string_view data) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t crc = 0;
  for (char ch : data) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc;
}

std::string CompressRtf(std::string_view rtf) {
  // The finder's tables are large, so it lives on the heap rather than the stack.
  auto finder = std::make_unique<MatchFinder>();
  std::string contents;
  contents.reserve(rtf.size() / 2 + 16);
  RunWriter run(contents);
  std::size_t at = 0;
  while (at < rtf.size()) {
    MatchFinder::Match match = finder->Longest(rtf, at);
    if (match.length > 0) {
      run.Reference(match.offset, match.length);
      // Each matched byte goes into the dictionary just as the decoder emits it, so both sides
      // keep the same contents and write position.
      for (std::size_t k = 0; k < match.length; ++k) finder->Write(static_cast<unsigned char>(rtf[at + k]));
      at += match.length;
    } else {
      run.Literal(static_cast<unsigned char>(rtf[at]));
      finder->Write(static_cast<unsigned char>(rtf[at]));
      ++at;
    }
  }
  // A reference to the write position itself marks the end.
  run.Reference(finder->WritePos(), kMinMatch);

  std::string out;
  out.reserve(kHeaderSize + contents.size());
  // The size counts the 12 header bytes after this field plus the contents.
  AppendLe32(out, static_cast<std::uint32_t>(contents.size() + 12));
  AppendLe32(out, static_cast<std::uint32_t>(rtf.size()));
  AppendLe32(out, kTypeCompressed);
  // The CRC covers only the token stream, not the header.
  AppendLe32(out, CompressedRtfCrc(contents));
  out += contents;
  return out;
}

namespace {

DecompressedRtf Failure(std::string reason) { return {{}, "compressed RTF body: " + std::move(reason)}; }

// What could be decoded before the damage, with the reason.
DecompressedRtf Partial(std::string decoded, std::string reason) {
  return {std::move(decoded), "compressed RTF body: " + std::move(reason)};
}

DecompressedRtf DecodeRuns(std::string_view contents, std::size_t rawSize) {
  Dictionary dictionary = InitialDictionary();
  std::size_t writePos = kInitialDictionary.size();
  std::string out;
  // Capped at 1 MiB so that a large claimed size reserves nothing up front.
  out.reserve(std::min<std::size_t>(rawSize, 1u << 20));
  auto emit = [&](unsigned char byte) {
    out.push_back(static_cast<char>(byte));
    dictionary[writePos] = byte;
    writePos = (writePos + 1) & kDictionaryMask;
  };
  std::size_t pos = 0;
  while (pos < contents.size()) {
    unsigned control = static_cast<unsigned char>(contents[pos++]);
    for (unsigned bit = 0; bit < 8; ++bit) {
      // A copy can overshoot rawSize by up to 16 bytes; the next token's check trims it and
      // reports the excess.
      if (out.size() > rawSize) {
        out.resize(rawSize);
        return Partial(std::move(out), "longer than its header says");
      }
      if (pos >= contents.size()) {
        // Running out of data exactly at the claimed size counts as success even without an end
        // mark.
        if (out.size() == rawSize) return {std::move(out), {}};
        return Partial(std::move(out), "data ends without its end mark");
      }
      if ((control & (1u << bit)) == 0) {
        emit(static_cast<unsigned char>(contents[pos++]));
        continue;
      }
      if (pos + 2 > contents.size()) return Partial(std::move(out), "data ends inside a reference");
      unsigned word =
          (static_cast<unsigned char>(contents[pos]) << 8) | static_cast<unsigned char>(contents[pos + 1]);
      pos += 2;
      std::size_t offset = word >> 4;
      std::size_t length = (word & 0xF) + kMinMatch;
      // The end mark is a reference to the current write position; it is checked before any copy.
      if (offset == writePos) return {std::move(out), {}};
      // Copying one byte at a time lets overlapping references repeat data: offset writePos - 1
      // with length 4 yields four copies of the last byte.
      for (std::size_t k = 0; k < length; ++k) emit(dictionary[(offset + k) & kDictionaryMask]);
    }
  }
  if (out.size() == rawSize) return {std::move(out), {}};
  return Partial(std::move(out), "data ends without its end mark");
}

}  // namespace

DecompressedRtf DecompressRtf(std::string_view compressed) {
  if (compressed.size() < kHeaderSize) return Failure("shorter than its header");
  std::uint32_t compSize = ReadLe32(compressed, 0);
  std::uint32_t rawSize = ReadLe32(compressed, 4);
  std::uint32_t type = ReadLe32(compressed, 8);
  std::uint32_t crc = ReadLe32(compressed, 12);
  if (type != kTypeUncompressed && type != kTypeCompressed) return Failure("unknown compression type");
  // A damaged header or checksum still leaves the data readable as far as it is intact: it is
  // decoded, within the data there is and the size cap, and the first damage is reported.
  std::string damage;
  std::string_view contents = compressed.substr(kHeaderSize);
  // Guards the subtraction below against unsigned underflow; bytes past compSize - 12 are ignored.
  if (compSize < 12) damage = "invalid size in its header";
  else if (compSize - 12 > contents.size()) damage = "truncated";
  else contents = contents.substr(0, compSize - 12);
  if (rawSize > kMaxDecompressedRtf) {
    if (damage.empty()) damage = "its header claims " + std::to_string(rawSize) + " bytes";
    // An oversized claim is replaced by a bound from the data at hand, e.g. 1000 content bytes
    // give 8008, never more than kMaxDecompressedRtf.
    rawSize = static_cast<std::uint32_t>(std::min<std::size_t>(kMaxDecompressedRtf, contents.size() * 8 + 8));
  }
  if (type == kTypeUncompressed) {
    // The stored form carries the raw bytes unchanged, so rawSize only selects how many of them to
    // take.
    if (contents.size() < rawSize) return Partial(std::string(contents), "truncated");
    DecompressedRtf result{std::string(contents.substr(0, rawSize)), {}};
    if (!damage.empty()) result.error = "compressed RTF body: " + damage;
    return result;
  }
  // Only the first damage is reported, so the CRC is checked only when the header was sound.
  if (damage.empty() && CompressedRtfCrc(contents) != crc) damage = "checksum mismatch";
  DecompressedRtf result = DecodeRuns(contents, rawSize);
  // DecodeRuns can return more than rawSize when the data runs out just after a long copy.
  if (result.rtf.size() > rawSize) result.rtf.resize(rawSize);
  // Header or CRC damage replaces any reason DecodeRuns gave, but its decoded text is kept.
  if (!damage.empty()) result.error = "compressed RTF body: " + damage;
  return result;
}

}  // namespace brevora
