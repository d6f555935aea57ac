// The sample chooser window.
#include "document/LayoutsForm.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "common/DialogService.h"
#include "common/Text1252.h"
#include "platform/FileUtils.h"
#include "platform/IniFile.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// A tile's picture: tells the chooser when it is double-clicked.
class TilePicture : public QLabel {
 public:
  // The form is not owned here; the tile only calls back into it.
  TilePicture(LayoutsForm* form, QWidget* parent) : QLabel(parent), form_(form) {}

 protected:
  // Passes the tile's object name, "IMAGE_" plus the picture's base name, which
  // pictureDoubleClicked turns back into the sample name.
  void mouseDoubleClickEvent(QMouseEvent*) override { form_->pictureDoubleClicked(objectName()); }

 private:
  LayoutsForm* form_;
};

// The display name of a sample: key Name of section [NAME] of its ".ini", Windows-1252
// text like every file of the program.
QString SampleName(const QString& iniFile) {
  // Reads key Name of section NAME from the sample's ini file and converts it from Windows-1252.
  return FromCp1252(IniFile::Load(ToNativePath(iniFile)).Value("NAME", "Name"));
}

}  // namespace

LayoutsForm::LayoutsForm(const TAppPaths& paths, QWidget* parent) : QDialog(parent), paths_(paths) {
  setObjectName("fLayouts");
  heading_ = new QLabel(this);
  QFont headingFont = heading_->font();
  headingFont.setPointSize(16);
  headingFont.setBold(true);
  heading_->setFont(headingFont);
  hint_ = new QLabel(this);
  chooseButton_ = new QPushButton(this);
  chooseButton_->setObjectName("ChooseButton");
  // The button only explains how to choose; choosing itself happens by double-clicking a picture.
  connect(chooseButton_, &QPushButton::clicked, this, [this] {
    MessageRequest request;
    request.text = tr("Klicken Sie doppelt auf das gewünschte Layout um es auszuwählen!");
    request.icon = MessageIcon::Information;
    Dialogs().message(this, request);
  });

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("TileArea");
  // Not resizable: the surface keeps the fixed size buildTiles computes, and the area scrolls over
  // it.
  scroll_->setWidgetResizable(false);
  scroll_->setStyleSheet("QScrollArea { background: white; }");
  buildTiles();

  auto* top = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->addWidget(heading_);
  texts->addWidget(hint_);
  top->addLayout(texts, 1);
  top->addWidget(chooseButton_, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(scroll_, 1);
  resize(880, 620);
  retranslate();
}

void LayoutsForm::buildTiles() {
  auto* area = new QWidget;
  area->setObjectName("TileSurface");
  area->setAutoFillBackground(true);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, Qt::white);
  area->setPalette(palette);

  const QDir layouts(QString::fromStdString(paths_.LayoutsDir));
  // Each *.jpg in the layouts folder gives one tile, in name order ignoring case.
  const QStringList pictures = layouts.entryList({"*.jpg"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  int index = 0;
  for (const QString& picture : pictures) {
    const QString base = QFileInfo(picture).completeBaseName();
    // Three tiles to a row, 280 px apart and 220 px high. For example, index 4 gives column 1 and
    // rowTop 220, so its frame sits at (289, 254).
    const int column = index % 3;
    const int rowTop = 220 * (index / 3);
    const int frameLeft[] = {9, 289, 569};

    auto* frame = new QFrame(area);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    frame->setGeometry(frameLeft[column], rowTop + 34, 262, 177);

    auto* image = new TilePicture(this, area);
    image->setObjectName("IMAGE_" + base);
    image->setGeometry(frameLeft[column] + 5, rowTop + 39, 252, 167);
    // The preview is stretched to 252×167 without keeping the aspect ratio, filling the frame's 5
    // px inset.
    image->setPixmap(QPixmap(layouts.filePath(picture)).scaled(252, 167, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    image->setCursor(Qt::PointingHandCursor);

    // The caption comes from the ini file with the same base name as the picture.
    auto* label = new QLabel(SampleName(layouts.filePath(base + ".ini")), area);
    label->setObjectName("NAME_" + base);
    label->setGeometry(frameLeft[column] + 1, rowTop + 10, 260, 24);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont font("Arial", 16);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet("color: silver;");
    ++index;
  }
  // Rows are rounded up: 7 pictures give 3 rows and a height of 670. With no pictures, one row's
  // height (230) is still kept.
  const int rows = (index + 2) / 3;
  area->setFixedSize(840, std::max(1, rows) * 220 + 10);
  scroll_->setWidget(area);
}

void LayoutsForm::pictureDoubleClicked(const QString& pictureName) {
  QString name = pictureName;
  // Strips the tile prefix, leaving the sample's base name.
  name.remove("IMAGE_", Qt::CaseInsensitive);
  // Chooses nothing unless the sample's ini file exists in the layouts folder; LayoutsDir is
  // joined directly, so it has to end with a separator. The dialog then stays open.
  if (!QFileInfo::exists(QString::fromStdString(paths_.LayoutsDir) + name + ".ini")) return;
  // Only the target path of the working copy is set here; the file itself is not created by this
  // form.
  chosenFile_ = QString::fromStdString(paths_.UserTemplatesDir) + "Brevora_Vorlage-" + name + ".brv";
  accept();
}

void LayoutsForm::showEvent(QShowEvent* event) {
  // Cleared on every show, so reopening and then cancelling leaves no choice from an earlier run.
  chosenFile_.clear();
  QDialog::showEvent(event);
}

void LayoutsForm::wheelEvent(QWheelEvent* event) {
  // One line per notch: up for a positive step, down otherwise.
  QScrollBar* bar = scroll_->verticalScrollBar();
  // Each wheel event moves exactly one step whatever its size; a zero vertical delta counts as
  // down.
  bar->setValue(bar->value() + (event->angleDelta().y() > 0 ? -bar->singleStep() : bar->singleStep()));
  event->accept();
}

void LayoutsForm::retranslate() {
  setWindowTitle(tr("Vorlagen"));
  heading_->setText(tr("Vorlagen"));
  hint_->setText(tr("Klicken Sie doppelt auf die gewünschte Vorlage"));
  chooseButton_->setText(tr("Vorlage auswählen"));
}

void LayoutsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

}  // namespace brevora
