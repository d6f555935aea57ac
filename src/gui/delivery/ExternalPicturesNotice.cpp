// The external-pictures notice of the status bar.
#include "delivery/ExternalPicturesNotice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/Text1252.h"
#include "delivery/DeliveryCommands.h"

namespace brevora {

ExternalPicturesNotice::ExternalPicturesNotice(DeliveryCommands& delivery, const NewsletterSession& session,
                                               QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName("ExternalPicturesNotice");
  label_ = new QLabel(this);
  label_->setObjectName("ExternalPicturesLabel");
  switchOff_ = new QPushButton(this);
  switchOff_->setObjectName("ExternalPicturesOff");
  switchOff_->setFlat(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  layout->addWidget(switchOff_);
  // The button only asks DeliveryCommands to switch the mode off; the notice hides itself when
  // externalPicturesChanged comes back through the next connection.
  connect(switchOff_, &QPushButton::clicked, &delivery, &DeliveryCommands::switchOffExternalPictures);
  // The signal's bool is ignored: showState reads the session afresh, so the session must already
  // hold the new mode when the signal is emitted.
  connect(&delivery, &DeliveryCommands::externalPicturesChanged, this, [this] { showState(); });
  // Sets the texts and visibility at once, so a mode already on is shown from the start.
  showState();
}

void ExternalPicturesNotice::showState() {
  label_->setText(tr("Externe Bilder an: E-Mails zeigen die Bilder von %1").arg(FromCp1252(session_.pictureBaseUrl)));
  switchOff_->setText(tr("Ausschalten"));
  // Texts are set even while hidden, so they are current whenever the notice appears.
  setVisible(session_.externalPictures);
}

void ExternalPicturesNotice::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) showState();
  QWidget::changeEvent(event);
}

}  // namespace brevora
