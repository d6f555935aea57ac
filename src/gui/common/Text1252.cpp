// Windows-1252 and native path conversion at the window edge.
#include "common/Text1252.h"

#include <QFile>
#include <optional>

#include "platform/CodePage.h"

namespace brevora {

namespace {

char ToCp1252Byte(char16_t c) {
  if (const std::optional<unsigned char> byte = Windows1252Byte(c)) return static_cast<char>(*byte);
  // The five bytes the code page leaves unused read as their control characters, and those
  // characters go back to the same bytes.
  if (c >= 0x80 && c < 0xA0 && Windows1252CodePoint(static_cast<unsigned char>(c)) == c) return static_cast<char>(c);
  return '?';
}

}  // namespace

// By the core's Windows-1252 table: the system's converter (ICU) would be loaded for a few
// hundred bytes of text.
QString FromCp1252(const std::string& text) {
  QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* out = result.data();
  for (const char byte : text) *out++ = QChar(static_cast<char16_t>(Windows1252CodePoint(static_cast<unsigned char>(byte))));
  return result;
}

std::string ToCp1252(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A character beyond the basic plane (a surrogate pair) becomes one "?".
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    result += c.isSurrogate() ? '?' : ToCp1252Byte(c.unicode());
  }
  return result;
}

QString FromNativePath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string ToNativePath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace brevora
