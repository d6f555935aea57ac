// The colours and fonts page.
#include "ColoursFontsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/DialogService.h"

namespace brevora {

namespace {
// Builds the swatch style sheet from the colour's #rrggbb name; for example, pure red gives
// "background: #ff0000;" with the fixed border.
QString SwatchStyle(const QColor& colour) {
  return QStringLiteral("background: %1; border: 1px solid #6A84A8;").arg(colour.name());
}
}  // namespace

// Builds the left column (colours, border, phones) and the right column (font, hints) and wires
// each control to session_.design. It then sets the texts and only then loads the design, so the
// loaded values land in controls that already exist.
ColoursFontsPage::ColoursFontsPage(NewsletterSession& session, QWidget* parent)
    : GradientWidget(parent), session_(session), help_(QString::fromStdString(session.paths().ProgramDir)) {
  setObjectName(QStringLiteral("ColoursFontsPage"));
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  colourGroup_ = new QGroupBox(this);
  auto* colourGrid = new QGridLayout(colourGroup_);
  // Object names per colour index. The row order must match ColourField: index f is cast to the
  // field at the connect below, and retranslate labels rows 0 to 3 as text, link, background and
  // border.
  const char* names[4][2] = {{"TextcolorButton", "TextColorPanel"},
                             {"LinkColorButton", "LinkColorPanel"},
                             {"BKGColorButton", "BKGColorPanel"},
                             {"BorderButton", "BorderPanel"}};
  for (int f = 0; f < 4; ++f) {
    ColourControls& controls = colours_[f];
    controls.button = new QPushButton(colourGroup_);
    controls.button->setObjectName(QString::fromLatin1(names[f][0]));
    controls.button->setMinimumWidth(160);
    controls.panel = new QLabel(colourGroup_);
    controls.panel->setObjectName(QString::fromLatin1(names[f][1]));
    controls.panel->setFixedSize(60, 24);
    controls.panel->setCursor(Qt::PointingHandCursor);
    // The filter turns a mouse release on the swatch into the same colour dialog that the button
    // opens.
    controls.panel->installEventFilter(this);
    const auto field = static_cast<ColourField>(f);
    connect(controls.button, &QPushButton::clicked, this, [this, field] { chooseColour(field); });
  }
  // Only the first three pairs go into rows 0 to 2; the border colour pair is placed at row 5,
  // under the border switch and the width row.
  for (int f = 0; f < 3; ++f) {
    colourGrid->addWidget(colours_[f].button, f, 0);
    colourGrid->addWidget(colours_[f].panel, f, 1);
  }
  colourGrid->setColumnStretch(2, 1);

  border_ = new QCheckBox(colourGroup_);
  border_->setObjectName(QStringLiteral("BorderCheckBox"));
  border_->setProperty("onGradient", true);
  colourGrid->addWidget(border_, 3, 0, 1, 3);
  borderWidthLabel_ = new QLabel(colourGroup_);
  borderWidth_ = new QLineEdit(colourGroup_);
  borderWidth_->setObjectName(QStringLiteral("BorderEdit"));
  // The two-character limit of typing is kept by the key filter: the arrows may go beyond it,
  // and a length limit on the field would cut their result.
  borderWidth_->setFixedWidth(40);
  borderWidth_->installEventFilter(this);
  borderUp_ = new QToolButton(colourGroup_);
  borderUp_->setArrowType(Qt::UpArrow);
  borderDown_ = new QToolButton(colourGroup_);
  borderDown_->setArrowType(Qt::DownArrow);
  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(borderWidthLabel_);
  widthRow->addWidget(borderWidth_);
  widthRow->addWidget(borderUp_);
  widthRow->addWidget(borderDown_);
  widthRow->addStretch();
  colourGrid->addLayout(widthRow, 4, 0, 1, 3);
  colourGrid->addWidget(colours_[3].button, 5, 0);
  colourGrid->addWidget(colours_[3].panel, 5, 1);
  left->addWidget(colourGroup_);

  phoneGroup_ = new QGroupBox(this);
  auto* phoneLayout = new QVBoxLayout(phoneGroup_);
  phone_ = new QCheckBox(phoneGroup_);
  phone_->setObjectName(QStringLiteral("SmartphoneCheckBox"));
  phoneHint_ = new QLabel(phoneGroup_);
  phoneHint_->setWordWrap(true);
  phoneLayout->addWidget(phone_);
  phoneLayout->addWidget(phoneHint_);
  left->addWidget(phoneGroup_);
  left->addStretch();

  fontGroup_ = new QGroupBox(this);
  auto* fontLayout = new QVBoxLayout(fontGroup_);
  font_ = new QComboBox(fontGroup_);
  font_->setObjectName(QStringLiteral("FontComboBox"));
  for (const std::string& name : NewsletterFonts()) font_->addItem(QString::fromStdString(name));
  fontPanel_ = new QLabel(fontGroup_);
  fontPanel_->setObjectName(QStringLiteral("FontPanel"));
  fontPanel_->setAlignment(Qt::AlignCenter);
  fontPanel_->setMinimumHeight(48);
  fontPanel_->setStyleSheet(QStringLiteral("background: white; border: 1px solid #9DB3CF;"));
  fontPanel_->setCursor(Qt::PointingHandCursor);
  fontPanel_->installEventFilter(this);
  fontLayout->addWidget(font_);
  fontLayout->addWidget(fontPanel_);
  right->addWidget(fontGroup_);

  hints_ = new QGroupBox(this);
  auto* hintLayout = new QVBoxLayout(hints_);
  hintText_ = new QLabel(hints_);
  hintText_->setObjectName(QStringLiteral("Label16"));
  hintText_->setWordWrap(true);
  otherFonts_ = new QPushButton(hints_);
  otherFonts_->setObjectName(QStringLiteral("BitBtn8"));
  oneFont_ = new QPushButton(hints_);
  oneFont_->setObjectName(QStringLiteral("BitBtn9"));
  hintLayout->addWidget(hintText_);
  hintLayout->addWidget(otherFonts_);
  hintLayout->addWidget(oneFont_);
  right->addWidget(hints_);
  right->addStretch();

  // clicked fires only on a user's action, not on setChecked in loadFromSession, so loading the
  // design never marks the newsletter unsaved.
  connect(border_, &QCheckBox::clicked, this, [this](bool checked) {
    session_.design.border = checked;
    showBorderControls(checked);
    emit documentChanged();
  });
  connect(phone_, &QCheckBox::clicked, this, [this](bool checked) {
    session_.design.optimisedForPhones = checked;
    emit documentChanged();
  });
  // textChanged also fires for the setText of the arrow buttons, so a step writes the text here
  // before stepBorderWidth stores the full value. loadFromSession blocks this signal.
  connect(borderWidth_, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.design.borderWidth.text = ToCp1252(text);
    if (MarksDocumentChanged(DesignEdit::BorderWidthTyped)) emit documentChanged();
  });
  connect(borderUp_, &QToolButton::clicked, this, [this] { stepBorderWidth(+1); });
  connect(borderDown_, &QToolButton::clicked, this, [this] { stepBorderWidth(-1); });
  // loadFromSession blocks this signal while it fills the list, so only a user's choice reaches
  // fontChosen.
  connect(font_, &QComboBox::currentTextChanged, this, &ColoursFontsPage::fontChosen);
  connect(otherFonts_, &QPushButton::clicked, this, [this] { showHelp(QStringLiteral("BitBtn8")); });
  connect(oneFont_, &QPushButton::clicked, this, [this] { showHelp(QStringLiteral("BitBtn9")); });

