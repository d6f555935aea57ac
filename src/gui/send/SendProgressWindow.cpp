// The progress window of a list send and the thread that runs the job.
#include "send/SendProgressWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/Text1252.h"
#include "platform/FileUtils.h"

namespace brevora {

namespace {

// Rounds to whole seconds, then picks a unit. Under a minute it shows seconds. Under an hour it
// rounds minutes up, so 61 s gives (61+59)/60 = 2 min. From an hour on it truncates the minutes:
// 3725 s gives 1 h 2 min.
QString Duration(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  if (total < 60) return SendProgressWindow::tr("%1 s").arg(total);
  if (total < 3600) return SendProgressWindow::tr("%1 min").arg((total + 59) / 60);
  return SendProgressWindow::tr("%1 h %2 min").arg(total / 3600).arg((total % 3600) / 60);
}

}  // namespace

// Builds the widgets and seeds the counts from the service. It then starts the send right away, so
// the job runs as soon as the window exists.
SendProgressWindow::SendProgressWindow(std::shared_ptr<ListSendService> service, OpenedJob job, SenderAccount account,
                                       std::string password, QWidget* parent)
    : QWidget(parent, Qt::Window),
      service_(std::move(service)),
      job_(std::move(job)),
      account_(std::move(account)),
      password_(std::move(password)) {
  setObjectName("SendProgressWindow");
  heading_ = new QLabel(this);
  heading_->setWordWrap(true);
  counts_ = new QLabel(this);
  counts_->setObjectName("Counts");
  timeLeft_ = new QLabel(this);
  timeLeft_->setObjectName("TimeLeft");
  lastReply_ = new QLabel(this);
  lastReply_->setObjectName("LastReply");
  lastReply_->setTextFormat(Qt::PlainText);
  lastReply_->setWordWrap(true);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  bar_ = new QProgressBar(this);
  pause_ = new QPushButton(this);
  pause_->setObjectName("Pause");
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("Cancel");
  save_ = new QPushButton(this);
  save_->setObjectName("SaveSummary");
  save_->setEnabled(false);
  close_ = new QPushButton(this);
  close_->setObjectName("Close");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pause_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(bar_);
  layout->addWidget(counts_);
  layout->addWidget(timeLeft_);
  layout->addWidget(lastReply_);
  layout->addWidget(note_);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(520, 260);

  connect(pause_, &QPushButton::clicked, this, &SendProgressWindow::pauseClicked);
  connect(cancel_, &QPushButton::clicked, this, &SendProgressWindow::cancelClicked);
  connect(save_, &QPushButton::clicked, this, &SendProgressWindow::saveSummary);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  // Counts taken before the first progress report, so a resumed job shows what was already sent
  // instead of zeros.
  last_.counts = service_->Counts(job_);
  retranslate();
  start();
}

// Raising stop_ makes Run return after the mail in hand. Joining waits for it, so the thread never
// touches a destroyed window.
SendProgressWindow::~SendProgressWindow() {
  stop_ = true;
  join();
}

void SendProgressWindow::join() {
  if (worker_.joinable()) worker_.join();
}

// Joins any previous thread first. It resets stop_ and finished_ before the new thread can read
// them, since a pause leaves stop_ true. Start is used both at construction and for "Fortsetzen".
void SendProgressWindow::start() {
  join();
  stop_ = false;
  finished_ = false;
  state_ = State::Running;
  showState();
  QPointer<SendProgressWindow> self(this);
  SendControl control;
  control.stop = &stop_;
  // Runs on the worker thread. A queued call carries a copy of the progress to the window thread.
  // The QPointer check drops it if the window is gone by then.
  control.progress = [self](const SendProgress& progress) {
    QMetaObject::invokeMethod(
        self.data(), [self, progress] { if (self) self->showProgress(progress); }, Qt::QueuedConnection);
  };
  // The window outlives the thread: its destructor stops and joins it.
  worker_ = std::thread([this, self, control] {
    const JobResult result = service_->Run(job_, account_, password_, control);
    // Posted like the progress reports, so runEnded always runs on the window thread after every
    // earlier report.
    QMetaObject::invokeMethod(this, [self, result] { if (self) self->runEnded(result); }, Qt::QueuedConnection);
  });
}

void SendProgressWindow::showProgress(const SendProgress& progress) {
  last_ = progress;
  showState();
}

// Only a pause that Run honoured with Stopped keeps the job, password and thread setup for
// resuming. A cancel, a break, or a job that completed while pausing all end it here.
void SendProgressWindow::runEnded(const JobResult& result) {
  join();
  finished_ = true;
  result_ = result;
  last_.counts = result.counts;
  if (state_ == State::Pausing && result.end == JobEnd::Stopped) {
    state_ = State::Paused;
  } else {
    endJob();
  }
  showState();
}

// Reached from runEnded or from cancelling a paused job, when no thread is running. The password
// bytes are overwritten before clearing.
void SendProgressWindow::endJob() {
  state_ = State::Ended;
  // The password is not kept beyond the send.
  password_.assign(password_.size(), '\0');
  password_.clear();
  // This window does not go on with the job; the summary stays readable.
  service_->ReleaseJob(job_);
  emit ended();
}

// Paused resumes with a new thread on the same job. Running only raises stop_; the switch to
// Paused comes later in runEnded. Other states do nothing.
void SendProgressWindow::pauseClicked() {
  if (state_ == State::Paused) {
    start();
  } else if (state_ == State::Running) {
    state_ = State::Pausing;
    stop_ = true;
    showState();
  }
}

// A paused job has no thread, so it ends at once. Otherwise the state becomes Cancelling, and
// runEnded will call endJob because the state is no longer Pausing.
void SendProgressWindow::cancelClicked() {
  if (state_ == State::Paused) {
    endJob();
  } else if (state_ == State::Running || state_ == State::Pausing) {
    state_ = State::Cancelling;
    stop_ = true;
  }
  showState();
}

// An empty file name means the user dismissed the dialog. A failed write is shown as an error;
// nothing is retried.
void SendProgressWindow::saveSummary() {
  FileRequest request;
  request.caption = tr("Zusammenfassung speichern");
  request.fileName = QStringLiteral("Versand.csv");
  request.filter = tr("CSV-Dateien (*.csv)");
  request.defaultSuffix = QStringLiteral("csv");
  const QString file = Dialogs().saveFile(this, request);
  if (file.isEmpty()) return;
  if (const Outcome written = WriteFileAtomically(ToPath(file), SummaryCsv(service_->Rows(job_))); !written) {
    MessageRequest message;
    message.text = FailureText(written);
    message.icon = MessageIcon::Error;
    Dialogs().message(this, message);
  }
}

// Skipped rows are left out of the bar. With 3 sent, 1 failed and 6 left, the range is 0..10 and
// the value 4. The range is at least 1, since QProgressBar shows 0..0 as a busy indicator.
void SendProgressWindow::showState() {
  const JobStateCounts& c = last_.counts;
  const std::size_t total = c.sent + c.failed + c.Left();
  bar_->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
  bar_->setValue(static_cast<int>(c.sent + c.failed));
  counts_->setText(tr("Gesendet: %1    Fehlgeschlagen: %2    Offen: %3    Übersprungen: %4")
                       .arg(c.sent)
                       .arg(c.failed)
                       .arg(c.Left())
                       .arg(c.skipped));
  lastReply_->setText(QString::fromStdString(last_.last));
  switch (state_) {
    case State::Running:
      heading_->setText(tr("Der Newsletter wird gesendet. Sie können Brevora schließen; der Versand läuft in diesem "
                           "Fenster weiter."));
      // The time left changes only while running. In Pausing or Cancelling the last estimate stays
      // shown.
      timeLeft_->setText(tr("Verbleibende Zeit: etwa %1").arg(Duration(last_.secondsLeft)));
      break;
    case State::Pausing:
    case State::Cancelling:
      heading_->setText(tr("Die Mail, die gerade übergeben wird, geht noch hinaus …"));
      break;
    case State::Paused:
      heading_->setText(tr("Der Versand ist angehalten."));
      timeLeft_->clear();
      break;
    case State::Ended: {
      timeLeft_->clear();
      // Rows still left after a normal end mean the user cancelled. The journal keeps them for a
      // later send of the same list and template.
      if (result_.end == JobEnd::Broken)
        heading_->setText(tr("Der Versand wurde unterbrochen: %1").arg(QString::fromStdString(result_.reason)));
      else if (c.Left() > 0)
        heading_->setText(tr("Der Versand wurde abgebrochen. Wenn Sie dieselbe Liste mit derselben Vorlage wieder "
                             "senden, geht er weiter."));
      else
        heading_->setText(tr("Fertig: %1 gesendet, %2 fehlgeschlagen, %3 übersprungen.")
                              .arg(c.sent)
                              .arg(c.failed)
                              .arg(c.skipped));
      break;
    }
  }
  pause_->setText(state_ == State::Paused ? tr("Fortsetzen") : tr("Pause"));
  // Pause is off while a stop is pending. Cancel stays on during Pausing so a pause can become a
  // cancel.
  pause_->setEnabled(state_ == State::Running || state_ == State::Paused);
  cancel_->setEnabled(state_ == State::Running || state_ == State::Paused || state_ == State::Pausing);
  save_->setEnabled(state_ == State::Ended || state_ == State::Paused);
  close_->setEnabled(state_ == State::Ended || state_ == State::Paused);
}

// The pause button's text is set in showState, not here, because it depends on the state.
void SendProgressWindow::retranslate() {
  // Its own title: it stays open beside the list window, and the task bar tells them apart.
  setWindowTitle(tr("Versand an die Liste"));
  note_->setText(tr("Jede Mail wird erst als gesendet vermerkt, wenn der Server sie angenommen hat. Bricht der "
                    "Versand ab (Absturz, Stromausfall), bietet Brevora beim nächsten Start an, ihn fortzusetzen; "
                    "höchstens die eine Mail, die gerade übergeben wurde, kann dann doppelt ankommen."));
  cancel_->setText(tr("Abbrechen"));
  save_->setText(tr("Zusammenfassung als CSV …"));
  close_->setText(tr("Schließen"));
  showState();
}

void SendProgressWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QWidget::changeEvent(event);
}

// Closing is refused in Running, Pausing and Cancelling, so the thread never outlives visible
// control of it.
void SendProgressWindow::closeEvent(QCloseEvent* event) {
  // A running send is stopped by its buttons only: closing must not lose track of it.
  if (state_ != State::Ended && state_ != State::Paused) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace brevora
