// Loads the embedded browser engine on first use. The program starts without it: the engine
// library, its OpenGL set-up and its helper processes cost more start-up time and memory
// than the rest of the program together, and many sessions never show a preview.
#pragma once

#include <QString>

#include "preview/HtmlView.h"

class QWidget;

namespace brevora {

// A new view of the engine under parent, loading the engine first when needed. Null when
// the engine cannot be loaded; *error then says why (in the interface language).
HtmlView* CreateHtmlView(QWidget* parent, const HtmlViewHooks& hooks, QString* error);

// True once the engine library has been loaded into the program.
bool BrowserEngineLoaded();

}  // namespace brevora
