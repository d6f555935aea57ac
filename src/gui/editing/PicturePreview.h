// The small view that shows one picture of the newsletter (block picture, header graphic,
// separator graphics) from its local file, or nothing at all when the place has no picture.
#pragma once

#include <QFrame>
#include <QImage>
#include <QString>

namespace brevora {

class PicturePreview : public QFrame {
  Q_OBJECT
 public:
  explicit PicturePreview(QWidget* parent = nullptr);

  // Shows the picture file, reduced to fit the view (never enlarged). A file that cannot be
  // read as a picture leaves the view blank, as a browser shows nothing for it.
  void showFile(const QString& path);
  // Blank: no picture.
  void clear();

  // The file asked for by the last showFile, empty after clear.
  QString shownFile() const { return file_; }
  // True when a picture is drawn.
  bool showsPicture() const { return !decoded().isNull(); }
  // The picture as drawn (already reduced to the view); null when blank.
  const QImage& picture() const { return decoded(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The file is decoded when the view is first drawn or asked for its picture, so that views
  // on pages not yet shown cost nothing, and a view laid out after showFile decodes once.
  const QImage& decoded() const;
  void decode() const;

  QString file_;
  mutable bool stale_ = false;
  mutable QImage picture_;
  mutable QSize fullSize_;  // the picture's own size
};

}  // namespace brevora
