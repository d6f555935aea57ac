// The template commands and the close query.
#include "document/TemplateCommands.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QWidget>
#include <unistd.h>

#include <cerrno>

#include "common/DialogService.h"
#include "common/WaitCursor.h"
#include "common/FailureText.h"
#include "common/Text1252.h"
#include "document/CloseForm.h"
#include "document/LayoutsForm.h"
#include "mailweb/MailWeb.h"
#include "document/SamplePlaces.h"
#include "platform/FileUtils.h"
#include "platform/MarkerFiles.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {


// True when the template could be replaced there: the folder takes new files (the atomic
// write needs that) and an existing file may be written. A hint only: writes still report.
bool CanReplaceFile(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  return ::access(path.c_str(), W_OK) == 0 || errno == ENOENT;
}

}  // namespace

TemplateCommands::TemplateCommands(NewsletterSession& session, TemplateHost& host, QObject* parent)
    : QObject(parent), session_(session), host_(host) {
}

TemplateCommands::~TemplateCommands() = default;

void TemplateCommands::createSampleChooser() {
  if (!layouts_) layouts_ = new LayoutsForm(session_.paths(), host_.window());
}

LayoutsForm* TemplateCommands::sampleChooser() {
  createSampleChooser();
  return layouts_;
}

CloseForm* TemplateCommands::savePrompt() {
  // Made when first needed: most sessions never see it, and the start stays short.
  if (!closeForm_) closeForm_ = new CloseForm(host_.window());
  return closeForm_;
}

void TemplateCommands::report(const QString& text, bool error) {
  MessageRequest request;
  request.text = text;
  request.icon = error ? MessageIcon::Error : MessageIcon::Warning;
  Dialogs().message(host_.window(), request);
}

bool TemplateCommands::LooksLikeTemplate(const QString& path, QString* reason) {
  const QFileInfo info(path);
  if (!info.exists()) {
    *reason = tr("Die Datei ist nicht vorhanden.");
    return false;
  }
  if (!info.isFile()) {
    *reason = tr("Das ist keine Datei.");
    return false;
  }
  const auto bytes = ReadFileBytes(ToPath(path));
  if (!bytes) {
    *reason = tr("Die Datei kann nicht gelesen werden.");
    return false;
  }
  // The working file is rewritten on every block change: a file that is not a template
  // (a picture, a letter) must never become one, or it would be overwritten.
  const std::string upper = UpperAscii(*bytes);
  if (!Contains(upper, "[SETTINGS]") && !Contains(*bytes, "[BLOCK")) {
    *reason = tr("Die Datei ist keine Brevora-Vorlage.");
    return false;
  }
  return true;
}

void TemplateCommands::writeLastFile(const fs::path& path) {
  const Outcome written = WriteOneLineFile(OwnFileToWrite(session_.paths(), "LastFile.ini"), path.string());
  if (written || lastFileFailureShown_) return;
  lastFileFailureShown_ = true;
  report(tr("\"LastFile.ini\" konnte nicht geschrieben werden, die Vorlage wird beim nächsten Start daher nicht "
            "wieder geöffnet.\n%1")
             .arg(FailureText(written)),
         false);
}

void TemplateCommands::takeRevertCopy() {
  ClearReadOnly(session_.workingFile);
  revertCopyValid_ = CopyFileReplacing(session_.workingFile, OwnFileToWrite(session_.paths(), "Old.brv"));
  // Said once per run: a folder that refuses the copy refuses it on every open and save.
  if (!revertCopyValid_ && fs::exists(session_.workingFile) && !revertFailureShown_) {
    revertFailureShown_ = true;
    report(tr("Die Sicherungskopie \"Old.brv\" konnte im Programmordner nicht angelegt werden. \"Nein\" beim "
              "Schließen kann die Änderungen an dieser Vorlage daher nicht zurücknehmen."),
           false);
  }
}

void TemplateCommands::takeSavedStateAsRevertCopy() {
  // "Nein" at close returns to what was saved last, not to what was opened.
  takeRevertCopy();
}

bool TemplateCommands::continueAsUntitledCopy(const QString& reason) {
  const fs::path refused = session_.workingFile;
  if (!session_.continueAsUntitledCopy()) return false;
  host_.updateTitle();
  report(tr("Die Vorlage \"%1\" kann nicht geschrieben werden.\n%2\n\nIhre Änderungen bleiben erhalten: Sie "
            "arbeiten jetzt in einer unbenannten Kopie weiter. Wählen Sie beim Speichern einen Ort, an dem Sie "
            "schreiben dürfen, zum Beispiel Ihren Dokumente-Ordner.")
             .arg(PathText(refused), reason));
  return true;
}

