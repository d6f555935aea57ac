// Program entry up to the main window: system facts, the single-instance rule, the
// program's folders, the interface language, then the main window.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <thread>

#include "app/MainWindow.h"

namespace brevora {

class LanguageManager;
class SingleInstance;

// Reads the system's list of fonts on a thread of its own while the main window is being
// built: the first text laid out waits for that list otherwise, and it is shared by every
// thread. Made after the application object, gone before it.
class FontListAhead {
 public:
  FontListAhead();
  ~FontListAhead();
  FontListAhead(const FontListAhead&) = delete;
  FontListAhead& operator=(const FontListAhead&) = delete;

 private:
  std::thread thread_;
};

struct StartResult {
  std::unique_ptr<SingleInstance> lock;
  std::unique_ptr<LanguageManager> languages;
  std::unique_ptr<MainWindow> window;  // none when the program must end at once
  int exitCode = 0;
};

// arguments as QCoreApplication::arguments() gives them (the program first); programFile
// is the running program, whose folder is the program folder.
StartResult StartProgram(const QStringList& arguments, const QString& programFile,
                         PageBuilding pages = PageBuilding::AllAtOnce);

}  // namespace brevora
