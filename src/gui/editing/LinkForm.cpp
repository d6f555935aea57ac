// The link dialog of the HTML source editor.
#include "LinkForm.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "EditingSupport.h"

namespace brevora {

// Builds the widgets in one column and leaves every text to retranslate at the end, so the
// constructor and a language change set the texts the same way.
LinkForm::LinkForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TLinkForm"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  mailHint_ = new QLabel(this);
  webHint_ = new QLabel(this);
  linkLabel_ = new QLabel(this);
  linkEdit_ = new QLineEdit(this);
  linkEdit_->setObjectName(QStringLiteral("LinkEdit"));
  // With the buddy set, the label's mnemonic moves the focus into the address field.
  linkLabel_->setBuddy(linkEdit_);
  okButton_ = new QPushButton(this);
  cancelButton_ = new QPushButton(this);
  // As the default button, OK is triggered by Enter in the address field, so Enter accepts the
  // dialog.
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  layout->addWidget(heading_);
  layout->addWidget(mailHint_);
  layout->addWidget(webHint_);
  layout->addSpacing(8);
  layout->addWidget(linkLabel_);
  layout->addWidget(linkEdit_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  layout->addLayout(buttons);
  // The dialog takes the size of its texts, which differ by language: no hint is cut off.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Keeps the field wide enough for a long address even when the translated hints are short; the
  // fixed-size layout would otherwise shrink the field to fit the texts.
  linkEdit_->setMinimumWidth(420);
  retranslate();
}

// Returns the field text as typed; WysiwygEditor::editLink trims it and adds a scheme itself.
QString LinkForm::address() const { return linkEdit_->text(); }

void LinkForm::retranslate() {
  setWindowTitle(tr("Hyperlink in Text einfügen"));
  heading_->setText(tr("Hyperlink in Text einfügen"));
  mailHint_->setText(tr("Für einen E-Mail-Link: mailto: und die Adresse, z. B. mailto:info@korvane.example"));
  webHint_->setText(tr("Für eine Internetseite: die Adresse ohne http://, z. B. www.korvane.example"));
  linkLabel_->setText(tr("Link"));
  okButton_->setText(tr("OK"));
  cancelButton_->setText(tr("Abbrechen"));
}

void LinkForm::paintEvent(QPaintEvent*) {
  // Two gradients side by side, as the program's other dialogs have.
  PaintPageGradient(this, height());
}

void LinkForm::changeEvent(QEvent* event) {
  // The texts are renewed before the base class sees the event.
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

}  // namespace brevora
