// Sending, exports, external pictures and the mass-mail hand-off.
#include "delivery/DeliveryCommands.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <ctime>

#include "check/CheckWindow.h"
#include "check/NewsletterCheck.h"
#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/PlacementStore.h"
#include "common/WaitCursor.h"
#include "common/SystemServices.h"
#include "common/Text1252.h"
#include "compose/NewsletterHtml.h"
#include "compose/RssFeed.h"
#include "delivery/ExportFiles.h"
#include "delivery/MassMailHandOff.h"
#include "delivery/MimeAssociations.h"
#include "delivery/NoSendrixForm.h"
#include "delivery/SendrixForm.h"
#include "delivery/WebPicsForm.h"
#include "mailweb/MailWeb.h"
#include "platform/AppPaths.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"
#include "send/ListSendWindow.h"
#include "send/SendJournal.h"
#include "send/SendAccount.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// Reasons from the mail library arrive as bytes in the local 8-bit encoding.
QString Reason(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

}  // namespace

// The menu is parented to the host window, which deletes it. retranslate runs last because it
// fills the texts of both actions, which must exist by then.
DeliveryCommands::DeliveryCommands(NewsletterSession& session, DeliveryHost& host, QObject* parent)
    : QObject(parent), session_(session), host_(host) {
  sendMenu_ = new QMenu(host_.window());
  sendMenu_->setObjectName("PopupMenu1");
  sendWithOutlookItem_ = sendMenu_->addAction(QString());
  sendWithOutlookItem_->setObjectName("mitOutlookversenden1");
  sendWithMailProgramItem_ = sendMenu_->addAction(QString());
  sendWithMailProgramItem_->setObjectName("mitOulookExpressversenden1");
  connect(sendWithOutlookItem_, &QAction::triggered, this, &DeliveryCommands::outlookItem);
  connect(sendWithMailProgramItem_, &QAction::triggered, this, &DeliveryCommands::mailClientItem);
  retranslate();
}

DeliveryCommands::~DeliveryCommands() = default;

// Called from the constructor and again whenever the texts have to follow the interface language.
void DeliveryCommands::retranslate() {
  sendWithOutlookItem_->setText(tr("mit Outlook versenden"));
  sendWithMailProgramItem_->setText(tr("mit E-Mail-Programm versenden"));
}

QString DeliveryCommands::handOffHint() { return tr("Newsletter an Serien-E-Mail-Programm Sendrix übergeben"); }

bool DeliveryCommands::english() const { return session_.language() == Language::English; }

fs::path DeliveryCommands::tempDir() const { return fs::path(session_.paths().TempDir); }

// The setting is just whether the marker file exists. detectOutlook passes it on as
// noOutlookMarker, and toggleNoOutlook creates or deletes it.
bool DeliveryCommands::noOutlookMarker() const {
  return fs::exists(OwnFileToRead(session_.paths(), kNoOutlookMarker));
}

// --- Outlook detection -------------------------------------------------------------------

void DeliveryCommands::detectOutlook() {
  // With the marker present, the registry setting and the desktop-entry lookup are skipped, so
  // those facts keep their defaults. state_ is replaced as a whole on each call.
  OutlookFacts facts;
  facts.noOutlookMarker = noOutlookMarker();
  if (!facts.noOutlookMarker) {
    // The setting only matters to an Outlook add-on library; a hive that cannot be written
    // changes nothing here.
    RequestInternalMimeConversion(UserRegistryFile());
    facts.outlookProgramRegistered = !RegisteredDesktopEntry(kOutlookMimeType, ProcessEnvironment()).empty();
  }
  state_ = DetectOutlook(facts, RegistryStore::Load(MachineRegistryFile()));
}

