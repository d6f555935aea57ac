// The content part of the newsletter check: everything that can be found without the network.
#include "check/NewsletterCheck.h"

#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>

#include "check/AccessibilityFindings.h"
#include "check/HtmlScan.h"
#include "compose/NewsletterHtml.h"
#include "compose/PagePictures.h"
#include "compose/PictureFiles.h"
#include "compose/TextConversion.h"
#include "compose/TextVersion.h"
#include "mail/HtmlPictureReferences.h"
#include "mail/MailText.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

using Findings = std::vector<CheckFinding>;

// Content findings carry no detail; only the web and contrast findings fill it.
void Add(Findings& findings, FindingKind kind, FixLocation where, std::string subject = {}, std::int64_t value = 0) {
  findings.push_back({kind, where, std::move(subject), value, {}});
}

// Block 0 stands for a place outside the blocks; blocks are numbered from 1.
FixLocation At(FixPlace place, int block = 0) { return {place, block}; }

// The visible text of a piece of HTML, with non-breaking blanks counted as blanks.
std::string VisibleText(std::string_view html) { return Trim(ReplaceAll(Html2TextString(html), "\xA0", " ")); }

// ---- pictures ------------------------------------------------------------------------

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  // Most significant byte first: {0x02, 0x58} gives 600.
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

// Walks the JPEG segments up to the frame header, which holds the size.
int JpegWidth(std::ifstream& file) {
  // Starts after the two-byte start marker. Each segment is FF, a marker and a two-byte length
  // that counts itself. The limit of 10000 segments bounds the walk over a damaged file.
  file.seekg(2);
  std::array<unsigned char, 9> head{};
  for (int segments = 0; segments < 10000; ++segments) {
    if (!file.read(reinterpret_cast<char*>(head.data()), 4)) return -1;
    if (head[0] != 0xFF) return -1;
    const unsigned char marker = head[1];
    if (marker == 0xFF) {  // fill byte: the marker follows
      // Goes back three of the four bytes read, so the second FF becomes the first byte of the
      // next segment.
      file.seekg(-3, std::ios::cur);
      continue;
    }
    const std::uint32_t length = BigEndian(head.data() + 2, 2);
    // Start-of-frame markers run from C0 to CF, except C4, C8 and CC, which share that range but
    // hold no frame header.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // The frame header holds precision (1 byte), height (2) and width (2), so the width is bytes
      // 3 and 4.
      if (!file.read(reinterpret_cast<char*>(head.data()), 5)) return -1;
      return static_cast<int>(BigEndian(head.data() + 3, 2));
    }
    if (length < 2) return -1;
    // Skips the segment's body; the length includes the two length bytes already read.
    file.seekg(length - 2, std::ios::cur);
  }
  return -1;
}

// ---- links ---------------------------------------------------------------------------

// A link of the newsletter with the place it comes from.
struct LinkUse {
  // The address as the page will hold it.
  std::string href;
  // The link's visible text; empty for the contact address and the home page, which then never
  // count as vague.
  std::string text;
  FixLocation where;
};

void AddHtmlLinks(std::vector<LinkUse>& links, std::string_view html, FixLocation where) {
  for (HtmlLink& link : FindLinks(html)) {
    // The page holds the address as HTML: "&amp;" in it is a plain "&".
    links.push_back({Trim(ReplaceAll(link.href, "&amp;", "&")), std::move(link.text), where});
  }
}

// Links in page order: header lines, then each block's headline, text and block link, then the
// imprint, contact address, home page and unsubscribe link. Findings follow this order.
std::vector<LinkUse> CollectLinks(const CheckInput& input) {
  const NewsletterDesign& s = input.compose.design;
  std::vector<LinkUse> links;
  AddHtmlLinks(links, s.headerLine, At(FixPlace::HeaderLine));
  AddHtmlLinks(links, s.secondHeadline, At(FixPlace::SecondHeadline));
  for (const CheckedBlock& checked : input.blocks) {
    const OutputBlock& b = checked.block;
    AddHtmlLinks(links, b.Headline, At(FixPlace::BlockHeadline, checked.number));
    AddHtmlLinks(links, b.TextHtml, At(FixPlace::BlockText, checked.number));
    // The page shows the block link under the text (with a link text) and on the picture.
    if (!b.LinkUrl.empty() && (!b.LinkText.empty() || !b.PictureFile.empty()))
      links.push_back({NormalizeHtmlLink(CleanLink(b.LinkUrl)), b.LinkText, At(FixPlace::BlockLinkAddress, checked.number)});
  }
  AddHtmlLinks(links, s.imprintText, At(FixPlace::ImprintText));
  AddHtmlLinks(links, s.imprintExtra, At(FixPlace::ImprintExtra));
  // The contact address becomes a mailto: link, so ClassifyLink sends it to the mail address
  // check.
  if (!Trim(s.contactAddress).empty())
    links.push_back({"mailto:" + Trim(s.contactAddress), {}, At(FixPlace::ContactAddress)});
  if (!Trim(s.homePage).empty()) links.push_back({NormalizeHtmlLink(s.homePage), {}, At(FixPlace::HomePage)});
  // Only a complete unsubscribe pair is a link; CheckFooter reports a missing half.
  if (!Trim(s.unsubscribeText).empty() && !Trim(s.unsubscribeLink).empty())
    links.push_back({NormalizeHtmlLink(s.unsubscribeLink), s.unsubscribeText, At(FixPlace::UnsubscribeLink)});
  return links;
}

