// The window shown before the mass-mailing program is started.
#include "delivery/SendrixForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/GradientColouring.h"
#include "common/Text1252.h"

namespace brevora {

namespace {

// Creates a label owned by parent under the given object name. When bold is set, it copies the
// label's own font and sets it bold, so the size and family stay as they were.
QLabel* Line(const char* name, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

}  // namespace

// Only handOffFile's name is used. The folder line comes from paths.DocumentsDir, so for example
// /home/u/Docs/news.htm shows as the documents folder plus "news.htm".
SendrixForm::SendrixForm(const TAppPaths& paths, const std::filesystem::path& handOffFile, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TSendrixForm");
  setModal(true);
  // Unlike the other delivery windows, this one has a close button, and closing it rejects the
  // dialog just as "Abbrechen" does.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  label6_ = Line("Label6", this, true);
  label1_ = Line("Label1", this);
  label2_ = Line("Label2", this, true);
  label3_ = Line("Label3", this, true);
  label4_ = Line("Label4", this, true);
  label5_ = Line("Label5", this);
  // The folder and the file as they are here: the documents folder in full.
  label7_ = Line("Label7", this);
  label7_->setText(FromNativePath(paths.DocumentsDir));
  // Selectable, so the user can copy the folder into the mass-mailing program's file dialog.
  label7_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileLabel_ = Line("FileLabel", this, true);
  // filename() drops the folder part, which the line above already shows.
  fileLabel_->setText(FromNativePath(handOffFile.filename().string()));
  fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  bitBtn1_ = new QPushButton(this);
  bitBtn1_->setObjectName("BitBtn1");
  bitBtn1_->setDefault(true);
  bitBtn2_ = new QPushButton(this);
  bitBtn2_->setObjectName("BitBtn2");
  // Continue accepts and Cancel rejects; whether the program is started is left to the caller.
  connect(bitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
  connect(bitBtn2_, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->addWidget(label6_);
  layout->addSpacing(8);
  layout->addWidget(label1_);
  // The three menu steps are indented 16 px below the line that introduces them.
  for (QLabel* step : {label2_, label3_, label4_}) {
    step->setIndent(16);
    layout->addWidget(step);
  }
  layout->addSpacing(4);
  layout->addWidget(label5_);
  label7_->setIndent(16);
  fileLabel_->setIndent(16);
  layout->addWidget(label7_);
  layout->addWidget(fileLabel_);
  layout->addSpacing(10);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bitBtn1_);
  buttons->addWidget(bitBtn2_);
  layout->addLayout(buttons);
  retranslate();
  // Only a minimum width is set, so a long documents path can widen the window.
  setMinimumWidth(440);
}

void SendrixForm::retranslate() {
  setWindowTitle(tr("Sendrix Programm wird gestartet"));
  label6_->setText(tr("Sendrix Serienmail-Programm wird gestartet:"));
  label1_->setText(tr("Gehen Sie nun im Sendrix-Programm auf:"));
  // Only the inner text is translated, so the quotation marks stay the same in every language.
  label2_->setText(QStringLiteral("\"%1\"").arg(tr("Serien-E-Mail schreiben!")));
  label3_->setText(QStringLiteral("\"%1\"").arg(tr("HTML-E-Mail")));
  label4_->setText(QStringLiteral("\"%1\"").arg(tr("Öffnen einer bereits vorhandenen E-Mail-Vorlage")));
  label5_->setText(tr("und öffnen Sie die Datei:"));
  bitBtn1_->setText(tr("Weiter"));
  bitBtn2_->setText(tr("Abbrechen"));
}

void SendrixForm::paintEvent(QPaintEvent*) { PaintPageGradient(this, height()); }

void SendrixForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

}  // namespace brevora
