// The picture size dialog.
#include "ResizeForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include "EditingSupport.h"
#include "common/DialogService.h"
#include "picture/ResizeRules.h"

namespace brevora {

namespace {

// Run-time messages looked up by key through ids(). QT_TRANSLATE_NOOP only marks the texts for the
// translation tools; they are translated at lookup, in the context "brevora::TResizeForm", which
// must stay the same in both places.
const struct {
  const char* key;
  const char* text;
} kMessages[] = {
    {"IDS_0", QT_TRANSLATE_NOOP("brevora::TResizeForm", "Bildqualität (Kompression) ")},
    {"IDS_1", QT_TRANSLATE_NOOP("brevora::TResizeForm", "Fehler")},
    {"IDS_2", QT_TRANSLATE_NOOP("brevora::TResizeForm", "Bitte geben Sie nur ganzzahlige Werte ein!")},
    {"IDS_5", QT_TRANSLATE_NOOP("brevora::TResizeForm", "Die minimale Bildgröße liegt bei zwei Pixeln!")},
};

// Single step and page step are both kSliderArrowStep, so arrow keys and clicks beside the handle
// move the slider by the same amount; a tick is drawn every 10 units.
QSlider* MakeSlider(QWidget* parent, int minimum, int maximum, int value) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(minimum, maximum);
  slider->setSingleStep(kSliderArrowStep);
  slider->setPageStep(kSliderArrowStep);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(10);
  slider->setValue(value);
  slider->setMinimumWidth(220);
  return slider;
}

}  // namespace

// Linear search over the four entries; a key that is not in the table yields an empty string.
QString TResizeForm::ids(const std::string& key) {
  for (const auto& message : kMessages)
    if (key == message.key) return QCoreApplication::translate("brevora::TResizeForm", message.text);
  return {};
}

TResizeForm::TResizeForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TResizeForm"));
  // A tool window with only a title and a close button: CustomizeWindowHint keeps the title bar
  // from getting its other buttons.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(true);

  widthBefore_ = new QLabel(this);
  widthEdit_ = new QLineEdit(this);
  widthEdit_->setObjectName(QStringLiteral("WidthEdit"));
  widthEdit_->setAlignment(Qt::AlignRight);
  // Room for six digits in the field's own font, plus 14 pixels for frame and margins.
  widthEdit_->setFixedWidth(widthEdit_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 14);
  widthBefore_->setBuddy(widthEdit_);
  widthAfter_ = new QLabel(this);
  auto* widthLine = new QHBoxLayout;
  widthLine->addWidget(widthBefore_);
  widthLine->addWidget(widthEdit_);
  widthLine->addWidget(widthAfter_);
  widthLine->addStretch();

  qualityLabel_ = new QLabel(this);
  qualityLabel_->setObjectName(QStringLiteral("QualityLabel"));
  quality_ = MakeSlider(this, kMinPictureQuality, kMaxPictureQuality, kStartPictureQuality);
  quality_->setObjectName(QStringLiteral("QualitySlider"));
  smoothingLabel_ = new QLabel(this);
  smoothing_ = MakeSlider(this, 0, kMaxSmoothing, kStartSmoothing);
  smoothing_->setObjectName(QStringLiteral("SmoothingSlider"));
  smoothingLabel_->setBuddy(smoothing_);
  auto* sliders = new QGridLayout;
  sliders->setHorizontalSpacing(12);
  sliders->addWidget(qualityLabel_, 0, 0);
  sliders->addWidget(quality_, 0, 1);
  sliders->addWidget(smoothingLabel_, 1, 0);
  sliders->addWidget(smoothing_, 1, 1);
  sliders->setColumnStretch(1, 1);

  resizeButton_ = new QPushButton(this);
  resizeButton_->setObjectName(QStringLiteral("ResizeButton"));
  resizeButton_->setDefault(true);
  keepButton_ = new QPushButton(this);
  keepButton_->setObjectName(QStringLiteral("KeepButton"));
  // Not auto-default, so Enter still triggers the resize button while this button has the focus.
  keepButton_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(resizeButton_);
  buttons->addWidget(keepButton_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(10);
  layout->addLayout(widthLine);
  layout->addLayout(sliders);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  // The dialog takes the size its texts need in the language in force, and no other.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Only the quality slider has a live label; the smoothing value is read through smoothing() once
  // the dialog has ended.
  connect(quality_, &QSlider::valueChanged, this, &TResizeForm::showQuality);
  // The resize button does not accept directly: confirmWidth checks the width text first and
  // accepts only a valid width.
  connect(resizeButton_, &QPushButton::clicked, this, &TResizeForm::confirmWidth);
  connect(keepButton_, &QPushButton::clicked, this, &QDialog::reject);

  retranslate();
  // Fills in the starting width and quality; the smoothing slider gets its start value only once,
  // from MakeSlider.
  prepareForShowing();
}

