// Brings a block's HTML text into the visual editor: a check whether the visual editor can
// write the text back without losing anything, the preparation of the text for Qt's HTML
// reader (loose "<li>" items become a bullet list, as browsers show them), and the clean-up
// of what the reader made (HTML font sizes as point sizes, link colour).
#pragma once

#include <QString>
#include <QUrl>

class QTextDocument;

namespace brevora {

struct WysiwygImport {
  QString html;      // the text as Qt's reader gets it
  bool editable = true;
  QString obstacle;  // the first element or attribute the visual editor cannot keep, e.g. "<table>"
  bool flattened = false;  // elements nested deeper than kMaxWysiwygNesting were left out
};

// How deep elements may nest in the visual editor. Qt's reader takes time that grows with the
// square of the nesting (ten thousand nested <div> take seconds, a hundred thousand hang the
// program); a text nested deeper is shown without the deeper elements, read-only.
inline constexpr int kMaxWysiwygNesting = 32;

// Looks at every tag of the text. Editable are the elements our writer produces (font with
// size, color and face; b, strong, i, em, u; a with href; p and div with align; center, br,
// ul, ol, li, blockquote) and plain text with entities; anything else (tables, pictures,
// styles, classes, comments, other attributes) makes the text read-only in the visual editor,
// and so does nesting deeper than kMaxWysiwygNesting, whose deeper tags are left out. The
// time taken grows with the length of the text only.
WysiwygImport PrepareWysiwygImport(const QString& html);

// Replaces the document by the HTML and converts what Qt's reader made into the editor's
// own terms: relative font sizes become point sizes, link text gets the editor's link blue.
// The undo history of the document is cleared.
void LoadWysiwygDocument(QTextDocument& document, const QString& html, const QUrl& baseUrl = {});

// The same clean-up for a document into which HTML was pasted.
void NormalizeWysiwygFormats(QTextDocument& document);

}  // namespace brevora
