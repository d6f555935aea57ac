// The update check of the desktop program.
#include "update/OnlineUpdate.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <sys/stat.h>

#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/Text1252.h"
#include "mailweb/MailWeb.h"
#include "platform/MarkerFiles.h"
#include "update/UpdateProgressWindow.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// The check's texts by key: "IDS_3" is entry 3. German is the source, English the translation.
const char* const kMessages[] = {
    nullptr,
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Online Aktualisierung"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Suche nach Aktualisierungen..."),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Lade Dateien herunter..."),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Prozesss fertig!"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Aktuelle Version:"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Ziel: %1"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Quelle: %1"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Datei: %1"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Empfange Datei Information... Bitte warten."),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate",
                      "Fortschritt: %1.%2 min, Verbleibend: %3.%4 min  (%5 von %6 Kb)"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Lade Datei %1 von %2 herunter"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Installiere Datei %1 von %2"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate",
                      "Installationsdatei wurde erfolgreich heruntergeladen. Drücken Sie OK um das Setup zu starten."),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate",
                      "Das Programm %1 ist noch geöffnet. Bitte schliessen Sie das Programm und drücken Sie OK."),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Das Programm ist noch geöffnet. Wollen Sie das Programm schliessen?"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "&Yes"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "&No"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "&OK"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "&Cancel"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "&Next >"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "&Later"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "&Finish"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Warnung"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Fehler"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Information"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Eine neue Version ist verfügbar."),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Möchten Sie diese Installationsdatei herunterladen und ausführen?"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Es ist keine neuere Version verfügbar!"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Aktualisierung abgebrochen. Folgende Datei wurde nicht gefunden: %1"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Aktualisierung abgebrochen. Datei korrupt: %1"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Sind Sie sicher, daß Sie das Programm schließen möchten?"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate",
                      "Zielserver ist nicht erreichbar. Bitte überprüfen Sie Ihre Internet Einstellungen."),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate",
                      "Die Aktualisierung ist noch nicht abgeschlossen. Möchten Sie wirklich abbrechen?"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate", "Fehler 404 - auf folgende Datei kann nicht zugegriffen werden:"),
    QT_TRANSLATE_NOOP("brevora::OnlineUpdate",
                      "Verbindung zum Server wurde unterbrochen. Bitte stellen Sie diese wieder her und versuchen Sie "
                      "es erneut."),
};

// Exists in English only.
const char kAdministratorMessage[] = "To perform update check, you have to be Administator!";

// No installation file of a newsletter program is this large; a server that says so is wrong.
constexpr std::uint64_t kLargestDownload = 2ull << 30;

// The icon kinds that tell takes as a plain int: Error and Warning map to their message icons, and
// any other value shows as Information.
enum Icon { Information, Warning, Error };

}  // namespace

// The table has 38 entries. Keys 0 to 2 hold no text, so ids gives an empty string for them, for
// negative keys and for keys from 38 up; 3 to 37 work. The German source is looked up in the
// active translation under this class's context, so ids(3) is the update caption and ids(26) the
// error caption.
QString OnlineUpdate::ids(int number) {
  constexpr int count = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
  if (number < 3 || number >= count) return {};
  return QCoreApplication::translate("brevora::OnlineUpdate", kMessages[number]);
}

QString OnlineUpdate::defaultServerFolder() { return QStringLiteral("korvane.example/downloads/inf/"); }

// The main window is the parent, so this object goes when the window goes; window_ is a QPointer
// and reads null if the window is destroyed first.
OnlineUpdate::OnlineUpdate(const TAppPaths& paths, QWidget* window, bool administrator)
    : QObject(window), paths_(paths), window_(window), administrator_(administrator) {}

OnlineUpdate::~OnlineUpdate() {
  // A transfer still running is given up; its thread must end before what it writes to goes.
  cancel_ = true;
  // cancel_ is the flag every TransferOptions points to, so it must be set before wait(); wait
  // blocks until the work function has returned and no longer writes to this object's members.
  if (worker_) {
    worker_->wait();
    delete worker_;
  }
}

