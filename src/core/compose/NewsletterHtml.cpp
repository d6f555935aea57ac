// Composes the newsletter page: tables 600 pixels wide, "font" elements and attributes only,
// as the mail programs of its readers render it. Every line is part of the page's format:
// blanks, quotation marks and letter case are exactly as the templates and older copies of
// the program write them. A newsletter optimised for phones adds a style block for narrow
// screens and a few attributes to the same lines (PhoneLayout.h).
#include "compose/NewsletterHtml.h"

#include <unordered_set>

#include "compose/PagePictures.h"
#include "compose/PhoneLayout.h"
#include "compose/PictureFiles.h"
#include "compose/TextConversion.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Writes the page line by line, CR LF after each, into memory or on to its file.
class PageLines {
 public:
  explicit PageLines(ChunkedText& text) : text_(text) {}
  // Room for the whole page at once in memory: growing it step by step would copy it again
  // and again.
  void Reserve(std::size_t size) { text_.Reserve(size); }
  void Add(std::string_view line) { text_.Append(line).Append("\r\n"); }
  template <typename... Parts>
  void Add(std::string_view first, const Parts&... rest) {
    text_.Append(first);
    (text_.Append(std::string_view(rest)), ...);
    text_.Append("\r\n");
  }
  // For a line written piece by piece; the caller ends it.
  ChunkedText& text() { return text_; }

 private:
  ChunkedText& text_;
};

// The overview's entries one after the other (see BuildOverview), every value the user typed
// passed through valueText. A page of a thousand blocks writes them straight on, without
// collecting them first.
template <typename ValueText>
void AppendOverview(const ComposeInput& input, ChunkedText& out, ValueText valueText) {
  const NewsletterDesign& s = input.design;
  if (s.jumpLink) out.Append("<a name=\"top\"></a>\r");
  const auto font = valueText(s.font);
  const auto linkColor = valueText(s.linkColour.text);
  const bool numbered = s.numbering;
  int written = 0;
  for (std::size_t k = 0; k < input.captions.size(); ++k) {
    const std::string_view caption = TrimView(input.captions[k]);
    // The caption without "MeldungN:" and the two blanks after it: the first blank and the
    // character after it go with everything before them (one character when there is no blank).
    const std::size_t blank = caption.find(' ');
    const std::size_t cut = blank == std::string_view::npos ? 1 : blank + 2;
    const std::string_view h = caption.size() > cut ? caption.substr(cut) : std::string_view();
    // Entries that spell "MELDUNG" in capitals only are left out and not counted.
    if (Contains(UpperAscii(h), "MELDUNG") && !Contains(h, "eldung")) continue;
    ++written;
    out.Append("\r<a href=\"#meldung").Append(std::to_string(k + 1)).Append("\"><font face=").Append(font);
    out.Append(" color=\"").Append(linkColor).Append("\" size=2><b>");
    if (numbered) out.Append(written < 10 ? "0" : "").Append(std::to_string(written)).Append(": ");
    out.Append(valueText(h)).Append("</b></font></a><br>");
  }
}

// Copies pictures beside the page and forms their references. Each distinct picture is
// copied once, under the name the page's naming gives it. The first picture that cannot be
// copied is remembered as the problem of the page, with the copies made so far, so that a
// page that fails leaves none of them behind.
class PictureCopier {
 public:
  PictureCopier(const ComposeInput& input, fs::path outputFolder, bool copy, PictureCopyRules rules = {})
      : input_(input), outputFolder_(std::move(outputFolder)), copy_(copy), rules_(std::move(rules)),
        names_(NamePagePictures(input)) {
    if (!input.templateFile.empty()) rules_.protectedFiles.push_back(input.templateFile);
  }

  // Copies picture x (when it is a real picture file) and returns {pic:x}.
  std::string Use(const std::string& picture) {
    const std::string& name = names_.NameOf(picture);
    if (copy_ && !name.empty() && copied_.insert(name).second) Copy(picture, name);
    return input_.externalPictures ? input_.pictureBaseUrl + name : name;
  }

  const Outcome& problem() const { return problem_; }

