// The picture-address window and its background check.
#include "delivery/WebPicsForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DialogService.h"
#include "common/GradientColouring.h"
#include "common/SystemServices.h"
#include "mailweb/MailWeb.h"

namespace brevora {

namespace {

// The time allowed for each single address check, passed to CheckAddress.
constexpr long kCheckTimeoutMs = 5000;

}  // namespace

WebPicsForm::WebPicsForm(Language language, QWidget* parent) : QDialog(parent) {
  setObjectName("TWebPicsForm");
  setModal(true);
  // No close button: the dialog is left through "Pfad übernehmen und weiter" or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  label1_ = new QLabel(this);
  label1_->setObjectName("Label1");
  label1_->setWordWrap(true);
  edit1_ = new QLineEdit(this);
  edit1_->setObjectName("Edit1");
  // A sample address to overwrite; the one typed last stays for the rest of the run.
  edit1_->setText(language == Language::English ? QStringLiteral("http://www.example.com/images/")
                                                : QStringLiteral("http://www.example.com/bilder/"));
  label2_ = new QLabel(this);
  label2_->setObjectName("Label2");
  label2_->setWordWrap(true);
  // Starts with no rows; column 0 holds the full picture address and column 1 its check state.
  grid_ = new QTableWidget(0, 2, this);
  grid_->setObjectName("StringGrid1");
  grid_->horizontalHeader()->setVisible(false);
  grid_->verticalHeader()->setVisible(false);
  // The address column takes the spare width, while the state column only fits its text.
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setCursor(Qt::PointingHandCursor);
  continue_ = new QPushButton(this);
  continue_->setObjectName("Weiter");
  continue_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1_);
  layout->addWidget(edit1_);
  layout->addWidget(label2_);
  layout->addWidget(grid_, 1);
  layout->addWidget(continue_, 0, Qt::AlignRight);
  resize(620, 420);

  // Single-shot timer: each fillRows restarts it, so checks begin only after typing has paused for
  // the interval (400 ms by default).
  checkTimer_ = new QTimer(this);
  checkTimer_->setSingleShot(true);
  checkTimer_->setInterval(400);
  connect(checkTimer_, &QTimer::timeout, this, &WebPicsForm::startChecks);
  // Every keystroke rebuilds the rows and raises the generation, which ends any checks still
  // running for the older address.
  connect(edit1_, &QLineEdit::textChanged, this, [this] { fillRows(); });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
    // Hands the clicked row's address to OpenDocument so the user can see the picture.
    if (QTableWidgetItem* item = grid_->item(row, 0)) OpenDocument(item->text());
  });
  connect(continue_, &QPushButton::clicked, this, &WebPicsForm::continueClicked);
  // At most six addresses are checked at the same time.
  checks_.setMaxThreadCount(6);
  retranslate();
}

// Raising the generation makes running checks see themselves as stale and end early; waiting keeps
// the pool from outliving the form. Queued results find the QPointer null and are dropped.
WebPicsForm::~WebPicsForm() {
  ++*generation_;
  checks_.waitForDone();
}

void WebPicsForm::retranslate() {
  setWindowTitle(tr("Bilderziel wählen - Schritt 4"));
  label1_->setText(tr("Tragen Sie bitte den Pfad Ihrer Homepage sowie das Verzeichnis ein, in das Sie die vorhin "
                      "erzeugten Grafiken abgelegt haben."));
  label2_->setText(tr("Überprüfen Sie, ob Sie die Daten korrekt hochgeladen haben, indem Sie die folgenden Links "
                      "anklicken. Daraufhin sollte das entsprechende Bild im Webbrowser erscheinen."));
  continue_->setText(tr("Pfad übernehmen und weiter"));
  // Refreshes the state texts of rows that already exist.
  for (int row = 0; row < grid_->rowCount(); ++row) showRowState(row);
}

void WebPicsForm::setCheckDelay(int milliseconds) { checkTimer_->setInterval(milliseconds); }

void WebPicsForm::setPictureFolder(const QString& folder) {
  folder_ = folder;
  // Every picture the newsletter may carry, not only JPEG files.
  const QStringList patterns{"*.jpg", "*.jpeg", "*.png", "*.gif"};
  // Only files are listed, sorted by name ignoring case; a missing or empty folder gives zero
  // rows.
  pictures_ = QDir(folder).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
  fillRows();
}