void TemplateCommands::continueAsCopyWhenReadOnly() {
  if (session_.isUntitledCopy() || CanReplaceFile(session_.workingFile)) return;
  const fs::path original = session_.workingFile;
  if (!session_.continueAsUntitledCopy()) return;
  // Nothing is edited yet: the copy only waits for its first Save.
  session_.saved = true;
  host_.updateTitle();
  host_.showStatus(tr("\"%1\" ist schreibgeschützt: Sie bearbeiten eine Kopie, \"Speichern\" fragt nach einem "
                      "neuen Ort.")
                       .arg(PathText(original)));
}

bool TemplateCommands::openAsWorkingFile(const QString& given, bool selectPreview) {
  // A start argument relative to the folder the program was started in must still name the
  // template at the next start, which may begin in any folder.
  const QString path = given.isEmpty() ? given : QFileInfo(given).absoluteFilePath();
  QString reason;
  if (!LooksLikeTemplate(path, &reason)) {
    report(tr("Die Vorlage \"%1\" kann nicht geöffnet werden.\n%2").arg(path, reason));
    return false;
  }
  {
    WaitCursor wait;
    session_.workspace().Clear();
    session_.workingFile = ToPath(path);
    session_.untitledOriginal.clear();
    takeRevertCopy();
    const WorkspaceMessage message = session_.loadWorkingFile();
    host_.showLoadedTemplate();
    if (selectPreview) host_.selectPage(4);
    session_.saved = true;
    session_.saveFileName = session_.workingFile;
    host_.updateTitle();
    continueAsCopyWhenReadOnly();
    writeLastFile(ToPath(path));
    if (message) report(MessageText(message), message.isError);
  }
  return true;
}

bool TemplateCommands::savePromptStep(Guard guard) {
  if (session_.saved) return true;
  switch (Dialogs().exec(savePrompt())) {
    case CloseForm::Yes: save(); return true;
    case CloseForm::SaveAs: saveAs(); return true;
    case CloseForm::Abort: return guard != Guard::New;
    default: return true;  // "Nein", and Escape, go on
  }
}

void TemplateCommands::newTemplate() {
  if (!savePromptStep(Guard::New)) return;
  const fs::path programDir(session_.paths().ProgramDir);
  const fs::path empty = OwnFileToWrite(session_.paths(), "Empty.brv");
  {
    WaitCursor wait;
    ClearReadOnly(empty);
    const fs::path emptyTemplate = programDir / "recom" / "empty.BRV";
    // A program folder that takes no files gets the new template as an untitled copy.
    const bool copied = CopyFileReplacing(emptyTemplate, empty);
    if (!copied && !fs::is_regular_file(emptyTemplate)) {
      report(tr("Die leere Vorlage \"%1\" fehlt; es bleibt die bisherige Vorlage geöffnet.").arg(PathText(emptyTemplate)));
      return;
    }
    session_.workspace().Clear();
    session_.workingFile = copied ? empty : emptyTemplate;
    session_.untitledOriginal.clear();
    if (copied) takeRevertCopy();
    const WorkspaceMessage message = session_.loadWorkingFile();
    host_.showLoadedTemplate();
    host_.selectPage(0);
    if (!copied) session_.continueAsUntitledCopy("Empty.brv");
    session_.saved = true;
    host_.updateTitle();
    if (message) report(MessageText(message), message.isError);
  }
  host_.pageChangeHandling();
  session_.saveFileName.clear();
}

void TemplateCommands::openTemplate() {
  if (!savePromptStep(Guard::Open)) return;
  FileRequest request;
  request.caption = tr("Vorlage öffnen");
  request.folder = FromNativePath(session_.paths().DocumentsDir);
  request.filter = "Brevora (*.brv)";
  const QString chosen = Dialogs().openFile(host_.window(), request);
  const bool opened = !chosen.isEmpty() && openAsWorkingFile(chosen);
  host_.pageChangeHandling();
  if (opened) host_.templateOpened();
}

void TemplateCommands::openSampleTemplate() {
  if (!savePromptStep(Guard::Open)) return;
  createSampleChooser();
  const bool opened = Dialogs().exec(layouts_) == QDialog::Accepted && !layouts_->chosenFile().isEmpty() &&
                      openAsWorkingFile(layouts_->chosenFile());
  host_.pageChangeHandling();
  if (opened) host_.templateOpened();
}

bool TemplateCommands::writeTemplateTo(const fs::path& target) {
  const fs::path previous = session_.workingFile;
  session_.workingFile = target;
  // Written once here to learn whether the place takes it; the working file stays the old
  // one when it does not, so nothing that was typed is lost.
  const Outcome written = session_.writeWorkingFile();
  if (!written) {
    session_.workingFile = previous;
    report(tr("Die Vorlage konnte nicht gespeichert werden.\n%1").arg(FailureText(written)));
    return false;
  }
  host_.storeBlockEditor();
  return true;
}