  // Deletes the pictures that this page created (earlier copies that were replaced stay).
  void RemoveCreatedCopies() {
    std::error_code ignored;
    for (const fs::path& file : created_) fs::remove(file, ignored);
    created_.clear();
  }

 private:
  void Copy(const std::string& picture, const std::string& name) {
    if (!problem_) return;
    // Only real pictures leave their folder; anything else counts as missing.
    const fs::path target = outputFolder_ / name;
    const PictureCopyResult copy =
        CopyPicture(fs::path(LocalPathText(picture)), target, rules_.protectedFiles, rules_.maxBytes);
    if (copy.created) created_.push_back(target);
    if (copy.outcome == PictureCopyOutcome::Refused || copy.outcome == PictureCopyOutcome::Failed) {
      problem_ = copy.failure;
    } else if (copy.outcome == PictureCopyOutcome::TooLarge) {
      Failure tooLarge = copy.failure;
      tooLarge.limitMegabytes = rules_.limitMegabytes;
      problem_ = std::move(tooLarge);
    }
  }

  const ComposeInput& input_;
  fs::path outputFolder_;
  bool copy_;
  PictureCopyRules rules_;
  PictureNames names_;
  std::unordered_set<std::string> copied_;  // names beside the page
  std::vector<fs::path> created_;
  Outcome problem_;
};

std::string C(std::string_view text) { return ConvertString(text); }

class PageComposer {
 public:
  PageComposer(const ComposeInput& input, PictureCopier& pictures, ChunkedText& page)
      : in_(input), s_(input.design), pictures_(pictures), page_(page), phone_(PhoneLayoutOn(input.design)) {}

  void Compose() {
    std::size_t blockBytes = 0;
    for (const std::string_view block : in_.blocks) blockBytes += block.size();
    page_.Reserve(64 * 1024 + 4 * blockBytes);  // a block's rows take about three times its file
    WriteHead();
    WriteFrame();
    WriteHeaderGraphic();
    WriteTitleCell();
    if (s_.dateShown) WriteDateCell();
    page_.Add("</tr>");
    page_.Add("</table>");
    if (s_.overview) WriteOverview();
    page_.Add("</td>");
    page_.Add("</tr>");
    for (std::size_t i = 0; i < in_.blocks.size(); ++i)
      WriteBlock(static_cast<int>(i) + 1, ReadBlockForOutput(in_.blocks[i], in_.programDir));
    WriteFooterHead();
    const bool unsubscribe = !Trim(s_.unsubscribeText).empty() && !Trim(s_.unsubscribeLink).empty();
    if (unsubscribe)
      WriteFooterWithUnsubscribe();
    else
      WriteFooterPlain();
    if (s_.border) page_.Add("</td></tr></table>");
    for (const char* line : {"</tr>", "</table>", "</td>", "</tr>", "</table></center>", "", "</BODY>", "</HTML>"})
      page_.Add(line);
  }

 private:
  std::string FontOpen(const std::string& color) const {
    return "<font face=\"" + s_.font + "\" color=\"" + color + "\" size=\"2\">";
  }

