// The pictures page.
#include "GraphicsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "PictureChooser.h"
#include "PicturePreview.h"
#include "editing/DesignSettings.h"
#include "platform/AppPaths.h"

namespace brevora {

// Builds one group box per design picture (header, news separator, imprint separator), each with a
// preview, an open button, alignment buttons and, for the separators, a remove button. One
// PictureChooser serves all three, and its documentChanged is passed on.
GraphicsPage::GraphicsPage(NewsletterSession& session, QWidget* parent) : GradientWidget(parent), session_(session) {
  setObjectName(QStringLiteral("GraphicsPage"));
  auto* layout = new QVBoxLayout(this);
  chooser_ = new PictureChooser(session_, this);
  connect(chooser_, &PictureChooser::documentChanged, this, &GraphicsPage::documentChanged);
  // placeOf, places and groups_ share the index g, so the three tables must stay in the same
  // order.
  const PicturePlace placeOf[3] = {PicturePlace::HeaderGraphic, PicturePlace::NewsSeparator,
                                   PicturePlace::ImprintSeparator};
  // Member pointers into NewsletterDesign let the one loop below read and write each group's own
  // picture and alignment fields.
  const struct {
    std::string NewsletterDesign::*picture;
    Alignment NewsletterDesign::*alignment;
    const char* openName;
    const char* removeName;
    const char* previewName;
  } places[3] = {
      {&NewsletterDesign::headerPicture, &NewsletterDesign::headerPictureAlign, "OpenKopfBitBtn", nullptr,
       "WebBrowser1"},
      {&NewsletterDesign::newsSeparator, &NewsletterDesign::newsSeparatorAlign, "Open2BitBtn", "nopicbtn1",
       "WebBrowser2"},
      {&NewsletterDesign::footerSeparator, &NewsletterDesign::footerSeparatorAlign, "Open3BitBtn", "nopicbtn2",
       "WebBrowser3"},
  };
  for (int g = 0; g < 3; ++g) {
    Group& group = groups_[g];
    group.picture = places[g].picture;
    group.alignment = places[g].alignment;
    group.box = new QGroupBox(this);
    auto* grid = new QGridLayout(group.box);
    group.preview = new PicturePreview(group.box);
    group.preview->setObjectName(QString::fromLatin1(places[g].previewName));
    // The header preview gets a minimum height of 90 pixels; the thinner separators get 40.
    group.preview->setMinimumSize(420, g == 0 ? 90 : 40);
    grid->addWidget(group.preview, 0, 0, 4, 1);
    group.open = new QPushButton(group.box);
    group.open->setObjectName(QString::fromLatin1(places[g].openName));
    connect(group.open, &QPushButton::clicked, this, [this, g, place = placeOf[g]] {
      // ChoosePicture yields the picture copy to store; an empty result leaves the design and the
      // preview unchanged.
      if (const auto copy = chooser_->ChoosePicture(place)) {
        session_.design.*groups_[g].picture = *copy;
        showPreview(groups_[g]);
      }
    });
    grid->addWidget(group.open, 0, 1, 1, 3);
    // Only the two separators get a remove button.
    if (places[g].removeName) {
      group.remove = new QPushButton(group.box);
      group.remove->setObjectName(QString::fromLatin1(places[g].removeName));
      grid->addWidget(group.remove, 1, 1, 1, 3);
      connect(group.remove, &QPushButton::clicked, this, [this, g] {
        // Removing stores an empty path, which showPreview turns into a cleared preview.
        session_.design.*groups_[g].picture = std::string();
        showPreview(groups_[g]);
        if (MarksDocumentChanged(DesignEdit::NoSeparatorGraphic)) emit documentChanged();
      });
    }
    // Button ids 0, 1 and 2 stand for left, centre and right, the order in which loadFromSession
    // and alignmentClicked read them.
    group.buttons = new QButtonGroup(this);
    for (int b = 0; b < 3; ++b) {
      group.align[b] = new QRadioButton(group.box);
      group.buttons->addButton(group.align[b], b);
      grid->addWidget(group.align[b], 2, 1 + b);
      connect(group.align[b], &QRadioButton::clicked, this, &GraphicsPage::alignmentClicked);
    }
    grid->setColumnStretch(0, 1);
    layout->addWidget(group.box);
  }
  headSeparator_ = new QCheckBox(this);
  headSeparator_->setObjectName(QStringLiteral("KopfTrennlinieCheckBox"));
  layout->addWidget(headSeparator_);
  layout->addStretch();
  // Fires only on a user's click, so the setChecked in loadFromSession does not mark the
  // newsletter unsaved.
  connect(headSeparator_, &QCheckBox::clicked, this, [this](bool checked) {
    session_.design.headerSeparator = checked;
    emit documentChanged();
  });
  retranslate();
  loadFromSession();
}

void GraphicsPage::retranslate() {
  groups_[0].box->setTitle(tr("Kopfgrafik"));
  groups_[1].box->setTitle(tr("Trenngrafik zwischen den Meldungen"));
  groups_[2].box->setTitle(tr("Trenngrafik über dem Impressum"));
  groups_[0].open->setText(tr("Kopfgrafik öffnen"));
  groups_[1].open->setText(tr("Trenngrafik für News-Blöcke öffnen"));
  groups_[2].open->setText(tr("Trenngrafik für Impressum öffnen"));
  groups_[1].remove->setText(tr("Keine Trenngrafik"));
  // The second argument is a translation note, which lets the imprint button's text differ from
  // the news separator's.
  groups_[2].remove->setText(tr("Keine Trenngrafik", "imprint separator"));
  for (Group& group : groups_) {
    group.align[0]->setText(tr("links"));
    group.align[1]->setText(tr("zentriert"));
    group.align[2]->setText(tr("rechts"));
  }
  headSeparator_->setText(tr("Trenngrafik unter Kopfzeile"));
  // One width for every picture button, so the three previews line up.
  int buttonWidth = 0;
  for (Group& group : groups_)
    for (QPushButton* button : {group.open, group.remove})
      if (button) buttonWidth = std::max(buttonWidth, button->sizeHint().width());
  for (Group& group : groups_)
    for (QPushButton* button : {group.open, group.remove})
      if (button) button->setMinimumWidth(buttonWidth);
}

void GraphicsPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  GradientWidget::changeEvent(event);
}

