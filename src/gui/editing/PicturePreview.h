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
  bool showsPicture() const { return !picture_.isNull(); }
  // The picture as drawn (already reduced to the view); null when blank.
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void decode();

  QString file_;
  QImage picture_;
  QSize fullSize_;  // the picture's own size
};

}  // namespace brevora
