// Document opener and hidden process runner.
#include "common/SystemServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "common/DialogService.h"

namespace brevora {

QString DocumentOpenerProgram() {
  const QString configured = qEnvironmentVariable("BREVORA_OPEN_COMMAND");
  return configured.isEmpty() ? QStringLiteral("xdg-open") : configured;
}

namespace {

bool StartOpener(const QString& argument) { return QProcess::startDetached(DocumentOpenerProgram(), {argument}); }

}  // namespace

void OpenWithDefaultBrowser(const QString& argument) {
  if (StartOpener(argument)) return;
  QDesktopServices::openUrl(QUrl::fromUserInput(argument));
}

bool OpenDocument(const QString& pathOrAddress) {
  if (StartOpener(pathOrAddress)) return true;
  const QUrl url = QUrl::fromUserInput(pathOrAddress);
  return QDesktopServices::openUrl(url.isLocalFile() || url.scheme().isEmpty() ? QUrl::fromLocalFile(pathOrAddress) : url);
}

int RunHiddenAndWait(QWidget* owner, const QString& folder, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForStarted()) {
    MessageRequest request;
    request.text = "Error starting " + program;
    request.icon = MessageIcon::Error;
    Dialogs().message(owner, request);
    return -1;
  }
  while (!process.waitForFinished(100)) {
    if (process.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents();
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace brevora