  void WriteHead() {
    page_.Add("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    page_.Add("<HTML", PhoneLanguage(), "><HEAD><TITLE>", s_.subject, "</TITLE>");
    page_.Add("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">");
    if (phone_) WritePhoneHead();
    page_.Add("");
    page_.Add("</HEAD>");
    const std::string& link = s_.linkColour.text;
    page_.Add("<BODY aLink=\"", link, "\" bgColor=\"", s_.backgroundColour.text, "\" link=\"", link,
              "\" vLink=\"", link, "\">");
    page_.Add("<center>", Table("", " border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"100%\" bgColor=\""),
              s_.backgroundColour.text, "\">");
    page_.Add("<tr>");
    page_.Add("<td align=\"center\">");
    page_.Add("");
  }

  void WriteFrame() {
    if (s_.border) {
      // The border is the cell spacing of an outer table whose background is the border colour.
      page_.Add(FullWidthTable(" border=\"0\" cellPadding=\"0\" cellSpacing=\""), s_.borderWidth.text,
                "\" width=\"600\" bgColor=\"", s_.borderColour.text, "\"><tr valign=\"top\"><td>");
      page_.Add(FullWidthTable(" border=\"0\" cellPadding=\"5\" cellSpacing=\"0\" width=\"600\" bgColor=\""),
                s_.backgroundColour.text, "\">");
    } else {
      page_.Add(FullWidthTable(" border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"600\" bgColor=\""),
                s_.backgroundColour.text, "\">");
    }
    page_.Add("");
    page_.Add("<tr>");
    page_.Add("<td>");
    page_.Add(FullWidthTable(kTable600));
  }

  void WriteHeaderGraphic() {
    const std::string logo = pictures_.Use(s_.headerPicture);
    page_.Add("<tr><td><div ALIGN=\"", LowerAscii(s_.headerPictureAlign.Text()), "\"><a name=\"top\">");
    page_.Add("<img border=\"0\" alt=\"\" src=\"", logo, "\">");
    page_.Add("</a></div></td></tr>");
    for (const char* line : {"</table>", "</td>", "</tr>", "", "<tr>", "<td>"}) page_.Add(line);
    page_.Add(FullWidthTable(kTable600));
    page_.Add("<tr>");
  }

  void WriteTitleCell() {
    page_.Add("<td class=\"Textgross\" vAlign=\"top\"><P><b>");
    page_.Add(FontOpen(s_.textColour.text));
    page_.Add(C(s_.headerLine));
    page_.Add("</font></b></P><P>", FontOpen(s_.textColour.text), "<b>");
    page_.Add(C(s_.secondHeadline));
    page_.Add("</b></font></P></td>");
  }

  void WriteDateCell() {
    page_.Add("<td align=\"right\" class=\"text\" vAlign=\"top\">");
    page_.Add(FontOpen(s_.textColour.text));
    page_.Add(Trim(C(s_.dateText)));
    page_.Add("</font>");
    page_.Add(FontOpen(s_.textColour.text));
    page_.Add(C(in_.newsletterDate));
    page_.Add("</font></td>");
  }

  void WriteNewsSeparator() {
    const std::string separator = pictures_.Use(s_.newsSeparator);
    page_.Add("<br><img alt=\"\" border=\"0\" src=\"", separator, "\"></div><br>");
  }

  void WriteOverview() {
    if (!Trim(s_.newsSeparator).empty() && s_.headerSeparator) {
      page_.Add("<div align=\"", UpperAscii(s_.newsSeparatorAlign.Text()), "\">");
      WriteNewsSeparator();
    } else {
      page_.Add("<br>");
    }
    // The heading's font element stays open, as the page has always had it.
    if (!Trim(s_.overviewHeading).empty())
      page_.Add(FontOpen(s_.textColour.text), "<b>", EncodeEntities(s_.overviewHeading), "</b><br>");
    // The overview's markup is ASCII and ends no value with a byte that the conversion would
    // read together with the next one: converting each value gives what converting the
    // whole overview would.
    AppendOverview(in_, page_.text(), [](std::string_view value) { return ConvertString(value); });
    page_.text().Append("\r\n");
  }

  void WriteBlock(int i, OutputBlock block) {
    page_.Add("");
    page_.Add("<tr>");
    page_.Add("<td>");
    if (s_.overview) page_.Add("<a name=\"meldung", std::to_string(i), "\"></a>");
    if (!Trim(s_.newsSeparator).empty()) {
      if (i > 1 || s_.headerSeparator) {
        page_.Add("<tr><td>");
        page_.Add("<div ALIGN=\"", UpperAscii(s_.newsSeparatorAlign.Text()), "\">");
        WriteNewsSeparator();
      } else {
        page_.Add("</td></tr><tr><td><br>");
      }
    } else {
      page_.Add("<br><br>");
    }
    page_.Add(FullWidthTable(" border=\"0\" cellPadding=\"0\" cellSpacing=\"10\" width=\"600\">"));
    page_.Add(phone_ ? "<tr class=\"" + std::string(kPhoneBlock) + "\">" : "<tr>");

    // The editors colour link text a fixed blue; without it links take the page's link colour.
    block.TextHtml = ReplaceAllIgnoreCase(block.TextHtml, "><font color=\"#0000ff\"><u>", "><u>");
    block.TextHtml = ReplaceAllIgnoreCase(block.TextHtml, "</u></font></a>", "</u></a>");

    if (!block.PictureFile.empty()) {
      if (block.rightSide) WriteTextCell(block, TextCellForm::R);
      WritePictureCell(block);
      if (!block.rightSide) WriteTextCell(block, TextCellForm::L);
    } else {
      WriteTextCell(block, TextCellForm::N);
    }
    page_.Add("</tr>");
    page_.Add("</table>");
    if (s_.jumpLink) {
      page_.Add(
          FullWidthTable(" width=600 border=0 cellspacing=0 cellpadding=0>"),
          "<tr><td class=textgross colSpan=3 vAlign=top><b><font face='",
          s_.font, "' color='", s_.textColour.text, "' size=2><div align=", s_.jumpLinkAlign.Text(),
          "><a href=\"#top\">", s_.jumpLinkText, "</a></tr></td></table>");
    }
    page_.Add("</td></tr>");
  }

  enum class TextCellForm { R, L, N };

  void WriteTextCell(const OutputBlock& block, TextCellForm form) {
    const std::string cellClass = phone_ ? PhoneCellClass("textgross", kPhoneText)
                                  : form == TextCellForm::N ? "class=textgross"
                                                            : "class=\"textgross\"";
    page_.Add("<td ", cellClass, " colSpan=\"2\" vAlign=\"top\"><b>", FontOpen(s_.textColour.text));
    page_.Add(C(block.Headline));
    page_.Add("</font></b><br>", FontOpen(s_.textColour.text));
    page_.Add(C(block.TextHtml));
    page_.Add("</font><br>");
    if (!block.LinkText.empty() && !block.LinkUrl.empty()) {
      const std::string link = NormalizeHtmlLink(CleanLink(block.LinkUrl));
      if (form == TextCellForm::R) {
        page_.Add("<A href=\"");
        page_.Add(link);
        page_.Add("\" target=\"_blank\"><b>", FontOpen(s_.linkColour.text));
        page_.Add(C(block.LinkText));
        page_.Add("</font></b></a>");
      } else {
        page_.Add("<A href=\"", link, "\" target=\"_blank\"><b>", FontOpen(s_.linkColour.text), C(block.LinkText),
                  "</font></b></a>");
      }
    }
    page_.Add("</td>");
  }

  void WritePictureCell(const OutputBlock& block) {
    const std::string picture = pictures_.Use(block.PictureFile);
    if (!block.LinkUrl.empty()) {
      page_.Add("<td ", PictureCellClass(), " vAlign=\"top\"><A href=\"");
      page_.Add(NormalizeHtmlLink(CleanLink(block.LinkUrl)));
      page_.Add("\" target=\"_blank\"><img border=\"0\" src=\"", picture, "\" alt=\"", C(block.Headline), "\">");
      page_.Add("</a></td>");
    } else {
      page_.Add("<td ", PictureCellClass(), " vAlign=\"top\"><img alt=\"", C(block.Headline), "\" border=\"0\" ");
      page_.Add("src=\"", picture);
      page_.Add("\"></td>");
    }
  }

  void WriteFooterHead() {
    page_.Add("");
    page_.Add("<tr>");
    page_.Add("<td>");
    page_.Add("<br>");
    page_.Add("<div ALIGN=\"", UpperAscii(s_.footerSeparatorAlign.Text()), "\">");
    if (!Trim(s_.footerSeparator).empty()) {
      const std::string separator = pictures_.Use(s_.footerSeparator);
      page_.Add("<img alt=\"\" border=\"0\" ");
      page_.Add("src=\"", separator, "\">");
      page_.Add("</div><br><br>");
    }
    page_.Add(FullWidthTable(kTable600));
    page_.Add("<tr>");
  }

  void WriteFooterWithUnsubscribe() {
    page_.Add("<td class=\"text\">", FontOpen(s_.textColour.text), C(s_.imprintText));
    if (!Trim(s_.imprintExtra).empty()) page_.Add("<br>", C(s_.imprintExtra));
    page_.Add("</font><br><br><A href=\"mailto:", C(s_.contactAddress), "\">");
    page_.Add(FontOpen(s_.linkColour.text));
    page_.Add(C(s_.contactAddress));
    page_.Add("</font></a><br><A href=\"", NormalizeHtmlLink(s_.homePage), "\">");
    page_.Add(FontOpen(s_.linkColour.text), C(s_.homePage), "</font></a><br><br>");
    page_.Add("<A href=\"", NormalizeHtmlLink(s_.unsubscribeLink), "\">");
    page_.Add(FontOpen(s_.linkColour.text), C(s_.unsubscribeText), "</font></a></td>");
  }

  void WriteFooterPlain() {
    // Here the imprint lines go in as typed, not converted.
    page_.Add("<td class=text>", FontOpen(s_.textColour.text));
    page_.Add(s_.imprintText);
    if (!Trim(s_.imprintExtra).empty()) page_.Add("<br>", s_.imprintExtra);
    page_.Add("</font><br><br><A href=\"mailto:", C(s_.contactAddress), "\">");
    page_.Add(FontOpen(s_.linkColour.text), C(s_.contactAddress), "</font></a><br>");
    page_.Add("<A href=\"", NormalizeHtmlLink(s_.homePage), "\">");
    page_.Add(FontOpen(s_.linkColour.text), C(s_.homePage), "</font></a></td>");
  }

  // ---- the phone layout: what the page gains when the newsletter is optimised for phones.
  // Without it every line is the table page's own.

  static constexpr const char* kTable600 = " border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"600\">";

  void WritePhoneHead() {
    for (const std::string& line : PhoneHeadLines()) page_.Add(line);
  }

  std::string PhoneLanguage() const { return phone_ ? " lang=\"" + NewsletterLanguage(in_) + "\"" : std::string(); }

  // "<table" and the attributes after it (rest begins with a blank).
  std::string Table(const std::string& phoneClasses, std::string_view rest) const {
    std::string table = "<table";
    if (phone_) table += PhoneTableAttributes(phoneClasses);
    return table.append(rest);
  }
  // A table 600 pixels wide, which takes the screen's width on a phone.
  std::string FullWidthTable(std::string_view rest) const { return Table(kPhoneFullWidth, rest); }

  static std::string PhoneCellClass(const char* pageClass, const char* phoneClass) {
    return std::string("class=\"") + pageClass + " " + phoneClass + "\"";
  }
  std::string PictureCellClass() const {
    return phone_ ? PhoneCellClass("text", kPhonePicture) : "class=\"text\"";
  }

  const ComposeInput& in_;
  const NewsletterDesign& s_;
  PictureCopier& pictures_;
  PageLines page_;
  bool phone_;
};

}  // namespace

std::string BuildOverview(const ComposeInput& input) {
  ChunkedText overview;
  AppendOverview(input, overview, [](std::string_view value) { return value; });
  return overview.Take();
}

std::string ComposeNewsletterHtml(const ComposeInput& input, const fs::path& outputFolder, bool copyPictures) {
  PictureCopier pictures(input, outputFolder, copyPictures);
  ChunkedText page;
  PageComposer(input, pictures, page).Compose();
  return page.Take();
}

Outcome BuildNewsletterHtml(const ComposeInput& input, const fs::path& outputFile, Durability durability,
                            PictureCopyRules rules) {
  const WriteTarget target = ResolveWriteTarget(outputFile);
  if (!target.refusal) return target.refusal;
  const fs::path folder = outputFile.has_parent_path() ? outputFile.parent_path() : fs::path(".");
  // The page may not be replaced by a picture of the same name (nor the template: see the copier).
  rules.protectedFiles.push_back(outputFile);
  PictureCopier pictures(input, folder, true, std::move(rules));
  // The page goes to its file as it is made; a picture that fails it leaves the old page.
  Outcome written = WriteFileInChunks(
      outputFile,
      [&](ChunkedText& page) {
        PageComposer(input, pictures, page).Compose();
        return pictures.problem();
      },
      durability);
  if (!written) pictures.RemoveCreatedCopies();
  return written;
}

}  // namespace brevora
