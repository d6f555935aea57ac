// Cutting text into the words that are looked up.
#include "spelling/SpellWords.h"

#include <string>
#include <vector>

#include "common/Text1252.h"
#include "compose/TextConversion.h"

namespace brevora {

namespace {

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// Apostrophes and hyphens belong to a word when letters stand on both sides ("geht's", "E-Mail").
bool IsInnerJoiner(QChar c) { return c == u'\'' || c == u'\u2019' || c == u'-'; }

bool Skipped(const QString& word) {
  if (word.size() < 2) return true;
  bool lower = false;
  for (QChar c : word) {
    if (c.isDigit()) return true;
    if (c.isLower()) lower = true;
  }
  return !lower;  // abbreviations and placeholders such as "$ANREDE"
}

bool IsAddressChunk(const QString& chunk) {
  return chunk.contains(u'@') || chunk.contains(QLatin1String("://")) || chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// Text as the reader sees it, with each character's position in the source (-1 for the
// character of an entity or a tag, which is never marked) and the source range of its piece.
struct VisibleText {
  QString text;
  std::vector<int> source;      // source position of each character, -1 inside an entity
  std::vector<int> pieceStart;  // source position of the character's piece
  std::vector<int> pieceEnd;
};

QList<SpellWord> WordsOf(const VisibleText& visible) {
  QList<SpellWord> words;
  const QString& text = visible.text;
  const int n = static_cast<int>(text.size());
  int i = 0;
  while (i < n) {
    // One chunk between blanks: addresses are skipped whole.
    while (i < n && text[i].isSpace()) ++i;
    int chunkEnd = i;
    while (chunkEnd < n && !text[chunkEnd].isSpace()) ++chunkEnd;
    if (IsAddressChunk(text.mid(i, chunkEnd - i))) {
      i = chunkEnd;
      continue;
    }
    while (i < chunkEnd) {
      if (!IsWordChar(text[i]) || (i > 0 && text[i - 1] == u'$')) {
        // A "$" starts a mail-merge placeholder: its word is left out.
        if (text[i] == u'$')
          while (i + 1 < chunkEnd && IsWordChar(text[i + 1])) ++i;
        ++i;
        continue;
      }
      int end = i;
      while (end < chunkEnd && (IsWordChar(text[end]) ||
                                (IsInnerJoiner(text[end]) && end + 1 < chunkEnd && IsWordChar(text[end + 1]) && end > i)))
        ++end;
      const QString word = text.mid(i, end - i);
      if (!Skipped(word)) {
        SpellWord w;
        w.word = word;
        w.start = visible.pieceStart[i];
        w.length = visible.pieceEnd[end - 1] - w.start;
        int runStart = -1;
        int runEnd = -1;
        auto flush = [&] {
          if (runStart >= 0) w.marks.append({runStart, runEnd - runStart});
          runStart = -1;
        };
        for (int k = i; k < end; ++k) {
          const int at = visible.source[k];
          if (at < 0) {
            w.plain = false;
            flush();
          } else if (runStart >= 0 && at == runEnd) {
            runEnd = at + 1;
          } else {
            flush();
            runStart = at;
            runEnd = at + 1;
          }
        }
        flush();
        words.append(w);
      }
      i = end;
    }
  }
  return words;
}

}  // namespace

QList<SpellWord> PlainTextWords(const QString& text) {
  VisibleText visible;
  visible.text = text;
  const int n = static_cast<int>(text.size());
  visible.source.resize(n);
  visible.pieceStart.resize(n);
  visible.pieceEnd.resize(n);
  for (int i = 0; i < n; ++i) {
    visible.source[i] = i;
    visible.pieceStart[i] = i;
    visible.pieceEnd[i] = i + 1;
  }
  return WordsOf(visible);
}

QList<SpellWord> HtmlSourceWords(const QString& line, HtmlScanState& state) {
  std::vector<HtmlTextPiece> pieces;
  const std::u16string_view source(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<std::size_t>(line.size()));
  state = FindTextPieces(source, state, pieces);
  VisibleText visible;
  std::size_t previousEnd = 0;
  for (const HtmlTextPiece& piece : pieces) {
    const int start = static_cast<int>(piece.start);
    const int end = static_cast<int>(piece.start + piece.length);
    // A tag between two pieces separates their words, as most tags do on the page.
    if (piece.start > previousEnd && !visible.text.isEmpty()) {
      visible.text += u' ';
      visible.source.push_back(-1);
      visible.pieceStart.push_back(start);
      visible.pieceEnd.push_back(start);
    }
    previousEnd = piece.start + piece.length;
    if (piece.entity) {
      const std::string entity = line.mid(start, end - start).toStdString();
      const char c = EntityToChar(entity);
      QChar decoded = FromCp1252(std::string(1, c)).at(0);
      if (decoded == QChar(0xA0)) decoded = u' ';
      visible.text += decoded;
      visible.source.push_back(-1);
      visible.pieceStart.push_back(start);
      visible.pieceEnd.push_back(end);
      continue;
    }
    for (int i = start; i < end; ++i) {
      visible.text += line[i];
      visible.source.push_back(i);
      visible.pieceStart.push_back(i);
      visible.pieceEnd.push_back(i + 1);
    }
  }
  return WordsOf(visible);
}

}  // namespace brevora