// Flips the marker: an existing one is deleted, and a missing one is made as a copy of the program
// folder's ver.ini. The change counts only after a restart, hence the message. Returns the
// marker's state afterwards.
bool DeliveryCommands::toggleNoOutlook() {
  const fs::path programDir(session_.paths().ProgramDir);
  const fs::path marker = OwnFileToWrite(session_.paths(), kNoOutlookMarker);
  bool on;
  QString failure;
  if (fs::exists(marker)) {
    std::error_code error;
    fs::remove(marker, error);
    on = false;
    if (error) failure = tr("\"%1\" konnte nicht gelöscht werden.").arg(PathText(marker));
  } else {
    on = true;
    if (!CopyFileReplacing(programDir / "ver.ini", marker))
      failure = tr("\"%1\" konnte nicht angelegt werden.").arg(PathText(marker));
  }
  MessageRequest request;
  request.text = english() ? QStringLiteral("Changes only appear after Restarting the Appilication!")
                           : QStringLiteral("Achtung! Die Änderung ist erst nach einem Neustart des Programmes wirksam!");
  if (!failure.isEmpty()) {
    // The switch did not take: say so instead of promising a change at the next start.
    request.text = failure;
    request.icon = MessageIcon::Error;
    // After a failure the marker is read again, so the returned state matches the file rather than
    // the intended switch.
    on = noOutlookMarker();
  }
  Dialogs().message(host_.window(), request);
  return on;
}

// --- Single mail ---------------------------------------------------------------------------

bool DeliveryCommands::hasBlocks(bool informationIcon) {
  // One block of any kind is enough. Otherwise the message is shown: informationIcon selects the
  // Information icon, false leaves the request's default icon.
  if (session_.workspace().BlockCount() > 0) return true;
  MessageRequest request;
  request.text = english() ? QStringLiteral("To create a new EMail you have to create at least on Newsblock first!")
                           : QStringLiteral("Um eine E-Mail zu erstellen, wird mindestens ein vollständiger Block benötigt!");
  if (informationIcon) request.icon = MessageIcon::Information;
  Dialogs().message(host_.window(), request);
  return false;
}

// With the integration on, the popup menu at the mouse offers the two ways of sending, and its
// actions send later. Otherwise the mail program is started at once.
void DeliveryCommands::singleMailCommand() {
  if (!hasBlocks(true)) return;
  if (!host_.readyForMailOut()) return;
  if (state_.IntegrationOn)
    sendMenu_->popup(QCursor::pos());
  else
    openWithMailClient(false);
  host_.selectPage(0);
}

void DeliveryCommands::singleMailPage() {
  // The page stays when there is nothing to send, so that the message is seen on it.
  if (!hasBlocks(false)) return;
  // Unlike singleMailCommand, a refusal by readyForMailOut still goes back to page 0.
  if (!host_.readyForMailOut()) {
    host_.selectPage(0);
    return;
  }
  if (state_.IntegrationOn)
    sendMenu_->popup(QCursor::pos());
  else
    openWithMailClient(false);
  host_.selectPage(0);
}

// After sending, the selection goes back to the first block.
void DeliveryCommands::outlookItem() {
  sendWithOutlook(false);
  host_.selectFirstBlock();
}

void DeliveryCommands::mailClientItem() {
  openWithMailClient(false);
  host_.selectFirstBlock();
}

// The signal goes out on every call, even without a change, so listeners also pick up a new
// picture address.
void DeliveryCommands::setExternalPictures(bool on) {
  session_.externalPictures = on;
  emit externalPicturesChanged(on);  // also when on again, with another address
}

void DeliveryCommands::switchOffExternalPictures() { setExternalPictures(false); }

// storeBlockEditor runs before the check, so confirmGoingOut sees text still held in the editor.
void DeliveryCommands::sendWithOutlook(bool externalPictures) {
  setExternalPictures(externalPictures);
  host_.storeBlockEditor();
  if (!confirmGoingOut(true, externalPictures)) return;
  makeOutlookMessage();
}

void DeliveryCommands::openWithMailClient(bool externalPictures) {
  setExternalPictures(externalPictures);
  host_.storeBlockEditor();
  if (!confirmGoingOut(true, externalPictures)) return;
  const fs::path eml = tempDir() / "preview1.eml";
  std::error_code ignored;
  fs::remove(eml, ignored);  // an old file must not be opened when the build fails
  {
    WaitCursor wait;
    if (!buildMail(eml)) return;
  }
  openMailFile(eml);
}

