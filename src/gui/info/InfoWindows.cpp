// The about box, the tip window and the product window.
#include "InfoWindows.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/SystemServices.h"
#include "editing/EditingSupport.h"
#include "platform/FileUtils.h"
#include "platform/IniFile.h"

namespace brevora {

namespace {

namespace fs = std::filesystem;

// ProgramDir is used as a prefix with no separator added, so it must end in one for "info/" to lie
// inside it.
QString InfoFolder(const TAppPaths& paths) { return QString::fromStdString(paths.ProgramDir) + QStringLiteral("info/"); }

// The maker's data file, UTF-8 text read by the program's own INI rules: a value runs to the
// end of its line, commas and quotation marks included.
IniFile MakerData(const TAppPaths& paths) { return IniFile::Load(fs::path(paths.ProgramDir) / "info" / "korvane.ini"); }

// key is "Section/Key".
QString MakerValue(const IniFile& data, const QString& key) {
  // The section is the text before the first slash and the name is everything after it, so
  // "Product3/Url" reads key Url of section Product3. A key without a slash gives an empty name.
  const QString section = key.section(QLatin1Char('/'), 0, 0);
  const QString name = key.section(QLatin1Char('/'), 1);
  return QString::fromStdString(data.Value(section.toStdString(), name.toStdString()));
}

// Only pictures wider than maxWidth are scaled, keeping their proportions. A file that cannot be
// read gives a null pixmap and therefore an empty label.
QLabel* PictureLabel(const QString& file, QWidget* parent, int maxWidth) {
  auto* label = new QLabel(parent);
  QPixmap picture(file);
  if (!picture.isNull() && picture.width() > maxWidth) picture = picture.scaledToWidth(maxWidth, Qt::SmoothTransformation);
  label->setPixmap(picture);
  return label;
}

// The banner's art leaves its middle free for the maker's name and the window's caption,
// which are written there so that they always match the maker's data.
QPixmap WithBannerText(const QPixmap& banner, const QString& name, const QString& caption) {
  // A banner that failed to load is returned as it is, with nothing painted on it.
  if (banner.isNull()) return banner;
  QPixmap written = banner;
  QPainter painter(&written);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const int h = banner.height();
  // The free middle starts at 29 % of the width and is 62 % wide. For a 1000 by 200 banner it runs
  // from x 290 and is 620 wide.
  const QRect room(banner.width() * 29 / 100, 0, banner.width() * 62 / 100, h);
  QFont title(QStringLiteral("DejaVu Sans"));
  // The name is 22 % of the height (at least 10 pixels) on a baseline at 47 %, and the caption is
  // 12 % (at least 8) at 64 %. For a height of 200 that gives 44 pixels at y 94 and 24 pixels at y
  // 128.
  title.setPixelSize(std::max(10, h * 22 / 100));
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(Qt::white);
  // Both lines are cut with an ellipsis at the width of the free middle, so a long name never runs
  // over the art.
  const QString shownName = QFontMetrics(title).elidedText(name, Qt::ElideRight, room.width());
  painter.drawText(QPoint(room.left(), h * 47 / 100), shownName);
  QFont line = title;
  line.setPixelSize(std::max(8, h * 12 / 100));
  line.setBold(false);
  painter.setFont(line);
  painter.setPen(QColor(0xD8, 0xE8, 0xFA));
  painter.drawText(QPoint(room.left(), h * 64 / 100), QFontMetrics(line).elidedText(caption, Qt::ElideRight, room.width()));
  return written;
}

// Text and address are HTML-escaped into the rich text. A click does not open the link through the
// label; linkActivated hands it to OpenDocument.
QLabel* AddressLabel(const QString& text, const QString& address, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()),
                           parent);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  QObject::connect(label, &QLabel::linkActivated, [](const QString& link) { OpenDocument(link); });
  return label;
}

void ShowMarkerError(QWidget* parent, const QString& reason) {
  MessageRequest request;
  request.caption = QStringLiteral("Brevora pro");
  request.text = reason;
  request.icon = MessageIcon::Error;
  Dialogs().message(parent, request);
}

}  // namespace

