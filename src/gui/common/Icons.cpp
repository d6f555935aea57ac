// The built-in icon set: each icon as PNG files at the sizes the windows use, rendered from
// the drawn SVG set while the program builds (src/gui/CMakeLists.txt).
#include "common/Icons.h"

#include <QFile>

namespace brevora {

QIcon ProgramIcon(const QString& name) {
  static const int kSizes[] = {16, 18, 24, 32, 36, 48};
  QIcon icon;
  for (const int size : kSizes) {
    const QString file = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
    if (!QFile::exists(file)) return QIcon();
    // Read when the icon is first drawn at a size near this one.
    icon.addFile(file, QSize(size, size));
  }
  return icon;
}

}  // namespace brevora