// Checks the current composition. For the hand-off (singleMail false), findings about list
// placeholders are left out, and identical lines appear only once. Returns true without asking
// when nothing is left, otherwise only on Yes.
bool DeliveryCommands::confirmGoingOut(bool singleMail, bool externalPicturesChosen) {
  QStringList lines;
  for (const CheckFinding& finding : CheckSingleMail(ReadCheckInput(ComposeInputOf(session_)))) {
    if (finding.kind == FindingKind::PlaceholderForList && !singleMail) continue;
    // The external-pictures commands ask for the mode themselves.
    if (finding.kind == FindingKind::ExternalPictures && externalPicturesChosen) continue;
    const QString line = "\u2022 " + CheckWindow::FindingText(finding);
    if (!lines.contains(line)) lines << line;
  }
  if (lines.isEmpty()) return true;
  MessageRequest question;
  question.text = tr("Bevor der Newsletter hinausgeht:\n\n%1\n\nTrotzdem fortfahren?").arg(lines.join(QLatin1Char('\n')));
  question.icon = MessageIcon::Question;
  question.buttons = QMessageBox::Yes | QMessageBox::No;
  return Dialogs().message(host_.window(), question) == QMessageBox::Yes;
}

void DeliveryCommands::openMailFile(const fs::path& mail) {
  // The opener runs detached, so that the mail program outlives this program; its exit status
  // comes back through a file. A mail program that takes the file keeps running or hands it
  // to its running window and ends well; one that cannot open it ends with an error.
  const fs::path status = tempDir() / "open-status.txt";
  std::error_code ignored;
  fs::remove(status, ignored);
  // The shell runs the opener as $0 with the mail as $1, then writes the opener's exit status into
  // the file $2.
  const QStringList arguments{QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\"; echo $? > \"$2\""),
                              DocumentOpenerProgram(), PathText(mail), PathText(status)};
  bool failed = !QProcess::startDetached(QStringLiteral("/bin/sh"), arguments);
  QString exitText;
  QElapsedTimer watch;
  watch.start();
  // Polls the status file every 50 ms for at most openWatchMs_, keeping the window responsive. An
  // opener still running when time is up counts as success. Only a shell that did not start or a
  // non-zero status goes on to the fallback.
  while (!failed && watch.elapsed() < openWatchMs_) {
    const std::optional<std::string> code = ReadFileBytes(status);
    if (code && !Trim(*code).empty()) {
      exitText = QString::fromStdString(Trim(*code));
      failed = exitText != QLatin1String("0");
      break;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  if (!failed) return;

  // The e-mail goes where the user finds it, beside the copy of a saved template.
  const fs::path copy = HandOffFile(session_.paths().DocumentsDir, session_.workingFile);
  // The copy is written atomically from the mail's bytes. A mail that cannot be read becomes a
  // CannotRead failure with errno.
  const std::optional<std::string> bytes = ReadFileBytes(mail);
  const Outcome placed =
      bytes ? WriteFileAtomically(copy, *bytes) : Outcome(Failure::Of(FailureKind::CannotRead, mail.string(), errno));
  MessageRequest request;
  request.icon = MessageIcon::Warning;
  if (!placed) {
    request.text = tr("Das E-Mail-Programm konnte die E-Mail nicht öffnen, und sie konnte nicht unter \"%1\" "
                      "abgelegt werden.\n%2")
                       .arg(PathText(copy), FailureText(placed));
    Dialogs().message(host_.window(), request);
    return;
  }
  // The exit code is named only when one was read; after a failed shell start it stays empty. Yes
  // opens the folder that holds the copy.
  request.text = tr("Das E-Mail-Programm konnte die E-Mail nicht öffnen (es endete sofort%1). Die E-Mail liegt jetzt "
                    "unter\n%2\nSie können sie dort öffnen oder an eine E-Mail anhängen. Ordner öffnen?")
                     .arg(exitText.isEmpty() ? QString() : tr(" mit dem Code %1").arg(exitText), PathText(copy));
  request.buttons = QMessageBox::Yes | QMessageBox::No;
  if (Dialogs().message(host_.window(), request) == QMessageBox::Yes) OpenDocument(PathText(copy.parent_path()));
}

// The account file under the user's generic configuration folder; the list-send window gets the
// same path.
fs::path DeliveryCommands::accountFile() const {
  const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return DefaultAccountFile(ToNativePath(configHome));
}

ComposeInput DeliveryCommands::mailInput() const {
  ComposeInput input = ComposeInputOf(session_);
  // The sender set for list sending is the mail's From; without an account the template's
  // contact address is, so a missing or unreadable account is no failure here.
  input.senderAddress = ReadAccountFile(accountFile()).account.address;
  return input;
}

// A failure is shown with the file's name and returns false, so callers only need to stop.
bool DeliveryCommands::buildMail(const fs::path& output) {
  const Outcome built = mailweb::BuildMailFile(mailInput(), output);
  if (built) return true;
  showError(tr("Die E-Mail \"%1\" konnte nicht erstellt werden.\n%2").arg(PathText(output), FailureText(built)));
  return false;
}

// Two routes. Without the 64-bit flag the conversion runs in this process, and done is called
// before returning. With it, an external converter runs from the program folder, and done is
// called later from RunHidden's callback.
void DeliveryCommands::convertToMsg(const fs::path& eml, const fs::path& msg, std::function<void(bool)> done) {
  std::error_code ignored;
  fs::remove(msg, ignored);  // a .msg of an earlier send must not stand in for this one
  if (!state_.Outlook64Bit) {
    const std::string failure = mailweb::ConvertEmlToMsg(eml, msg);
    if (!failure.empty()) showError(tr("Die Outlook-Nachricht konnte nicht erstellt werden.\n%1").arg(Reason(failure)));
    done(failure.empty());
    return;
  }
  const QString programDir = FromNativePath(session_.paths().ProgramDir);
  const QString program = programDir + kConverterProgram;
  QStringList arguments;
  for (const std::string& argument : ConverterArguments(ConverterTokensInForce(), eml, msg))
    arguments << FromNativePath(argument);
  // The window goes on while the converter works; the busy cursor and converting_ keep a
  // second message from being started meanwhile.
  converting_ = true;
  // A busy cursor rather than the wait cursor, since the window goes on working. The callback
  // restores it.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  RunHidden(this, programDir, program, arguments, [this, program, msg, done = std::move(done)](const ProgramEnd& end) {
    QApplication::restoreOverrideCursor();
    converting_ = false;
    const QString name = QString::fromLatin1(kConverterProgram);
    // A converter that could not start gets an English message with its path. A crash and a
    // non-zero code get messages of their own, and a code of 0 that left no .msg counts as a
    // failure.
    if (!end.started) {
      MessageRequest request;
      request.text = "Error starting " + program;
      request.icon = MessageIcon::Error;
      Dialogs().message(host_.window(), request);
    } else if (end.crashed)
      showError(tr("Die Outlook-Nachricht konnte nicht erstellt werden: %1 ist abgestürzt.").arg(name));
    else if (end.exitCode != 0 || !fs::exists(msg))
      showError(tr("Die Outlook-Nachricht konnte nicht erstellt werden: %1 endete mit dem Code %2.").arg(name).arg(end.exitCode));
    // True only for a clean end that left the .msg in place; the file's existence is checked again
    // here.
    done(end.started && !end.crashed && end.exitCode == 0 && fs::exists(msg));
  });
}