// WebAddress goes to the network check, MailAddress to IsMailAddress, Skipped to no check, and
// Invalid to a finding.
enum class LinkForm { WebAddress, MailAddress, Skipped, Invalid };

// Only text is lower-cased, so prefix must be given in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && LowerAscii(text.substr(0, prefix.size())) == prefix;
}

// "#top" is Skipped, and "mailto:" followed by anything is MailAddress. An http or https link with
// an empty host, or with a blank, tab or line break anywhere, is Invalid.
LinkForm ClassifyLink(const std::string& href) {
  if (href.empty()) return LinkForm::Invalid;
  if (href[0] == '#') return LinkForm::Skipped;  // a jump inside the newsletter
  if (StartsWithIgnoreCase(href, "mailto:")) return LinkForm::MailAddress;
  if (StartsWithIgnoreCase(href, "http://") || StartsWithIgnoreCase(href, "https://")) {
    const std::size_t hostStart = href.find("//") + 2;
    const std::size_t hostEnd = href.find_first_of("/?#", hostStart);
    // The host runs from after "//" to the first '/', '?' or '#', or to the end.
    const std::string host = href.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty() || host.find_first_of(" \t\"<>\\") != std::string::npos) return LinkForm::Invalid;
    if (href.find_first_of(" \t\r\n") != std::string::npos) return LinkForm::Invalid;
    return LinkForm::WebAddress;
  }
  // Other schemes (tel:, ftp:, sms:) are left to the reader's programs.
  const std::size_t colon = href.find(':');
  // A scheme needs its colon after at least two characters and before any '/', '.' or '@'.
  // "tel:123" passes; a drive path like "c:\x" (colon at 1) does not, and neither does a host with
  // a port but no scheme (a dot before the colon).
  if (colon != std::string::npos && colon > 1 && href.find_first_of("/.@") > colon) return LinkForm::Skipped;
  return LinkForm::Invalid;  // no scheme: mail programs open such a link nowhere
}

// Normalises before an exact match: upper case, trimmed, trailing punctuation from a fixed set
// stripped, and runs of blanks collapsed. "Click  here!" matches "CLICK HERE", while "click here
// for the programme" does not, and an empty text never does.
bool IsVagueLinkText(const std::string& text) {
  static const std::set<std::string> vague = {
      "HIER", "HIER KLICKEN", "KLICKEN SIE HIER", "BITTE HIER KLICKEN", "KLICK HIER", "HIER ENTLANG", "HIERHER",
      "LINK", "DIESER LINK", "MEHR", "CLICK HERE", "CLICK", "HERE", "THIS LINK", "MORE", "PLEASE CLICK HERE",
      "WEITERLESEN", "MEHR LESEN", "MEHR INFOS", "READ MORE", "LEARN MORE", "MORE INFO"};
  std::string t = UpperAnsi(Trim(ReplaceAll(text, "\xA0", " ")));
  while (!t.empty() && std::string_view("!.:>\x85\xBB").find(t.back()) != std::string_view::npos) t.pop_back();
  std::string collapsed;
  for (char c : Trim(t)) {
    if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
    collapsed += c;
  }
  return vague.count(collapsed) > 0;
}

// ---- placeholders --------------------------------------------------------------------

// The mail-merge placeholders are "$ANREDE" and "$NAME", in capitals, apart from each other.
void CheckPlaceholders(Findings& findings, std::string_view text, FixLocation where) {
  // Each '$' starts a word of ASCII letters. The word is flagged when it is ANREDE or NAME in the
  // wrong case ("$Name"), or when two are written together: "$ANREDENAME" or "$ANREDE$NAME". The
  // latter is reported whole, from the first '$' to the end of the second word. "$ANREDE $NAME"
  // gives nothing, and "$NAMEN" is no placeholder and is passed over.
  for (std::size_t pos = text.find('$'); pos != std::string_view::npos; pos = text.find('$', pos + 1)) {
    std::size_t end = pos + 1;
    while (end < text.size() && IsAsciiLetter(text[end])) ++end;
    const std::string_view word = text.substr(pos + 1, end - pos - 1);
    const std::string upper = UpperAscii(word);
    const bool placeholder = upper == "ANREDE" || upper == "NAME";
    const bool joined = upper == "ANREDENAME" || (placeholder && end < text.size() && text[end] == '$');
    if (!(placeholder || joined)) continue;
    if (joined) {
      std::size_t stop = end;
      if (stop < text.size() && text[stop] == '$') {
        ++stop;
        while (stop < text.size() && IsAsciiLetter(text[stop])) ++stop;
      }
      Add(findings, FindingKind::PlaceholderWrong, where, std::string(text.substr(pos, stop - pos)));
      // The next search starts at stop, so the second word of a joined pair is not reported again.
      pos = stop - 1;
    } else if (word != upper) {
      Add(findings, FindingKind::PlaceholderWrong, where, std::string(text.substr(pos, end - pos)));
    }
  }
}

