// Shared pieces of the editing pages and information windows.
#include "EditingSupport.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/TextUtils.h"

namespace brevora {

QColor ToQColor(ColorValue value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

ColorValue ToColorValue(const QColor& colour) {
  return static_cast<ColorValue>(colour.red()) | (static_cast<ColorValue>(colour.green()) << 8) |
         (static_cast<ColorValue>(colour.blue()) << 16);
}

bool EnglishInterface() {
  // The English translation renders this probe as "English"; without it the source stays.
  return QCoreApplication::translate("brevora::InterfaceLanguage", "Deutsch") == QLatin1String("English");
}

GradientWidget::GradientWidget(QWidget* parent) : QWidget(parent) {}

void GradientWidget::paintEvent(QPaintEvent*) {
  PaintPageGradient(this, height());
}

void TintOnGradient(QWidget* control, QWidget* surface) {
  if (!control || !surface || surface->height() < 2) return;
  const int top = control->mapTo(surface, QPoint(0, 0)).y();
  QPalette palette = control->palette();
  const QColor colour = PageGradientColourAt(std::clamp(top, 0, surface->height() - 1), surface->height());
  // Buttons (check boxes, radio buttons) fill their background with the button colour, the
  // style's grey, not the window colour: both take the gradient's.
  palette.setColor(QPalette::Window, colour);
  palette.setColor(control->backgroundRole(), colour);
  control->setPalette(palette);
  control->setAutoFillBackground(true);
}

}  // namespace brevora
