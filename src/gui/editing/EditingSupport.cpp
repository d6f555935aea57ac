// Shared pieces of the editing pages and information windows.
#include "EditingSupport.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLinearGradient>
#include <QPainter>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/TextUtils.h"

namespace brevora {

namespace {
// Colour values with red in the low byte, as the program stores its dialog colours.
constexpr unsigned kGradientStart = 16643823;  // #EFF6FD
constexpr unsigned kGradientEnd = 15784647;    // #C7DAF0
}  // namespace

QString FromAnsi(const std::string& text) {
  QStringDecoder decode("windows-1252");
  return decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ToAnsi(const QString& text) {
  QStringEncoder encode("windows-1252", QStringConverter::Flag::Default);
  const QByteArray bytes = encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QColor ToQColor(ColorValue value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

ColorValue ToColorValue(const QColor& colour) {
  return static_cast<ColorValue>(colour.red()) | (static_cast<ColorValue>(colour.green()) << 8) |
         (static_cast<ColorValue>(colour.blue()) << 16);
}

bool EnglishInterface() {
  // The English translation renders this probe as "English"; without it the source stays.
  return QCoreApplication::translate("brevora::InterfaceLanguage", "Deutsch") == QLatin1String("English");
}

QColor GradientColourAt(int position, int length) {
  return ToQColor(GradientColorAt(kGradientStart, kGradientEnd, position, length));
}

GradientWidget::GradientWidget(QWidget* parent) : QWidget(parent) {}

void GradientWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, ToQColor(kGradientStart));
  gradient.setColorAt(1, ToQColor(kGradientEnd));
  painter.fillRect(rect(), gradient);
}

void TintOnGradient(QWidget* control, QWidget* surface) {
  if (!control || !surface || surface->height() < 2) return;
  const int top = control->mapTo(surface, QPoint(0, 0)).y();
  QPalette palette = control->palette();
  palette.setColor(QPalette::Window, GradientColourAt(std::clamp(top, 0, surface->height() - 1), surface->height()));
  control->setPalette(palette);
  control->setAutoFillBackground(true);
}

}  // namespace brevora