// The correct placeholders of a text, which a list send fills and a single mail shows as written.
void CheckListPlaceholders(Findings& findings, std::string_view text, FixLocation where) {
  // Flags correct upper-case placeholders not followed by a letter, once per occurrence: "$NAME,
  // $NAME" gives two findings, while "$Name" and "$NAMEN" give none.
  for (std::size_t pos = text.find('$'); pos != std::string_view::npos; pos = text.find('$', pos + 1)) {
    for (const std::string_view placeholder : {std::string_view("$ANREDE"), std::string_view("$NAME")}) {
      const std::size_t end = pos + placeholder.size();
      if (text.substr(pos, placeholder.size()) == placeholder &&
          (end == text.size() || !IsAsciiLetter(text[end])))
        Add(findings, FindingKind::PlaceholderForList, where, std::string(placeholder));
    }
  }
}

// Matches an empty visible headline or one of fixed stock headlines, after trimming and
// upper-casing. Blanks inside are not collapsed, so the entry with a double blank matches only a
// double blank.
bool IsNewBlockHeadline(const std::string& headline) {
  static const std::set<std::string> newBlock = {"", "NEUE MELDUNG", "NEUE  MELDUNG:", "NEUE MELDUNG:", "NEW MESSAGE",
                                                 "NEW MESSAGE:", "NEW BLOCK", "\xDC" "BERSCHRIFT F\xDC" "R DIE NEWSMELDUNG",
                                                 "HEADLINE FOR NEWSBLOCK"};
  return newBlock.count(UpperAnsi(VisibleText(headline))) > 0;
}

// ---- the checker ---------------------------------------------------------------------

class ContentChecker {
 public:
  // Holds references to the input, so it must not outlive it. Run moves its findings out, so each
  // checker serves one Run.
  explicit ContentChecker(const CheckInput& input) : in_(input), s_(input.compose.design) {}

  // Order matters: the picture checks in header, blocks and footer record the names and bytes that
  // CheckTextPicture and CheckSize read later. Accessibility findings come after the link
  // findings.
  Findings Run() {
    CheckHeader();
    for (const CheckedBlock& block : in_.blocks) CheckBlock(block);
    CheckFooter();
    CheckLinks();
    AddAccessibilityFindings(in_, findings_);
    CheckSize();
    // The picture base address is the subject, so the description names where the pictures will
    // load from.
    if (in_.compose.externalPictures) Add(findings_, FindingKind::ExternalPictures, At(FixPlace::Newsletter), in_.compose.pictureBaseUrl);
    return std::move(findings_);
  }

 private:
  void CheckHeader() {
    // Length counts the bytes of the Windows-1252 subject, one per character.
    const std::string subject = Trim(s_.subject);
    if (subject.empty()) Add(findings_, FindingKind::SubjectEmpty, At(FixPlace::Subject));
    if (subject.size() > kLongSubject)
      Add(findings_, FindingKind::SubjectTooLong, At(FixPlace::Subject), subject, static_cast<std::int64_t>(subject.size()));
    // Placeholders are searched in the untrimmed subject; trimming changes no placeholder.
    CheckPlaceholders(findings_, s_.subject, At(FixPlace::Subject));
    CheckPlaceholders(findings_, s_.headerLine, At(FixPlace::HeaderLine));
    CheckPlaceholders(findings_, s_.secondHeadline, At(FixPlace::SecondHeadline));
    CheckPicture(s_.headerPicture, At(FixPlace::HeaderGraphic));
    CheckPicture(s_.newsSeparator, At(FixPlace::NewsSeparator));
  }

