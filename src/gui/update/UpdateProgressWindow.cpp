// The update download's progress window.
#include "update/UpdateProgressWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DialogService.h"
#include "update/OnlineUpdate.h"

namespace brevora {

namespace {

// Returns the seconds as two digits and passes the whole minutes out through minutes: 125 gives
// "2" and "05".
QString MinutesAndSeconds(qint64 seconds, QString* minutes) {
  *minutes = QString::number(seconds / 60);
  return QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

UpdateProgressWindow::UpdateProgressWindow(const QString& source, const QString& destination, const QString& fileName,
                                           std::shared_ptr<const DownloadCounters> counters, QWidget* parent)
    : QDialog(parent), source_(source), destination_(destination), fileName_(fileName), counters_(std::move(counters)) {
  setObjectName(QStringLiteral("TfmWizard"));
  // Window-modal: the main window takes no input while the transfer runs.
  setWindowModality(Qt::WindowModal);
  setMinimumWidth(520);
  heading_ = new QLabel(this);
  QFont bold = heading_->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  heading_->setFont(bold);
  step_ = new QLabel(this);
  sourceLine_ = new QLabel(this);
  destinationLine_ = new QLabel(this);
  fileLine_ = new QLabel(this);
  for (QLabel* line : {sourceLine_, destinationLine_, fileLine_}) {
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->setWordWrap(true);
  }
  bar_ = new QProgressBar(this);
  // A range of 0 to 0 shows a busy bar until the transfer reports its total.
  bar_->setRange(0, 0);
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("ProgressLine"));
  // The address and the file name come from the update server: shown as they are, never as markup.
  for (QLabel* label : {heading_, step_, sourceLine_, destinationLine_, fileLine_, progress_})
    label->setTextFormat(Qt::PlainText);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, &UpdateProgressWindow::askToCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(step_);
  layout->addSpacing(6);
  layout->addWidget(sourceLine_);
  layout->addWidget(destinationLine_);
  layout->addWidget(fileLine_);
  layout->addSpacing(6);
  layout->addWidget(bar_);
  layout->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  // Polls the counters four times a second; they are written by the transfer thread, which never
  // touches the widgets.
  timer_ = new QTimer(this);
  timer_->setInterval(250);
  connect(timer_, &QTimer::timeout, this, &UpdateProgressWindow::refresh);
  timer_->start();
  // Elapsed time counts from the window's creation, not from the first byte.
  clock_.start();
  retranslate();
  refresh();
}

QString UpdateProgressWindow::progressLine(qint64 elapsedMs, std::uint64_t done, std::uint64_t total) {
  const qint64 elapsed = elapsedMs / 1000;
  // The rest takes as long per byte as the bytes so far did.
  const qint64 remaining =
      done > 0 && total > done ? static_cast<qint64>(static_cast<double>(elapsedMs) * (total - done) / done / 1000) : 0;
  QString elapsedMinutes;
  QString remainingMinutes;
  const QString elapsedSeconds = MinutesAndSeconds(elapsed, &elapsedMinutes);
  const QString remainingSeconds = MinutesAndSeconds(remaining, &remainingMinutes);
  // Kilobytes in the user's decimal notation, without thousands separators.
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return OnlineUpdate::ids(12)
      .arg(elapsedMinutes, elapsedSeconds, remainingMinutes, remainingSeconds,
           locale.toString(done / 1024.0, 'f', 2), locale.toString(total / 1024.0, 'f', 2));
}

QString UpdateProgressWindow::shownProgress() const { return progress_->text(); }

void UpdateProgressWindow::refresh() {
  const std::uint64_t done = counters_->done.load();
  const std::uint64_t total = counters_->total.load();
  if (total > 0) {
    // Once a total is known the bar switches to per mille. A done value past the total is held at
    // 1000, and 0 for both stays on the busy bar.
    bar_->setRange(0, 1000);
    bar_->setValue(static_cast<int>(std::min<std::uint64_t>(1000, done * 1000 / total)));
  }
  progress_->setText(progressLine(clock_.elapsed(), done, total));
}

void UpdateProgressWindow::askToCancel() {
  MessageRequest request;
  request.caption = OnlineUpdate::ids(25);
  request.text = OnlineUpdate::ids(35);
  request.icon = MessageIcon::Question;
  request.buttons = QMessageBox::Yes | QMessageBox::No;
  if (Dialogs().message(this, request) == QMessageBox::Yes) emit cancelConfirmed();
}

void UpdateProgressWindow::finish() {
  // finished_ is set before close because closing a dialog passes through reject, which would
  // otherwise ask whether to cancel.
  finished_ = true;
  close();
}

void UpdateProgressWindow::reject() {
  // Escape and the window's close button ask as the cancel button does; the window itself
  // closes when the download has ended.
  if (finished_) QDialog::reject();
  else askToCancel();
}

void UpdateProgressWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

void UpdateProgressWindow::retranslate() {
  setWindowTitle(OnlineUpdate::ids(3));
  heading_->setText(OnlineUpdate::ids(5));
  // Always "1 of 1": there is only one file to download.
  step_->setText(OnlineUpdate::ids(13).arg(1).arg(1));
  sourceLine_->setText(OnlineUpdate::ids(9).arg(source_));
  destinationLine_->setText(OnlineUpdate::ids(8).arg(destination_));
  fileLine_->setText(OnlineUpdate::ids(10).arg(fileName_));
  cancel_->setText(OnlineUpdate::ids(21));
  // Rebuilds the progress line in the new language at once, without waiting for the next tick.
  refresh();
}

}  // namespace brevora
