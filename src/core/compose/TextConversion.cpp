// Character, entity, link and colour conversions on single-byte Windows-1252 text. The three
// replacement tables below are part of the output format: generated pages and text versions
// must come out byte for byte the same, so the tables are kept exactly as they are.
#include "compose/TextConversion.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/LineBreaks.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// HTML 4.01 entity names of the Latin-1 characters A0 to FF, in code order.
constexpr std::array<std::string_view, 96> kLatin1EntityNames = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

std::string_view Latin1EntityName(unsigned char code) { return kLatin1EntityNames[code - 0xA0]; }

// Entity written for each byte by EncodeEntities, empty where the byte is kept.
using EncodeTable = std::array<std::string, 256>;

EncodeTable BuildEncodeTable() {
  EncodeTable table;
  for (unsigned code = 0xA1; code <= 0xFF; ++code) {
    // The not sign, the soft hyphen, the acute accent and the pilcrow stay as they are.
    if (code == 0xAC || code == 0xAD || code == 0xB4 || code == 0xB6) continue;
    table[code] = "&" + std::string(Latin1EntityName(static_cast<unsigned char>(code))) + ";";
  }
  table[0x80] = "&euro;";
  table[0x89] = "&permil;";
  table[0x95] = "&bull;";
  table[0x99] = "&trade;";
  table['"'] = "&quot;";
  table['<'] = "&lt;";
  table['>'] = "&gt;";
  return table;
}

const EncodeTable& EncodeEntityTable() {
  static const EncodeTable table = BuildEncodeTable();
  return table;
}

struct RepairRow {
  std::string_view from;
  std::string_view to;
};

// UTF-8 German letters back to Windows-1252, then typographic signs to entities; applied in
// this order.
constexpr std::array<RepairRow, 12> kRepairRows = {{
    {"\xC3\x9C", "\xDC"},
    {"\xC3\xBC", "\xFC"},
    {"\xC3\x84", "\xC4"},
    {"\xC3\xA4", "\xE4"},
    {"\xC3\x96", "\xD6"},
    {"\xC3\xB6", "\xF6"},
    {"\xC3\x9F", "\xDF"},
    {"\x80", "&euro;"},
    {"\x84", "&bdquo;"},
    {"\x93", "&ldquo;"},
    {"\xBB", "&raquo;"},
    {"\xAB", "&laquo;"},
}};

// The rows above as lookups for one pass over a text. The UTF-8 pairs all start with one byte
// (in either letter case), no pair's second byte is that byte, and no row's result can be part
// of another row's match: so a pass from left to right that tries the pairs before the single
// signs gives what applying the rows one after the other gives, without a copy per row.
struct RepairLookup {
  unsigned char lead = 0;                       // the upper case of every pair's first byte
  std::array<std::string_view, 256> pair{};     // results by the upper case of a pair's second byte
  std::array<std::string_view, 256> single{};   // results by the upper case of a single sign
  std::array<bool, 256> mayStartMatch{};        // by the byte itself
  bool onePassGivesTheRowsResult = true;
  bool onlyBytesAbove7F = true;                 // every byte that may start a match
};

constexpr RepairLookup MakeRepairLookup() {
  RepairLookup lookup;
  bool singleSeen = false;
  for (const RepairRow& row : kRepairRows) {
    const unsigned char first = UpperAnsiByte(static_cast<unsigned char>(row.from[0]));
    if (row.from.size() == 2) {
      const unsigned char second = UpperAnsiByte(static_cast<unsigned char>(row.from[1]));
      if (singleSeen || (lookup.lead != 0 && lookup.lead != first) || !lookup.pair[second].empty())
        lookup.onePassGivesTheRowsResult = false;
      lookup.lead = first;
      lookup.pair[second] = row.to;
    } else if (row.from.size() == 1 && lookup.single[first].empty()) {
      singleSeen = true;
      lookup.single[first] = row.to;
    } else {
      lookup.onePassGivesTheRowsResult = false;
    }
  }
  if (!lookup.pair[lookup.lead].empty() || !lookup.single[lookup.lead].empty())
    lookup.onePassGivesTheRowsResult = false;
  for (const RepairRow& row : kRepairRows) {
    for (const char c : row.to) {
      const unsigned char upper = UpperAnsiByte(static_cast<unsigned char>(c));
      if (upper == lookup.lead || !lookup.pair[upper].empty() || !lookup.single[upper].empty())
        lookup.onePassGivesTheRowsResult = false;
    }
  }
  for (int c = 0; c < 256; ++c) {
    const unsigned char upper = UpperAnsiByte(static_cast<unsigned char>(c));
    lookup.mayStartMatch[c] = upper == lookup.lead || !lookup.single[upper].empty();
    if (lookup.mayStartMatch[c] && c < 0x80) lookup.onlyBytesAbove7F = false;
  }
  return lookup;
}

