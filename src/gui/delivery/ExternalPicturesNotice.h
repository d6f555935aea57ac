// The notice in the status bar while the external-pictures mode is on: every mail, export and
// hand-off then carries web addresses instead of its pictures, which the user must not have
// to remember. The notice switches the mode off.
#pragma once

#include <QWidget>

#include "document/NewsletterSession.h"

class QLabel;
class QPushButton;

namespace brevora {

class DeliveryCommands;

class ExternalPicturesNotice : public QWidget {
  Q_OBJECT
 public:
  ExternalPicturesNotice(DeliveryCommands& delivery, const NewsletterSession& session, QWidget* parent = nullptr);

  QPushButton* switchOffButton() const { return switchOff_; }
  QLabel* label() const { return label_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void showState();

  const NewsletterSession& session_;
  QLabel* label_;
  QPushButton* switchOff_;
};

}  // namespace brevora
