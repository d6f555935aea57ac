// Program entry up to the main window.
#include "app/Startup.h"

#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <filesystem>

#include "common/AfterFirstPaint.h"
#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/Language.h"
#include "app/MainWindow.h"
#include "common/SingleInstance.h"
#include "common/Text1252.h"
#include "platform/FileUtils.h"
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

// Hidden files that writes of killed runs left in the private temporary folder and in its
// folders (the update download, the unsaved copies, an export's work folder) go; those of
// programs still running stay.
void RemoveStrays(const std::string& tempDir) {
  namespace fs = std::filesystem;
  RemoveStaleReplacements(tempDir);
  std::error_code ec;
  for (fs::directory_iterator it(tempDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->symlink_status(typeError).type() == fs::file_type::directory) RemoveStaleReplacements(it->path());
  }
}

// Says that a start is under way, and with which template: written before the template is
// loaded, removed once the window has been drawn (or is closed before that). Found at the next
// start, it tells that the last start hung or died on that template, which is then skipped.
constexpr const char* kStartMarker = "Starting.ini";

std::filesystem::path TemplateToLoad(const StartContext& context) {
  if (!context.startFile.isEmpty()) return ToPath(context.startFile);
  return ChooseStartTemplate(context.paths).workingFile;
}

// The template on which the last start did not reach its window is opened neither as the
// start file nor as the last template; the user is told which one it was.
void SkipTemplateOfFailedStart(StartContext& context, const std::string& skipped) {
  if (skipped.empty()) return;
  if (!context.startFile.isEmpty() && ToPath(context.startFile) == std::filesystem::path(skipped))
    context.startFile.clear();
  const std::filesystem::path lastFile = OwnFileToWrite(context.paths, "LastFile.ini");
  if (ReadFirstLine(lastFile) == skipped) {
    std::error_code ignored;
    std::filesystem::remove(lastFile, ignored);
  }
  Tell(QCoreApplication::translate("brevora::Startup",
                                   "Der letzte Start von Brevora endete beim Laden der Vorlage \"%1\", bevor das "
                                   "Programmfenster erschien. Brevora startet deshalb ohne diese Vorlage; Sie können "
                                   "sie über \"Vorlage öffnen\" wieder öffnen.")
           .arg(FromNativePath(skipped)),
       MessageIcon::Warning);
}

}  // namespace

FontListAhead::FontListAhead() : thread_([] { QFontDatabase::families(); }) {}

FontListAhead::~FontListAhead() { thread_.join(); }

StartResult StartProgram(const QStringList& arguments, const QString& programFile, PageBuilding pages) {
  StartResult result;
  StartContext context;
  context.pages = pages;
  context.info = ReadWindowsInfo(ProcessEnvironment(), ::getuid());
  const std::string programPath = ToNativePath(programFile);
  const AppPathInputs pathInputs{programPath, context.info.AppData, context.info.PersonalDir, context.info.TempPath,
                                 ProgramFolderIsWritable(FolderOfPath(programPath))};
  // The language comes first, so that even a refused start speaks it; reading it needs only
  // the folders' names, not the folders.
  const TAppPaths named = ComputeAppPaths(pathInputs);
  result.languages = std::make_unique<LanguageManager>(FromNativePath(named.ProgramDir) + "translations");
  result.languages->apply(ReadLanguageFile(OwnFileToRead(named, "Language.ini")));
  // Block files, previews and mails of one user must never lie in a folder that others can
  // reach or replace; without a private folder there is no safe place for them.
  if (context.info.TempPath.empty()) {
    Tell(FailureText(context.info.TempPathOutcome), MessageIcon::Error);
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

  const Outcome pathsMade = ResolveAppPaths(pathInputs, context.paths);
  if (arguments.size() > 1) context.startFile = arguments.at(1);
  if (!pathsMade) Tell(MainWindow::ids(3).arg(FailureText(pathsMade)), MessageIcon::Warning);

  RemoveStrays(context.info.TempPath);
  const std::filesystem::path marker = OwnFileToWrite(context.paths, kStartMarker);
  if (const std::optional<std::string> skipped = ReadFirstLine(marker)) SkipTemplateOfFailedStart(context, *skipped);
  // Without the marker a template that ends this start is not skipped at the next one; the
  // user hears of it unless the folder itself was already reported.
  if (const Outcome marked = WriteOneLineFile(marker, TemplateToLoad(context).string()); !marked && pathsMade)
    Tell(FailureText(marked), MessageIcon::Warning);

  result.window = std::make_unique<MainWindow>(std::move(context), *result.languages);
  const auto removeMarker = [marker] {
    std::error_code ignored;
    std::filesystem::remove(marker, ignored);
  };
  AfterFirstPaint::Run(result.window.get(), removeMarker);
  QObject::connect(result.window.get(), &QObject::destroyed, removeMarker);
  // Building the window reads the template and decodes pictures into memory that is freed
  // again; the C library keeps such memory unless asked to hand it back.
  ::malloc_trim(0);
  return result;
}

}  // namespace brevora