  // n is the block's number from 1, as ReadCheckInput gives it.
  void CheckBlock(const CheckedBlock& checked) {
    const OutputBlock& b = checked.block;
    const int n = checked.number;
    if (IsNewBlockHeadline(b.Headline)) Add(findings_, FindingKind::BlockNewHeadline, At(FixPlace::BlockHeadline, n), b.Headline);
    if (VisibleText(b.TextHtml).empty()) Add(findings_, FindingKind::BlockNoText, At(FixPlace::BlockText, n));
    CheckPlaceholders(findings_, b.Headline, At(FixPlace::BlockHeadline, n));
    CheckPlaceholders(findings_, b.TextHtml, At(FixPlace::BlockText, n));
    CheckPlaceholders(findings_, b.LinkText, At(FixPlace::BlockLinkText, n));
    // The block's own picture is recorded before its text pictures, so its text can use it by bare
    // name. The footer separator is recorded only after all blocks, so a block text cannot use it
    // that way.
    CheckPicture(b.PictureFile, At(FixPlace::BlockPicture, n));
    for (const std::string& source : FindPictureSources(b.TextHtml)) CheckTextPicture(source, At(FixPlace::BlockText, n));
  }

  void CheckFooter() {
    CheckPicture(s_.footerSeparator, At(FixPlace::FooterSeparator));
    // One of the two imprint texts is enough.
    if (VisibleText(s_.imprintText).empty() && VisibleText(s_.imprintExtra).empty())
      Add(findings_, FindingKind::ImprintMissing, At(FixPlace::ImprintText));
    CheckPlaceholders(findings_, s_.imprintText, At(FixPlace::ImprintText));
    CheckPlaceholders(findings_, s_.imprintExtra, At(FixPlace::ImprintExtra));
    if (Trim(s_.contactAddress).empty()) Add(findings_, FindingKind::ContactMissing, At(FixPlace::ContactAddress));
    // A missing text is reported at the text, and a missing link only when the text exists, so
    // there is at most one unsubscribe finding.
    if (Trim(s_.unsubscribeText).empty())
      Add(findings_, FindingKind::UnsubscribeMissing, At(FixPlace::UnsubscribeText));
    else if (Trim(s_.unsubscribeLink).empty())
      Add(findings_, FindingKind::UnsubscribeMissing, At(FixPlace::UnsubscribeLink));
  }

  void CheckLinks() {
    // Web addresses get no content finding; AddressesToRequest hands them to the network check.
    for (const LinkUse& link : CollectLinks(in_)) {
      switch (ClassifyLink(link.href)) {
        case LinkForm::Invalid:
          Add(findings_, FindingKind::LinkInvalid, link.where, link.href);
          break;
        case LinkForm::MailAddress:
          if (!IsMailAddress(link.href)) Add(findings_, FindingKind::MailAddressInvalid, link.where, link.href);
          break;
        case LinkForm::WebAddress:
        case LinkForm::Skipped:
          break;
      }
      if (IsVagueLinkText(link.text)) {
        // The vague text is reported where it is written: a block link's text or the unsubscribe
        // text, not their address fields.
        const FixLocation where =
            link.where.place == FixPlace::BlockLinkAddress ? At(FixPlace::BlockLinkText, link.where.block)
            : link.where.place == FixPlace::UnsubscribeLink ? At(FixPlace::UnsubscribeText)
                                                            : link.where;
        Add(findings_, FindingKind::VagueLinkText, where, link.text);
      }
    }
  }

  void CheckPicture(const std::string& path, FixLocation where) {
    // An empty setting means no picture and gives no finding.
    if (Trim(path).empty()) return;
    const fs::path file(LocalPathText(Trim(path)));
    // The name is recorded before the file is checked, so a block text that names a missing
    // picture by bare name gets no second finding.
    usedPictureNames_.insert(FileNamePart(Trim(path)));
    // PictureOutside is reported only for a real picture file; a missing or wrong file already has
    // its finding.
    if (CheckPictureFile(file, path, where) && !IsInsideFolders(file, in_.compose.ownPictureFolders))
      Add(findings_, FindingKind::PictureOutside, where, path);
  }

  // A picture inside a block text: web pictures are requested, local ones checked as files.
  void CheckTextPicture(const std::string& source, FixLocation where) {
    // web, cid: and data: sources need no local file; web ones are requested by the network check.
    const std::string src = Trim(source);
    if (StartsWithIgnoreCase(src, "http://") || StartsWithIgnoreCase(src, "https://") || StartsWithIgnoreCase(src, "cid:") ||
        StartsWithIgnoreCase(src, "data:"))
      return;
    // A bare name is taken from beside the page, where the newsletter's own pictures are copied.
    if (FileNamePart(src) == src && usedPictureNames_.count(src)) return;
    // When LocalFileOfReference gives nothing, the source text itself is checked as a path.
    const std::optional<fs::path> file = LocalFileOfReference(src, in_.compose.tempDir);
    // Only pictures beside the page travel; one named by its path elsewhere stays behind.
    if (file && FileNamePart(src) != src) {
      // A file named by a path elsewhere is reported as not sent and checked no further.
      Add(findings_, FindingKind::PictureNotSent, where, src);
      return;
    }
    CheckPictureFile(file ? *file : fs::path(src), src, where);
  }

