// The header and footer page.
#include "HeaderFooterPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DialogService.h"
#include "editing/DesignSettings.h"

namespace brevora {

namespace {
// Format of the date shown in the picker and stored in the session: day and month as two digits
// each and the year as four, separated by dots. Both the picker display and
// session_.newsletterDate use this one constant, so they always agree.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
}

// The page has two equal columns: header and jump links on the left, footer and unsubscribe on the
// right. Every edit is bound to a NewsletterDesign member and writes into session_.design as the
// user types. Text is converted to CP1252 on the way in and back on the way out.
HeaderFooterPage::HeaderFooterPage(NewsletterSession& session, QWidget* parent)
    : GradientWidget(parent), session_(session), help_(QString::fromStdString(session.paths().ProgramDir)) {
  setObjectName(QStringLiteral("HeaderFooterPage"));
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  // Header: subject with its extension list and help, header lines, date.
  headerGroup_ = new QGroupBox(this);
  auto* header = new QFormLayout(headerGroup_);
  subjectLabel_ = new QLabel(headerGroup_);
  subject_ = new QLineEdit(headerGroup_);
  subject_->setObjectName(QStringLiteral("BetreffEdit"));
  subjectLabel_->setBuddy(subject_);
  extensions_ = new QComboBox(headerGroup_);
  extensions_->setObjectName(QStringLiteral("ComboBox2"));
  auto* subjectRow = new QHBoxLayout;
  subjectRow->addWidget(subject_, 1);
  header->addRow(subjectLabel_, subjectRow);
  auto* extensionRow = new QHBoxLayout;
  extensionRow->addWidget(extensions_, 1);
  extensionRow->addWidget(addHelpButton(QStringLiteral("BitBtn10")));
  header->addRow(QString(), extensionRow);
  // Exactly nine fields are added: three in the header, four in the footer and two in the
  // unsubscribe box.
  fields_.reserve(9);
  // The key names the edit's object later (key + "Edit"), is the lookup key for field() and
  // matches a label in retranslate(). The value is the design member that the edit reads and
  // writes.
  const auto addField = [this](QGroupBox* group, QFormLayout* form, const char* key,
                               std::string NewsletterDesign::*value) {
    TextField& entry = fields_.emplace_back(
        TextField{QString::fromLatin1(key), value, new QLabel(group), new QLineEdit(group)});
    form->addRow(entry.label, entry.edit);
  };
  addField(headerGroup_, header, "Titel1", &NewsletterDesign::headerLine);
  addField(headerGroup_, header, "Titel2", &NewsletterDesign::secondHeadline);
  addField(headerGroup_, header, "DateText", &NewsletterDesign::dateText);
  dateOn_ = new QCheckBox(headerGroup_);
  dateOn_->setObjectName(QStringLiteral("DateCheckBox"));
  dateLabel_ = new QLabel(headerGroup_);
  // The picker starts at today's date.
  datePicker_ = new QDateEdit(QDate::currentDate(), headerGroup_);
  datePicker_->setObjectName(QStringLiteral("DateAnzeigeEdit"));
  datePicker_->setDisplayFormat(kDateFormat);
  datePicker_->setCalendarPopup(true);
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(dateOn_);
  dateRow->addStretch();
  dateRow->addWidget(dateLabel_);
  dateRow->addWidget(datePicker_);
  header->addRow(QString(), dateRow);
  left->addWidget(headerGroup_);

  // Jump links under the blocks.
  anchorGroup_ = new QGroupBox(this);
  auto* anchors = new QGridLayout(anchorGroup_);
  anchor_ = new QCheckBox(anchorGroup_);
  anchor_->setObjectName(QStringLiteral("AnchorChk"));
  anchorTextLabel_ = new QLabel(anchorGroup_);
  anchorText_ = new QLineEdit(anchorGroup_);
  anchorText_->setObjectName(QStringLiteral("AnchorEdt"));
  anchorAlignLabel_ = new QLabel(anchorGroup_);
  anchorAlign_ = new QComboBox(anchorGroup_);
  anchorAlign_->setObjectName(QStringLiteral("AnchorAlignCmbbx"));
  anchors->addWidget(anchor_, 0, 0, 1, 4);
  anchors->addWidget(anchorTextLabel_, 1, 0);
  anchors->addWidget(anchorText_, 1, 1);
  anchors->addWidget(anchorAlignLabel_, 1, 2);
  anchors->addWidget(anchorAlign_, 1, 3);
  anchors->setColumnStretch(1, 1);
  left->addWidget(anchorGroup_);
  left->addStretch();

  // Footer: imprint, additional line, contact, home page.
  footerGroup_ = new QGroupBox(this);
  auto* footer = new QFormLayout(footerGroup_);
  // Footer fields in the order they appear in the form, each with its settings key and design
  // member.
  const std::pair<const char*, std::string NewsletterDesign::*> footerKeys[] = {
      {"ImpressumText", &NewsletterDesign::imprintText},
      {"ImpressumZusatz", &NewsletterDesign::imprintExtra},
      {"ImpressumMailTo", &NewsletterDesign::contactAddress},
      {"ImpressumURL", &NewsletterDesign::homePage}};
  for (const auto& [key, value] : footerKeys) addField(footerGroup_, footer, key, value);
  auto* footerHelpRow = new QHBoxLayout;
  footerHelpRow->addStretch();
  footerHelpRow->addWidget(addHelpButton(QStringLiteral("HilfeBitBtn")));
  footer->addRow(footerHelpRow);
  right->addWidget(footerGroup_);

  unsubscribeGroup_ = new QGroupBox(this);
  auto* unsubscribe = new QFormLayout(unsubscribeGroup_);
  addField(unsubscribeGroup_, unsubscribe, "UnsubscribeText", &NewsletterDesign::unsubscribeText);
  addField(unsubscribeGroup_, unsubscribe, "UnsubscribeLink", &NewsletterDesign::unsubscribeLink);
  auto* unsubscribeHelpRow = new QHBoxLayout;
  unsubscribeHelpRow->addStretch();
  unsubscribeHelpRow->addWidget(addHelpButton(QStringLiteral("helpbtn1")));
  unsubscribe->addRow(unsubscribeHelpRow);
  right->addWidget(unsubscribeGroup_);
  right->addStretch();

  // This runs after all nine fields exist. It names each edit, for example "Titel1Edit", and binds
  // it to its member. Each keystroke stores the converted text and emits documentChanged;
  // loadFromSession blocks these signals while it fills the edits.
  for (const TextField& entry : fields_) {
    entry.edit->setObjectName(entry.key + QStringLiteral("Edit"));
    entry.label->setBuddy(entry.edit);
    const auto value = entry.value;
    connect(entry.edit, &QLineEdit::textChanged, this, [this, value](const QString& text) {
      session_.design.*value = ToCp1252(text);
      markChanged();
    });
  }

  // The subject does not write straight into the design, because subjectChanged first checks it
  // for characters that must be replaced.
  connect(subject_, &QLineEdit::textChanged, this, &HeaderFooterPage::subjectChanged);
  // activated fires only on a user choice, so the programmatic resets to item 0 never call
  // extensionChosen.
  connect(extensions_, &QComboBox::activated, this, &HeaderFooterPage::extensionChosen);
  // clicked is emitted only by the user, not by setChecked. So loadFromSession can set this box
  // without a blocker and without marking a change.
  connect(dateOn_, &QCheckBox::clicked, this, [this](bool checked) {
    session_.design.dateShown = checked;
    datePicker_->setEnabled(checked);
    field(QStringLiteral("DateText"))->setEnabled(checked);
    markChanged();
  });
  // A new date updates the session but does not emit documentChanged.
  connect(datePicker_, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { session_.newsletterDate = date.toString(kDateFormat).toStdString(); });
  // Stores the initial date too, so the session has a date even if the picker is never touched.
  session_.newsletterDate = datePicker_->date().toString(kDateFormat).toStdString();
  connect(anchor_, &QCheckBox::clicked, this, [this](bool checked) {
    session_.design.jumpLink = checked;
    showAnchorControls(checked);
    markChanged();
  });
  connect(anchorText_, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.design.jumpLinkText = ToCp1252(text);
    markChanged();
  });
  // The index 0 to 2 (left, centre, right) is mapped to the design value by AnchorAlignValue.
  connect(anchorAlign_, &QComboBox::activated, this, [this](int index) {
    markChanged();
    session_.design.jumpLinkAlign = AnchorAlignValue(index);
  });