QString WebPicsForm::address() const { return edit1_->text(); }

WebPicsForm::RowState WebPicsForm::rowState(int row) const {
  // A row outside the list reports Checking.
  return row >= 0 && row < states_.size() ? states_[row] : RowState::Checking;
}

void WebPicsForm::fillRows() {
  ++*generation_;
  pending_ = 0;
  grid_->setRowCount(pictures_.size());
  // Every row starts again as Checking; earlier results no longer count.
  states_ = QList<RowState>(pictures_.size(), RowState::Checking);
  for (int row = 0; row < pictures_.size(); ++row) {
    grid_->setItem(row, 0, new QTableWidgetItem(edit1_->text() + pictures_[row]));
    grid_->setItem(row, 1, new QTableWidgetItem);
    showRowState(row);
  }
  checkTimer_->start();
}

void WebPicsForm::startChecks() {
  // Snapshot of the generation these checks belong to; results from any other generation are
  // ignored.
  const int generation = *generation_;
  pending_ = grid_->rowCount();
  // With no rows nothing is pending, so the finished signal comes at once.
  if (pending_ == 0) emit checksFinished();
  QPointer<WebPicsForm> self(this);
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const std::string url = grid_->item(row, 0)->text().toStdString();
    // Each address is asked on a worker thread; the answer comes back to the window's thread
    // and is dropped when the window has gone or the address changed meanwhile.
    checks_.start([self, current = generation_, generation, row, url] {
      // The shared counter captured by value outlives the form, so this comparison stays valid
      // even after the form is gone.
      const auto stale = [&current, generation] { return current->load() != generation; };
      // Any answer other than Reachable (including a stale stop or a timeout) marks the row
      // Missing.
      const bool reachable = mailweb::CheckAddress(url, kCheckTimeoutMs, stale) == AddressState::Reachable;
      // Queued on the application object, so takeResult runs on the GUI thread and never on the
      // worker.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [self, generation, row, reachable] {
            if (self) self->takeResult(generation, row, reachable);
          },
          Qt::QueuedConnection);
    });
  }
}

void WebPicsForm::takeResult(int generation, int row, bool reachable) {
  // Drops results of an older address, and rows that no longer exist.
  if (generation != *generation_ || row >= states_.size()) return;
  states_[row] = reachable ? RowState::Reachable : RowState::Missing;
  showRowState(row);
  // Counts down once per row. With 3 rows, pending starts at 3 and the third result brings it to
  // 0, which emits the signal.
  if (--pending_ == 0) emit checksFinished();
}

void WebPicsForm::showRowState(int row) {
  QTableWidgetItem* item = grid_->item(row, 1);
  if (!item) return;
  switch (rowState(row)) {
    case RowState::Checking:
      item->setText(tr("wird geprüft..."));
      item->setForeground(Qt::darkGray);
      break;
    case RowState::Reachable:
      item->setText(tr("erreichbar"));
      item->setForeground(Qt::darkGreen);
      break;
    case RowState::Missing:
      item->setText(tr("nicht gefunden"));
      item->setForeground(Qt::red);
      break;
  }
}

// Only rows marked Missing are listed. Rows still Checking do not hold the user back.
void WebPicsForm::continueClicked() {
  QStringList missing;
  for (int row = 0; row < states_.size(); ++row)
    if (states_[row] == RowState::Missing) missing << pictures_[row];
  if (!missing.isEmpty()) {
    MessageRequest request;
    request.text = tr("Diese Bilder sind unter der angegebenen Adresse nicht erreichbar:\n%1\n\nEmpfänger sehen "
                      "sie dann nicht. Trotzdem fortfahren?")
                       .arg(missing.join(QLatin1Char('\n')));
    request.icon = MessageIcon::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    // Any answer other than Yes keeps the dialog open so the address can be corrected.
    if (Dialogs().message(this, request) != QMessageBox::Yes) return;
  }
  accept();
}

void WebPicsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The base show runs first, then the address field gets the focus for typing.
  edit1_->setFocus();
}

void WebPicsForm::paintEvent(QPaintEvent*) { PaintPageGradient(this, height()); }

void WebPicsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

}  // namespace brevora
