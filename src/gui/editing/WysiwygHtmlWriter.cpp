// Writes the visual editor's document as the block's HTML text.
#include "WysiwygHtmlWriter.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/CodePage.h"

namespace brevora {

namespace {

// Point sizes for HTML font sizes 1 to 7, indexed by size minus one. PointSizeForHtmlSize reads it
// directly and HtmlSizeForPointSize compares against its neighbours, so each of the seven sizes
// maps back to itself.
constexpr std::array<int, 7> kPointSizes = {8, 10, 12, 14, 18, 24, 36};

// One element around a run: the opening tag identifies it.
struct Element {
  QString open;
  QString close;
  // Only the opening tag is compared, so runs that share an element keep it open. Two runs in
  // <font size="3"> share one font element, while size 3 followed by size 4 closes the first and
  // opens a new one.
  bool operator==(const Element& other) const { return open == other.open; }
};

// An anchor with an empty href is not a link here: it gets no a element and no link-colour
// exception.
bool IsLink(const QTextCharFormat& format) { return format.isAnchor() && !format.anchorHref().isEmpty(); }

// Each channel is written as two hex digits and the whole is upper-cased; alpha is dropped. For
// example, red 255, green 128, blue 0 gives "#FF8000".
QString HexColour(const QColor& colour) {
  return QStringLiteral("#%1%2%3")
      .arg(colour.red(), 2, 16, QLatin1Char('0'))
      .arg(colour.green(), 2, 16, QLatin1Char('0'))
      .arg(colour.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

// Escapes the quotation mark that would end the double-quoted attribute, and the angle brackets.
QString AttributeText(QString value) {
  value.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  value.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  value.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return value;
}

// Builds the attributes of one font element in the fixed order face, size, color. Only properties
// set on the format itself count, so text that keeps the document's defaults gets no font element.
// For example, 11 points lies exactly on the 10/12 midpoint and is written as size="2".
QString FontAttributes(const QTextCharFormat& format) {
  QString attributes;
  if (format.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) attributes += QStringLiteral(" face=\"%1\"").arg(AttributeText(families.join(QStringLiteral(", "))));
  }
  if (format.hasProperty(QTextFormat::FontPointSize))
    attributes += QStringLiteral(" size=\"%1\"").arg(HtmlSizeForPointSize(format.fontPointSize()));
  // A brush of style NoBrush carries no colour worth writing.
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
    const QColor colour = format.foreground().color();
    // Link text in the editor's link blue takes the newsletter's link colour.
    if (!(IsLink(format) && colour.rgb() == WysiwygLinkColour().rgb()))
      attributes += QStringLiteral(" color=\"%1\"").arg(HexColour(colour));
  }
  return attributes;
}

// The outermost element comes first: a, then font, b, i and u. InlineWriter depends on this fixed
// order when it finds which open elements a new run can reuse.
std::vector<Element> ElementsFor(const QTextCharFormat& format) {
  std::vector<Element> elements;
  if (IsLink(format))
    elements.push_back({QStringLiteral("<a href=\"%1\">").arg(AttributeText(format.anchorHref())), QStringLiteral("</a>")});
  const QString fontAttributes = FontAttributes(format);
  if (!fontAttributes.isEmpty()) elements.push_back({QStringLiteral("<font") + fontAttributes + QLatin1Char('>'), QStringLiteral("</font>")});
  // Weights heavier than QFont::Medium count as bold, so a medium weight gets no b element.
  if (format.fontWeight() > QFont::Medium) elements.push_back({QStringLiteral("<b>"), QStringLiteral("</b>")});
  if (format.fontItalic()) elements.push_back({QStringLiteral("<i>"), QStringLiteral("</i>")});
  // A link is underlined anyway; its underline is not written twice.
  if (format.fontUnderline() && !IsLink(format)) elements.push_back({QStringLiteral("<u>"), QStringLiteral("</u>")});
  return elements;
}

// Writes the runs of one block, keeping elements open across runs that share them.
class InlineWriter {
 public:
  // Appends to out, which must outlive the writer; finish() must be called before out is used.
  explicit InlineWriter(QString& out) : out_(out) {}