constexpr RepairLookup kRepair = MakeRepairLookup();
static_assert(kRepair.onePassGivesTheRowsResult, "the repair rows need to be applied one after the other");
static_assert(kRepair.onlyBytesAbove7F, "ConvertString skips ASCII text eight bytes at a time");

struct Windows1252Sign {
  std::string_view name;
  unsigned codePoint;  // Unicode
  char code;           // Windows-1252
};

constexpr std::array<Windows1252Sign, 13> kWindows1252Signs = {{
    {"euro", 8364, '\x80'},
    {"sbquo", 8218, '\x82'},
    {"bdquo", 8222, '\x84'},
    {"hellip", 8230, '\x85'},
    {"permil", 8240, '\x89'},
    {"lsquo", 8216, '\x91'},
    {"rsquo", 8217, '\x92'},
    {"ldquo", 8220, '\x93'},
    {"rdquo", 8221, '\x94'},
    {"bull", 8226, '\x95'},
    {"ndash", 8211, '\x96'},
    {"mdash", 8212, '\x97'},
    {"trade", 8482, '\x99'},
}};

struct DecodeRow {
  std::string name;     // "&quot;"
  std::string numeric;  // "&#34;"
  char result;
};

std::vector<DecodeRow> BuildDecodeTable() {
  std::vector<DecodeRow> rows = {
      {"&quot;", "&#34;", '"'},
      {"&amp;", "&#38;", '&'},
      {"&lt;", "&#60;", '<'},
      {"&gt;", "&#62;", '>'},
      {"&nbsp;", "&#160;", ' '},
  };
  for (unsigned code = 161; code <= 255; ++code) {
    std::string name(Latin1EntityName(static_cast<unsigned char>(code)));
    // Older names of the broken bar and the macron, still found in old templates.
    if (code == 0xA6) name = "brkbar";
    if (code == 0xAF) name = "hibar";
    rows.push_back({"&" + name + ";", "&#" + std::to_string(code) + ";", static_cast<char>(code)});
  }
  rows.push_back({"&brvbar;", "&#166;", '\xA6'});
  rows.push_back({"&macr;", "&#175;", '\xAF'});
  // The Windows-1252 signs, which ConvertString itself writes as entities (the euro sign and
  // the quotation marks) and which editors write by name or by Unicode code point.
  for (const Windows1252Sign& sign : kWindows1252Signs) {
    rows.push_back({"&" + std::string(sign.name) + ";", "&#" + std::to_string(sign.codePoint) + ";", sign.code});
  }
  return rows;
}

const std::vector<DecodeRow>& DecodeTable() {
  static const std::vector<DecodeRow> rows = BuildDecodeTable();
  return rows;
}

std::string RemoveAll(std::string_view text, std::string_view characters) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (characters.find(c) == std::string_view::npos) result += c;
  }
  return result;
}

}  // namespace

std::string EncodeEntities(std::string_view text) {
  const EncodeTable& table = EncodeEntityTable();
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    const std::string& entity = table[static_cast<unsigned char>(c)];
    if (entity.empty()) {
      result += c;
    } else {
      result += entity;
    }
  }
  return result;
}

std::string ConvertString(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Most of a text is ASCII, where no match starts.
    for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
      std::memcpy(&word, text.data() + i, 8);
      if ((word & 0x8080808080808080u) != 0) break;
    }
    if (i >= text.size()) break;
    if (!kRepair.mayStartMatch[static_cast<unsigned char>(text[i])]) continue;
    const unsigned char upper = UpperAnsiByte(static_cast<unsigned char>(text[i]));
    std::string_view to;
    std::size_t length = 1;
    if (upper == kRepair.lead && i + 1 < text.size())
      to = kRepair.pair[UpperAnsiByte(static_cast<unsigned char>(text[i + 1]))];
    if (!to.empty()) {
      length = 2;
    } else {
      to = kRepair.single[upper];
      if (to.empty()) continue;
    }
    result.append(text.substr(copied, i - copied)).append(to);
    i += length - 1;
    copied = i + 1;
  }
  result.append(text.substr(copied));
  return result;
}

char EntityToChar(std::string_view entity) {
  // Every name and number of the rows, the first row's result where two rows share one: a
  // text version of a thousand blocks looks up thousands of entities.
  static const std::unordered_map<std::string_view, char> results = [] {
    std::unordered_map<std::string_view, char> map;
    for (const DecodeRow& row : DecodeTable()) {
      map.try_emplace(row.name, row.result);
      map.try_emplace(row.numeric, row.result);
    }
    return map;
  }();
  const auto found = results.find(entity);
  return found == results.end() ? ' ' : found->second;
}

