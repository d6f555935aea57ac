// Our own HTML writer for the visual editor of a block's text. It writes only what mail
// programs render and what the newsletter embeds unchanged: font elements with face, size
// and color; b, i, u; a with href; blocks as div or p with align, blockquote; ul and ol with
// li; br for line breaks. The result is one line without html, head or body around it, and
// reading it back into the editor and writing it again gives the same text.
#pragma once

#include <QColor>
#include <QString>

class QTextDocument;

namespace brevora {

// The colour the editor gives link text; on a link it is not written, so that the newsletter
// shows its own link colour.
inline QColor WysiwygLinkColour() { return QColor(0, 0, 255); }

// Point size of text without a size of its own, the size of HTML font size 2, which the
// newsletter uses for block text.
constexpr int kWysiwygDefaultPointSize = 10;

// HTML font sizes 1 to 7 shown as 8, 10, 12, 14, 18, 24 and 36 points.
int PointSizeForHtmlSize(int htmlSize);
// The nearest of the seven HTML sizes for a point size; halfway goes to the smaller one.
int HtmlSizeForPointSize(double points);

QString WriteWysiwygHtml(const QTextDocument& document);

}  // namespace brevora