UpdateProgressWindow* OnlineUpdate::progressWindow() const { return progress_; }

void OnlineUpdate::configure(const QString& versionText, const QString& settingsFileName,
                             const QString& descriptionFile, const QString& serverFolder) {
  // For a non-administrator nothing is kept, so version_ and the file names stay empty;
  // checkForUpdates and readAutoCheck stop for them anyway.
  if (!administrator_) return;
  version_ = QString::fromStdString(UpdateVersionNumber(versionText.toStdString()));
  settingsFileName_ = settingsFileName;
  descriptionFile_ = descriptionFile;
  const QString testServer = qEnvironmentVariable("BREVORA_UPDATE_SERVER");
  // The test variable wins and is used with its scheme as it stands; only the given folder passes
  // through ServerFolderWithoutScheme.
  serverFolder_ = !testServer.isEmpty()
                      ? testServer
                      : QString::fromStdString(ServerFolderWithoutScheme(serverFolder.toStdString()));
}

void OnlineUpdate::startWithProgram() {
  // A missing or unreadable ver.ini yields an empty version text through value_or, and the check
  // still runs.
  const auto versionLine = ReadFirstLine(fs::path(paths_.ProgramDir) / "ver.ini");
  configure(QString::fromStdString(versionLine.value_or(std::string())), QStringLiteral("Update.ini"),
            QStringLiteral("brv_update.inf"), defaultServerFolder());
  const bool on = readAutoCheck();
  // The mark is set only if attach ran before and the action still exists, so attach has to come
  // first for the menu to show the setting.
  if (checkAtStart_) checkAtStart_->setChecked(on);
}

bool OnlineUpdate::readAutoCheck() {
  if (!administrator_) return false;
  const bool on = ReadAutoCheckSetting(OwnFileToRead(paths_, settingsFileName_.toStdString()));
  // Only schedules the silent check; checkForUpdates(false) runs at most once per run and waits
  // two seconds.
  if (on) checkForUpdates(false);
  return on;
}

void OnlineUpdate::writeAutoCheck(bool on) {
  if (!administrator_) {
    showAdministratorMessage();
    return;
  }
  // An Outcome that converts to false carries the reason, which FailureText turns into the
  // message, shown under the error caption (26).
  const Outcome written = WriteAutoCheckSetting(OwnFileToWrite(paths_, settingsFileName_.toStdString()), on);
  // The check mark says what the user chose; a setting that cannot be kept must say so.
  if (!written) tell(FailureText(written), 26, Error);
}

void OnlineUpdate::checkForUpdates(bool manual) {
  if (!administrator_) {
    showAdministratorMessage();
    return;
  }
  if (busy_) {
    // A check is already running (perhaps the silent one after start): this one joins it and
    // shows where it stands.
    if (manual && !progress_ && descriptionCounters_) {
      manual_ = true;
      showProgress(descriptionUrl_, descriptionFile_, descriptionCounters_);
    }
    // The progress window may already be open from a manual check or a download, and is then
    // brought to the front instead of starting a second transfer.
    if (progress_) {
      progress_->raise();
      progress_->activateWindow();
    }
    return;
  }
  if (manual) {
    // A manual check starts at once, without the delay and without the once-per-run rule of the
    // automatic one.
    fetchDescription(true);
    return;
  }
  // The automatic check runs once per run, shortly after start, while the user goes on.
  if (automaticCheckDone_) return;
  automaticCheckDone_ = true;
  // busy_ is tested again after the 2000 ms because a manual check may have started in the
  // meantime. The timer is tied to this object, so it is dropped if the object is destroyed first.
  QTimer::singleShot(2000, this, [this] {
    if (!busy_) fetchDescription(false);
  });
}