  // True when the file is a picture that goes out with the newsletter.
  bool CheckPictureFile(const fs::path& file, const std::string& shownPath, FixLocation where) {
    // Missing and non-picture files end the check with false; size findings do not change the
    // result.
    std::error_code error;
    if (!fs::exists(file, error)) {
      Add(findings_, FindingKind::PictureMissing, where, shownPath);
      return false;
    }
    if (!IsPictureFile(file)) {
      Add(findings_, FindingKind::PictureNotPicture, where, shownPath);
      return false;
    }
    // PictureWidth gives -1 when it cannot read the width, which never counts as too wide.
    const int width = PictureWidth(file);
    if (width > kPageWidth) Add(findings_, FindingKind::PictureTooWide, where, shownPath, width);
    // A failed size read skips both the weight finding and the mail size sum.
    const std::uintmax_t bytes = fs::file_size(file, error);
    if (!error && bytes > kHeavyPictureBytes)
      Add(findings_, FindingKind::PictureHeavy, where, shownPath, static_cast<std::int64_t>(bytes));
    // Bytes are summed once per canonical path, so a picture used in three places counts once
    // toward the mail estimate.
    if (!error && pictureFiles_.insert(fs::weakly_canonical(file, error).string()).second) pictureBytes_ += bytes;
    return true;
  }

  void CheckSize() {
    // The page is composed in full to measure it; kGmailClipBytes is the size past which
    // DescribeFinding says Gmail cuts the mail.
    const std::string page = ComposeNewsletterHtml(in_.compose, in_.compose.tempDir, false);
    if (page.size() > kGmailClipBytes)
      Add(findings_, FindingKind::HtmlTooLarge, At(FixPlace::Newsletter), {}, static_cast<std::int64_t>(page.size()));
    // The mail carries the page (quoted-printable, a few per cent more), the text version and,
    // unless they are on the web, the pictures in base64 (4/3 plus line breaks). An estimate:
    // building the real mail takes as long as sending it.
    std::uintmax_t mail = page.size() + page.size() / 20 + ComposeTextVersion(in_.compose).size() + 2048;
    // Base64 turns 3 bytes into 4 and adds a line break pair about every 76 characters, which is
    // the 1/38. Example: 300 000 bytes of pictures add 400 000 + 7 894 bytes.
    if (!in_.compose.externalPictures) mail += pictureBytes_ * 4 / 3 + pictureBytes_ / 38;
    if (mail > kLargeMailBytes)
      Add(findings_, FindingKind::MailTooLarge, At(FixPlace::Newsletter), {}, static_cast<std::int64_t>(mail));
  }

  const CheckInput& in_;
  const NewsletterDesign& s_;
  Findings findings_;
  // Bare file names of the design and block pictures checked so far.
  std::set<std::string> usedPictureNames_;
  // Canonical paths already counted in pictureBytes_.
  std::set<std::string> pictureFiles_;
  // Summed picture bytes, read by CheckSize.
  std::uintmax_t pictureBytes_ = 0;
};

}  // namespace

// PlaceText puts "block n, " before these places only.
bool IsBlockPlace(FixPlace place) {
  switch (place) {
    case FixPlace::BlockHeadline:
    case FixPlace::BlockPicture:
    case FixPlace::BlockLinkText:
    case FixPlace::BlockLinkAddress:
    case FixPlace::BlockText:
      return true;
    default:
      return false;
  }
}

// Numbers blocks from 1 in the order of compose.blocks; each check reads the block as
// ReadBlockForOutput prepares it.
CheckInput ReadCheckInput(const ComposeInput& compose) {
  CheckInput input{compose, {}};
  input.blocks.reserve(compose.blocks.size());
  for (std::size_t i = 0; i < compose.blocks.size(); ++i)
    input.blocks.push_back({static_cast<int>(i) + 1, ReadBlockForOutput(compose.blocks[i], compose.programDir)});
  return input;
}

// A new checker per call.
std::vector<CheckFinding> CheckContent(const CheckInput& input) { return ContentChecker(input).Run(); }

// A single mail fills no placeholders, so correct ones are reported here. Of the full content
// check, only the picture folder and external picture findings are kept.
std::vector<CheckFinding> CheckSingleMail(const CheckInput& input) {
  const NewsletterDesign& s = input.compose.design;
  Findings findings;
  CheckListPlaceholders(findings, s.subject, At(FixPlace::Subject));
  CheckListPlaceholders(findings, s.headerLine, At(FixPlace::HeaderLine));
  CheckListPlaceholders(findings, s.secondHeadline, At(FixPlace::SecondHeadline));
  for (const CheckedBlock& b : input.blocks) {
    CheckListPlaceholders(findings, b.block.Headline, At(FixPlace::BlockHeadline, b.number));
    CheckListPlaceholders(findings, b.block.TextHtml, At(FixPlace::BlockText, b.number));
    CheckListPlaceholders(findings, b.block.LinkText, At(FixPlace::BlockLinkText, b.number));
  }
  CheckListPlaceholders(findings, s.imprintText, At(FixPlace::ImprintText));
  CheckListPlaceholders(findings, s.imprintExtra, At(FixPlace::ImprintExtra));
  // The full check runs, page composition included, and all its other kinds are dropped.
  for (CheckFinding& f : CheckContent(input)) {
    if (f.kind == FindingKind::PictureOutside || f.kind == FindingKind::ExternalPictures) findings.push_back(std::move(f));
  }
  return findings;
}