// A failure to create the folder is not reported here; the returned reason comes from the write
// alone. Callers treat an empty reason as success.
QString WriteMarkerFile(const std::string& folder, const char* name) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return FailureText(WriteFileAtomically(std::filesystem::path(folder) / name, std::string(), Durability::Durable,
                                         ReadOnlyFile::Replace));
}

// --- About box ---------------------------------------------------------------------------

AboutBox::AboutBox(const TAppPaths& paths, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TAboutBox"));
  setModal(true);
  const IniFile maker = MakerData(paths);
  auto* layout = new QGridLayout(this);
  // The picture spans rows 0 to 6 of column 0, beside all the text lines, and is at most 160 wide.
  layout->addWidget(PictureLabel(InfoFolder(paths) + MakerValue(maker, QStringLiteral("About/Picture")), this, 160),
                    0, 0, 7, 1, Qt::AlignTop);

  auto* product = new QLabel(ProgramTitleText(), this);
  QFont big = product->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  product->setFont(big);
  layout->addWidget(product, 0, 1);

  // The version, maker and product lines are the same in every interface language.
  QString version;
  QFile versionFile(QString::fromStdString(paths.ProgramDir) + QStringLiteral("ver.ini"));
  // Only the first line of ver.ini is used, read as Latin-1 and trimmed. If the file cannot be
  // opened the label shows "Version " with nothing after it.
  if (versionFile.open(QIODevice::ReadOnly)) version = QString::fromLatin1(versionFile.readLine()).trimmed();
  layout->addWidget(new QLabel(QStringLiteral("Version ") + version, this), 1, 1);
  layout->addWidget(new QLabel(MakerValue(maker, QStringLiteral("About/MakerLabelDE")) + QLatin1Char(' ') +
                                   MakerValue(maker, QStringLiteral("Maker/Name")),
                               this),
                    2, 1);
  const QString web = MakerValue(maker, QStringLiteral("Maker/Web"));
  const QString support = MakerValue(maker, QStringLiteral("Maker/Support"));
  layout->addWidget(AddressLabel(web, web, this), 3, 1);
  // The support address is shown as it is but opened with a mailto: prefix.
  layout->addWidget(AddressLabel(support, QStringLiteral("mailto:") + support, this), 4, 1);
  outlookLine_ = new QLabel(this);
  outlookLine_->setObjectName(QStringLiteral("OutlookLabel"));
  layout->addWidget(outlookLine_, 5, 1);
  // The line starts at the no-integration text until the caller sets the real state.
  setOutlookState(false, false);

  update_ = new QPushButton(this);
  update_->setObjectName(QStringLiteral("UpdateButton"));
  update_->setEnabled(false);  // until offerUpdateCheck
  // The box is accepted first. The check is then queued on the parent, or on the box when it has
  // no parent, so it runs only after the modal box has closed.
  connect(update_, &QPushButton::clicked, this, [this] {
    accept();
    if (updateCheck_) QTimer::singleShot(0, parentWidget() ? parentWidget() : this, updateCheck_);
  });
  ok_ = new QPushButton(this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(update_);
  buttons->addWidget(ok_);
  layout->addLayout(buttons, 7, 0, 1, 2);
  retranslate();
  // The fixed size is at least 460 by 260 and larger when the content needs it.
  setFixedSize(sizeHint().expandedTo(QSize(460, 260)));
}

void AboutBox::setOutlookState(bool integrationOn, bool outlook64Bit) {
  // The same texts in every language; the last matching rule wins.
  QString line = QStringLiteral("keine Outlook Integration");
  if (integrationOn) line = QStringLiteral("Outlook 32Bit Integration");
  // outlook64Bit alone already gives the 64-bit line, whatever integrationOn is.
  if (outlook64Bit) line = QStringLiteral("Outlook 64Bit Integration");
  outlookLine_->setText(line);
}

void AboutBox::offerUpdateCheck(bool administrator, std::function<void()> check) {
  updateCheck_ = std::move(check);
  // An empty check keeps the button disabled, even for an administrator.
  update_->setEnabled(administrator && updateCheck_);
}

void AboutBox::retranslate() {
  // The title names the program in the interface language; the product line below stays.
  setWindowTitle(tr("Über %1").arg(ProgramTitleText()));
  update_->setText(tr("Update suchen"));
  ok_->setText(tr("OK"));
}

void AboutBox::paintEvent(QPaintEvent*) { PaintPageGradient(this, height()); }

void AboutBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

// --- Tip window --------------------------------------------------------------------------

TipWindow::TipWindow(const TAppPaths& paths, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), paths_(paths) {
  setObjectName(QStringLiteral("TTipForm"));
  setModal(true);
  const IniFile maker = MakerData(paths);
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QWidget(this);
  // The panel is filled white so that picture and tip stand out from the painted gradient around
  // it.
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->addWidget(PictureLabel(InfoFolder(paths) + MakerValue(maker, QStringLiteral("Tip/Picture")), panel, 140),
                         0, Qt::AlignTop);
  text_ = new QLabel(panel);
  text_->setWordWrap(true);
  // Plain text, so the maker's tip is never read as markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setMinimumWidth(300);
  panelLayout->addWidget(text_, 1);
  layout->addWidget(panel, 1);

  dontShow_ = new QCheckBox(this);
  ok_ = new QPushButton(this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &TipWindow::okClicked);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(dontShow_);
  bottom->addStretch();
  bottom->addWidget(ok_);
  layout->addLayout(bottom);
  retranslate();
  resize(520, 260);
}

void TipWindow::retranslate() {
  setWindowTitle(tr("Tipp"));
  // The data file is read again on each call, so a change of interface language switches between
  // the English and the German tip text.
  text_->setText(MakerValue(MakerData(paths_), EnglishInterface() ? QStringLiteral("Tip/TextEN") : QStringLiteral("Tip/TextDE")));
  dontShow_->setText(tr("Diese Meldung nicht mehr anzeigen"));
  ok_->setText(tr("OK"));
}

void TipWindow::okClicked() {
  // Only "OK" with the box ticked switches the tip off; Escape never does.
  if (dontShow_->isChecked()) {
    // The marker goes into the folder that OwnFileToWrite gives. The window closes even if the
    // marker could not be written.
    const QString reason = WriteMarkerFile(OwnFileToWrite(paths_, "").string(), "NoTip.ini");
    if (!reason.isEmpty()) ShowMarkerError(this, reason);
  }
  accept();
}

void TipWindow::paintEvent(QPaintEvent*) { PaintPageGradient(this, height()); }

void TipWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

void TipWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The tint is applied again after every resize and on show, since the gradient is painted for
  // the window's current height.
  TintOnGradient(dontShow_, this);
}

void TipWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TintOnGradient(dontShow_, this);
}

// --- Product window ------------------------------------------------------------------------

ProductWindow::ProductWindow(const TAppPaths& paths, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      paths_(paths) {
  // This window is always German: its texts do not follow the interface language.
  setObjectName(QStringLiteral("TWerbungForm"));
  setModal(true);
  const IniFile maker = MakerData(paths);
  // The caption comes from the German key, like every text of this window.
  setWindowTitle(MakerValue(maker, QStringLiteral("Products/CaptionDE")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* strip = new GradientWidget(this);
  auto* stripLayout = new QHBoxLayout(strip);
  dontShow_ = new QCheckBox(QStringLiteral("Tipp's nicht mehr anzeigen!"), strip);
  stripLayout->addWidget(dontShow_);
  stripLayout->addStretch();
  layout->addWidget(strip);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget(scroll);
  content->setAutoFillBackground(true);
  QPalette white = content->palette();
  white.setColor(QPalette::Window, Qt::white);
  content->setPalette(white);
  auto* list = new QVBoxLayout(content);
  const QString folder = InfoFolder(paths);
  banner_ = PictureLabel(folder + MakerValue(maker, QStringLiteral("Products/Banner")), content, 1200);
  // The name and caption are painted into the banner's pixmap once, at construction.
  banner_->setPixmap(WithBannerText(banner_->pixmap(), MakerValue(maker, QStringLiteral("Maker/Name")),
                                    MakerValue(maker, QStringLiteral("Products/CaptionDE"))));
  // The filter catches double clicks on the banner; see eventFilter.
  banner_->installEventFilter(this);
  list->addWidget(banner_, 0, Qt::AlignHCenter);

  // A missing or non-numeric count gives 0, so no product rows appear.
  const int count = MakerValue(maker, QStringLiteral("Products/Count")).toInt();
  for (int k = 1; k <= count; ++k) {
    // Products are read from sections Product1 to ProductN of the data file.
    const QString section = QStringLiteral("Product%1/").arg(k);
    const QString url = MakerValue(maker, section + QStringLiteral("Url"));
    const QString like = MakerValue(maker, section + QStringLiteral("LikeUrl"));
    auto* row = new QHBoxLayout;
    auto* picture = PictureLabel(folder + MakerValue(maker, section + QStringLiteral("Picture")), content, 220);
    picture->setCursor(Qt::PointingHandCursor);
    // The property marks the picture as clickable; eventFilter opens the address when the mouse is
    // released over it.
    picture->setProperty("brevoraAddress", url);
    picture->installEventFilter(this);
    row->addWidget(picture);
    auto* text = new QLabel(QStringLiteral("<b>%1</b><br>%2")
                                .arg(MakerValue(maker, section + QStringLiteral("Name")).toHtmlEscaped(),
                                     MakerValue(maker, section + QStringLiteral("TextDE")).toHtmlEscaped()),
                            content);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* buttons = new QVBoxLayout;
    auto* more = new QPushButton(QStringLiteral("Mehr Infos..."), content);
    auto* likeButton = new QPushButton(QStringLiteral("Gefällt mir"), content);
    more->setObjectName(QStringLiteral("more%1").arg(k));
    likeButton->setObjectName(QStringLiteral("like%1").arg(k));
    // Each button captures its own address by value, so each row opens its own product.
    connect(more, &QPushButton::clicked, this, [url] { OpenDocument(url); });
    connect(likeButton, &QPushButton::clicked, this, [like] { OpenDocument(like); });
    buttons->addWidget(more);
    buttons->addWidget(likeButton);
    buttons->addStretch();
    row->addLayout(buttons);
    list->addLayout(row);
  }
  list->addStretch();
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);
}

void ProductWindow::coverScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // The window covers the whole screen geometry, not just the available area, except the bottom 27
  // pixels.
  setGeometry(area.left(), area.top(), area.width(), area.height() - 27);
}

void ProductWindow::showEvent(QShowEvent* event) {
  coverScreen();
  // The maximized state is added after the geometry has been set.
  setWindowState(windowState() | Qt::WindowMaximized);
  QDialog::showEvent(event);
}

bool ProductWindow::eventFilter(QObject* watched, QEvent* event) {
  // A double click on the banner puts the window back over the screen and is consumed.
  if (watched == banner_ && event->type() == QEvent::MouseButtonDblClick) {
    coverScreen();
    return true;
  }
  // Any watched object with the address property opens it on mouse release; only product pictures
  // are given that property.
  if (event->type() == QEvent::MouseButtonRelease && watched->property("brevoraAddress").isValid()) {
    OpenDocument(watched->property("brevoraAddress").toString());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ProductWindow::done(int result) {
  if (dontShow_->isChecked()) {
    // This marker goes into UserDataDir, unlike the tip's, which goes where OwnFileToWrite points.
    const QString reason = WriteMarkerFile(paths_.UserDataDir, "NoWer.ini");
    if (!reason.isEmpty()) ShowMarkerError(this, reason);
  }
  QDialog::done(result);
}

}  // namespace brevora