  // Keeps the longest leading part of the open elements that equals the wanted list, closes the
  // rest innermost first, and opens the missing ones. For example, with a and b open and a and i
  // wanted, common is 1: it writes </b> and then <i>. Tags therefore always nest properly.
  void run(const QString& text, const QTextCharFormat& format) {
    const std::vector<Element> wanted = ElementsFor(format);
    std::size_t common = 0;
    while (common < open_.size() && common < wanted.size() && open_[common] == wanted[common]) ++common;
    closeDownTo(common);
    for (std::size_t i = common; i < wanted.size(); ++i) {
      out_ += wanted[i].open;
      open_.push_back(wanted[i]);
    }
    // toUcs4 joins surrogate pairs, so a character outside the basic plane becomes one numeric
    // reference and is not split into two halves.
    for (const char32_t c : text.toUcs4()) character(c);
  }

  void finish() { closeDownTo(0); }

 private:
  void closeDownTo(std::size_t depth) {
    while (open_.size() > depth) {
      out_ += open_.back().close;
      open_.pop_back();
    }
  }

  // The first blank after other text is written as a space and each further one as &nbsp;. For
  // example, "a  b" becomes "a &nbsp;b". A tab is written as a space as well.
  void character(char32_t c) {
    // HTML folds blanks; a blank that the user sees as a second one is written as &nbsp;.
    const bool blank = c == U' ' || c == U'\t';
    if (blank) {
      out_ += afterBlank_ ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
      afterBlank_ = true;
      return;
    }
    afterBlank_ = false;
    switch (c) {
      case U'&': out_ += QStringLiteral("&amp;"); return;
      case U'<': out_ += QStringLiteral("&lt;"); return;
      case U'>': out_ += QStringLiteral("&gt;"); return;
      case 0x00A0: out_ += QStringLiteral("&nbsp;"); afterBlank_ = true; return;
      // After a line break the next blank would also be folded away, so it is written as &nbsp;.
      case 0x2028: case 0x2029: case U'\n': out_ += QStringLiteral("<br>"); afterBlank_ = true; return;
      case 0xFFFC: return;  // an embedded object (picture) has no text of its own
      default: break;
    }
    // The remaining control characters below 0x20 are dropped; newline and tab were handled above.
    if (c < 0x20) return;
    // Characters that Windows1252Byte accepts are written as they are. Any other character is
    // written as a decimal reference, so code 0x4E2D would become &#20013;.
    if (Windows1252Byte(c))
      out_ += QString::fromUcs4(&c, 1);
    else
      out_ += QStringLiteral("&#%1;").arg(static_cast<unsigned>(c));
  }

  QString& out_;
  std::vector<Element> open_;
  bool afterBlank_ = true;  // a blank at the start of a block would vanish as well
};

// One writer per block, so open elements and the blank state never carry over from one block to
// the next. Invalid fragments are skipped.
QString BlockContent(const QTextBlock& block) {
  QString out;
  InlineWriter writer(out);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.isValid()) writer.run(fragment.text(), fragment.charFormat());
  }
  writer.finish();
  return out;
}

// Only the horizontal part is read, and center is tested before justify and right. Left or no
// alignment gives no attribute, which is the HTML default.
QString AlignAttribute(const QTextBlockFormat& format) {
  const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignHCenter) return QStringLiteral(" align=\"center\"");
  if (horizontal & Qt::AlignJustify) return QStringLiteral(" align=\"justify\"");
  if (horizontal & (Qt::AlignRight | Qt::AlignTrailing)) return QStringLiteral(" align=\"right\"");
  return {};
}

// List items never count as quoted, so they stay in their list. Other blocks count when they have
// a block-quote level, or when both side margins are at least 40.
bool IsQuoted(const QTextBlock& block) {
  const QTextBlockFormat format = block.blockFormat();
  return !block.textList() &&
         (format.intProperty(QTextFormat::BlockQuoteLevel) > 0 || (format.leftMargin() >= 40 && format.rightMargin() >= 40));
}