std::vector<AddressToRequest> AddressesToRequest(const CheckInput& input) {
  std::vector<AddressToRequest> addresses;
  // Keyed by address and place, so the same address at two places stays twice here;
  // RequestAddresses asks it once and reports it at both.
  std::set<std::pair<std::string, std::pair<int, int>>> seen;
  auto add = [&](const std::string& url, AddressRole role, FixLocation where) {
    if (seen.insert({url, {static_cast<int>(where.place), where.block}}).second) addresses.push_back({url, role, where});
  };
  // Only http and https links accepted by ClassifyLink are requested; mail, skipped and invalid
  // links are not.
  for (const LinkUse& link : CollectLinks(input))
    if (ClassifyLink(link.href) == LinkForm::WebAddress) add(link.href, AddressRole::Link, link.where);

  const ComposeInput& compose = input.compose;
  // A picture's web address is the base address plus its bare file name.
  auto addPicture = [&](const std::string& path, FixLocation where) {
    const std::string name = FileNamePart(Trim(path));
    if (!name.empty()) add(compose.pictureBaseUrl + name, AddressRole::Picture, where);
  };
  // Design and block pictures are requested only when the mail loads its pictures from the web;
  // otherwise CheckSize counts them as carried in the mail.
  if (compose.externalPictures) {
    addPicture(compose.design.headerPicture, At(FixPlace::HeaderGraphic));
    addPicture(compose.design.newsSeparator, At(FixPlace::NewsSeparator));
    for (const CheckedBlock& b : input.blocks) addPicture(b.block.PictureFile, At(FixPlace::BlockPicture, b.number));
    addPicture(compose.design.footerSeparator, At(FixPlace::FooterSeparator));
  }
  for (const CheckedBlock& b : input.blocks) {
    // Web pictures inside block texts are requested either way.
    for (const std::string& source : FindPictureSources(b.block.TextHtml)) {
      const std::string src = Trim(source);
      if (StartsWithIgnoreCase(src, "http://") || StartsWithIgnoreCase(src, "https://"))
        add(src, AddressRole::Picture, At(FixPlace::BlockText, b.number));
    }
  }
  return addresses;
}

int PictureWidth(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  // Reads the first 24 bytes; only a file shorter than 10 bytes fails here.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) && in.gcount() < 10) return -1;
  if (head[0] == 0xFF && head[1] == 0xD8) {
    // A short read of a small JPEG leaves the stream failed; clear lets JpegWidth seek.
    in.clear();
    return JpegWidth(in);
  }
  // PNG: the width sits big-endian at bytes 16 to 19, in the IHDR chunk.
  if (head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') return static_cast<int>(BigEndian(head.data() + 16, 4));
  // GIF: the logical screen width is little-endian at bytes 6 and 7.
  if (head[0] == 'G' && head[1] == 'I' && head[2] == 'F') return head[6] | head[7] << 8;
  // Any other format gives -1, no width.
  return -1;
}

bool IsMailAddress(std::string_view text) {
  std::string addresses(text);
  if (StartsWithIgnoreCase(addresses, "mailto:")) addresses.erase(0, 7);
  addresses = PercentDecoded(addresses.substr(0, addresses.find('?')));
  if (Trim(addresses).empty()) return false;
  const std::string_view localSigns = "!#$%&'*+/=?^_`{|}~.-";
  std::size_t start = 0;
  while (start <= addresses.size()) {
    std::size_t end = addresses.find(',', start);
    if (end == std::string::npos) end = addresses.size();
    const std::string address = Trim(addresses.substr(start, end - start));
    const std::size_t at = address.find('@');
    // Exactly one '@', with something before it.
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos) return false;
    const std::string local = address.substr(0, at);
    const std::string domain = address.substr(at + 1);
    for (char c : local) {
      const auto u = static_cast<unsigned char>(c);
      if (!(std::isalnum(u) || u >= 0x80 || localSigns.find(c) != std::string_view::npos)) return false;
    }
    // No dot at either end of the local part and no two dots in a row.
    if (local.front() == '.' || local.back() == '.' || Contains(local, "..")) return false;
    // Labels of letters, digits and hyphens (and letters beyond ASCII, for umlaut domains),
    // at least two of them, none empty or starting or ending with a hyphen.
    std::size_t labels = 0;
    std::size_t labelStart = 0;
    while (labelStart <= domain.size()) {
      std::size_t dot = domain.find('.', labelStart);
      if (dot == std::string::npos) dot = domain.size();
      const std::string label = domain.substr(labelStart, dot - labelStart);
      if (label.empty() || label.front() == '-' || label.back() == '-') return false;
      for (char c : label) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '-' || u >= 0x80)) return false;
      }
      ++labels;
      labelStart = dot + 1;
    }
    if (labels < 2) return false;
    start = end + 1;
  }
  return true;
}

