// The two action pages of the pager.
#include "delivery/DeliveryPage.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/GradientColouring.h"

namespace brevora {

DeliveryPage::DeliveryPage(bool waitNote, QWidget* parent) : QWidget(parent) {
  // Without waitNote the page gets no label and no layout, so note_ stays null and the page only
  // paints its gradient; retranslate relies on that null check.
  if (!waitNote) return;
  note_ = new QLabel(this);
  note_->setObjectName("WaitLabel");
  note_->setAlignment(Qt::AlignCenter);
  QFont font = note_->font();
  font.setPointSize(font.pointSize() + 4);
  note_->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  // Sets the first text; later language changes reach the label through changeEvent.
  retranslate();
}

void DeliveryPage::retranslate() {
  if (note_) note_->setText(tr("Bitte warten..."));
}

void DeliveryPage::paintEvent(QPaintEvent*) { PaintPageGradient(this, height()); }

void DeliveryPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QWidget::changeEvent(event);
}

}  // namespace brevora
