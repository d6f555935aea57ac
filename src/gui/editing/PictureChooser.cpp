// Choosing, copying and scaling the newsletter's pictures.
#include "PictureChooser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <filesystem>
#include <system_error>

#include "EditingSupport.h"
#include "ResizeForm.h"
#include "common/DialogService.h"
#include "picture/PictureImport.h"
#include "picture/PictureScaler.h"
#include "picture/ResizeRules.h"
#include "platform/AppPaths.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// The file system's own bytes for a path the open dialog returned.
fs::path LocalPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

}  // namespace

PictureChooser::PictureChooser(NewsletterSession& session, QWidget* parent)
    : QObject(parent), session_(session), page_(parent), folder_(QDir::homePath()) {}

TResizeForm& PictureChooser::resizeForm() {
  if (!resizeForm_) resizeForm_ = new TResizeForm(page_);
  return *resizeForm_;
}

std::optional<std::string> PictureChooser::ChoosePicture(PicturePlace place) {
  FileRequest request;
  request.folder = folder_;
  // Both extensions in both cases: the file dialog of some desktops matches case-sensitively.
  request.filter = QStringLiteral("JPG (*.jpg *.jpeg *.JPG *.JPEG)");
  const QString chosen = Dialogs().openFile(page_, request);
  if (chosen.isEmpty()) return std::nullopt;
  folder_ = QFileInfo(chosen).absolutePath();
  emit documentChanged();

  // An installed program folder takes no pictures: they go to the user's own folder then.
  const ImportedPicture imported = ImportPicture(LocalPath(chosen), PictureImportFolder(session_.paths()));
  if (!imported.status.ok()) {
    showProblem(imported.status, chosen);
    return std::nullopt;
  }
  const std::string copy = imported.copy.string();
  if (place == PicturePlace::BlockPicture && !scaleCopy(copy)) return std::nullopt;
  return copy;
}

bool PictureChooser::scaleCopy(const std::string& copy) {
  TResizeForm& form = resizeForm();
  form.prepareForShowing();
  if (Dialogs().exec(&form) != QDialog::Accepted) return true;  // the copy stays as it was copied

  const ScaleResult result = ScalePicture(copy, form.pictureWidth(), form.quality(), form.smoothing());
  if (result.status.ok()) return true;
  // The place keeps its old picture. A copy that was never touched is removed again; once
  // it was moved aside, its ".$$$" backup is what remains of it.
  std::error_code ignored;
  fs::remove(copy, ignored);
  showProblem(result.status, FromCp1252(copy));
  return false;
}

void PictureChooser::showProblem(const PictureStatus& status, const QString& file) {
  MessageRequest request;
  request.caption = tr("Fehler");
  request.text = ProblemText(status, file, FromCp1252(PictureImportFolder(session_.paths())));
  request.icon = MessageIcon::Error;
  request.alwaysOnTop = true;
  Dialogs().message(page_, request);
}

QString PictureChooser::ProblemText(const PictureStatus& status, const QString& file, const QString& imagesDir) {
  const QString name = QFileInfo(file).fileName();
  switch (status.problem) {
    case PictureProblem::Unreadable:
      return tr("Die Datei „%1“ kann nicht gelesen werden. Bitte prüfen Sie, ob sie vorhanden ist und Sie sie öffnen dürfen.")
          .arg(name);
    case PictureProblem::NotJpeg:
      return tr("Die Datei „%1“ ist kein JPEG-Bild. Bitte wählen Sie ein Bild im Format JPG.").arg(name);
    case PictureProblem::Truncated:
      return tr("Das Bild „%1“ ist unvollständig: die Datei endet, bevor das Bild vollständig ist.").arg(name);
    case PictureProblem::Damaged:
      return tr("Das Bild „%1“ ist beschädigt oder in einer Form gespeichert, die nicht gelesen werden kann.").arg(name);
    case PictureProblem::TooLarge:
      return tr("Das Bild „%1“ ist zu groß. Bitte verkleinern Sie es vorher mit einem Bildprogramm.").arg(name);
    case PictureProblem::WriteFailed:
      return tr("Das Bild kann nicht im Bilderordner „%1“ gespeichert werden. Bitte prüfen Sie, ob der Ordner "
                "beschreibbar ist und genug freier Platz vorhanden ist.")
          .arg(QDir::toNativeSeparators(imagesDir));
    case PictureProblem::BadWidth:
    case PictureProblem::None:
      break;
  }
  return tr("Das Bild „%1“ kann nicht verwendet werden.").arg(name);
}

}  // namespace brevora
