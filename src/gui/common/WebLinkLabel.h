// A label that is a link to a web address: underlined text in a colour of its own, the hand
// cursor, and the address opened in the user's web browser on a click. Drawn as plain text: a rich-text label would bring up the whole
// HTML text machinery for one link, which the main window paid for at every start.
#pragma once

#include <QColor>
#include <QLabel>
#include <QUrl>

namespace brevora {

class WebLinkLabel : public QLabel {
  Q_OBJECT
 public:
  WebLinkLabel(const QString& text, const QUrl& address, const QColor& colour, QWidget* parent = nullptr);

  QUrl address() const { return address_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QUrl address_;
};

}  // namespace brevora