  // retranslate must come first: it fills the alignment list, which loadFromSession then selects
  // from. On an empty list that selection would have nothing to land on.
  retranslate();
  loadFromSession();
}

// Registers the button under its control name, so retranslate can set its hint and helpButton can
// find it. A click shows the help text for that same name.
QPushButton* HeaderFooterPage::addHelpButton(const QString& control) {
  auto* button = new QPushButton(QStringLiteral("?"), this);
  button->setObjectName(control);
  helpButtons_.emplace_back(control, button);
  connect(button, &QPushButton::clicked, this, [this, control] { showHelp(control); });
  return button;
}

// Linear search over the nine fields; an unknown key gives null. Callers that pass "DateText" rely
// on that field having been added in the constructor.
QLineEdit* HeaderFooterPage::field(const QString& key) const {
  for (const TextField& entry : fields_)
    if (entry.key == key) return entry.edit;
  return nullptr;
}

QPushButton* HeaderFooterPage::helpButton(const QString& control) const {
  for (const auto& [name, button] : helpButtons_)
    if (name == control) return button;
  return nullptr;
}

// Resets every visible text in the interface language; this is called at construction and on each
// language change. Field labels are matched to fields by key.
void HeaderFooterPage::retranslate() {
  headerGroup_->setTitle(tr("Kopfzeile"));
  footerGroup_->setTitle(tr("Fußzeile"));
  unsubscribeGroup_->setTitle(tr("Unsubscribe Link (Newsletter abbestellen)"));
  anchorGroup_->setTitle(tr("Sprungmarken"));
  subjectLabel_->setText(tr("Betreff der E-Mail"));
  const std::pair<const char*, QString> labels[] = {
      {"Titel1", tr("Kopfzeile der E-Mail")},
      {"Titel2", tr("Zweite Überschrift / Einleitung")},
      {"DateText", tr("Text vor dem Datum")},
      {"ImpressumText", tr("Impressum")},
      {"ImpressumZusatz", tr("Zusatz (z. B. Handelsregister)")},
      {"ImpressumMailTo", tr("Kontakt-E-Mail-Adresse")},
      {"ImpressumURL", tr("Homepage")},
      {"UnsubscribeText", tr("Linktext")},
      {"UnsubscribeLink", tr("Link-Adresse")},
  };
  for (const auto& [key, text] : labels)
    for (TextField& entry : fields_)
      if (entry.key == QLatin1String(key)) entry.label->setText(text);
  dateOn_->setText(tr("Datum Ein/Aus"));
  dateLabel_->setText(tr("Datum:"));
  anchor_->setText(tr("Sprungmarken unter den Blöcken"));
  anchorTextLabel_->setText(tr("Linktext:"));
  anchorAlignLabel_->setText(tr("Ausrichtung:"));

  {
    // The current alignment is kept across the refill. On the first call the list is still empty,
    // its index is -1, and the index is taken from the session instead.
    const QSignalBlocker block(anchorAlign_);
    const int current = anchorAlign_->currentIndex();
    anchorAlign_->clear();
    anchorAlign_->addItems({tr("links"), tr("mittig"), tr("rechts")});
    anchorAlign_->setCurrentIndex(current < 0 ? AnchorAlignIndex(session_.design.jumpLinkAlign) : current);
  }
  {
    // Item 0 is a prompt and the rest are extensions in the interface language. The list is reset
    // to the prompt, which extensionChosen ignores.
    const QSignalBlocker block(extensions_);
    extensions_->clear();
    extensions_->addItem(tr("Betreff erweitern"));
    for (const std::string& extension : SubjectExtensions(EnglishInterface() ? Language::English : Language::German))
      extensions_->addItem(FromCp1252(extension));
    extensions_->setCurrentIndex(0);
  }
  extensions_->setToolTip(tr("Wählen Sie Ihre Betreff Erweiterung"));

  for (const auto& [control, button] : helpButtons_) button->setToolTip(help_.hint(control));
  // This lookup relies on "HilfeBitBtn" having been registered by addHelpButton in the
  // constructor. This one help button gets a full sentence instead of "?".
  helpButton(QStringLiteral("HilfeBitBtn"))->setText(tr("Was sollte ausgefüllt werden?"));
}

void HeaderFooterPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  GradientWidget::changeEvent(event);
}

// After the base handles the resize, TintOnGradient is applied again to each of the four group
// boxes.
void HeaderFooterPage::resizeEvent(QResizeEvent* event) {
  GradientWidget::resizeEvent(event);
  for (QWidget* group : {headerGroup_, footerGroup_, anchorGroup_, unsubscribeGroup_}) TintOnGradient(group, this);
}

// The same tinting is done when the page is shown.
void HeaderFooterPage::showEvent(QShowEvent* event) {
  GradientWidget::showEvent(event);
  for (QWidget* group : {headerGroup_, footerGroup_, anchorGroup_, unsubscribeGroup_}) TintOnGradient(group, this);
}

// Copies the design into the controls without counting as an edit. QLineEdit::setText emits
// textChanged, so the edits are blocked. The check box and the list report only user actions
// (clicked, activated), so they need no blocker.
void HeaderFooterPage::loadFromSession() {
  const NewsletterDesign& design = session_.design;
  {
    // Filling the controls is no edit: their change signals are held back.
    for (const TextField& entry : fields_) {
      const QSignalBlocker blockField(entry.edit);
      entry.edit->setText(FromCp1252(design.*entry.value));
    }
    const QSignalBlocker blockAnchorText(anchorText_);
    anchorText_->setText(FromCp1252(design.jumpLinkText));
    anchor_->setChecked(design.jumpLink);
    anchorAlign_->setCurrentIndex(AnchorAlignIndex(design.jumpLinkAlign));
    // Hides the text and alignment controls when jump links are off.
    showAnchorControls(design.jumpLink);
    const bool dateOn = design.dateShown;
    dateOn_->setChecked(dateOn);
    datePicker_->setEnabled(dateOn);
    field(QStringLiteral("DateText"))->setEnabled(dateOn);
  }
  // A template opened while the program runs gets the subject check; filling the controls
  // while the main window is being built does not.
  {
    // The subject is filled with its signal blocked, so neither the check nor a design write
    // happens here.
    const QSignalBlocker block(subject_);
    subject_->setText(FromCp1252(design.subject));
  }
  const Language language = EnglishInterface() ? Language::English : Language::German;
  // While the main window is still being built it is not visible, so no dialog appears at
  // start-up. CheckedSubject returns a replacement only when the subject contains characters to
  // replace.
  if (window()->isVisible() && CheckedSubject(design.subject, language))
    subjectChanged(subject_->text());
}

