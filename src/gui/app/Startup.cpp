// Program entry up to the main window.
#include "app/Startup.h"

#include <malloc.h>
#include <unistd.h>

#include <QDir>
#include <QFontDatabase>

#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/Language.h"
#include "app/MainWindow.h"
#include "common/SingleInstance.h"
#include "common/Text1252.h"
#include "platform/MarkerFiles.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

void Tell(const QString& text, MessageIcon icon) {
  MessageRequest request;
  request.caption = ProgramTitle();
  request.text = text;
  request.icon = icon;
  Dialogs().message(nullptr, request);
}

}  // namespace

FontListAhead::FontListAhead() : thread_([] { QFontDatabase::families(); }) {}

FontListAhead::~FontListAhead() { thread_.join(); }

StartResult StartProgram(const QStringList& arguments, const QString& programFile, PageBuilding pages) {
  StartResult result;
  StartContext context;
  context.pages = pages;
  context.info = ReadWindowsInfo(ProcessEnvironment(), ::getuid());
  // Block files, previews and mails of one user must never lie in a folder that others can
  // reach or replace; without a private folder there is no safe place for them.
  if (context.info.TempPath.empty()) {
    Tell(FailureText(context.info.TempPathError), MessageIcon::Error);
    result.exitCode = 1;
    return result;
  }

  result.lock = std::make_unique<SingleInstance>(
      QString::fromLocal8Bit(LockFolder(context.info, ProcessEnvironment(), ::getuid()).c_str()));
  if (!result.lock->acquire()) {
    Tell(AlreadyRunningMessage(), MessageIcon::Error);
    result.exitCode = 1;
    return result;
  }

  const std::string programPath = ToNativePath(programFile);
  const std::string pathError =
      ResolveAppPaths({programPath, context.info.AppData, context.info.PersonalDir, context.info.TempPath,
                       ProgramFolderIsWritable(FolderOfPath(programPath))},
                      context.paths);
  if (arguments.size() > 1) context.startFile = arguments.at(1);

  const QString programDir = FromNativePath(context.paths.ProgramDir);
  result.languages = std::make_unique<LanguageManager>(programDir + "translations");
  result.languages->apply(ReadLanguageFile(OwnFileToRead(context.paths, "Language.ini")));
  if (!pathError.empty())
    Tell(MainWindow::ids(3).arg(FailureText(pathError)), MessageIcon::Warning);

  result.window = std::make_unique<MainWindow>(std::move(context), *result.languages);
  // Building the window reads the template and decodes pictures into memory that is freed
  // again; the C library keeps such memory unless asked to hand it back.
  ::malloc_trim(0);
  return result;
}

}  // namespace brevora
