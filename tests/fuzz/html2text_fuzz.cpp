// Fuzzes the text conversions with arbitrary bytes and checks the properties they promise:
// markup stripping never grows the text, the umlaut repair is complete after one pass, and the
// entity and link cleaning leave none of the characters they remove.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "compose/TextConversion.h"

using brevora::fuzz::Require;

namespace {

bool HasAnyOf(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  const std::string input(reinterpret_cast<const char*>(data), size);

  // Every entity decodes to one character and every kept sequence is copied, so the text
  // can only shrink.
  Require(Html2TextString(input).size() <= input.size());

  const std::string converted = ConvertString(input);
  Require(!HasAnyOf(converted, "\x80\x84\x93\xAB\xBB"));
  Require(ConvertString(converted) == converted);

  const std::string encoded = EncodeEntities(input);
  Require(!HasAnyOf(encoded, "\"<>\x80\x89\x95\x99"));

  const std::string cleaned = CleanLink(input);
  Require(!HasAnyOf(cleaned, "\"{}\xB0\xB2\xB3*\x80'"));
  Require(cleaned.empty() || (static_cast<unsigned char>(cleaned.front()) > 0x20 &&
                              static_cast<unsigned char>(cleaned.back()) > 0x20));

  NormalizeTextLink(input);
  NormalizeHtmlLink(input);
  NormalizeHtmlLink(cleaned);
  return 0;
}
