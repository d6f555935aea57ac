// A label that is a link to a web address.
#include "common/WebLinkLabel.h"

#include <QMouseEvent>

#include "common/SystemServices.h"

namespace brevora {

// Plain text keeps markup in text from being interpreted. The link look comes from an underlined
// font and the palette's WindowText colour.
WebLinkLabel::WebLinkLabel(const QString& text, const QUrl& address, const QColor& colour, QWidget* parent)
    : QLabel(text, parent), address_(address) {
  setTextFormat(Qt::PlainText);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, colour);
  setPalette(palette);
  setCursor(Qt::PointingHandCursor);
}

void WebLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Opens only when the left button is released inside the label, so pressing and dragging off it
  // cancels the click. The event still goes on to QLabel.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    OpenWithDefaultBrowser(address_.toString());
  QLabel::mouseReleaseEvent(event);
}

}  // namespace brevora
