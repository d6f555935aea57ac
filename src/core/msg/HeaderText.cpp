// Header texts made safe to write.
#include "msg/HeaderText.h"

#include <cctype>

#include "msg/CodePages.h"

namespace brevora {

std::string AsUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A nonzero length means a whole valid UTF-8 sequence starts at i and is copied unchanged.
    // Otherwise that one byte is read as a Windows-1252 character and re-encoded, so the result is
    // always valid UTF-8 and the same input always gives the same output.
    if (const std::size_t length = ReadUtf8Char(text, i).length) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      AppendUtf8(out, Windows1252CodePoint(static_cast<unsigned char>(text[i])));
      ++i;
    }
  }
  return out;
}

std::string OneLineHeaderText(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char32_t cp : Utf8ToCodePoints(AsUtf8(text))) {
    bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
    if (control || cp == ' ') {
      // Blanks and controls are never written here, only remembered, and only once something has
      // been written. Leading blanks are therefore dropped, a run becomes one blank, and a
      // trailing run is never written: "  a \n b " gives "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    AppendUtf8(out, cp);
  }
  return out;
}

std::string SubjectLine(std::string_view text) {
  std::u32string points = Utf8ToCodePoints(AsUtf8(text));
  std::string out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    char32_t cp = points[i];
    if (cp == '\r' || cp == '\n') {
      // CR LF counts as one break. A break followed by a blank or tab is a fold and vanishes,
      // keeping the blank after it: "Hi\r\n there" gives "Hi there". Any other break becomes one
      // blank.
      if (cp == '\r' && i + 1 < points.size() && points[i + 1] == '\n') ++i;
      bool folded = i + 1 < points.size() && (points[i + 1] == ' ' || points[i + 1] == '\t');
      if (folded) continue;
      cp = ' ';
    }
    // Unlike OneLineHeaderText, a tab is kept as it is here.
    bool control =
        (cp < 0x20 && cp != '\t') || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
    if (control) cp = ' ';
    if (out.empty() && (cp == ' ' || cp == '\t')) continue;
    AppendUtf8(out, cp);
  }
  return out;
}

bool IsMailboxAddress(std::string_view address) {
  std::size_t at = address.rfind('@');
  // The last '@' splits the address, so "a@b@c" has the local part "a@b", which the check further
  // on rejects. This check also ensures both parts are non-empty, which the front() and back()
  // calls below rely on.
  if (at == std::string_view::npos || at == 0 || at + 1 >= address.size() || address.size() > 320) return false;
  std::string_view local = address.substr(0, at);
  std::string_view domain = address.substr(at + 1);
  for (char c : address) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '<' || c == '>' || c == ',' || c == ';' || c == '(' || c == ')' ||
        c == '[' || c == ']' || c == '\\' || c == '"' || c == ':')
      return false;
  }
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
  for (char c : local)
    if (c == '@' || static_cast<unsigned char>(c) >= 0x80) return false;
  if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos) return false;
  for (char c : domain)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80))
      return false;
  return true;
}

}  // namespace brevora