  retranslate();
  loadFromSession();
}

// Only the two hint buttons are known; any other control name gives null.
QPushButton* ColoursFontsPage::helpButton(const QString& control) const {
  if (control == QLatin1String("BitBtn8")) return otherFonts_;
  if (control == QLatin1String("BitBtn9")) return oneFont_;
  return nullptr;
}

void ColoursFontsPage::retranslate() {
  colourGroup_->setTitle(tr("Farben"));
  fontGroup_->setTitle(tr("Schriftart"));
  colours_[0].button->setText(tr("Text Farbe"));
  colours_[1].button->setText(tr("Link Farbe"));
  colours_[2].button->setText(tr("Hintergrund Farbe"));
  colours_[3].button->setText(tr("Rahmen Farbe"));
  border_->setText(tr("Rahmen um Newsletter"));
  borderWidthLabel_->setText(tr("Rahmenstärke:"));
  phoneGroup_->setTitle(tr("Smartphones"));
  phone_->setText(tr("Für Smartphones optimieren"));
  phoneHint_->setText(tr("Auf schmalen Bildschirmen nimmt der Newsletter die ganze Breite ein, Bilder stehen über "
                         "ihrem Text und die Schrift bleibt mindestens 14 Pixel groß. Am Computer sieht er aus wie "
                         "bisher."));
  hints_->setTitle(tr("Hinweise und Tipps"));
  otherFonts_->setText(tr("Wo sind die anderen Schriftarten?"));
  oneFont_->setText(tr("Warum kann ich nur eine Schrift wählen?"));
  // The hint label's text comes from the help files and is empty when they are missing.
  hintText_->setText(help_.text(QStringLiteral("Label16")));
}

void ColoursFontsPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  GradientWidget::changeEvent(event);
}

// The tint depends on each check box's height within the page, so it is taken again whenever the
// page is resized or shown.
void ColoursFontsPage::resizeEvent(QResizeEvent* event) {
  GradientWidget::resizeEvent(event);
  TintOnGradient(border_, this);
  TintOnGradient(phone_, this);
}

void ColoursFontsPage::showEvent(QShowEvent* event) {
  GradientWidget::showEvent(event);
  TintOnGradient(border_, this);
  TintOnGradient(phone_, this);
}

// Fills every control from session_.design without marking the document changed: the check boxes
// react only to clicks, and the two text signals are blocked.
void ColoursFontsPage::loadFromSession() {
  const NewsletterDesign& design = session_.design;
  for (int f = 0; f < 4; ++f) showSwatch(static_cast<ColourField>(f));
  border_->setChecked(design.border);
  phone_->setChecked(design.optimisedForPhones);
  showBorderControls(design.border);
  {
    const QSignalBlocker block(borderWidth_);
    borderWidth_->setText(FromCp1252(design.borderWidth.text));
  }
  // This blocker lives to the end of the function, so it also covers setCurrentText below.
  const QSignalBlocker block(font_);
  const QString font = FromCp1252(design.font);
  // A font that the list does not hold is appended first, since setCurrentText on a non-editable
  // combo box only selects an existing item. For example, a template font missing from
  // NewsletterFonts becomes the last entry.
  if (font_->findText(font) < 0) font_->addItem(font);
  font_->setCurrentText(font);
  fontPanel_->setText(font);
  fontPanel_->setFont(QFont(font, 14));
}

void ColoursFontsPage::showSwatch(ColourField field) {
  ColorValue value = 0;
  const std::string& text = ColourFieldValue(session_.design, field).text;
  if (!HtmlHexToColor(text, value)) {
    // A colour that does not parse keeps its text; the swatch stays as it is.
    if (!text.empty()) QApplication::beep();
    return;
  }
  colours_[static_cast<int>(field)].panel->setStyleSheet(SwatchStyle(ToQColor(value)));
}

// The dialog starts from lastColour_, the last colour accepted for any of the four fields, not
// from this field's current colour. An invalid result from the dialog changes nothing.
void ColoursFontsPage::chooseColour(ColourField field) {
  const QColor chosen = Dialogs().chooseColor(this, lastColour_);
  if (!chosen.isValid()) return;
  lastColour_ = chosen;
  const Colour colour{ColorToHtmlHex(ToColorValue(chosen))};
  // When ColourClashes reports a clash, any answer but Yes keeps the old colour and emits nothing.
  if (ColourClashes(session_.design, field, colour)) {
    MessageRequest request;
    request.caption = tr("Warnung");
    request.text = tr("Achtung! Hintergrund und Text- bzw. Linkfarbe haben den gleichen Wert! Möchten Sie diese "
                      "Änderung wirklich auführen?");
    // A question with a warning: the error icon would title it "Fehler".
    request.icon = MessageIcon::Warning;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    if (Dialogs().message(this, request) != QMessageBox::Yes) return;
  }
  // The signal goes out before the new colour is stored and its swatch redrawn.
  emit documentChanged();
  ColourFieldValue(session_.design, field) = colour;
  showSwatch(field);
}

