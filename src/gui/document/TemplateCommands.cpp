// The template commands and the close query.
#include "document/TemplateCommands.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QWidget>

#include "common/DialogService.h"
#include "common/Text1252.h"
#include "document/CloseForm.h"
#include "document/LayoutsForm.h"
#include "mail/MailBuilder.h"
#include "platform/FileUtils.h"
#include "platform/MarkerFiles.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// Shows the wait cursor for as long as it lives.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString PathText(const fs::path& path) { return FromNativePath(path.string()); }
fs::path ToPath(const QString& text) { return fs::path(ToNativePath(text)); }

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
  const std::string error = WriteOneLineFile(OwnFileToWrite(session_.paths(), "LastFile.ini"), path.string());
  if (error.empty() || lastFileFailureShown_) return;
  lastFileFailureShown_ = true;
  report(tr("\"LastFile.ini\" konnte nicht geschrieben werden, die Vorlage wird beim nächsten Start daher nicht "
            "wieder geöffnet.\n%1")
             .arg(QString::fromLocal8Bit(error.c_str())),
         false);
}

void TemplateCommands::takeRevertCopy() {
  ClearReadOnly(session_.workingFile);
  revertCopyValid_ = CopyFileReplacing(session_.workingFile, OwnFileToWrite(session_.paths(), "Old.brv"));
  if (!revertCopyValid_ && fs::exists(session_.workingFile))
    report(tr("Die Sicherungskopie \"Old.brv\" konnte im Programmordner nicht angelegt werden. \"Nein\" beim "
              "Schließen kann die Änderungen an dieser Vorlage daher nicht zurücknehmen."),
           false);
}

bool TemplateCommands::openAsWorkingFile(const QString& path, bool selectPreview) {
  QString reason;
  if (!LooksLikeTemplate(path, &reason)) {
    report(tr("Die Vorlage \"%1\" kann nicht geöffnet werden.\n%2").arg(path, reason));
    return false;
  }
  {
    WaitCursor wait;
    session_.workspace().Clear();
    session_.workingFile = ToPath(path);
    takeRevertCopy();
    const WorkspaceMessage message = session_.loadWorkingFile();
    host_.showLoadedTemplate();
    if (selectPreview) host_.selectPage(4);
    session_.saved = true;
    session_.saveFileName = session_.workingFile;
    host_.updateTitle();
    writeLastFile(session_.workingFile);
    if (message) report(QString::fromStdString(message.text), message.isError);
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
    if (!CopyFileReplacing(programDir / "recom" / "empty.BRV", empty)) {
      report(tr("Die leere Vorlage \"%1\" konnte nicht angelegt werden; es bleibt die bisherige Vorlage geöffnet.")
                 .arg(PathText(empty)));
      return;
    }
    session_.workspace().Clear();
    session_.workingFile = empty;
    takeRevertCopy();
    const WorkspaceMessage message = session_.loadWorkingFile();
    host_.showLoadedTemplate();
    host_.selectPage(0);
    session_.saved = true;
    host_.updateTitle();
    if (message) report(QString::fromStdString(message.text), message.isError);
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
  if (!chosen.isEmpty()) openAsWorkingFile(chosen);
  host_.pageChangeHandling();
}

void TemplateCommands::openSampleTemplate() {
  if (!savePromptStep(Guard::Open)) return;
  createSampleChooser();
  if (Dialogs().exec(layouts_) == QDialog::Accepted && !layouts_->chosenFile().isEmpty())
    openAsWorkingFile(layouts_->chosenFile());
  host_.pageChangeHandling();
}

bool TemplateCommands::writeTemplateTo(const fs::path& target) {
  const fs::path previous = session_.workingFile;
  session_.workingFile = target;
  // Written once here to learn whether the place takes it; the working file stays the old
  // one when it does not, so nothing that was typed is lost.
  const std::string error = session_.writeWorkingFile();
  if (!error.empty()) {
    session_.workingFile = previous;
    report(tr("Die Vorlage konnte nicht gespeichert werden.\n%1").arg(QString::fromLocal8Bit(error.c_str())));
    return false;
  }
  host_.storeBlockEditor();
  return true;
}

void TemplateCommands::writeMailCopy() {
  const std::string name = ExtractWord(1, session_.workingFile.filename().string(), ".");
  const fs::path eml = fs::path(session_.paths().DocumentsDir) / (name + ".eml");
  const MailBuildResult result = BuildMailFile(ComposeInputOf(session_), eml);
  if (!result.written)
    report(tr("Die Vorlage ist gespeichert, die E-Mail-Datei \"%1\" aber nicht.\n%2")
               .arg(PathText(eml), QString::fromStdString(result.message)),
           false);
}

bool TemplateCommands::saveToSaveFileName() {
  WaitCursor wait;
  // A sample or any file from the templates folder is saved under its name into the
  // documents folder.
  const fs::path target =
      ReplaceAllIgnoreCase(session_.saveFileName.string(), "Brevora/Templates/", "Brevora/");
  if (!writeTemplateTo(target)) return false;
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
  if (chosen.contains("Brevora/Templates/", Qt::CaseInsensitive)) {
    MessageRequest refusal;
    refusal.text = tr("Im Ordner Templates dürfen keine eigenen Vorlagen gespeichert werden! Bitte wählen Sie "
                      "einen anderen Ordner!");
    refusal.icon = MessageIcon::Information;
    Dialogs().message(host_.window(), refusal);
    return false;
  }
  WaitCursor wait;
  if (!writeTemplateTo(ToPath(chosen))) return false;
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
  session_.writeWorkingFile();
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
      // Every change since the template was opened is undone, but only from a copy taken of
      // this very template.
      if (revertCopyValid_) {
        const fs::path old = OwnFileToWrite(session_.paths(), "Old.brv");
        ClearReadOnly(old);
        ClearReadOnly(session_.workingFile);
        if (!CopyFileReplacing(old, session_.workingFile))
          report(tr("Die Vorlage konnte nicht auf den Stand beim Öffnen zurückgesetzt werden."), false);
      }
      return true;
    }
    default: return false;  // "Abbrechen" and Escape keep the window open
  }
}

}  // namespace brevora
