// The newsletter as an RSS 2.0 feed. Values are escaped for XML so that the feed stays
// well-formed whatever the user typed; the lines are otherwise as feed readers have them.
#include "compose/RssFeed.h"

#include "compose/TextConversion.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

std::string XmlText(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// A "]]>" inside the text would end the CDATA section early: it is split across two sections.
std::string CData(std::string_view value) {
  return "<![CDATA[" + ReplaceAll(value, "]]>", "]]]]><![CDATA[>") + "]]>";
}

}  // namespace

std::string RFC822Date(const std::tm& t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The weekday is worked out from the date, so a time given without it is still right.
  std::tm copy = t;
  copy.tm_isdst = -1;
  std::tm normalized = copy;
  timegm(&normalized);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s, %d %s %04d %02d:%02d:%02d +0200", kDays[normalized.tm_wday % 7],
                t.tm_mday, kMonths[((t.tm_mon % 12) + 12) % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return buffer;
}

std::string ComposeRssFeed(const ComposeInput& input, const std::tm& now) {
  const TNewsletterSettings& s = input.settings;
  const std::string date = RFC822Date(now);
  std::size_t blockBytes = 0;
  for (const std::string& file : input.blocks) blockBytes += file.size();
  // One text, reserved once: the feed is about as long as the blocks plus a few tags each.
  std::string lines;
  lines.reserve(4096 + blockBytes + input.blocks.size() * 256);
  auto add = [&lines](std::string_view line) { lines.append(line).append("\r\n"); };
  add("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  add("<rss version=\"2.0\">");
  add("  <channel>");
  add("  <title>" + XmlText(s.Berteff) + "</title>");
  add("  <link>" + XmlText(NormalizeTextLink(s.ImpressumURL)) + "</link>");
  add("  <description>" + XmlText(s.Titel1 + " " + s.Titel2) + "</description>");
  add("  <language>de-de</language>");
  add("  <copyright>" + XmlText(s.ImpressumURL) + "</copyright>");
  add("  <pubDate>" + date + "</pubDate>");
  for (const std::string& file : input.blocks) {
    const OutputBlock block = ReadBlockForOutput(file, input.programDir);
    add("    <item>");
    add("        <title>" + XmlText(block.Headline) + "</title>");
    add("        <description>" + CData(Trim(block.TextHtml)) + "</description>");
    if (!Trim(block.LinkUrl).empty()) {
      const std::string link = XmlText(NormalizeTextLink(block.LinkUrl));
      add("        <link>" + link + "</link>");
      add("        <guid isPermaLink=\"true\">" + link + "</guid>");
    }
    // One generation time for all items: they would differ by the seconds the run takes.
    add("        <pubDate>" + date + "</pubDate>");
    add("    </item>");
  }
  add("</channel>");
  add("</rss>");
  return lines;
}

std::string BuildRssFeed(const ComposeInput& input, const std::filesystem::path& outputFile, const std::tm& now) {
  return WriteFileAtomically(outputFile, ComposeRssFeed(input, now));
}

}  // namespace brevora