void DeliveryCommands::makeOutlookMessage(const fs::path& destination, std::function<void(bool)> done) {
  // While a conversion runs, this returns without building anything and without calling done.
  if (converting_) return;  // the message under way comes first
  // The wait cursor lasts until this function returns. With the external converter that is before
  // the conversion ends, and the busy cursor takes over.
  WaitCursor wait;
  // Both temporary files have fixed names in the temp folder and are reused on every call.
  const fs::path eml = tempDir() / "temp.eml";
  const fs::path msg = tempDir() / "temp.msg";
  if (!buildMail(eml)) {
    if (done) done(false);
    return;
  }
  convertToMsg(eml, msg, [this, msg, destination, done = std::move(done)](bool converted) {
    // The message is placed only after a successful conversion.
    const bool placed = converted && placeOutlookMessage(msg, destination);
    if (done) done(placed);
  });
}

// An empty destination opens the .msg with its registered program, and the file stays in the temp
// folder. Otherwise its bytes are copied to destination, and the temporary file is removed
// whatever the outcome.
bool DeliveryCommands::placeOutlookMessage(const fs::path& msg, const fs::path& destination) {
  if (destination.empty()) {
    OpenDocument(PathText(msg));
    return true;
  }
  const std::optional<std::string> bytes = ReadFileBytes(msg);
  const Outcome placed =
      bytes ? WriteFileAtomically(destination, *bytes) : Outcome(Failure::Of(FailureKind::CannotRead, msg.string(), errno));
  std::error_code ignored;
  fs::remove(msg, ignored);
  if (!placed) {
    showError(tr("Die Datei \"%1\" konnte nicht geschrieben werden.\n%2").arg(PathText(destination), FailureText(placed)));
    return false;
  }
  return true;
}