// documentChanged is emitted before the width is checked, so even a rejected step marks the
// newsletter unsaved.
void ColoursFontsPage::stepBorderWidth(int step) {
  emit documentChanged();
  const auto width = StepBorderWidth(BorderWidth{ToCp1252(borderWidth_->text())}, step);
  // An empty result means the field's text is not a whole number. The message quotes that text,
  // and neither the field nor the design changes.
  if (!width) {
    MessageRequest request;
    request.caption = tr("Fehler");
    request.text = tr("'%1' ist keine gültige Ganzzahl.").arg(borderWidth_->text());
    request.icon = MessageIcon::Error;
    Dialogs().message(this, request);
    return;
  }
  borderWidth_->setText(FromCp1252(width->text));
  session_.design.borderWidth = *width;
}

// Only the width label, field and arrows are switched; the border colour button and its swatch
// stay visible either way.
void ColoursFontsPage::showBorderControls(bool on) {
  // Hidden controls leave no gap, so the box of hints moves up with them.
  for (QWidget* control : {static_cast<QWidget*>(borderWidthLabel_), static_cast<QWidget*>(borderWidth_),
                           static_cast<QWidget*>(borderUp_), static_cast<QWidget*>(borderDown_)})
    control->setVisible(on);
}

// The preview label shows the chosen name in that font at 14 points, as loadFromSession does.
void ColoursFontsPage::fontChosen(const QString& font) {
  fontPanel_->setText(font);
  fontPanel_->setFont(QFont(font, 14));
  session_.design.font = ToCp1252(font);
  if (MarksDocumentChanged(DesignEdit::Font)) emit documentChanged();
}

// Shows the help file text of control in a message box captioned with the program title.
void ColoursFontsPage::showHelp(const QString& control) {
  MessageRequest request;
  request.caption = ProgramTitleText();
  request.text = help_.text(control);
  Dialogs().message(this, request);
}

// Returning true swallows the event; false lets the watched widget handle it.
bool ColoursFontsPage::eventFilter(QObject* watched, QEvent* event) {
  // A released mouse button on one of the four swatches opens that field's colour dialog; on the
  // font panel it opens the font list.
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int f = 0; f < 4; ++f)
      if (watched == colours_[f].panel) {
        chooseColour(static_cast<ColourField>(f));
        return true;
      }
    if (watched == fontPanel_) {
      font_->showPopup();
      return true;
    }
  }
  if (watched == borderWidth_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Keys that type nothing (arrows, Delete, Tab) are not filtered.
    if (typed.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    // Anything but a single ASCII character is passed on as '\x01', for example a typed 'é' or a
    // text of two characters.
    const char first = typed.size() == 1 && typed[0].unicode() < 128 ? static_cast<char>(typed[0].unicode()) : '\x01';
    // Backspace carries a non-empty control character as its text, so it has to be let through
    // here, after the empty-text test.
    if (key->key() == Qt::Key_Backspace) return false;
    if (BorderWidthKeyAllowed(first)) {
      // kept counts the characters that stay once the typed one replaces the selection. With "12"
      // and nothing selected, kept is 2 and, at the two-character limit, the digit is swallowed;
      // with "12" selected, kept is 0 and the digit replaces it.
      const auto kept = borderWidth_->text().size() - borderWidth_->selectedText().size();
      return kept >= kBorderWidthMaxLength;  // a full field takes no further digit
    }
    // Any other typed key is refused with a note and swallowed.
    MessageRequest request;
    request.caption = tr("Information");
    request.text = tr("Bitte geben Sie nur Zahlen ein!");
    request.icon = MessageIcon::Information;
    Dialogs().message(this, request);
    return true;
  }
  return GradientWidget::eventFilter(watched, event);
}

}  // namespace brevora
