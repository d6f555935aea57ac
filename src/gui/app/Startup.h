// Program entry up to the main window: system facts, the single-instance rule, the
// program's folders, the interface language, then the main window.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace brevora {

class LanguageManager;
class MainWindow;
class SingleInstance;

struct StartResult {
  std::unique_ptr<SingleInstance> lock;
  std::unique_ptr<LanguageManager> languages;
  std::unique_ptr<MainWindow> window;  // none when the program must end at once
  int exitCode = 0;
};

// arguments as QCoreApplication::arguments() gives them (the program first); programFile
// is the running program, whose folder is the program folder.
StartResult StartProgram(const QStringList& arguments, const QString& programFile);

}  // namespace brevora