namespace {

// Tag names are ASCII whatever the locale says of the bytes above 7F.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True for the tags that end a line of text: br, /p, /div, /li, /tr and /h1 to /h6, in any
// letter case, with attributes or a closing "/" ("<BR/>", "</p >", "<br clear=all>").
bool EndsALine(std::string_view tag) {
  std::size_t nameEnd = tag.empty() || tag[0] != '/' ? 0 : 1;
  while (nameEnd < tag.size() && IsAsciiLetterOrDigit(tag[nameEnd])) ++nameEnd;
  if (nameEnd < tag.size() && tag[nameEnd] != '/' && static_cast<unsigned char>(tag[nameEnd]) > 0x20) return false;
  const std::string name = LowerAscii(tag.substr(0, nameEnd));
  if (name == "br" || name == "/p" || name == "/div" || name == "/li" || name == "/tr") return true;
  return name.size() == 3 && name[0] == '/' && name[1] == 'h' && name[2] >= '1' && name[2] <= '6';
}

// Finds, for a "<", whether a ">" follows on the same line. The two positions found are kept
// and only searched again once the scan has passed them, so the whole text is searched once.
class SameLineCloser {
 public:
  explicit SameLineCloser(std::string_view text) : text_(text) {}

  bool After(std::size_t position) {
    if (nextCloser_ != std::string_view::npos && nextCloser_ <= position) nextCloser_ = text_.find('>', position);
    if (nextLineEnd_ != std::string_view::npos && nextLineEnd_ <= position)
      nextLineEnd_ = FindLineBreak(text_, position);
    return nextCloser_ != std::string_view::npos && nextCloser_ < nextLineEnd_;
  }

 private:
  std::string_view text_;
  std::size_t nextCloser_ = 0;
  std::size_t nextLineEnd_ = 0;
};

// Which bytes a search by FindAnyOf stops at.
using ByteSet = std::array<bool, 256>;

constexpr ByteSet MakeByteSet(std::string_view bytes) {
  ByteSet set{};
  for (const char c : bytes) set[static_cast<unsigned char>(c)] = true;
  return set;
}

constexpr ByteSet kChangesText = MakeByteSet("{<&");
constexpr ByteSet kEndsMarkup = MakeByteSet(">}");

// The position of the first byte of the set at or after from; the text's size when none.
std::size_t FindAnyOf(std::string_view text, std::size_t from, const ByteSet& set) {
  while (from < text.size() && !set[static_cast<unsigned char>(text[from])]) ++from;
  return from;
}

}  // namespace

namespace {

// Entities are collected up to this many characters after the "&".
constexpr std::size_t kEntityScan = 8;

// Html2TextInPlace for a text that starts inside markup or not; returns whether it ends inside.
bool StripMarkupInPlace(std::string& text, bool insideMarkup) {
  constexpr std::size_t kNoTag = std::string_view::npos;
  // What is written never overtakes what is read: text is kept as it is, markup and entities
  // only shrink, and a tag that ends a line ("<br>" at least) gives two characters.
  const std::string_view html(text);
  char* const written = text.data();
  std::size_t out = 0;
  auto put = [&](std::string_view piece) {
    if (written + out != piece.data()) std::memmove(written + out, piece.data(), piece.size());
    out += piece.size();
  };
  SameLineCloser closer(html);
  std::size_t tagStart = kNoTag;  // just after the "<" that opened the markup
  std::size_t pos = 0;
  while (pos < html.size()) {
    // Only "{", "<" and "&" change anything in text, and only ">" and "}" in markup: what
    // lies before the next of them is kept, or dropped, as a whole.
    const std::size_t next = FindAnyOf(html, pos, insideMarkup ? kEndsMarkup : kChangesText);
    if (!insideMarkup) put(html.substr(pos, next - pos));
    pos = next;
    if (pos >= html.size()) break;

    const char c = html[pos++];
    if (!insideMarkup && c == '{') insideMarkup = true;
    // A "<" without a ">" later on its line is text: one stray "<" in a headline would
    // otherwise swallow the newsletter up to the next tag.
    if (!insideMarkup && c == '<' && closer.After(pos)) {
      insideMarkup = true;
      tagStart = pos;
    }
    char last = c;
    if (!insideMarkup && c == '&') {
      // The collected characters are not looked at for markup: "&x <b>" hides no tag.
      const std::size_t begin = pos - 1;
      for (std::size_t taken = 0; taken < kEntityScan && pos < html.size(); ++taken) {
        if (html[pos++] == ';') break;
      }
      const std::string_view sequence = html.substr(begin, pos - begin);
      last = sequence.back();
      if (last == ';') {
        written[out++] = EntityToChar(sequence);
      } else {
        put(sequence);
      }
    } else if (!insideMarkup) {
      written[out++] = c;
    }
    if (insideMarkup && (last == '>' || last == '}')) {
      // Readers of the plain text see paragraphs, line breaks, list items and headings as lines.
      if (last == '>' && tagStart != kNoTag && EndsALine(html.substr(tagStart, pos - 1 - tagStart))) put("\r\n");
      insideMarkup = false;
      tagStart = kNoTag;
    }
  }
  text.resize(out);
  return insideMarkup;
}

}  // namespace

