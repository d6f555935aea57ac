// Code page names and text conversions for the .msg library.
#include "msg/CodePages.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <utility>

namespace brevora {

namespace {

// Pairs a Windows code page number with a charset label. Several numbers can share one label, and
// 936 appears twice, first as "gb2312" and then as "gbk".
struct CodePageName {
  std::uint32_t codePage;
  const char* charset;
};

// The first entry of a code page is its preferred MIME name.
constexpr std::array<CodePageName, 46> kCodePages{{
    {65001, "utf-8"},        {1200, "utf-16le"},     {1201, "utf-16be"},     {20127, "us-ascii"},
    {1250, "windows-1250"},  {1251, "windows-1251"}, {1252, "windows-1252"}, {1253, "windows-1253"},
    {1254, "windows-1254"},  {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
    {1258, "windows-1258"},  {874, "windows-874"},   {932, "shift_jis"},     {936, "gb2312"},
    {949, "ks_c_5601-1987"}, {950, "big5"},          {10000, "macintosh"},   {20866, "koi8-r"},
    {21866, "koi8-u"},       {28591, "iso-8859-1"},  {28592, "iso-8859-2"},  {28593, "iso-8859-3"},
    {28594, "iso-8859-4"},   {28595, "iso-8859-5"},  {28596, "iso-8859-6"},  {28597, "iso-8859-7"},
    {28598, "iso-8859-8"},   {28599, "iso-8859-9"},  {28603, "iso-8859-13"}, {28605, "iso-8859-15"},
    {50220, "iso-2022-jp"},  {50221, "iso-2022-jp"}, {50222, "iso-2022-jp"}, {50225, "iso-2022-kr"},
    {51932, "euc-jp"},       {51936, "gb2312"},      {51949, "euc-kr"},      {52936, "hz-gb-2312"},
    {54936, "gb18030"},      {65000, "utf-7"},       {437, "ibm437"},        {850, "ibm850"},
    {866, "cp866"},          {936, "gbk"},
}};

std::string Lower(std::string_view text) { return LowerAscii(text); }

// Names that iconv reads more faithfully than the MIME label: mail labelled with a standard
// charset is usually written with the Windows superset of it.
std::string IconvNameFor(const std::string& charset) {
  // The whole lower-cased label is compared, so "ISO-8859-1" becomes "iso-8859-1" and then
  // "WINDOWS-1252".
  static const std::array<std::pair<const char*, const char*>, 12> supersets{{
      {"shift_jis", "CP932"},
      {"shift-jis", "CP932"},
      {"x-sjis", "CP932"},
      {"gb2312", "GBK"},
      {"ks_c_5601-1987", "CP949"},
      {"euc-kr", "CP949"},
      {"iso-8859-1", "WINDOWS-1252"},
      {"us-ascii", "WINDOWS-1252"},
      {"ascii", "WINDOWS-1252"},
      {"latin1", "WINDOWS-1252"},
      {"windows-874", "CP874"},
      {"iso-8859-9", "WINDOWS-1254"},
  }};
  std::string lower = Lower(charset);
  for (const auto& [name, iconvName] : supersets)
    if (lower == name) return iconvName;
  // A label without a superset, "utf-8" or "utf-16le" for instance, comes back only lower-cased;
  // DecodeToUtf8 relies on that to spot UTF-8.
  return lower;
}

// Owns one iconv descriptor, opened in the constructor and closed in the destructor only when the
// open succeeded. Copying is deleted so that no two objects close the same descriptor.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (Valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open reports a pair of charsets it cannot convert by returning (iconv_t)-1, so callers
  // check Valid before Run.
  bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; on a bad input byte calls onInvalid and skips the byte.
  template <typename OnInvalid>
  std::string Run(std::string_view input, OnInvalid onInvalid) {
    std::string out;
    out.reserve(input.size() + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    // Output goes through a fixed 4096-byte buffer that is appended after every call, so any input
    // length works. E2BIG only means the buffer filled, and the loop runs again with it emptied.
    std::array<char, 4096> buffer{};
    while (true) {
      char* outPtr = buffer.data();
      std::size_t outLeft = buffer.size();
      // With nothing left to read, a null input pointer makes iconv write only its closing shift
      // sequence, so an empty input still ends at the flush below.
      std::size_t rc = iconv(handle_, inLeft > 0 ? &in : nullptr, &inLeft, &outPtr, &outLeft);
      out.append(buffer.data(), buffer.size() - outLeft);
      if (rc != static_cast<std::size_t>(-1)) {
        if (inLeft == 0) {
          // Flush any shift state (ISO-2022-JP and the like).
          outPtr = buffer.data();
          outLeft = buffer.size();
          iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
          out.append(buffer.data(), buffer.size() - outLeft);
          return out;
        }
        continue;
      }
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (an incomplete sequence at the end): skip one byte.
      onInvalid(out);
      ++in;
      --inLeft;
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
      // A bad last byte ends the text here.
      if (inLeft == 0) return out;
    }
  }

 private:
  iconv_t handle_;
};

}  // namespace

// The first entry with the number wins, so 936 gives "gb2312" and 50221 gives "iso-2022-jp"; a
// number not in the table, 20936 for instance, gives "windows-1252".
std::string CharsetForCodePage(std::uint32_t codePage) {
  for (const auto& entry : kCodePages)
    if (entry.codePage == codePage) return entry.charset;
  return "windows-1252";
}

// Aliases that are not table labels are matched first. After that the first table entry with the
// label wins, so "iso-2022-jp" gives 50220 and "gbk" gives 936.
std::optional<std::uint32_t> CodePageForCharset(std::string_view charset) {
  std::string lower = Lower(charset);
  if (lower == "utf8") return kCodePageUtf8;
  if (lower == "latin1" || lower == "iso8859-1") return 28591;
  if (lower == "ascii") return 20127;
  if (lower == "shift-jis" || lower == "x-sjis" || lower == "cp932") return 932;
  if (lower == "euc-kr") return 51949;
  for (const auto& entry : kCodePages)
    if (lower == entry.charset) return entry.codePage;
  // "cp" followed only by digits names the number itself, so "cp1252" gives 1252. At most nine
  // digits are read, which keeps the value within 32 bits.
  if (lower.rfind("cp", 0) == 0 && lower.size() > 2 &&
      std::all_of(lower.begin() + 2, lower.end(),
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return static_cast<std::uint32_t>(std::stoul(lower.substr(2, 9)));
  return std::nullopt;
}

// Each Internet code page maps to the Windows code page for the same script, for example 50220 to
// 932 and 28591 to 1252. Any other number, 1252 and 65001 included, comes back unchanged.
std::uint32_t AnsiCodePageForInternetCodePage(std::uint32_t codePage) {
  switch (codePage) {
    case 50220:
    case 50221:
    case 50222:
    case 51932:
      return 932;
    case 51936:
    case 52936:
    case 20936:
      return 936;
    case 50225:
    case 51949:
      return 949;
    case 20127:
    case 28591:
    case 28605:
      return 1252;
    case 28592:
      return 1250;
    case 28595:
    case 20866:
    case 21866:
      return 1251;
    case 28597:
      return 1253;
    case 28599:
      return 1254;
    case 28598:
      return 1255;
    case 28596:
      return 1256;
    case 28594:
    case 28603:
      return 1257;
    default:
      return codePage;
  }
}

DecodedText DecodeToUtf8(std::string_view bytes, const std::string& charset) {
  DecodedText result;
  // An empty charset is read as Windows-1252.
  std::string name = IconvNameFor(charset.empty() ? "windows-1252" : charset);
  // UTF-8 is re-encoded code point by code point, and exact stays true only when that gives back
  // the input bytes unchanged.
  if (name == "utf-8" || name == "utf8") {
    for (char32_t cp : Utf8ToCodePoints(bytes)) AppendUtf8(result.utf8, cp);
    result.exact = result.utf8 == bytes;
    return result;
  }
  // Pure 7-bit input is copied as it is, except for UTF-16, UTF-7, the ISO-2022 family and HZ,
  // where bytes below 0x80 do not simply stand for ASCII characters.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
      name.find("utf-") == std::string::npos && name.find("2022") == std::string::npos &&
      name != "hz-gb-2312") {
    result.utf8 = std::string(bytes);  // ASCII reads the same in every other charset here
    return result;
  }
  Converter converter("UTF-8", name);
  // A charset iconv cannot open is decoded again as Windows-1252, not reported as an error.
  if (!converter.Valid()) return DecodeToUtf8(bytes, "windows-1252");
  // Each byte iconv rejects becomes one U+FFFD and clears exact.
  result.utf8 = converter.Run(bytes, [&](std::string& out) {
    result.exact = false;
    AppendUtf8(out, 0xFFFD);
  });
  return result;
}

// The label goes through the same superset mapping, so text for "iso-8859-1" is encoded as
// Windows-1252. Each byte the converter skips becomes one "?".
std::optional<std::string> EncodeFromUtf8(std::string_view utf8, const std::string& charset) {
  Converter converter(IconvNameFor(charset), "UTF-8");
  if (!converter.Valid()) return std::nullopt;
  return converter.Run(utf8, [](std::string& out) { out.push_back('?'); });
}

std::string Utf16LeToUtf8(std::string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  auto unit = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                                 (static_cast<unsigned char>(utf16[i + 1]) << 8));
  };
  // Input is read as little-endian 16-bit units, and an odd trailing byte is ignored.
  std::size_t count = utf16.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    char16_t u = unit(2 * i);
    // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
      char16_t low = unit(2 * (i + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // Any surrogate without its partner becomes U+FFFD.
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : char32_t{u});
  }
  return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  auto put = [&](char16_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    // U+1F600 minus 0x10000 is 0xF600. Its top ten bits, 0x3D, give D83D and its low ten bits,
    // 0x200, give DE00, and each unit is written low byte first.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (cp >> 10)));
      put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      put(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace brevora
