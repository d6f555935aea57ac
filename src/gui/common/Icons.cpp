// The built-in icon set: each icon as PNG files at the sizes the windows use, rendered from
// the drawn SVG set while the program builds (src/gui/CMakeLists.txt).
#include "common/Icons.h"

#include <QFile>

namespace brevora {

QIcon ProgramIcon(const QString& name) {
  static const int kSizes[] = {16, 18, 24, 32, 36, 48};
  // Every icon is rendered at every size, so the smallest file tells whether the set has it.
  if (!QFile::exists(QStringLiteral(":/icons/%1-16.png").arg(name))) return QIcon();
  QIcon icon;
  // Each file is read when the icon is first drawn at a size near its own.
  for (const int size : kSizes) icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size), QSize(size, size));
  return icon;
}

}  // namespace brevora
