// Document opener and hidden process runner.
#include "common/SystemServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <memory>

#include "common/DialogService.h"

namespace brevora {

namespace {

// The program that opens documents; tests name their own through the environment.
QString OpenerProgram() {
  // An unset and an empty BREVORA_OPEN_COMMAND both select xdg-open.
  const QString configured = qEnvironmentVariable("BREVORA_OPEN_COMMAND");
  return configured.isEmpty() ? QStringLiteral("xdg-open") : configured;
}

// True as soon as the opener process has started; its later exit status is not seen here.
bool StartOpener(const QString& argument) { return QProcess::startDetached(OpenerProgram(), {argument}); }

}  // namespace

void OpenWithDefaultBrowser(const QString& argument) {
  if (StartOpener(argument)) return;
  // Reached only when the opener could not be started at all.
  QDesktopServices::openUrl(QUrl::fromUserInput(argument));
}

bool OpenDocument(const QString& pathOrAddress) {
  if (StartOpener(pathOrAddress)) return true;
  const QUrl url = QUrl::fromUserInput(pathOrAddress);
  // A local file, or text parsed without a scheme, is opened as a file URL built from the original
  // text. Anything else, such as an http address, goes as parsed.
  return QDesktopServices::openUrl(url.isLocalFile() || url.scheme().isEmpty() ? QUrl::fromLocalFile(pathOrAddress) : url);
}

void RunHidden(QObject* owner, const QString& folder, const QString& program, const QStringList& arguments,
               std::function<void(const ProgramEnd&)> done) {
  // Parented to owner, so deleting owner destroys the QProcess too.
  auto* process = new QProcess(owner);
  process->setWorkingDirectory(folder);
  // The helper's error output goes to this program's own error output.
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Shared by both handlers and cleared by whichever runs first, so done runs at most once
  // whichever signal arrives.
  auto report = std::make_shared<std::function<void(const ProgramEnd&)>>(std::move(done));
  QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
    // Only a failed start ends the run here; other errors, such as a crash, are answered when
    // finished arrives.
    if (error != QProcess::FailedToStart || !*report) return;
    const auto tell = std::move(*report);
    *report = nullptr;
    // deleteLater rather than delete, because the process is still emitting the signal that runs
    // this handler.
    process->deleteLater();
    tell(ProgramEnd{});
  });
  QObject::connect(process, &QProcess::finished, process, [process, report](int exitCode, QProcess::ExitStatus status) {
    if (!*report) return;
    const auto tell = std::move(*report);
    *report = nullptr;
    process->deleteLater();
    ProgramEnd end;
    end.started = true;
    end.crashed = status == QProcess::CrashExit;
    // A crashed program has no exit code of its own, so -1 is reported.
    end.exitCode = end.crashed ? -1 : exitCode;
    tell(end);
  });
  process->start(program, arguments);
}

}  // namespace brevora
