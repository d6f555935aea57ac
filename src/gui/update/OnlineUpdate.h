// The update check of the desktop program: the setting whether to check at start
// ("Update.ini"), the automatic check about two seconds after start and the manual one, in
// the background so that the window never waits; the question, the download into the
// private temporary folder with its progress window, the check of the downloaded file
// against the size and SHA-256 of "brv_update.inf", and the hand-over to "Update_Execute".
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/AppPaths.h"
#include "platform/InterfaceLanguage.h"
#include "update/UpdateRules.h"
#include "update/UpdateTransfer.h"

class QAction;
class QThread;
class QWidget;

namespace brevora {

class UpdateProgressWindow;
struct DownloadCounters;

class OnlineUpdate : public QObject {
  Q_OBJECT
 public:
  // window is the main window, closed through its normal close before the updater starts.
  OnlineUpdate(const TAppPaths& paths, QWidget* window, bool administrator);
  ~OnlineUpdate() override;

  // One of the check's texts by its key number ("IDS_3" to "IDS_37"), in the active language.
  static QString ids(int number);
  // The maker's server folder, host and path without a scheme.
  static QString defaultServerFolder();

  // Keeps what the check needs: the version text, the name of the setting file (one of the
  // program's own files, see OwnFileToRead), the server folder (every "http://" removed) and
  // the description file's name. A test may name another server folder, with its scheme, in
  // BREVORA_UPDATE_SERVER, and an extra certificate authority in BREVORA_UPDATE_CA_FILE.
  void configure(const QString& versionText, const QString& settingsFileName, const QString& descriptionFile,
                 const QString& serverFolder);
  // What the program does when its main window is first shown: configure with the first
  // line of "ver.ini", "Update.ini", "brv_update.inf" and the maker's server folder, then
  // read the setting into the menu's check mark (and check when it is on).
  void startWithProgram();
  // Whether to check at start; when so, the check runs by itself about two seconds later.
  bool readAutoCheck();
  void writeAutoCheck(bool on);
  // The manual check also says when there is no newer version.
  void checkForUpdates(bool manual);
  // Starts ProgramDir + "Update_Execute" with the verified file once the main window has
  // closed through its normal close; false when it did not.
  bool launchUpdater(const std::filesystem::path& file);

  // The two menu entries: the check mark of the check at start, and the check now.
  void attach(QAction* checkAtStart, QAction* checkNow);

  bool busy() const { return busy_; }
  QString versionNumber() const { return version_; }
  UpdateProgressWindow* progressWindow() const;

 signals:
  // A check ended, with or without a download (tests wait for it).
  void checkEnded();

 private:
  void showAdministratorMessage();
  void fetchDescription(bool manual);
  void descriptionArrived(const TransferResult& result, const std::string& text, const std::string& url);
  void offer(const UpdateDescription& description);
  void download(const UpdateDescription& description);
  void downloadEnded(const UpdateDescription& description, const TransferResult& result,
                     const std::filesystem::path& file, const std::string& url);
  bool reportFailure(const TransferResult& result, const QString& url);
  void tell(const QString& text, int captionKey, int icon);
  void end();
  // Runs work on a worker thread and then done on this one.
  void runInBackground(std::function<void()> work, std::function<void()> done);
  std::filesystem::path downloadFolder() const;
  TransferOptions transferOptions();
  // Shows the progress window of the transfer of url into file, fed by counters.
  void showProgress(const std::string& url, const QString& fileName, std::shared_ptr<DownloadCounters> counters);

  TAppPaths paths_;
  QPointer<QWidget> window_;
  bool administrator_;
  QString version_;
  QString settingsFileName_;
  QString descriptionFile_;
  QString serverFolder_;
  QPointer<QAction> checkAtStart_;
  bool automaticCheckDone_ = false;
  bool busy_ = false;
  // The description being fetched: a manual check asked meanwhile shows its progress and
  // reports its end as a manual check does.
  bool manual_ = false;
  std::string descriptionUrl_;
  std::shared_ptr<DownloadCounters> descriptionCounters_;
  std::atomic<bool> cancel_{false};
  QThread* worker_ = nullptr;
  QPointer<UpdateProgressWindow> progress_;
};

}  // namespace brevora