// The casts give the initializer list one element type, QWidget*.
void HeaderFooterPage::showAnchorControls(bool on) {
  for (QWidget* control : {static_cast<QWidget*>(anchorTextLabel_), static_cast<QWidget*>(anchorText_),
                           static_cast<QWidget*>(anchorAlignLabel_), static_cast<QWidget*>(anchorAlign_)})
    control->setVisible(on);
}

// The only place this page emits documentChanged.
void HeaderFooterPage::markChanged() { emit documentChanged(); }

// When CheckedSubject finds nothing to replace, the text is stored as typed. Otherwise the user is
// warned and the edit gets the replaced text. That setText re-enters this method, which stores it,
// so documentChanged is emitted twice on this path.
void HeaderFooterPage::subjectChanged(const QString& text) {
  const auto replaced = CheckedSubject(ToCp1252(text), EnglishInterface() ? Language::English : Language::German);
  if (!replaced) {
    session_.design.subject = ToCp1252(text);
    markChanged();
    return;
  }
  MessageRequest request;
  request.caption = tr("Fehler");
  request.text = tr("Aus Kompatibilitätsgründen sollten Sie keine Sonderzeichen und Umlaute im Betreff Ihrer "
                    "E-Mail benutzen! Diese Zeichen werden jetzt ersetzt!");
  request.icon = MessageIcon::Error;
  request.alwaysOnTop = true;
  Dialogs().message(this, request);
  // Setting the new subject runs the check again; it finds nothing and marks changed.
  subject_->setText(FromCp1252(*replaced));
  // Puts the caret behind the last character of the replaced subject.
  subject_->setCursorPosition(static_cast<int>(subject_->text().size()));
  markChanged();
}

// Index 0 is the prompt and does nothing. Any other item is combined with the current subject by
// ExtendSubject. The setText goes through subjectChanged, so the result is checked and stored.
// Then the list returns to the prompt.
void HeaderFooterPage::extensionChosen(int index) {
  if (index > 0) subject_->setText(FromCp1252(ExtendSubject(ToCp1252(extensions_->itemText(index)), ToCp1252(subject_->text()))));
  const QSignalBlocker block(extensions_);
  extensions_->setCurrentIndex(0);
}

// The caption is the program title; the text comes from help_ for the clicked control.
void HeaderFooterPage::showHelp(const QString& control) {
  MessageRequest request;
  request.caption = ProgramTitleText();
  request.text = help_.text(control);
  Dialogs().message(this, request);
}

}  // namespace brevora
