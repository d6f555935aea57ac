// The phone layout's head lines and attributes, and the language the page names.
#include "compose/PhoneLayout.h"

#include <set>
#include <string_view>

#include "platform/TextUtils.h"

namespace brevora {

bool PhoneLayoutOn(const NewsletterDesign& design) { return design.optimisedForPhones; }

const std::vector<std::string>& PhoneHeadLines() {
  // On a narrow screen the 600-pixel tables take the screen's width, a block's row becomes a
  // table of its own whose picture cell is its head group (on top, whichever side it stands on
  // at full width) and whose text cell is its foot group, pictures shrink to the width, and
  // the small font sizes of the page grow to the smallest size read comfortably on a phone.
  // Row groups are the reordering that phones' mail programs have long supported; a block
  // row's own spacing is dropped, the block table's spacing stays around it.
  static const std::vector<std::string> lines = [] {
    const std::string minText = std::to_string(kPhoneMinTextPixels) + "px";
    const std::string full = kPhoneFullWidth;
    const std::string block = kPhoneBlock;
    const std::string text = kPhoneText;
    const std::string picture = kPhonePicture;
    return std::vector<std::string>{
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<style type=\"text/css\">",
        "@media screen and (max-width: " + std::to_string(kPhoneLayoutMaxWidth) + "px) {",
        "table." + full + " { width: 100% !important; }",
        "tr." + block + " { display: table !important; width: 100% !important; border-spacing: 0 !important; }",
        "td." + picture + " { display: table-header-group !important; }",
        "td." + text + " { display: table-footer-group !important; }",
        "td." + picture + " img { display: block !important; margin: 0 0 10px 0 !important; }",
        "img { max-width: 100% !important; height: auto !important; }",
        "font[size=\"1\"], font[size=\"2\"], font[size=\"-1\"], font[size=\"-2\"], font[size=\"-3\"], small { "
        "font-size: " + minText + " !important; }",
        "}",
        "</style>",
    };
  }();
  return lines;
}

std::string PhoneTableAttributes(const std::string& classes) {
  std::string attributes = " role=\"presentation\"";
  if (!classes.empty()) attributes += " class=\"" + classes + "\"";
  return attributes;
}

namespace {

bool IsWordByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

// Counts the words of text (markup skipped) that are common words of German and of English.
void CountWords(std::string_view text, int& german, int& english) {
  // Short words that nearly every sentence has and the other language does not use.
  static const std::set<std::string, std::less<>> germanWords = {
      "der", "die", "das", "und", "ist", "nicht", "mit", "f\xFCr", "sie", "wir", "ihr", "ihre", "ihren", "ein",
      "eine", "einen", "zu", "den", "dem", "auf", "von", "im", "bei", "auch", "uns", "unser", "unsere", "noch",
      "aus", "wie", "sind", "oder", "wird", "jetzt", "hier", "neue", "neu", "mehr", "\xFC" "ber"};
  static const std::set<std::string, std::less<>> englishWords = {
      "the", "and", "is", "are", "not", "with", "for", "you", "your", "we", "our", "this", "that", "from",
      "will", "be", "can", "now", "new", "more", "all", "here", "us", "of", "to", "at", "on", "it", "its"};
  bool inTag = false;
  std::string word;
  auto endWord = [&] {
    if (word.empty()) return;
    if (germanWords.count(word)) ++german;
    if (englishWords.count(word)) ++english;
    word.clear();
  };
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (inTag) {
      inTag = c != '>';
      continue;
    }
    if (c == '<') {
      endWord();
      inTag = true;
    } else if (IsWordByte(c)) {
      word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c));
    } else {
      endWord();
    }
  }
  endWord();
}

}  // namespace

std::string NewsletterLanguage(const ComposeInput& input) {
  const NewsletterDesign& s = input.design;
  int german = 0;
  int english = 0;
  for (const std::string* text : {&s.subject, &s.headerLine, &s.secondHeadline, &s.imprintText})
    CountWords(*text, german, english);
  for (const std::string_view blockFile : input.blocks) {
    const OutputBlock block = ReadBlockForOutput(blockFile, input.programDir);
    CountWords(block.Headline, german, english);
    CountWords(block.TextHtml, german, english);
    CountWords(block.LinkText, german, english);
  }
  return english > german ? "en" : "de";
}

}  // namespace brevora