void TemplateCommands::writeMailCopy() {
  const std::string name = ExtractWord(1, session_.workingFile.filename().string(), ".");
  const fs::path eml = fs::path(session_.paths().DocumentsDir) / (name + ".eml");
  const Outcome built = mailweb::BuildMailFile(ComposeInputOf(session_), eml);
  if (!built) {
    report(tr("Die Vorlage ist gespeichert, die E-Mail-Datei \"%1\" aber nicht.\n%2")
               .arg(PathText(eml), FailureText(built)),
           false);
    return;
  }
  // Both files may land somewhere the user did not choose (a sample goes to the documents
  // folder): the status bar says where.
  host_.showStatus(tr("Gespeichert: %1, E-Mail-Datei: %2").arg(PathText(session_.workingFile), PathText(eml)));
}

bool TemplateCommands::saveToSaveFileName() {
  // A sample or any file from a samples folder is saved under its name into the documents
  // folder.
  const fs::path target = SaveTarget(session_.saveFileName, session_.paths());
  bool written = false;
  {
    WaitCursor wait;
    written = writeTemplateTo(target);
  }
  // A place that refuses the template leads on to the save dialog: the work is never stuck.
  if (!written) return saveWithDialog();
  WaitCursor wait;
  host_.updateTitle();
  writeMailCopy();
  writeLastFile(session_.workingFile);
  session_.saved = true;
  return true;
}

bool TemplateCommands::saveWithDialog() {
  FileRequest request;
  request.caption = tr("Vorlage speichern unter");
  request.folder = FromNativePath(session_.paths().DocumentsDir);
  request.filter = "Brevora (*.brv)";
  request.defaultSuffix = "brv";
  const QString chosen = Dialogs().saveFile(host_.window(), request);
  if (chosen.isEmpty()) return false;
  // Both samples folders are filled anew from the shipped samples at every start.
  const SamplesFolder samples = SamplesFolderOf(ToPath(chosen), session_.paths());
  if (samples != SamplesFolder::None) {
    MessageRequest refusal;
    refusal.text = samples == SamplesFolder::UserSamples
                       ? tr("Im Ordner Templates dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen "
                            "Sie einen anderen Ordner!")
                       : tr("Im Ordner der mitgelieferten Vorlagen dürfen keine eigenen Vorlagen gespeichert "
                            "werden! Bitte wählen Sie einen anderen Ordner!");
    refusal.icon = MessageIcon::Information;
    Dialogs().message(host_.window(), refusal);
    return false;
  }
  WaitCursor wait;
  if (!writeTemplateTo(ToPath(chosen))) return false;
  session_.untitledOriginal.clear();
  session_.saveFileName = session_.workingFile;
  host_.updateTitle();
  writeMailCopy();
  writeLastFile(session_.workingFile);
  session_.saved = true;
  return true;
}

bool TemplateCommands::save() {
  host_.storeBlockEditor();
  const bool result = session_.saveFileName.empty() ? saveWithDialog() : saveToSaveFileName();
  // The selection survives the store; on the block page the list takes the focus back.
  if (host_.currentPage() == 0) host_.focusBlockList();
  // The template is written once more to the working file, which the store keeps current.
  if (const Outcome written = session_.writeWorkingFile(); !written) report(FailureText(written));
  if (result) takeSavedStateAsRevertCopy();
  return result;
}

bool TemplateCommands::saveAs() {
  const fs::path previousSaveFileName = session_.saveFileName;
  session_.saveFileName.clear();
  const bool result = save();
  // A cancelled or refused "save as" leaves Save going where it went before.
  if (!result) session_.saveFileName = previousSaveFileName;
  return result;
}

bool TemplateCommands::closeQuery() {
  if (session_.saved) return true;
  switch (Dialogs().exec(savePrompt())) {
    case CloseForm::Yes: return save();
    case CloseForm::SaveAs: return saveAs();
    case CloseForm::No: {
      // Every change since the template was opened or last saved is undone, but only from a
      // copy taken of this very template.
      // An untitled copy is simply left: the template it came from was never written.
      if (revertCopyValid_ && !session_.isUntitledCopy()) {
        const fs::path old = OwnFileToWrite(session_.paths(), "Old.brv");
        ClearReadOnly(old);
        ClearReadOnly(session_.workingFile);
        if (!CopyFileReplacing(old, session_.workingFile))
          report(tr("Die Vorlage konnte nicht auf den zuletzt gespeicherten Stand zurückgesetzt werden."), false);
      }
      return true;
    }
    default: return false;  // "Abbrechen" and Escape keep the window open
  }
}

}  // namespace brevora
