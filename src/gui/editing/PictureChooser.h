// Choosing a picture for one of the newsletter's four places: the open dialog, the copy into
// the picture folder under a new random name, for the block picture the offer to scale the
// copy down, and a message in the interface language when the picture cannot be taken. The
// page that owns the place stores the returned path and shows it in its preview.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "document/NewsletterSession.h"
#include "picture/PictureStatus.h"

class QWidget;

namespace brevora {

class TResizeForm;

enum class PicturePlace { BlockPicture, HeaderGraphic, NewsSeparator, ImprintSeparator };

class PictureChooser : public QObject {
  Q_OBJECT
 public:
  // parent is the page the dialogs belong to.
  PictureChooser(NewsletterSession& session, QWidget* parent);

  // Asks for a picture and copies it into the picture folder; for the block picture the
  // size dialog follows. Returns the full path of the copy, or nothing when the dialog was
  // cancelled or the picture could not be taken (the message has been shown then, and the
  // place keeps its picture). Once a file was chosen the newsletter counts as changed,
  // whether or not the picture can be used.
  std::optional<std::string> ChoosePicture(PicturePlace place);

  // The size dialog of the block picture, created on first use and kept.
  TResizeForm& resizeForm();

  // The message for a picture that could not be taken, in the language in force.
  static QString ProblemText(const PictureStatus& status, const QString& file, const QString& imagesDir);

 signals:
  void documentChanged();

 private:
  void showProblem(const PictureStatus& status, const QString& file);
  bool scaleCopy(const std::string& copy);

  NewsletterSession& session_;
  QWidget* page_;
  TResizeForm* resizeForm_ = nullptr;
  QString folder_;  // where the open dialog starts: the folder of the last choice
};

}  // namespace brevora
