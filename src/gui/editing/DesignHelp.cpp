// Help texts of the design settings, read from the program folder.
#include "DesignHelp.h"

#include <QFile>

#include "EditingSupport.h"
#include "platform/IniFile.h"

namespace brevora {

DesignHelp::DesignHelp(QString programDir) : folder_(std::move(programDir) + QStringLiteral("help/design/")) {}

QString DesignHelp::readText(const QString& control, const QString& key) const {
  // UTF-8 text, read by the program's own INI rules.
  const IniFile index = IniFile::Load(ToNativePath(folder_ + QStringLiteral("index.ini")));
  const QString stem = QString::fromStdString(index.Value(control.toStdString(), key.toStdString()));
  if (stem.isEmpty()) return {};
  QFile file(folder_ + stem + (EnglishInterface() ? QStringLiteral(".en.txt") : QStringLiteral(".de.txt")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).trimmed();
}

QString DesignHelp::text(const QString& control) const { return readText(control, QStringLiteral("Text")); }

QString DesignHelp::hint(const QString& control) const {
  // The index names the hint's file stem once per language.
  return readText(control, EnglishInterface() ? QStringLiteral("HintEN") : QStringLiteral("HintDE"));
}

}  // namespace brevora