void OnlineUpdate::attach(QAction* checkAtStart, QAction* checkNow) {
  // Kept so that startWithProgram can later set the mark from the stored setting.
  checkAtStart_ = checkAtStart;
  checkAtStart->setCheckable(true);
  checkAtStart->setEnabled(true);
  checkNow->setEnabled(true);
  // The entry toggles its own check mark first, then passes the new state.
  connect(checkAtStart, &QAction::triggered, this, [this](bool on) { writeAutoCheck(on); });
  connect(checkNow, &QAction::triggered, this, [this] { checkForUpdates(true); });
}

void OnlineUpdate::showAdministratorMessage() {
  MessageRequest request;
  request.caption = ids(3);
  // The only text that is not translated; it is read as Latin-1 from the constant.
  request.text = QString::fromLatin1(kAdministratorMessage);
  request.icon = MessageIcon::Information;
  Dialogs().message(window_, request);
}

void OnlineUpdate::tell(const QString& text, int captionKey, int icon) {
  MessageRequest request;
  // captionKey is an ids key: 26 gives the error caption, 27 the information caption, and 3 the
  // update caption.
  request.caption = ids(captionKey);
  request.text = text;
  request.icon = icon == Error ? MessageIcon::Error : icon == Warning ? MessageIcon::Warning : MessageIcon::Information;
  Dialogs().message(window_, request);
}

TransferOptions OnlineUpdate::transferOptions() {
  TransferOptions options;
  // An empty caFile when the variable is not set. cancel points to the member flag, which lives as
  // long as this object because the destructor waits for the thread.
  options.caFile = qEnvironmentVariable("BREVORA_UPDATE_CA_FILE").toStdString();
  options.cancel = &cancel_;
  return options;
}

// There is one worker at a time, guarded by busy_. finished is delivered on this object's thread,
// so done runs in the GUI. worker_ is cleared before done runs, so done may itself start the next
// background step, as the chain from the question to the download does; deleteLater is used
// because the thread object is still emitting.
void OnlineUpdate::runInBackground(std::function<void()> work, std::function<void()> done) {
  worker_ = QThread::create(std::move(work));
  connect(worker_, &QThread::finished, this, [this, done = std::move(done)] {
    worker_->deleteLater();
    worker_ = nullptr;
    done();
  });
  worker_->start(QThread::LowPriority);
}

void OnlineUpdate::fetchDescription(bool manual) {
  // busy_ stays true through the question and the download until end(). cancel_ is cleared so that
  // a cancel from an earlier check does not stop this one.
  busy_ = true;
  cancel_ = false;
  manual_ = manual;
  descriptionUrl_ = UpdateFileUrl(serverFolder_.toStdString(), descriptionFile_.toStdString());
  // The counters are shared by the transfer thread, which writes them, the progress window, which
  // polls them, and checkForUpdates, which opens a late progress window from them.
  descriptionCounters_ = std::make_shared<DownloadCounters>();
  // The manual check shows at once that it is under way, and can be given up.
  if (manual) showProgress(descriptionUrl_, descriptionFile_, descriptionCounters_);
  // The result and the text live in shared_ptrs because the worker lambda writes them and the done
  // lambda reads them after the thread has finished.
  auto result = std::make_shared<TransferResult>();
  auto text = std::make_shared<std::string>();
  TransferOptions options = transferOptions();
  options.progress = [counters = descriptionCounters_](std::uint64_t done, std::uint64_t total) {
    counters->done = done;
    counters->total = total;
  };
  // The url and the options are copied into the worker, so members may change while the thread
  // runs.
  runInBackground([url = descriptionUrl_, result, text, options] { *result = mailweb::FetchUpdateText(url, *text, options); },
                  [this, result, text] {
                    // finish closes the window without asking whether to cancel.
                    if (progress_) progress_->finish();
                    // Resetting the counters marks the fetch as over, so a manual check asked from
                    // now on does not reopen a window for it.
                    descriptionCounters_.reset();
                    descriptionArrived(*result, *text, descriptionUrl_);
                  });
}