// --- Exports -------------------------------------------------------------------------------

QString DeliveryCommands::emailFilter(bool withIntegration) const {
  // With the integration, the .msg filter comes first.
  return withIntegration ? tr("Outlook Nachricht (*.msg);;EML Nachricht (*.eml)") : tr("EML Nachricht (*.eml)");
}

// The dialog starts in the documents folder; an empty result means the user cancelled.
QString DeliveryCommands::askSavePath(const QString& filter, const QString& proposed, const QString& suffix) {
  FileRequest request;
  request.folder = FromNativePath(session_.paths().DocumentsDir);
  request.fileName = proposed;
  request.filter = filter;
  request.defaultSuffix = suffix;
  return Dialogs().saveFile(host_.window(), request);
}

// A writable target passes at once. For a read-only one the user is asked, and on Yes the
// read-only mark is cleared on the resolved path.
bool DeliveryCommands::mayReplace(const fs::path& target) {
  const WriteTarget where = ResolveWriteTarget(target, ReadOnlyFile::Replace);
  if (!where.readOnly) return true;
  MessageRequest question;
  question.text = tr("Die Datei \"%1\" ist schreibgeschützt. Soll sie trotzdem ersetzt werden?").arg(PathText(target));
  question.icon = MessageIcon::Question;
  question.buttons = QMessageBox::Yes | QMessageBox::No;
  if (Dialogs().message(host_.window(), question) != QMessageBox::Yes) return false;
  // The file behind a link is the one made writable; one of another user stays refused.
  ClearReadOnly(where.path);
  return true;
}

void DeliveryCommands::exportMail() {
  if (!host_.readyForMailOut()) return;
  const bool integration = state_.IntegrationOn;
  const QString chosen =
      askSavePath(emailFilter(integration), QString(), integration ? QStringLiteral("msg") : QStringLiteral("eml"));
  if (chosen.isEmpty()) return;
  WaitCursor wait;
  host_.storeBlockEditor();
  // MailExportPath and MailExportKind decide from the chosen path: a .msg goes through the
  // conversion, anything else is written as EML directly.
  const fs::path target = MailExportPath(ToPath(chosen), integration);
  if (!mayReplace(target)) return;
  if (MailExportKind(target, integration) == MailFileKind::Msg)
    makeOutlookMessage(target);
  else
    buildMail(target);
}

void DeliveryCommands::exportHtml() {
  if (!host_.readyForMailOut()) return;
  const QString chosen = askSavePath(tr("HTML Datei (*.html)"), QString(), QStringLiteral("html"));
  if (chosen.isEmpty()) return;
  WaitCursor wait;
  // WithExtension gives the file the .html ending whatever the user typed.
  const fs::path target = WithExtension(ToPath(chosen), ".html");
  if (!mayReplace(target)) return;
  host_.storeBlockEditor();
  if (const Outcome written = BuildNewsletterHtml(ComposeInputOf(session_), target); !written)
    showError(tr("Die HTML-Datei \"%1\" konnte nicht geschrieben werden.\n%2").arg(PathText(target), FailureText(written)));
}

void DeliveryCommands::exportText() {
  if (!host_.readyForMailOut()) return;
  const QString chosen = askSavePath(tr("Text Datei (*.txt)"), QString(), QStringLiteral("txt"));
  if (chosen.isEmpty()) return;
  WaitCursor wait;
  host_.storeBlockEditor();
  const fs::path target = WithExtension(ToPath(chosen), ".txt");
  if (!mayReplace(target)) return;
  if (const Outcome written = WriteTextExport(ComposeInputOf(session_), target); !written)
    showError(tr("Die Textdatei \"%1\" konnte nicht geschrieben werden.\n%2").arg(PathText(target), FailureText(written)));
}

void DeliveryCommands::exportRss() {
  if (!host_.readyForMailOut()) return;
  const QString chosen = askSavePath(QStringLiteral("XML RSS Feed (*.xml)"), QStringLiteral("Newsfeed.xml"),
                                     QStringLiteral("xml"));
  // The feed shares the template's save dialog: afterwards Save asks for a file name again.
  session_.saveFileName.clear();
  if (chosen.isEmpty()) return;
  const fs::path target = WithExtension(ToPath(chosen), ".xml");
  if (!mayReplace(target)) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills a local tm without shared static storage; the feed takes this time.
  localtime_r(&now, &local);
  // The feed is made from the blocks as last stored.
  if (const Outcome written = BuildRssFeed(ComposeInputOf(session_), target, local); !written) {
    showError(tr("Der RSS-Feed \"%1\" konnte nicht geschrieben werden.\n%2").arg(PathText(target), FailureText(written)));
    return;
  }
  showInfo(tr("Die XML-RSS Feed wurde erfolgreich als %1 geschrieben!").arg(PathText(target)));
}

