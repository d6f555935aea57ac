// The newsletter as an RSS 2.0 feed in UTF-8. Values are escaped for XML so that the feed
// stays well-formed whatever the user typed; the lines are otherwise as feed readers have them.
#include "compose/RssFeed.h"

#include <cstdlib>

#include "compose/TextConversion.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"
#include "platform/CodePage.h"

namespace brevora {

namespace {

// The program's Windows-1252 text as UTF-8 for the feed. XML has no place for the bytes
// Windows-1252 leaves unused nor for control characters other than tab and line breaks, not
// even as character references, so they become "?".
std::string FeedText(std::string_view value) {
  std::string out;
  out.reserve(value.size() + value.size() / 8);
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const bool control = byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n';
    if (control || IsUnusedWindows1252Byte(byte))
      out.push_back('?');
    else
      AppendUtf8(out, Windows1252CodePoint(byte));
  }
  return out;
}

void AppendXmlText(ChunkedText& out, std::string_view windows1252) {
  const std::string text = FeedText(windows1252);
  const std::string_view value = text;
  std::size_t from = 0;
  for (std::size_t at = value.find_first_of("&<>"); at != std::string_view::npos;
       at = value.find_first_of("&<>", from)) {
    out.Append(value.substr(from, at - from));
    out.Append(value[at] == '&' ? "&amp;" : value[at] == '<' ? "&lt;" : "&gt;");
    from = at + 1;
  }
  out.Append(value.substr(from));
}

// A "]]>" inside the text would end the CDATA section early: it is split across two sections.
void AppendCData(ChunkedText& out, std::string_view windows1252) {
  const std::string text = FeedText(windows1252);
  const std::string_view value = text;
  out.Append("<![CDATA[");
  std::size_t from = 0;
  for (std::size_t at = value.find("]]>"); at != std::string_view::npos; at = value.find("]]>", from)) {
    out.Append(value.substr(from, at - from)).Append("]]]]><![CDATA[>");
    from = at + 3;
  }
  out.Append(value.substr(from)).Append("]]>");
}

// One line: its pieces with the values escaped for XML, then CR LF.
void AddXmlLine(ChunkedText& out, std::string_view open, std::string_view value, std::string_view close) {
  out.Append(open);
  AppendXmlText(out, value);
  out.Append(close).Append("\r\n");
}

void WriteRssFeed(const ComposeInput& input, const std::tm& now, ChunkedText& out) {
  const NewsletterDesign& s = input.design;
  const std::string date = RFC822Date(now);
  std::size_t blockBytes = 0;
  for (const std::string_view file : input.blocks) blockBytes += file.size();
  // In memory the feed is about as long as the blocks plus the tags of each item.
  out.Reserve(4096 + blockBytes + input.blocks.size() * 384);
  auto add = [&out](std::string_view line) { out.Append(line).Append("\r\n"); };
  add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  add("<rss version=\"2.0\">");
  add("  <channel>");
  AddXmlLine(out, "  <title>", s.subject, "</title>");
  AddXmlLine(out, "  <link>", NormalizeTextLink(s.homePage), "</link>");
  AddXmlLine(out, "  <description>", s.headerLine + " " + s.secondHeadline, "</description>");
  add("  <language>de-de</language>");
  AddXmlLine(out, "  <copyright>", s.homePage, "</copyright>");
  out.Append("  <pubDate>").Append(date).Append("</pubDate>\r\n");
  for (const std::string_view file : input.blocks) {
    const OutputBlock block = ReadBlockForOutput(file, input.programDir);
    add("    <item>");
    AddXmlLine(out, "        <title>", block.Headline, "</title>");
    out.Append("        <description>");
    AppendCData(out, TrimView(block.TextHtml));
    out.Append("</description>\r\n");
    if (!TrimView(block.LinkUrl).empty()) {
      const std::string link = NormalizeTextLink(block.LinkUrl);
      AddXmlLine(out, "        <link>", link, "</link>");
      AddXmlLine(out, "        <guid isPermaLink=\"true\">", link, "</guid>");
    }
    // One generation time for all items: they would differ by the seconds the run takes.
    out.Append("        <pubDate>").Append(date).Append("</pubDate>\r\n");
    add("    </item>");
  }
  add("</channel>");
  add("</rss>");
}

}  // namespace

std::string RFC822Date(const std::tm& t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The weekday is worked out from the date, so a time given without it is still right.
  std::tm normalized = t;
  timegm(&normalized);
  // The offset from UTC in force at that local time (TZ); at a clock change the C library
  // chooses, for a time that happens twice or not at all.
  std::tm local = t;
  local.tm_isdst = -1;
  const long offset = mktime(&local) == static_cast<std::time_t>(-1) ? 0 : local.tm_gmtoff;
  const long minutes = std::labs(offset) / 60;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[normalized.tm_wday % 7],
                t.tm_mday, kMonths[((t.tm_mon % 12) + 12) % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return buffer;
}

std::string ComposeRssFeed(const ComposeInput& input, const std::tm& now) {
  ChunkedText feed;
  WriteRssFeed(input, now, feed);
  return feed.Take();
}

Outcome BuildRssFeed(const ComposeInput& input, const std::filesystem::path& outputFile, const std::tm& now) {
  return WriteFileInChunks(outputFile, [&](ChunkedText& feed) {
    WriteRssFeed(input, now, feed);
    return Outcome();
  });
}

}  // namespace brevora