void OnlineUpdate::showProgress(const std::string& url, const QString& fileName,
                                std::shared_ptr<DownloadCounters> counters) {
  // The destination shown is the download folder, even while only the description file is fetched.
  progress_ = new UpdateProgressWindow(QString::fromStdString(url), FromNativePath(downloadFolder().string()),
                                       fileName, std::move(counters), window_);
  // The window deletes itself when it closes, and the QPointer progress_ then reads null;
  // checkForUpdates and the finish calls rely on that.
  progress_->setAttribute(Qt::WA_DeleteOnClose);
  connect(progress_, &UpdateProgressWindow::cancelConfirmed, this, [this] { cancel_ = true; });
  progress_->show();
}

void OnlineUpdate::descriptionArrived(const TransferResult& result, const std::string& text, const std::string& url) {
  // Copied first because the calls below may show dialogs.
  const bool manual = manual_;
  // reportFailure returns true for a cancelled transfer too, which ends the check silently.
  if (reportFailure(result, QString::fromStdString(url))) return end();
  const DescriptionRead read = ReadUpdateDescription(text);
  if (!read.description) {
    // An unreadable description reuses the text for a corrupt file, naming the description file
    // and adding the reader's error.
    tell(ids(32).arg(descriptionFile_) + "\n" + QString::fromStdString(read.error), 26, Error);
    return end();
  }
  // Anything not newer than the running version ends the check. Only a manual check says so; the
  // silent one ends without a word.
  if (CompareVersions(read.description->version, version_.toStdString()) <= 0) {
    if (manual) tell(ids(30), 3, Information);
    return end();
  }
  offer(*read.description);
}

void OnlineUpdate::offer(const UpdateDescription& description) {
  MessageRequest request;
  request.caption = ids(3);
  // The question is made of the new-version text, the label for the version with the version from
  // the server, and the question whether to download and run the file.
  request.text = ids(28) + "\n" + ids(7) + " " + QString::fromStdString(description.version) + "\n\n" + ids(29);
  request.icon = MessageIcon::Question;
  request.buttons = QMessageBox::Yes | QMessageBox::No;
  // Any answer but Yes, including closing the box, ends the check.
  if (Dialogs().message(window_, request) != QMessageBox::Yes) return end();
  download(description);
}

fs::path OnlineUpdate::downloadFolder() const { return fs::path(paths_.TempDir) / "update"; }

void OnlineUpdate::download(const UpdateDescription& description) {
  const fs::path folder = downloadFolder();
  std::error_code error;
  // The error_code overload reports failure without throwing.
  fs::create_directories(folder, error);
  // The installation file waits here until it is checked and started: nobody else may
  // reach it in between.
  if (error || fs::is_symlink(folder) || ::chmod(folder.c_str(), 0700) != 0) {
    // A folder that cannot be made private is reported with the "file not found" text, naming the
    // folder.
    tell(ids(31).arg(FromNativePath(folder.string())), 26, Error);
    return end();
  }
  const fs::path file = folder / description.fileName;
  const std::string url = UpdateFileUrl(serverFolder_.toStdString(), description.fileName);
  auto counters = std::make_shared<DownloadCounters>();
  // A new progress window opens, because the description's window closed in finish.
  showProgress(url, FromNativePath(description.fileName), counters);

  TransferOptions options = transferOptions();
  options.progress = [counters](std::uint64_t done, std::uint64_t total) {
    counters->done = done;
    counters->total = total;
  };
  auto result = std::make_shared<TransferResult>();
  // The smaller of the described size and 2 GiB. A description of 5 GiB is thus cut to 2 GiB, and
  // a server that sends more than the limit ends as TooLarge.
  const std::uint64_t limit = std::min(description.size, kLargestDownload);
  runInBackground([url, file, options, limit, result] { *result = mailweb::DownloadUpdateFile(url, file, options, limit); },
                  [this, description, result, file, url] { downloadEnded(description, *result, file, url); });
}

