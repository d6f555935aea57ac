// The program started in a sandbox of its own, with scripted dialogs: the common part of the
// GUI tests that drive the whole main window. A test adds its own helpers by deriving.
#pragma once

#include <QString>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "support/GuiSandbox.h"

namespace brevora::testing {

struct RunningProgram {
  Sandbox box;
  ScriptedDialogs dialogs;
  StartResult start;

  MainWindow& window() { return *start.window; }
  NewsletterSession& session() { return start.window->session(); }
  QString workingFile() { return QString::fromStdString(session().workingFile.string()); }
};

}  // namespace brevora::testing
