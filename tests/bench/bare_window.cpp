// The yardstick of the start-up bench: a bare Qt Widgets main window with seven tabs, a menu
// and a tool bar, reporting through the same probe as brevora.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "app/StartupProbe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* pages = new QTabWidget(&window);
  for (int i = 1; i <= 7; ++i) pages->addTab(new QLabel(QStringLiteral("Page %1").arg(i)), QStringLiteral("Page %1").arg(i));
  window.setCentralWidget(pages);
  window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
  auto* tools = new QToolBar(&window);
  tools->addAction(QStringLiteral("Open"));
  window.addToolBar(Qt::BottomToolBarArea, tools);
  window.statusBar();
  window.resize(950, 652);
  brevora::StartupProbe::watch(&window);
  window.show();
  return app.exec();
}