void Html2TextInPlace(std::string& text) { StripMarkupInPlace(text, false); }

PlainTextStream::PlainTextStream(std::function<void(std::string_view)> takePlainText)
    : takePlainText_(std::move(takePlainText)) {
  pending_.reserve(kBatchBytes + 4096);
}

void PlainTextStream::AddLine(std::string_view line) {
  pending_.append(line).append("\r\n");
  // A batch ends after a line break, where no "<" markup is open (its ">" is on its own
  // line), and no entity whose characters could run on into the next batch starts in its
  // last few characters: converted alone it gives what it gives within the whole text.
  if (pending_.size() >= kBatchBytes &&
      pending_.find('&', pending_.size() - std::min(pending_.size(), kEntityScan)) == std::string::npos)
    Convert();
}

void PlainTextStream::Finish() { Convert(); }

void PlainTextStream::Convert() {
  insideMarkup_ = StripMarkupInPlace(pending_, insideMarkup_);
  takePlainText_(pending_);
  pending_.clear();  // keeps its room: every batch lands in the same memory
}

std::string Html2TextString(std::string_view html) {
  std::string text(html);
  Html2TextInPlace(text);
  return text;
}

void HTML2Text(const std::filesystem::path& inputFile, const std::filesystem::path& outputFile) {
  const std::optional<std::string> html = ReadFileBytes(inputFile);
  if (!html) throw std::runtime_error("Cannot read the file " + inputFile.string());
  if (const Outcome written = WriteFileAtomically(outputFile, Html2TextString(*html)); !written) {
    throw std::runtime_error("Cannot write the file " + outputFile.string() + ": " + FailureSentence(written));
  }
}

std::string CleanLink(std::string_view link) {
  // Characters that end or break an address in the generated href, and the degree and
  // superscript signs that slip in from German keyboards.
  return Trim(RemoveAll(link, "\"{}\xB0\xB2\xB3*\x80'"));
}

std::string Check3D(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == '=') {
      result += "=3D";
    } else {
      result += c;
    }
  }
  return result;
}

namespace {

bool HasScheme(std::string_view link) {
  const std::string upper = UpperAscii(link);
  return Contains(upper, "HTTP://") || Contains(upper, "HTTPS://") || Contains(upper, "MAILTO:");
}

bool IsNetworkPath(std::string_view link) { return Contains(link, "\\\\"); }

}  // namespace

std::string NormalizeHtmlLink(std::string_view link) {
  const std::string t = Trim(link);
  if (Contains(t, "@")) {
    // Any address with "@" counts as a mail address here, even a web address that has one.
    if (Contains(LowerAscii(t), "mailto:")) return t;
    return "mailto:" + t;
  }
  if (IsNetworkPath(t)) return t;
  if (!HasScheme(t)) return "http://" + t;
  return t;
}

std::string NormalizeTextLink(std::string_view link) {
  const std::string t(link);
  if (Contains(t, "@") && !Contains(UpperAscii(t), "HTTP")) {
    if (Contains(LowerAscii(t), "mailto:")) return Check3D(t);
    return "mailto:" + Check3D(t);
  }
  if (IsNetworkPath(t)) return t;
  if (!HasScheme(t)) return "http://" + Check3D(t);
  // A mail link with a subject is already written as the mail program wants it.
  if (Contains(t, "Subject")) return t;
  return Check3D(t);
}

std::string ColorToHtmlHex(ColorValue color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu);
  return text;
}

bool HtmlHexToColor(std::string_view text, ColorValue& color) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  const std::optional<unsigned char> red = HexByte(text, 0);
  const std::optional<unsigned char> green = HexByte(text, 2);
  const std::optional<unsigned char> blue = HexByte(text, 4);
  if (!red || !green || !blue) return false;
  color = *red + *green * 256 + *blue * 65536;
  return true;
}

std::string RandomAlphaNum(int n) {
  static constexpr std::string_view kCharacters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Seeded once, so that two names drawn within the same clock tick still differ.
  thread_local std::mt19937 generator(
      static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
  std::string result;
  for (int i = 0; i < n; ++i) result += kCharacters[pick(generator)];
  return result;
}

}  // namespace brevora
