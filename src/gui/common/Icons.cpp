// The built-in icon set: each icon as PNG files at the sizes the windows use, rendered from
// the drawn SVG set while the program builds (src/gui/CMakeLists.txt).
#include "common/Icons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPaintDevice>

#include <map>

namespace brevora {

namespace {

constexpr int kSizes[] = {16, 18, 24, 32, 36, 48};

QString IconFile(const QString& name, int size) { return QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size); }

// The rendered size to draw at a wanted size: the smallest that is not smaller, else the largest.
int RenderedSizeFor(const QSize& wanted) {
  const int side = qMax(wanted.width(), wanted.height());
  for (const int size : kSizes)
    if (size >= side) return size;
  return kSizes[std::size(kSizes) - 1];
}

// Reads a size's file only when the icon is first drawn at that size: a plain QIcon decodes
// every file as it is added, which for the whole set cost a tenth of the program's start.
// Each size is a QIcon of its own, so the disabled and selected looks come from the style.
class ProgramIconEngine : public QIconEngine {
 public:
  explicit ProgramIconEngine(QString name) : name_(std::move(name)) {}

  QIconEngine* clone() const override { return new ProgramIconEngine(name_); }
  QString key() const override { return QStringLiteral("BrevoraProgramIcon"); }
  QString iconName() override { return name_; }
  bool isNull() override { return false; }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const int size : kSizes) sizes.append(QSize(size, size));
    return sizes;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int rendered = RenderedSizeFor(size);
    QSize actual(rendered, rendered);
    if (actual.width() > size.width() || actual.height() > size.height())
      actual.scale(size, Qt::KeepAspectRatio);
    return actual;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return AtSize(RenderedSizeFor(size * scale)).pixmap(size, scale, mode, state);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    AtSize(RenderedSizeFor(rect.size() * scale)).paint(painter, rect, Qt::AlignCenter, mode, state);
  }

 private:
  const QIcon& AtSize(int size) {
    QIcon& icon = loaded_[size];
    if (icon.isNull()) icon.addFile(IconFile(name_, size), QSize(size, size));
    return icon;
  }

  QString name_;
  std::map<int, QIcon> loaded_;
};

}  // namespace

QIcon ProgramIcon(const QString& name) {
  // Every icon is rendered at every size, so the smallest file tells whether the set has it.
  if (!QFile::exists(IconFile(name, kSizes[0]))) return QIcon();
  return QIcon(new ProgramIconEngine(name));
}

}  // namespace brevora
