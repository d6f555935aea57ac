// The product offer shown instead of the hand-off when the mass-mailing program is missing.
#include "delivery/NoSendrixForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "common/GradientColouring.h"

namespace brevora {

namespace {

// The product entry of the maker's data that names the mass-mailing program.
struct Product {
  // The address of the product's web page, or the maker's web address when no product entry
  // matched.
  QString page;
  // The full path of the preview picture inside the info folder; it is empty when no product
  // matched, and the dialog then shows no picture.
  QString picture;
};

// Reads the maker's ini file and scans the groups Product1 to ProductN, where N is Products/Count,
// for the first one named Sendrix. For example, with Count=3 and Product2 named Sendrix, it
// returns Product2's Url and the info folder plus Product2's Picture.
Product MassMailProduct(const TAppPaths& paths) {
  // ProgramDir is joined without adding a separator, so it has to end with one for the path to
  // point inside the program folder.
  const QString folder = QString::fromStdString(paths.ProgramDir) + QStringLiteral("info/");
  const QSettings data(folder + QStringLiteral("korvane.ini"), QSettings::IniFormat);
  // A missing or non-numeric count reads as 0, so the loop is skipped and the fallback below
  // applies.
  const int count = data.value(QStringLiteral("Products/Count")).toInt();
  for (int i = 1; i <= count; ++i) {
    const QString group = QStringLiteral("Product%1/").arg(i);
    if (data.value(group + "Name").toString() == QStringLiteral("Sendrix"))
      return {data.value(group + "Url").toString(), folder + data.value(group + "Picture").toString()};
  }
  // No product matched: only the maker's web address is offered, with no picture.
  return {data.value(QStringLiteral("Maker/Web")).toString(), QString()};
}

}  // namespace

NoSendrixForm::NoSendrixForm(const TAppPaths& paths, QWidget* parent) : QDialog(parent) {
  setObjectName("TNoSendrixForm");
  setModal(true);
  // Only a title is shown and there is no close button, so the dialog is left through its buttons
  // or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  const Product product = MassMailProduct(paths);
  // Kept so the caller can open the page through productPage() after the dialog is accepted.
  productPage_ = product.page;

  heading_ = new QLabel(this);
  heading_->setObjectName("Heading");
  QFont big = heading_->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  heading_->setFont(big);
  text_ = new QLabel(this);
  text_->setObjectName("ProductText");
  text_->setWordWrap(true);
  picture_ = new QLabel(this);
  picture_->setObjectName("ProductPicture");
  QPixmap pixmap(product.picture);
  // Only wider pictures are scaled down, and the aspect ratio is kept. A null pixmap (missing file
  // or empty path) is set unchanged, which leaves the label blank.
  if (!pixmap.isNull() && pixmap.width() > 260) pixmap = pixmap.scaledToWidth(260, Qt::SmoothTransformation);
  picture_->setPixmap(pixmap);
  picture_->setCursor(Qt::PointingHandCursor);
  // Lets eventFilter turn a click on the picture into the same accept as the view button.
  picture_->installEventFilter(this);
  bitBtn1_ = new QPushButton(this);
  bitBtn1_->setObjectName("BitBtn1");
  bitBtn1_->setDefault(true);
  connect(bitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
  ownList_ = new QPushButton(this);
  ownList_->setObjectName("SendOwnList");
  // kSendOwnList is 2, which is distinct from Rejected (0) and Accepted (1), so the caller can
  // tell the three outcomes apart.
  connect(ownList_, &QPushButton::clicked, this, [this] { done(kSendOwnList); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->addWidget(heading_);
  auto* body = new QHBoxLayout;
  body->addWidget(picture_, 0, Qt::AlignTop);
  body->addWidget(text_, 1);
  layout->addLayout(body);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ownList_);
  buttons->addStretch(1);
  buttons->addWidget(bitBtn1_);
  layout->addLayout(buttons);
  // Called after every widget exists, because it sets their texts.
  retranslate();
  setFixedWidth(560);
}

void NoSendrixForm::retranslate() {
  // The offer is German in both interface languages; the title and button follow the language.
  setWindowTitle(QStringLiteral("Sendrix professional"));
  heading_->setText(QStringLiteral("Sendrix professional"));
  text_->setText(QStringLiteral(
      "Sie möchten Ihren Newsletter an viele Empfänger verschicken – jeden mit persönlicher Anrede? "
      "Dafür gibt es unser Serien-E-Mail-Programm Sendrix professional. Es übernimmt Ihren "
      "Brevora-Newsletter, setzt für jeden Empfänger Anrede und Namen ein und verschickt ihn über Ihr "
      "eigenes Postfach.\n\nSendrix können Sie auf unserer Internetseite herunterladen und kostenlos testen."));
  bitBtn1_->setText(tr("Sendrix ansehen"));
  ownList_->setText(tr("Selbst an eine Liste senden …"));
}

// Reacts to the release rather than the press, and consumes it, so a click on the picture accepts
// just like "Sendrix ansehen".
bool NoSendrixForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Paints only the gradient over the full height; the base paint handler is not called.
void NoSendrixForm::paintEvent(QPaintEvent*) { PaintPageGradient(this, height()); }

void NoSendrixForm::changeEvent(QEvent* event) {
  // Texts are set again before the base class handles the change.
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

}  // namespace brevora