void GraphicsPage::loadFromSession() {
  for (Group& group : groups_) {
    const Side side = (session_.design.*group.alignment).side;
    // An empty or unknown alignment (Other) selects none of the three.
    group.buttons->setExclusive(false);
    for (int b = 0; b < 3; ++b)
      group.align[b]->setChecked(side == (b == 0 ? Side::Left : b == 1 ? Side::Center : Side::Right));
    group.buttons->setExclusive(true);
    showPreview(group);
  }
  headSeparator_->setChecked(session_.design.headerSeparator);
}

void GraphicsPage::alignmentClicked() {
  // All three fields follow their groups.
  for (Group& group : groups_) {
    // GroupAlignment maps the three checked states to an alignment; with no value, the field keeps
    // its old one.
    const auto value = GroupAlignment(group.align[0]->isChecked(), group.align[1]->isChecked(),
                                      group.align[2]->isChecked());
    if (value) session_.design.*group.alignment = *value;
  }
  if (MarksDocumentChanged(DesignEdit::PictureAlignment)) emit documentChanged();
}

void GraphicsPage::showPreview(const Group& group) {
  // An empty path clears the preview; otherwise LocatePicture resolves the stored name against the
  // program folder before it is shown.
  const std::string& path = session_.design.*group.picture;
  if (path.empty())
    group.preview->clear();
  else
    group.preview->showFile(FromCp1252(LocatePicture(path, session_.paths().ProgramDir)));
}

}  // namespace brevora