// The smoothing slider is left untouched, so it keeps its last position from one showing to the
// next.
void TResizeForm::prepareForShowing() {
  widthEdit_->setText(QString::number(kStartPictureWidth));
  quality_->setValue(kStartPictureQuality);
  showQuality();
}

int TResizeForm::quality() const { return quality_->value(); }
int TResizeForm::smoothing() const { return smoothing_->value(); }

void TResizeForm::retranslate() {
  setWindowTitle(tr("Bild"));
  widthBefore_->setText(tr("Bild auf die empfohlene Breite von"));
  widthAfter_->setText(tr("Pixel ändern?"));
  quality_->setToolTip(tr("Stellen Sie hier die Qualität ein, die Ihr Bild haben soll.") + QLatin1Char('\n') +
                       tr("ACHTUNG je höher die Qualität um so größer die Datei!"));
  smoothingLabel_->setText(tr("Bild glätten (Antialias)"));
  resizeButton_->setText(tr("Größe verändern"));
  keepButton_->setText(tr("Größe beibehalten"));
  // Room for the widest quality text, so the dialog keeps its size while the slider moves.
  const QString widest = QString::fromStdString(QualityLabel(ids("IDS_0").toStdString(), kMaxPictureQuality));
  // The label is measured with the text for kMaxPictureQuality, the slider's largest value, and 2
  // pixels are added.
  qualityLabel_->setMinimumWidth(qualityLabel_->fontMetrics().horizontalAdvance(widest) + 2);
  showQuality();
}

void TResizeForm::showQuality() {
  // QualityLabel joins the translated prefix and the slider value; both texts cross as
  // std::string, so the prefix goes through toStdString and the result back through fromStdString.
  qualityLabel_->setText(QString::fromStdString(QualityLabel(ids("IDS_0").toStdString(), quality_->value())));
}

void TResizeForm::confirmWidth() {
  // CheckWidthText judges the field text. On Accepted, the width is stored before accept(), so
  // pictureWidth() already holds it when exec returns.
  const WidthCheck check = CheckWidthText(ToCp1252(widthEdit_->text()));
  if (check.verdict == WidthVerdict::Accepted) {
    width_ = check.width;
    accept();
    return;
  }
  // For any other verdict, the dialog stays open. Caption and text come from the check's message
  // keys, and afterwards the field gets the text that the check returns.
  MessageRequest request;
  request.caption = ids(check.titleKey);
  request.text = ids(check.messageKey);
  request.icon = MessageIcon::Error;
  request.alwaysOnTop = true;
  Dialogs().message(this, request);
  widthEdit_->setText(QString::fromStdString(check.fieldText));
}

void TResizeForm::paintEvent(QPaintEvent*) {
  // The gradient of the program's other dialogs.
  PaintPageGradient(this, height());
}

void TResizeForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

bool TResizeForm::event(QEvent* event) {
  // The quality starts again at 80 whenever the dialog becomes the active window.
  if (event->type() == QEvent::WindowActivate) quality_->setValue(kStartPictureQuality);
  return QDialog::event(event);
}

void TResizeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Falls back to the primary screen when the dialog has no screen yet. The move comes after the
  // base showEvent, so the frame already has the size that the fixed-size layout gives it.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace brevora
