// The built-in icon set.
#include "common/Icons.h"

#include <QFile>

// The set is compiled into the GUI library, a static one: its resources are registered by
// hand, once, before the first icon is asked for.
static void RegisterIconResources() { Q_INIT_RESOURCE(icons); }

namespace brevora {

QIcon ProgramIcon(const QString& name) {
  static const bool registered = (RegisterIconResources(), true);
  (void)registered;
  const QString file = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
  return QFile::exists(file) ? QIcon(file) : QIcon();
}

}  // namespace brevora