// A fixed identifier for each kind; "unknown" only for a value outside the enumerators.
const char* FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::LinkUnreachable: return "link-unreachable";
    case FindingKind::LinkBroken: return "link-broken";
    case FindingKind::LinkCertificate: return "link-certificate";
    case FindingKind::LinkInsecure: return "link-insecure";
    case FindingKind::LinkInvalid: return "link-invalid";
    case FindingKind::MailAddressInvalid: return "mail-address-invalid";
    case FindingKind::PictureMissing: return "picture-missing";
    case FindingKind::PictureNotPicture: return "picture-not-a-picture";
    case FindingKind::PictureTooWide: return "picture-too-wide";
    case FindingKind::PictureHeavy: return "picture-heavy";
    case FindingKind::PictureAddressBroken: return "picture-address-broken";
    case FindingKind::AddressNotChecked: return "address-not-checked";
    case FindingKind::HtmlTooLarge: return "html-too-large";
    case FindingKind::MailTooLarge: return "mail-too-large";
    case FindingKind::SubjectEmpty: return "subject-empty";
    case FindingKind::SubjectTooLong: return "subject-too-long";
    case FindingKind::UnsubscribeMissing: return "unsubscribe-missing";
    case FindingKind::ImprintMissing: return "imprint-missing";
    case FindingKind::ContactMissing: return "contact-missing";
    case FindingKind::BlockNewHeadline: return "block-new-headline";
    case FindingKind::BlockNoText: return "block-no-text";
    case FindingKind::VagueLinkText: return "vague-link-text";
    case FindingKind::PlaceholderWrong: return "placeholder-wrong";
    case FindingKind::PictureOutside: return "picture-outside";
    case FindingKind::PictureNotSent: return "picture-not-sent";
    case FindingKind::ExternalPictures: return "external-pictures";
    case FindingKind::PlaceholderForList: return "placeholder-for-list";
    case FindingKind::ContrastLow: return "contrast-low";
    case FindingKind::PictureNoAlt: return "picture-no-alt";
  }
  return "unknown";
}

// A fixed identifier for each place; "unknown" only for a value outside the enumerators.
const char* FixPlaceName(FixPlace place) {
  switch (place) {
    case FixPlace::Newsletter: return "newsletter";
    case FixPlace::Subject: return "subject";
    case FixPlace::HeaderLine: return "header-line";
    case FixPlace::SecondHeadline: return "second-headline";
    case FixPlace::HeaderGraphic: return "header-graphic";
    case FixPlace::NewsSeparator: return "news-separator";
    case FixPlace::FooterSeparator: return "footer-separator";
    case FixPlace::ImprintText: return "imprint-text";
    case FixPlace::ImprintExtra: return "imprint-extra";
    case FixPlace::ContactAddress: return "contact-address";
    case FixPlace::HomePage: return "home-page";
    case FixPlace::UnsubscribeText: return "unsubscribe-text";
    case FixPlace::UnsubscribeLink: return "unsubscribe-link";
    case FixPlace::BlockHeadline: return "block-headline";
    case FixPlace::BlockPicture: return "block-picture";
    case FixPlace::BlockLinkText: return "block-link-text";
    case FixPlace::BlockLinkAddress: return "block-link-address";
    case FixPlace::BlockText: return "block-text";
    case FixPlace::TextColour: return "text-colour";
    case FixPlace::LinkColour: return "link-colour";
  }
  return "unknown";
}

