// The program's icons: one drawn set (built into the program) for the tool bars and menus of
// every window, so that all of them share one size and one look.
#pragma once

#include <QIcon>
#include <QString>

namespace brevora {

// The icon of that name ("save", "bold", ...); a null icon for a name the set does not hold.
QIcon ProgramIcon(const QString& name);

}  // namespace brevora
