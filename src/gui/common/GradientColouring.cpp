// Gradient colouring of the controls on the pages.
#include "common/GradientColouring.h"

#include <QLinearGradient>
#include <QPainter>

#include <QWidget>
#include <algorithm>

#include "platform/TextUtils.h"

namespace brevora {

namespace {

constexpr unsigned kGradientStart = 16643823;
constexpr unsigned kGradientEnd = 15784647;

}  // namespace

QColor PageGradientColourAt(int position, int length) {
  const unsigned value = GradientColorAt(kGradientStart, kGradientEnd, position, length);
  // The packed value holds red in its lowest byte, green in the next and blue in the third, so the
  // bytes are unpacked in that order.
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void PaintPageGradient(QWidget* widget, int height) {
  QPainter painter(widget);
  QLinearGradient gradient(0, 0, 0, height);
  // The colours at positions 0 and 1 of a two-step run become the gradient's two ends, and
  // QLinearGradient blends between them over height pixels.
  gradient.setColorAt(0, PageGradientColourAt(0, 2));
  gradient.setColorAt(1, PageGradientColourAt(1, 2));
  painter.fillRect(QRect(0, 0, widget->width(), height), gradient);
}

void ColourControlsOnGradient(QWidget* page) {
  // A null page or one under two pixels tall is left alone.
  if (!page || page->height() < 2) return;
  for (QWidget* control : page->findChildren<QWidget*>()) {
    if (!control->property("onGradient").toBool()) continue;
    // The control's top edge, in page coordinates, is clamped into 0 to height-1, so a control
    // scrolled above or past the page still gets an end colour.
    const int top = std::clamp(control->mapTo(page, QPoint(0, 0)).y(), 0, page->height() - 1);
    QPalette palette = control->palette();
    // Check boxes and radio buttons fill with their button colour, not the window colour.
    palette.setColor(QPalette::Window, PageGradientColourAt(top, page->height()));
    palette.setColor(control->backgroundRole(), PageGradientColourAt(top, page->height()));
    // Background auto-fill is needed for the palette colour to be painted at all. It is run again
    // on every resize because the positions change.
    control->setPalette(palette);
    control->setAutoFillBackground(true);
  }
}

}  // namespace brevora
