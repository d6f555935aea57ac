// Help texts of the design settings, read from the program folder.
#include "DesignHelp.h"

#include <QFile>
#include <QSettings>

#include "EditingSupport.h"

namespace brevora {

DesignHelp::DesignHelp(QString programDir) : folder_(std::move(programDir) + QStringLiteral("help/design/")) {}

QString DesignHelp::readText(const QString& control, const QString& key) const {
  QSettings index(folder_ + QStringLiteral("index.ini"), QSettings::IniFormat);
  const QString stem = index.value(control + QLatin1Char('/') + key).toString();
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