void OnlineUpdate::downloadEnded(const UpdateDescription& description, const TransferResult& result,
                                 const fs::path& file, const std::string& url) {
  if (progress_) progress_->finish();
  // A download the user gave up ends without a message.
  if (result.outcome == TransferOutcome::Cancelled) return end();
  // A download cut short, longer than described or of another hash is deleted and never
  // started: only the file the maker described may run.
  if (result.outcome == TransferOutcome::TooLarge) {
    // TooLarge is caught here before reportFailure so that it is reported as a corrupt file, not
    // with the general failure text.
    tell(ids(32).arg(FromNativePath(description.fileName)), 26, Error);
    return end();
  }
  if (reportFailure(result, QString::fromStdString(url))) return end();
  if (!mailweb::KeepVerifiedDownload(file, description)) {
    tell(ids(32).arg(FromNativePath(description.fileName)), 26, Error);
    return end();
  }
  // The success message comes under the information caption (27). end() runs before the launch, so
  // busy_ is cleared and checkEnded is emitted even when the program then closes.
  tell(ids(15), 27, Information);
  end();
  launchUpdater(file);
}

bool OnlineUpdate::reportFailure(const TransferResult& result, const QString& url) {
  // Returns false only for Done. A cancelled transfer returns true without a message, and every
  // other outcome returns true after a message under the error caption.
  switch (result.outcome) {
    case TransferOutcome::Done:
    case TransferOutcome::Cancelled: return result.outcome == TransferOutcome::Cancelled;
    case TransferOutcome::HostUnreachable: tell(ids(34), 26, Error); break;
    case TransferOutcome::Untrusted:
      // Not the network: a certificate that is not trusted (or a wrong clock) keeps the
      // connection shut.
      tell(tr("Der Update-Server hat sich mit einem Zertifikat gemeldet, dem nicht vertraut wird; die Verbindung "
              "wurde deshalb nicht aufgebaut:\n%1\n\nBitte prüfen Sie Datum und Uhrzeit Ihres Computers und "
              "versuchen Sie es später noch einmal.")
               .arg(url),
           26, Error);
      break;
    case TransferOutcome::NotFound: tell(ids(36) + "\n" + url, 26, Error); break;
    case TransferOutcome::ConnectionLost: tell(ids(37), 26, Error); break;
    case TransferOutcome::Refused:
      tell(tr("Die Adresse des Update-Servers wird nicht verwendet, weil sie nicht über HTTPS geschützt ist:\n%1")
               .arg(url),
           26, Error);
      break;
    case TransferOutcome::TooLarge:
    case TransferOutcome::Failed:
      tell(tr("Die Aktualisierung ist fehlgeschlagen:\n%1").arg(QString::fromLocal8Bit(result.detail.c_str())), 26,
           Error);
      break;
  }
  return true;
}

void OnlineUpdate::end() {
  // The only place busy_ is cleared. Every path that starts with fetchDescription has to reach it,
  // or every later check would only join the old one.
  busy_ = false;
  emit checkEnded();
}

bool OnlineUpdate::launchUpdater(const fs::path& file) {
  // The name is appended to ProgramDir as text with no separator added, so ProgramDir has to end
  // with one.
  const QString updater = QString::fromStdString(paths_.ProgramDir) + QStringLiteral("Update_Execute");
  if (!QFileInfo(updater).isExecutable()) {
    tell(ids(31).arg(updater), 26, Error);
    return false;
  }
  // The program ends the way the user ends it: the block editor stored, the save prompt
  // when there are changes. Keeping the window open keeps the program, and no updater starts.
  if (window_ && !window_->close()) return false;
  // Started detached, in the program folder, with the downloaded file as its only argument; a
  // failed start is reported with the "file not found" text.
  if (!QProcess::startDetached(updater, {FromNativePath(file.string())}, QString::fromStdString(paths_.ProgramDir))) {
    tell(ids(31).arg(updater), 26, Error);
    return false;
  }
  return true;
}

}  // namespace brevora
