// Renders one of the program's SVG icons to PNG files at the given sizes while the program
// builds, so that the desktop program shows its icons without loading the SVG libraries.
//
//   brevora-icon-render OUT_FOLDER ICON.svg SIZE...   writes OUT_FOLDER/<name>-<size>.png
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: brevora-icon-render OUT_FOLDER ICON.svg SIZE...\n");
    return 2;
  }
  // Painting needs the GUI library's set-up, but no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString svg = QString::fromLocal8Bit(argv[2]);
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "brevora-icon-render: %s is no SVG picture\n", argv[2]);
    return 1;
  }
  QDir().mkpath(folder);
  for (int i = 3; i < argc; ++i) {
    const int size = QByteArray(argv[i]).toInt();
    if (size <= 0) {
      std::fprintf(stderr, "brevora-icon-render: %s is no size\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString file = folder + QLatin1Char('/') + QFileInfo(svg).completeBaseName() + QLatin1Char('-') +
                         QString::number(size) + QStringLiteral(".png");
    if (!image.save(file, "PNG")) {
      std::fprintf(stderr, "brevora-icon-render: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
