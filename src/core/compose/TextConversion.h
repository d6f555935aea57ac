// Character, entity, link and colour conversions shared by the HTML page, the text version,
// the RSS feed and the editors. All text is single-byte Windows-1252 held in std::string.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brevora {

// Replaces Latin-1 letters and signs, four Windows-1252 signs, the double quote, "<" and ">"
// by HTML entity names. "&" itself is kept, so existing entities survive.
std::string EncodeEntities(std::string_view text);

// Repairs German umlauts that arrived UTF-8 encoded and replaces five typographic characters
// by entities. Matching ignores case as Windows-1252 upper-casing defines it.
std::string ConvertString(std::string_view text);

// One entity sequence including "&" and ";" to one character; unknown sequences give a blank.
char EntityToChar(std::string_view entity);

// Strips markup ("<...>" and "{...}") and decodes entities, keeping line breaks as they are.
std::string Html2TextString(std::string_view html);
// The same on a text of its own, which it replaces, without a second copy of a long text.
void Html2TextInPlace(std::string& text);

// Html2TextString of a text given line by line (each line taken to end with CR LF), handed
// on in pieces as it is converted, so that a long text is never held whole; the pieces
// together are what Html2TextString of the whole text gives.
class PlainTextStream {
 public:
  explicit PlainTextStream(std::function<void(std::string_view)> takePlainText);
  void AddLine(std::string_view line);
  void Finish();  // hands on the rest

 private:
  static constexpr std::size_t kBatchBytes = 32 * 1024;
  void Convert();
  std::function<void(std::string_view)> takePlainText_;
  std::string pending_;
  bool insideMarkup_ = false;
};

// Reads inputFile, writes Html2TextString of it to outputFile (atomically).
// Throws std::runtime_error with a readable message when a file cannot be read or written.
void HTML2Text(const std::filesystem::path& inputFile, const std::filesystem::path& outputFile);

// Removes characters that break a link address, then trims.
std::string CleanLink(std::string_view link);

// Writes every "=" as "=3D".
std::string Check3D(std::string_view text);

// Link address for the generated HTML page (trims, adds "mailto:" or "http://").
std::string NormalizeHtmlLink(std::string_view link);

// Link address for the text version, the RSS feed and the hyperlink tool.
std::string NormalizeTextLink(std::string_view link);

// Colour value with red in the low byte, green next, blue third, as in the design settings.
using ColorValue = std::uint32_t;

// "#RRGGBB" with upper-case digits; the top byte is ignored.
std::string ColorToHtmlHex(ColorValue color);

// Parses "#RRGGBB" or "RRGGBB" into color. Returns false (and leaves color unchanged) when
// the text does not parse; the caller decides whether to beep.
bool HtmlHexToColor(std::string_view text, ColorValue& color);

// n random characters out of 0-9, A-Z, a-z.
std::string RandomAlphaNum(int n);

}  // namespace brevora
