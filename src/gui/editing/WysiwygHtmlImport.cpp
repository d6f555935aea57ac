// Prepares a block's HTML text for the visual editor and cleans up what Qt's reader made.
#include "WysiwygHtmlImport.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <set>
#include <vector>

#include "WysiwygHtmlWriter.h"

namespace brevora {

namespace {

struct Tag {
  QString name;  // lower case
  bool closing = false;
  std::vector<std::pair<QString, QString>> attributes;  // names in lower case
};

// The elements the writer produces, each with the attributes it may carry.
const std::map<QString, std::set<QString>>& KeptElements() {
  static const std::map<QString, std::set<QString>> kept = {
      {QStringLiteral("b"), {}},           {QStringLiteral("strong"), {}},
      {QStringLiteral("i"), {}},           {QStringLiteral("em"), {}},
      {QStringLiteral("u"), {}},           {QStringLiteral("br"), {}},
      {QStringLiteral("center"), {}},      {QStringLiteral("ul"), {}},
      {QStringLiteral("ol"), {}},          {QStringLiteral("li"), {}},
      {QStringLiteral("blockquote"), {}},  {QStringLiteral("a"), {QStringLiteral("href")}},
      {QStringLiteral("p"), {QStringLiteral("align")}},
      {QStringLiteral("div"), {QStringLiteral("align")}},
      {QStringLiteral("font"), {QStringLiteral("size"), QStringLiteral("color"), QStringLiteral("face")}},
  };
  return kept;
}

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':'); }

// Reads the tag that starts at text[start] == '<'; returns the index after its '>' or -1
// when the tag does not end.
int ReadTag(const QString& text, int start, Tag& tag) {
  const int n = text.size();
  int i = start + 1;
  if (i < n && text[i] == QLatin1Char('/')) {
    tag.closing = true;
    ++i;
  }
  const int nameStart = i;
  while (i < n && IsNameChar(text[i])) ++i;
  tag.name = text.mid(nameStart, i - nameStart).toLower();
  while (i < n) {
    while (i < n && (text[i].isSpace() || text[i] == QLatin1Char('/'))) ++i;
    if (i >= n) return -1;
    if (text[i] == QLatin1Char('>')) return i + 1;
    const int attributeStart = i;
    while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('>') &&
           text[i] != QLatin1Char('/'))
      ++i;
    QString name = text.mid(attributeStart, i - attributeStart).toLower();
    QString value;
    while (i < n && text[i].isSpace()) ++i;
    if (i < n && text[i] == QLatin1Char('=')) {
      ++i;
      while (i < n && text[i].isSpace()) ++i;
      if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
        const QChar quote = text[i];
        const int close = text.indexOf(quote, i + 1);
        if (close < 0) return -1;
        value = text.mid(i + 1, close - i - 1);
        i = close + 1;
      } else {
        const int valueStart = i;
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('>')) ++i;
        value = text.mid(valueStart, i - valueStart);
      }
    }
    if (name.isEmpty()) {
      ++i;  // a stray character inside the tag
      continue;
    }
    tag.attributes.emplace_back(name, value);
  }
  return -1;
}

// Empty when the writer can give the tag back, else how the obstacle is shown to the user.
QString Obstacle(const Tag& tag) {
  const auto& kept = KeptElements();
  const auto element = kept.find(tag.name);
  if (element == kept.end()) return QLatin1Char('<') + tag.name + QLatin1Char('>');
  if (tag.closing) return {};
  static const QRegularExpression htmlSize(QStringLiteral("^\\s*[+-]?[1-7]\\s*$"));
  for (const auto& [name, value] : tag.attributes) {
    if (!element->second.count(name)) return QStringLiteral("<%1 %2>").arg(tag.name, name);
    if (name == QLatin1String("size") && !htmlSize.match(value).hasMatch())
      return QStringLiteral("<%1 %2=%3>").arg(tag.name, name, value);
  }
  return {};
}

// Follows the nesting of the elements as Qt's reader builds it and keeps it within
// kMaxWysiwygNesting: a start tag beyond that depth is left out, and so is the end tag after
// it. An end tag closes the innermost open element of its name and those inside it, one whose
// element is not open is ignored (as the reader does), and a <p>, <li> or table cell ends the
// one of its kind right before it. Each tag costs at most a look through the kept depth.
class NestingLimit {
 public:
  // True when the tag goes to the reader.
  bool keep(const Tag& tag) {
    if (!nests(tag.name)) return true;
    if (!tag.closing) {
      if (dropped_ == 0 && !open_.empty() && open_.back() == tag.name && endsAtItsSibling(tag.name))
        open_.pop_back();
      if (dropped_ == 0 && open_.size() < static_cast<std::size_t>(kMaxWysiwygNesting)) {
        open_.push_back(tag.name);
        return true;
      }
      ++dropped_;
      flattened_ = true;
      return false;
    }
    if (dropped_ > 0) {
      --dropped_;
      return false;
    }
    for (std::size_t depth = open_.size(); depth > 0; --depth) {
      if (open_[depth - 1] == tag.name) {
        open_.resize(depth - 1);
        break;
      }
    }
    return true;
  }
  bool flattened() const { return flattened_; }