// --- External pictures ---------------------------------------------------------------------

WebPicsForm* DeliveryCommands::webPicsForm() {
  // One window for the run, so that the address typed last is offered again.
  if (!webPics_) webPics_ = new WebPicsForm(session_.language(), host_.window());
  return webPics_;
}

// Runs three steps: choose a local folder, copy the pictures into it, then ask for the web address
// they will be found at. pictureBaseUrl holds the local folder in between and the address at the
// end. Returns false when the folder choice or the address dialog is cancelled.
bool DeliveryCommands::prepareExternalPictures(ExternalPicturesCommand command) {
  showInfo(tr("Bitte wählen Sie einen Ordner, in dem Ihre Bilddateien lokal gespeichert werden sollen."),
           tr("Bildexport - Schritt 1"));
  const QString folder = Dialogs().chooseFolder(host_.window(), tr("Ausgabeordner für Bilddateien auswählen - Schritt 2"),
                                                FromNativePath(session_.paths().DocumentsDir));
  if (folder.isEmpty()) return false;
  {
    WaitCursor wait;
    host_.storeBlockEditor();
    const PictureExport exported = ExportPictures(ComposeInputOf(session_), ToPath(folder));
    // A partial copy does not stop the command: the failed picture names are listed and the steps
    // go on.
    if (!exported.failed.empty()) {
      QStringList names;
      for (const std::string& name : exported.failed) names << FromNativePath(name);
      MessageRequest request;
      request.text = tr("Diese Bilder konnten nicht in den Ordner \"%1\" kopiert werden:\n%2")
                         .arg(folder, names.join(QLatin1Char('\n')));
      request.icon = MessageIcon::Warning;
      Dialogs().message(host_.window(), request);
    }
  }
  session_.pictureBaseUrl = ToNativePath(folder);
  showInfo(tr("Bitte spielen Sie die exportierten Bilder in ein Verzeichnis Ihrer Internetseite und geben Sie im "
              "nachfolgenden Dialog deren Position an!"),
           tr("Bildexport - Schritt 3"));
  WebPicsForm* form = webPicsForm();
  form->setPictureFolder(folder);
  // Esc stops the command: a mail whose pictures point into a local folder reaches nobody.
  if (Dialogs().exec(form) != QDialog::Accepted) return false;
  // The address goes into the session as Windows-1252 bytes; characters outside that code page
  // become "?".
  session_.pictureBaseUrl = ToCp1252(form->address());
  // The mode stays on for later exports and hand-offs, shown in the status bar; it is set only
  // once an address was taken, so that a cancelled command leaves no local folder as address.
  if (command == ExternalPicturesCommand::SaveEml || command == ExternalPicturesCommand::SaveMsg)
    setExternalPictures(true);
  return true;
}

void DeliveryCommands::externalPictures(ExternalPicturesCommand command) {
  if (!host_.readyForMailOut()) return;
  if (!prepareExternalPictures(command)) return;
  // The sending commands turn the mode on for their own mail through their true argument; the save
  // commands had it turned on in prepareExternalPictures.
  switch (command) {
    case ExternalPicturesCommand::SendWithMailProgram: openWithMailClient(true); break;
    case ExternalPicturesCommand::SendWithOutlook: sendWithOutlook(true); break;
    case ExternalPicturesCommand::SaveEml: saveWithExternalPictures(false); break;
    case ExternalPicturesCommand::SaveMsg: saveWithExternalPictures(true); break;
  }
}

