// The desktop program brevora.
#include <QApplication>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/StartupProbe.h"
#include "common/Language.h"
#include "common/SingleInstance.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const brevora::FontListAhead fonts;
  QApplication::setApplicationName("brevora");
  // Ties the windows to the installed menu entry and its icon.
  QApplication::setDesktopFileName("example.korvane.Brevora");
  brevora::StartResult start = brevora::StartProgram(QApplication::arguments(), QApplication::applicationFilePath(),
                                                      brevora::PageBuilding::AfterFirstPaint);
  if (!start.window) return start.exitCode;
  brevora::StartupProbe::watch(start.window.get());
  start.window->show();
  return app.exec();
}
