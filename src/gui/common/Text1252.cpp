// Windows-1252 and native path conversion at the window edge.
#include "common/Text1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace brevora {

QString FromCp1252(const std::string& text) {
  QStringDecoder decode("windows-1252");
  return decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ToCp1252(const QString& text) {
  QStringEncoder encode("windows-1252");
  const QByteArray bytes = encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromNativePath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string ToNativePath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace brevora
