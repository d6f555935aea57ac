// Restoring and storing a top-level window's position and size in the per-user registry
// store, per screen size, with the keep-on-screen rule; placing a new window over another.
#pragma once

#include <QString>

class QWidget;

namespace brevora {

// Applies the stored placement of window (key named after application and window) and
// keeps the window on the screen. True when a placement was stored. A store that cannot be
// read is reported with its reason.
bool RestoreWindowPlacement(QWidget* window, const QString& application, const QString& windowName);
// Stores the placement; a failure is reported with its reason.
void SaveWindowPlacement(QWidget* window, const QString& application, const QString& windowName);

// Places a window that has not been shown yet over the middle of over (or of the screen),
// no larger than the screen's free area and wholly on it.
void PlaceOver(QWidget* window, const QWidget* over);

}  // namespace brevora
