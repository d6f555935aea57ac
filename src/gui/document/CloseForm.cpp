// The save prompt window.
#include "document/CloseForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/GradientColouring.h"
#include "common/Language.h"

namespace brevora {

CloseForm::CloseForm(QWidget* parent) : QDialog(parent) {
  setObjectName("CloseForm");
  // The title is the program title rather than a translated text, so retranslate does not touch
  // it.
  setWindowTitle(ProgramTitle());
  setModal(true);
  question_ = new QLabel(this);
  question_->setWordWrap(true);
  question_->setObjectName("QuestionLabel");
  yes_ = new QPushButton(this);
  yes_->setObjectName("YesButton");
  saveAs_ = new QPushButton(this);
  saveAs_->setObjectName("SaveAsButton");
  no_ = new QPushButton(this);
  no_->setObjectName("NoButton");
  abort_ = new QPushButton(this);
  abort_->setObjectName("AbortButton");
  yes_->setDefault(true);

  // Each button ends exec with its own code from 10 to 13, distinct from Rejected (0) given by
  // Escape, so callers can tell "Abbrechen" from Escape.
  connect(yes_, &QPushButton::clicked, this, [this] { done(Yes); });
  connect(saveAs_, &QPushButton::clicked, this, [this] { done(SaveAs); });
  connect(no_, &QPushButton::clicked, this, [this] { done(No); });
  connect(abort_, &QPushButton::clicked, this, [this] { done(Abort); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(yes_);
  buttons->addWidget(saveAs_);
  buttons->addWidget(no_);
  buttons->addWidget(abort_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 14);
  layout->setSpacing(16);
  layout->addWidget(question_);
  layout->addLayout(buttons);
  retranslate();
  // Sized after retranslate so the texts are counted, then grown to at least 430×120. For example,
  // a 380×100 hint becomes 430×120.
  setFixedSize(sizeHint().expandedTo(QSize(430, 120)));
}

void CloseForm::retranslate() {
  question_->setText(tr("Wollen Sie die Änderungen in dieser Vorlage speichern?"));
  yes_->setText(tr("Ja"));
  saveAs_->setText(tr("Speichern unter..."));
  no_->setText(tr("Nein"));
  abort_->setText(tr("Abbrechen"));
}

void CloseForm::changeEvent(QEvent* event) {
  // Texts are set again before the base class handles the change.
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

void CloseForm::paintEvent(QPaintEvent*) {
  PaintPageGradient(this, height());
}

}  // namespace brevora
