// Controls that sit on a page's gradient get the colour the gradient has at their top edge,
// so that their own background blends in. A page marks such controls by the dynamic
// property "onGradient" (true).
#pragma once

#include <QColor>

class QWidget;

namespace brevora {

// The dialog gradient: start 16643823 and end 15784647 (red in the low byte).
QColor PageGradientColourAt(int position, int length);

// Fills the top `height` pixels of widget with the dialog gradient; for paint events of pages
// and dialogs.
void PaintPageGradient(QWidget* widget, int height);

// Colours every marked control below page; run when the window is shown and on
// every resize.
void ColourControlsOnGradient(QWidget* page);

}  // namespace brevora