 private:
  static bool nests(const QString& name) {
    static const std::set<QString> empty = {
        QStringLiteral("br"),    QStringLiteral("img"),  QStringLiteral("hr"),     QStringLiteral("input"),
        QStringLiteral("meta"),  QStringLiteral("link"), QStringLiteral("area"),   QStringLiteral("base"),
        QStringLiteral("col"),   QStringLiteral("wbr"),  QStringLiteral("source"), QStringLiteral("param"),
        QStringLiteral("embed"), QStringLiteral("track")};
    return !name.isEmpty() && !empty.count(name);
  }
  static bool endsAtItsSibling(const QString& name) {
    return name == QLatin1String("p") || name == QLatin1String("li") || name == QLatin1String("td") ||
           name == QLatin1String("th") || name == QLatin1String("tr") || name == QLatin1String("dt") ||
           name == QLatin1String("dd");
  }

  std::vector<QString> open_;
  int dropped_ = 0;  // start tags left out whose end has not come yet
  bool flattened_ = false;
};

}  // namespace

WysiwygImport PrepareWysiwygImport(const QString& html) {
  WysiwygImport result;
  auto refuse = [&result](const QString& obstacle) {
    if (!result.editable) return;
    result.editable = false;
    result.obstacle = obstacle;
  };

  // List items outside a list are shown by browsers as bullet points; Qt's reader would
  // show them as plain lines, so they get the bullet list that browsers imply.
  QString& out = result.html;
  int listDepth = 0;
  bool looseList = false;
  bool inLooseItem = false;
  auto closeLooseList = [&] {
    if (!looseList) return;
    out += QStringLiteral("</ul>");
    looseList = false;
    inLooseItem = false;
  };

  NestingLimit nesting;
  const int n = html.size();
  int i = 0;
  while (i < n) {
    const QChar c = html[i];
    if (c == QLatin1Char('<') && html.mid(i, 4) == QLatin1String("<!--")) {
      refuse(QStringLiteral("<!-- -->"));
      const int close = html.indexOf(QLatin1String("-->"), i + 4);
      const int end = close < 0 ? n : close + 3;
      out += html.mid(i, end - i);
      i = end;
      continue;
    }
    const bool startsTag = c == QLatin1Char('<') && i + 1 < n &&
                           (html[i + 1].isLetter() || html[i + 1] == QLatin1Char('/') || html[i + 1] == QLatin1Char('!'));
    if (startsTag) {
      Tag tag;
      const int end = ReadTag(html, i, tag);
      if (end < 0) {
        // A tag that never ends is no tag to a browser; Qt's reader would take the rest of the
        // text for tags, nested without end.
        refuse(html.mid(i, 12));
        out += html.mid(i).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        break;
      }
      const QString obstacle = Obstacle(tag);
      if (!obstacle.isEmpty()) refuse(obstacle);
      if (!nesting.keep(tag)) {
        i = end;
        continue;
      }
      const bool isList = tag.name == QLatin1String("ul") || tag.name == QLatin1String("ol");
      const bool isItem = tag.name == QLatin1String("li");
      if (isItem && !tag.closing && listDepth == 0) {
        if (!looseList) out += QStringLiteral("<ul>");
        looseList = true;
        inLooseItem = true;
      } else if (isItem && tag.closing && looseList) {
        inLooseItem = false;
      } else if (looseList && !inLooseItem) {
        closeLooseList();
      }
      if (isList) listDepth = tag.closing ? std::max(0, listDepth - 1) : listDepth + 1;
      out += html.mid(i, end - i);
      i = end;
      continue;
    }
    if (looseList && !inLooseItem && !c.isSpace()) closeLooseList();
    // A "<" that starts no tag is text to a browser; Qt's reader would take it for one.
    out += c == QLatin1Char('<') ? QStringLiteral("&lt;") : QString(c);
    ++i;
  }
  closeLooseList();
  if (nesting.flattened()) {
    result.flattened = true;
    result.editable = false;
  }
  return result;
}

void NormalizeWysiwygFormats(QTextDocument& document) {
  struct Change {
    int start;
    int length;
    QTextCharFormat format;
  };
  std::vector<Change> changes;
  const QColor paletteLink = QGuiApplication::palette().link().color();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      bool changed = false;
      if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // "<font size=N>" arrives as N - 3.
        const int htmlSize = format.intProperty(QTextFormat::FontSizeAdjustment) + 3;
        format.clearProperty(QTextFormat::FontSizeAdjustment);
        if (!format.hasProperty(QTextFormat::FontPointSize)) format.setFontPointSize(PointSizeForHtmlSize(htmlSize));
        changed = true;
      }
      if (format.isAnchor() && format.hasProperty(QTextFormat::ForegroundBrush) &&
          format.foreground().color().rgb() == paletteLink.rgb() && paletteLink.rgb() != WysiwygLinkColour().rgb()) {
        format.setForeground(WysiwygLinkColour());
        changed = true;
      }
      if (changed) changes.push_back({fragment.position(), fragment.length(), format});
    }
  }
  if (changes.empty()) return;
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (const Change& change : changes) {
    cursor.setPosition(change.start);
    cursor.setPosition(change.start + change.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.format);
  }
  cursor.endEditBlock();
}

void LoadWysiwygDocument(QTextDocument& document, const QString& html, const QUrl& baseUrl) {
  document.setBaseUrl(baseUrl);
  document.setHtml(html);
  NormalizeWysiwygFormats(document);
  document.clearUndoRedoStacks();
  document.setModified(false);
}

}  // namespace brevora
