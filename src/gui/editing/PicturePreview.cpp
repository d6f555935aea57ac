// The picture preview.
#include "PicturePreview.h"

#include <QImageReader>
#include <QPainter>

namespace brevora {

PicturePreview::PicturePreview(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, QColor(0x9D, 0xB3, 0xCF));
  setPalette(palette);
}

void PicturePreview::showFile(const QString& path) {
  file_ = path;
  stale_ = true;
  update();
}

void PicturePreview::clear() {
  file_.clear();
  stale_ = false;
  picture_ = QImage();
  fullSize_ = QSize();
  update();
}

const QImage& PicturePreview::decoded() const {
  if (stale_) decode();
  return picture_;
}

void PicturePreview::decode() const {
  stale_ = false;
  picture_ = QImage();
  fullSize_ = QSize();
  if (file_.isEmpty()) return;
  QImageReader reader(file_);
  reader.setAutoTransform(true);
  fullSize_ = reader.size();
  if (!fullSize_.isValid()) return;
  // Decoding straight to the size of the view keeps a picture of many megapixels from being
  // held whole: the JPEG reader scales while it decodes.
  // Before the view is laid out it has no size yet; a modest guess stands in.
  const QSize area = contentsRect().isEmpty() ? QSize(400, 300) : contentsRect().size();
  const QSize room = area * devicePixelRatioF();
  if (fullSize_.width() > room.width() || fullSize_.height() > room.height())
    reader.setScaledSize(fullSize_.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  picture_ = reader.read();
  picture_.setDevicePixelRatio(devicePixelRatioF());
}

void PicturePreview::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (!file_.isEmpty()) stale_ = true;
}

void PicturePreview::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (decoded().isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect area = contentsRect();
  QSizeF size = picture_.deviceIndependentSize();
  if (size.width() > area.width() || size.height() > area.height())
    size = size.scaled(area.size(), Qt::KeepAspectRatio);
  const QPointF corner(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
  painter.drawImage(QRectF(corner, size), picture_);
}

}  // namespace brevora