namespace {

std::string PlaceText(FixLocation where) {
  // Indexed by the place's numeric value, so the names must follow the order of FixPlace's values.
  // Example: block 3's headline reads "block 3, headline".
  static const char* const names[] = {"newsletter", "subject", "header line", "second headline", "header graphic",
                                      "news separator", "footer separator", "imprint", "imprint addition",
                                      "contact address", "home page", "unsubscribe text", "unsubscribe link",
                                      "headline", "picture", "link text", "link address", "text",
                                      "text colour", "link colour"};
  const std::string name = names[static_cast<int>(where.place)];
  return IsBlockPlace(where.place) ? "block " + std::to_string(where.block) + ", " + name : name;
}

// Rounds up to whole kilobytes: 1 025 bytes reads "2 KB" and 0 reads "0 KB".
std::string Kilobytes(std::int64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

// A ratio held in hundredths, with two decimals: 312 gives "3.12".
std::string ContrastText(std::int64_t hundredths) {
  // The remainder is padded to two digits, so 305 gives "3.05", not "3.5".
  const std::string cents = std::to_string(hundredths % 100);
  return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

}  // namespace

std::string DescribeFinding(const CheckFinding& f) {
  // Subjects are converted from Windows-1252 to UTF-8; detail is used as it is.
  const std::string subject = Windows1252ToUtf8(f.subject);
  std::string what;
  switch (f.kind) {
    case FindingKind::LinkUnreachable: what = subject + ": no answer" + (f.detail.empty() ? "" : " (" + f.detail + ")"); break;
    case FindingKind::LinkBroken: what = subject + ": the server answers with error " + std::to_string(f.value); break;
    case FindingKind::LinkCertificate: what = subject + ": the certificate is not valid" + (f.detail.empty() ? "" : " (" + f.detail + ")"); break;
    case FindingKind::LinkInsecure: what = subject + ": plain http, although the address answers over https"; break;
    case FindingKind::LinkInvalid: what = "\"" + subject + "\" is not a web address (http:// or https://)"; break;
    case FindingKind::MailAddressInvalid: what = "\"" + subject + "\" is not a mail address"; break;
    case FindingKind::PictureMissing: what = subject + ": the picture file does not exist"; break;
    case FindingKind::PictureNotPicture: what = subject + ": the file is not a JPEG, PNG or GIF picture"; break;
    case FindingKind::PictureTooWide: what = subject + ": " + std::to_string(f.value) + " pixels wide, wider than the 600-pixel page"; break;
    case FindingKind::PictureHeavy: what = subject + ": " + Kilobytes(f.value) + ", more than 200 KB"; break;
    case FindingKind::PictureAddressBroken:
      // A status when there is one, else the probe's detail, else nothing.
      what = subject + ": the picture does not load" +
             (f.value ? " (error " + std::to_string(f.value) + ")" : f.detail.empty() ? "" : " (" + f.detail + ")");
      break;
    case FindingKind::AddressNotChecked:
      // value 0 means the deadline passed, anything else the cap, matching FindingOf.
      what = subject + ": not checked (" +
             (f.value ? "more than " + std::to_string(f.value) + " addresses" : std::string("the check's time ran out")) +
             ")";
      break;
    case FindingKind::HtmlTooLarge: what = "the HTML has " + Kilobytes(f.value) + ", Gmail cuts mails over 102 KB off"; break;
    case FindingKind::MailTooLarge: what = "the mail has about " + Kilobytes(f.value) + ", more than 5 MB"; break;
    case FindingKind::SubjectEmpty: what = "the subject is empty"; break;
    case FindingKind::SubjectTooLong: what = "the subject has " + std::to_string(f.value) + " characters, more than 60"; break;
    case FindingKind::UnsubscribeMissing: what = "the newsletter has no unsubscribe link"; break;
    case FindingKind::ImprintMissing: what = "the newsletter has no imprint"; break;
    case FindingKind::ContactMissing: what = "the newsletter has no contact address"; break;
    case FindingKind::BlockNewHeadline: what = "the block has no headline of its own"; break;
    case FindingKind::BlockNoText: what = "the block has no text"; break;
    case FindingKind::VagueLinkText: what = "the link text \"" + subject + "\" does not say where the link leads"; break;
    case FindingKind::PlaceholderWrong: what = "\"" + subject + "\" is not a placeholder; write \"$ANREDE $NAME\""; break;
    case FindingKind::PictureOutside:
      what = subject + ": the picture is not in the newsletter's folders and goes out with it";
      break;
    case FindingKind::PictureNotSent: what = subject + ": a file of this computer, which no mail carries"; break;
    case FindingKind::ExternalPictures:
      what = "external pictures are on: the mail shows the pictures from " + subject;
      break;
    case FindingKind::PlaceholderForList: what = "\"" + subject + "\" is only filled in by a list send"; break;
    case FindingKind::ContrastLow:
      what = subject + " on " + f.detail + ": contrast " + ContrastText(f.value) +
             ":1, below 4.5:1 (3:1 for large text)";
      break;
    case FindingKind::PictureNoAlt:
      // An empty subject, as from a text picture without src, reads "a picture". The headline
      // place marks a block picture, which takes its headline as alternative.
      what = (subject.empty() ? std::string("a picture") : subject) + ": the picture has no text alternative" +
             (f.where.place == FixPlace::BlockHeadline ? " (it takes the headline)" : " (alt)");
      break;
  }
  // Every description starts with its place.
  return PlaceText(f.where) + ": " + what;
}

}  // namespace brevora