bool HasSpacing(const QTextBlockFormat& format) { return format.topMargin() > 0 || format.bottomMargin() > 0; }

// Disc, circle and square become ul; every other list style becomes ol.
bool IsNumbered(const QTextList* list) {
  switch (list->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
      return false;
    default:
      return true;
  }
}

// A paragraph of its own: div, or p when it keeps a distance to its neighbours. An empty one
// holds &nbsp;, since an empty div takes no room in a mail program.
QString Paragraph(const QTextBlock& block, bool allowSpacing) {
  const QTextBlockFormat format = block.blockFormat();
  // Inside a blockquote allowSpacing is false, so quoted paragraphs are always div.
  const QString tag = allowSpacing && HasSpacing(format) ? QStringLiteral("p") : QStringLiteral("div");
  QString content = BlockContent(block);
  if (content.isEmpty()) content = QStringLiteral("&nbsp;");
  return QLatin1Char('<') + tag + AlignAttribute(format) + QLatin1Char('>') + content + QStringLiteral("</") + tag +
         QLatin1Char('>');
}

}  // namespace

// Sizes out of range are clamped: 0 gives 8 points and 9 gives 36.
int PointSizeForHtmlSize(int htmlSize) { return kPointSizes[std::clamp(htmlSize, 1, 7) - 1]; }

// The thresholds are the midpoints 9, 11, 13, 16, 21 and 30. A size must lie strictly above one to
// take the larger step, so 11 stays size 2 and 11.5 becomes size 3.
int HtmlSizeForPointSize(double points) {
  int best = 1;
  for (int size = 2; size <= 7; ++size)
    if (points > (kPointSizes[size - 2] + kPointSizes[size - 1]) / 2.0) best = size;
  return best;
}

QString WriteWysiwygHtml(const QTextDocument& document) {
  std::vector<QTextBlock> blocks;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) blocks.push_back(block);
  if (blocks.empty()) return {};

  // A text of one plain paragraph is written as it is, without an element around it.
  if (blocks.size() == 1) {
    const QTextBlock& only = blocks.front();
    // A list, quote, spacing or alignment each needs an element to keep it, so such a block takes
    // the general path below.
    if (!only.textList() && !IsQuoted(only) && !HasSpacing(only.blockFormat()) &&
        AlignAttribute(only.blockFormat()).isEmpty())
      return BlockContent(only);
  }

  QString out;
  std::size_t i = 0;
  while (i < blocks.size()) {
    const QTextBlock& block = blocks[i];
    // Consecutive blocks of the same QTextList form one list. A list interrupted by another block
    // is written as two separate lists.
    if (QTextList* list = block.textList()) {
      const QString tag = IsNumbered(list) ? QStringLiteral("ol") : QStringLiteral("ul");
      out += QLatin1Char('<') + tag + QLatin1Char('>');
      for (; i < blocks.size() && blocks[i].textList() == list; ++i)
        out += QStringLiteral("<li>") + BlockContent(blocks[i]) + QStringLiteral("</li>");
      out += QStringLiteral("</") + tag + QLatin1Char('>');
    } else if (IsQuoted(block)) {
      // Consecutive quoted blocks share one blockquote. A lone unaligned one is written bare
      // inside it; otherwise each block is written as a div, so alignment survives.
      std::size_t end = i;
      while (end < blocks.size() && IsQuoted(blocks[end])) ++end;
      out += QStringLiteral("<blockquote>");
      if (end - i == 1 && AlignAttribute(block.blockFormat()).isEmpty())
        out += BlockContent(block);
      else
        for (std::size_t q = i; q < end; ++q) out += Paragraph(blocks[q], false);
      out += QStringLiteral("</blockquote>");
      i = end;
    } else {
      out += Paragraph(block, true);
      ++i;
    }
  }
  return out;
}

}  // namespace brevora