void DeliveryCommands::saveWithExternalPictures(bool msg) {
  const QString extension = msg ? QStringLiteral(".msg") : QStringLiteral(".eml");
  // The proposed name is the trimmed subject plus the extension; the dialog gets the suffix
  // without its dot.
  const QString proposed = FromCp1252(Trim(session_.design.subject)) + extension;
  const QString filter = msg ? tr("Outlook Nachricht (*.msg)") : emailFilter(false);
  const QString chosen = askSavePath(filter, proposed, extension.mid(1));
  if (chosen.isEmpty()) return;
  const fs::path target = WithExtension(ToPath(chosen), extension.toStdString());
  if (!mayReplace(target)) return;
  // Success is reported through a callback, because a .msg is only finished when the conversion
  // reports back.
  const auto written = [this, target](bool ok) {
    if (ok) showInfo(tr("Fertig! Datei wurde unter %1 abgespeichert!").arg(PathText(target)));
  };
  WaitCursor wait;
  host_.storeBlockEditor();
  if (msg)
    makeOutlookMessage(target, written);
  else
    written(buildMail(target));
}

// --- Mass-mail hand-off ----------------------------------------------------------------------

void DeliveryCommands::handOff() {
  if (!hasBlocks(false)) return;
  if (!host_.readyForMailOut()) return;
  // Undo history is cleared and the editor stored before the check and before the mail is built
  // into the hand-off file beside the template.
  host_.clearUndoHistory();
  host_.storeBlockEditor();
  if (!confirmGoingOut(false, false)) return;
  const fs::path file = HandOffFile(session_.paths().DocumentsDir, session_.workingFile);
  bool written;
  {
    WaitCursor wait;
    written = buildMail(file);
  }
  if (written) {
    // The mass-mail program is looked up in the machine-wide registry store. When it is found, its
    // form is shown, and on acceptance the program is started without arguments. Otherwise a
    // second form offers the product page or sending the list from this program.
    const fs::path program = FindMassMailProgram(RegistryStore::Load(MachineRegistryFile()));
    if (!program.empty()) {
      SendrixForm form(session_.paths(), file, host_.window());
      if (Dialogs().exec(&form) == QDialog::Accepted && !QProcess::startDetached(PathText(program), {})) {
        showError(QStringLiteral("Unable to start program! Make sure you have it properly set-up on your system!"));
      }
    } else {
      NoSendrixForm form(session_.paths(), host_.window());
      const int choice = Dialogs().exec(&form);
      if (choice == QDialog::Accepted) OpenDocument(form.productPage());
      // kSendOwnList is a result of its own beside Accepted, so at most one of the two choices
      // runs.
      if (choice == NoSendrixForm::kSendOwnList) listSend();
    }
  }
  host_.selectPage(0);
  host_.selectFirstBlock();
}

void DeliveryCommands::createListSendWindow() {
  // Created once and kept. The callback supplies the composition each time it is asked, storing
  // the editor first so the latest edits go out.
  if (listSend_) return;
  listSend_ = new ListSendWindow(session_.paths(), accountFile(),
                                 [this] {
                                   host_.clearUndoHistory();
                                   host_.storeBlockEditor();
                                   return ComposeInputOf(session_);
                                 },
                                 host_.window());
  // Over the main window; without a window manager it would sit in the screen's corner.
  PlaceOver(listSend_, host_.window());
}

void DeliveryCommands::listSend() {
  createListSendWindow();
  // Show, raise and activate, so an existing window also comes to the front.
  listSend_->show();
  listSend_->raise();
  listSend_->activateWindow();
}

ListSendWindow* DeliveryCommands::listSendWindow() const { return listSend_; }

void DeliveryCommands::offerResume(bool anyTemplate) {
  // Without a journal no list was ever sent: the mail library is not loaded for nothing.
  if (!fs::exists(JournalFile(session_.paths().UserDataDir))) return;
  // offerResume needs the window; its callback lets it open the template that belongs to an
  // unfinished send.
  createListSendWindow();
  listSend_->offerResume(session_.workingFile, anyTemplate,
                         [this](const fs::path& file) { return host_.openTemplateFile(file); });
}

void DeliveryCommands::massMailPage() {
  host_.storeBlockEditor();
  handOff();
  host_.selectPage(0);
}

// --- Messages ------------------------------------------------------------------------------

void DeliveryCommands::showError(const QString& text) {
  // Error message over the host window.
  MessageRequest request;
  request.text = text;
  request.icon = MessageIcon::Error;
  Dialogs().message(host_.window(), request);
}

void DeliveryCommands::showInfo(const QString& text, const QString& caption) {
  // No icon is set, so the request's default applies; caption may be left empty.
  MessageRequest request;
  request.caption = caption;
  request.text = text;
  Dialogs().message(host_.window(), request);
}

}  // namespace brevora
