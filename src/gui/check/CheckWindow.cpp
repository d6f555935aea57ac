// The check window: the snapshot of the newsletter, the worker thread, the list of findings
// and what each finding's buttons do.
#include "check/CheckWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "check/CheckPromptList.h"
#include "check/NewsletterPlaces.h"
#include "common/DialogService.h"
#include "common/FailureText.h"
#include "common/Text1252.h"
#include "document/NewsletterSession.h"
#include "editing/PictureChooser.h"
#include "editing/ResizeForm.h"
#include "mailweb/MailWeb.h"
#include "picture/JpegImage.h"
#include "picture/PictureImport.h"
#include "picture/PictureScaler.h"
#include "platform/AppPaths.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Lets a finding wrap inside a long path or address too: word wrapping alone breaks only at
// blanks, and a picture's path or a web address has none. Invisible break chances go after
// each separator, and into every long run without one.
class WrapAnywhereDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // As high as the text needs at its column's width: the view itself asks without a width.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Starts from the style's own hint and only ever raises the height, so a short finding keeps
    // the usual row height.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Without a tree view as parent there is no column width to measure against, so the base hint
    // stands.
    const auto* view = qobject_cast<const QTreeView*>(parent());
    if (!view) return size;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // An icon takes its width plus 8 pixels of the column, and 12 more pixels are kept for
    // margins. With a 220-pixel column and a 16-pixel icon the text gets 220 - 24 - 12 = 184
    // pixels. However narrow the column, it never gets less than 40.
    const int iconRoom = item.features & QStyleOptionViewItem::HasDecoration ? item.decorationSize.width() + 8 : 0;
    const int width = std::max(40, view->columnWidth(index.column()) - iconRoom - 12);
    // The text here already carries the break chances from initStyleOption, so the measured height
    // matches the wrapped text; 100000 is only a height that never limits the wrap.
    const QRect needed = item.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, item.text);
    size.setHeight(std::max(size.height(), needed.height() + 6));
    return size;
  }

 protected:
  // The base delegate's painting and this class's sizeHint both take the text from here, so the
  // text drawn and the text measured are the same.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = WithBreakChances(option->text);
  }

 private:
  // Example: "C:\Bilder\foto.jpg" gets a break after the colon, after each backslash and after the
  // dot. A 30-letter run without separators gets one after its 24th letter, and then the count
  // starts again. Blanks reset the count too, since word wrapping already breaks there.
  static QString WithBreakChances(const QString& text) {
    constexpr QChar kBreak(0x200B);  // zero width space
    constexpr int kLongestRun = 24;
    QString out;
    // Room is reserved for roughly one added break per eight characters.
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
      out.append(c);
      run = c.isSpace() ? 0 : run + 1;
      if (QStringLiteral("/\\.-_?&=,;:").contains(c) || run >= kLongestRun) {
        out.append(kBreak);
        run = 0;
      }
    }
    return out;
  }
};

// Each run of the check has its number; results of an earlier run that arrive late are dropped.
int gRunNumber = 0;

// Rounds up, so any part of a kilobyte counts: 1 byte gives 1, 1024 gives 1, 1025 gives 2, and 0
// gives 0.
QString Kilobytes(std::int64_t bytes) { return QString::number((bytes + 1023) / 1024); }

// Only these two kinds can be fixed by scaling, and only at places whose picture can be swapped.
// This decides both whether the scale button is enabled and whether scaleSelected acts at all.
bool IsPictureSizeFinding(const CheckFinding& f) {
  return (f.kind == FindingKind::PictureHeavy || f.kind == FindingKind::PictureTooWide) &&
         NewsletterPlaces::CanReplacePicture(f.where.place);
}

// The network library's English cause, in the interface language where it is a common one.
QString NetworkCause(const std::string& detail) {
  // Compared with the library's exact English sentences; any other cause is shown unchanged.
  if (detail == "Timeout was reached") return CheckWindow::tr("keine Antwort in der Wartezeit");
  if (detail == "Couldn't resolve host name") return CheckWindow::tr("Server unbekannt");
  if (detail == "Couldn't connect to server") return CheckWindow::tr("Verbindung abgelehnt");
  return QString::fromStdString(detail);
}

// A picture re-encoded at the quality of the size dialog, for a heavy picture that needs no
// smaller width.
PictureStatus Recompress(const fs::path& file, int quality) {
  // Each step runs only while the previous one succeeded, so the returned status carries the first
  // failure: reading, decoding as JPEG, encoding or writing.
  std::string bytes;
  PictureStatus status = ReadPictureBytes(file, bytes);
  Bitmap24 bitmap;
  if (status.ok()) status = DecodeJpeg(bytes, bitmap);
  std::string jpeg;
  if (status.ok()) status = EncodeJpeg(bitmap, quality, jpeg);
  if (status.ok()) {
    // The re-encoded bytes replace the file through WriteFileAtomically; a failed write becomes a
    // WriteFailed status with the failure's sentence.
    if (const Outcome written = WriteFileAtomically(file, jpeg); !written)
      status = PictureStatus::Failed(PictureProblem::WriteFailed, FailureSentence(written));
  }
  return status;
}

}  // namespace

RequestOptions& CheckWindow::Options() {
  // One set of time limits serves the whole program and every check window. startCheck copies it
  // for each run, so a change affects only later runs.
  static RequestOptions options;
  return options;
}

CheckWindow::CheckWindow(NewsletterPlaces& places, Mode mode, QWidget* parent)
    : QDialog(parent), places_(places), mode_(mode) {
  setObjectName(QStringLiteral("CheckWindow"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Before a send the window blocks the program until the user goes on or stops; as a tool it is
  // not modal.
  setModal(mode == Mode::BeforeDelivery);
  resize(760, 440);

  intro_ = new QLabel(this);
  intro_->setWordWrap(true);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("SummaryLabel"));
  QFont bold = summary_->font();
  bold.setBold(true);
  summary_->setFont(bold);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("RequestProgress"));
  progress_->setTextVisible(true);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("FindingList"));
  // Column 0 names the place and column 1 the finding. Each row's UserRole data in column 0 is its
  // index in findings_.
  list_->setColumnCount(2);
  list_->setRootIsDecorated(false);
  // Long findings (a picture's file name, an address) wrap instead of running off the edge.
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setItemDelegate(new WrapAnywhereDelegate(list_));
  list_->setAlternatingRowColors(true);
  list_->header()->setStretchLastSection(true);
  list_->setColumnWidth(0, 220);
  // Row heights depend on column widths through the delegate's sizeHint, so resizing a column lays
  // the rows out again.
  connect(list_->header(), &QHeaderView::sectionResized, list_, &QTreeView::doItemsLayout);
  // Activation, by double click or Enter, goes straight to the finding's place.
  connect(list_, &QTreeWidget::itemActivated, this, [this] { goToSelected(); });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });

  goTo_ = new QPushButton(this);
  goTo_->setObjectName(QStringLiteral("GoToButton"));
  connect(goTo_, &QPushButton::clicked, this, &CheckWindow::goToSelected);
  scale_ = new QPushButton(this);
  scale_->setObjectName(QStringLiteral("ScaleButton"));
  connect(scale_, &QPushButton::clicked, this, &CheckWindow::scaleSelected);
  recheck_ = new QPushButton(this);
  recheck_->setObjectName(QStringLiteral("RecheckButton"));
  // Recheck runs a whole new check, which drops the current findings and any run still going.
  connect(recheck_, &QPushButton::clicked, this, &CheckWindow::startCheck);
  close_ = new QPushButton(this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  // Close rejects and Continue accepts; both go through done(), which stops the worker first.
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  continue_ = new QPushButton(this);
  continue_->setObjectName(QStringLiteral("ContinueButton"));
  connect(continue_, &QPushButton::clicked, this, &QDialog::accept);
  dontAsk_ = new QCheckBox(this);
  dontAsk_->setObjectName(QStringLiteral("DontAskCheck"));
  const bool beforeDelivery = mode == Mode::BeforeDelivery;
  // Continue and the don't-ask box only mean something before a send, so the tool window hides
  // them.
  continue_->setVisible(beforeDelivery);
  dontAsk_->setVisible(beforeDelivery);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(goTo_);
  buttons->addWidget(scale_);
  buttons->addWidget(recheck_);
  buttons->addStretch(1);
  buttons->addWidget(continue_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro_);
  layout->addWidget(summary_);
  layout->addWidget(progress_);
  layout->addWidget(list_, 1);
  layout->addWidget(dontAsk_);
  layout->addLayout(buttons);
  // Texts are set only in retranslate, which changeEvent calls again when the language changes.
  retranslate();
  updateButtons();
}

CheckWindow::~CheckWindow() { cancelWorker(); }

void CheckWindow::retranslate() {
  setWindowTitle(tr("Newsletter prüfen"));
  intro_->setText(mode_ == Mode::BeforeDelivery
                      ? tr("Vor dem Versand wird der Newsletter geprüft. Doppelklicken Sie auf einen Hinweis, um "
                           "die Stelle zu öffnen.")
                      : tr("Was beim Versand schiefgehen würde. Doppelklicken Sie auf einen Hinweis, um die Stelle "
                           "zu öffnen."));
  list_->setHeaderLabels({tr("Stelle"), tr("Hinweis")});
  goTo_->setText(tr("Zur Stelle"));
  scale_->setText(tr("Bild verkleinern …"));
  recheck_->setText(tr("Erneut prüfen"));
  close_->setText(mode_ == Mode::BeforeDelivery ? tr("Abbrechen") : tr("Schließen"));
  continue_->setText(tr("Trotzdem fortfahren"));
  dontAsk_->setText(tr("Für diese Vorlage nicht mehr fragen"));
  // While running, the progress text is rebuilt from the stored counts. finish leaves the bar at
  // its maximum, and that state marks a finished check whose label needs translating.
  if (running()) {
    showProgress(requestsDone_, requestsTotal_);
  } else if (progress_->value() == progress_->maximum()) {
    progress_->setFormat(tr("Prüfung abgeschlossen"));
  }
  // Each row keeps its index into findings_, so its texts are rebuilt from its finding in the new
  // language.
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    const CheckFinding& f = findings_[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
    item->setText(0, NewsletterPlaces::PlaceText(f.where));
    item->setText(1, FindingText(f));
  }
  updateSummary();
}

void CheckWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QDialog::changeEvent(event);
}

void CheckWindow::done(int result) {
  // The worker is stopped first, so no late result reaches a window that has closed.
  cancelWorker();
  if (result == QDialog::Accepted && mode_ == Mode::BeforeDelivery && dontAsk_->isChecked()) {
    NewsletterSession& session = places_.session();
    // A template that was never saved is named by its working file.
    const fs::path templateFile = session.saveFileName.empty() ? session.workingFile : session.saveFileName;
    // Only accepting with the box checked turns the prompt off for this template. If that setting
    // cannot be stored, a warning is shown, but the dialog still closes with the result.
    const Outcome kept = TurnCheckPromptOff(CheckPromptListFile(session.paths().UserDataDir), templateFile);
    if (!kept) {
      MessageRequest request;
      request.caption = tr("Newsletter prüfen");
      request.text = tr("Die Einstellung kann nicht gespeichert werden: %1").arg(FailureText(kept));
      request.icon = MessageIcon::Warning;
      Dialogs().message(this, request);
    }
  }
  QDialog::done(result);
}

void CheckWindow::cancelWorker() {
  // Nothing to do when no check is running, as after finish or before the first start.
  if (!worker_) return;
  cancel_->store(true);
  worker_->wait();  // the requests notice the cancel within a tenth of a second
  delete worker_;
  worker_ = nullptr;
  // Raising the run number drops every result the stopped worker had posted but the event loop had
  // not yet run.
  ++gRunNumber;
}

void CheckWindow::startCheck() {
  // A check still running is stopped and its results dropped before the list is cleared.
  cancelWorker();
  findings_.clear();
  list_->clear();
  requestsDone_ = requestsTotal_ = 0;

  // The compose input holds the blocks' bytes: the worker checks this snapshot, whatever the
  // program writes meanwhile.
  places_.storeBlockEditor();
  // The snapshot is taken after storeBlockEditor, so it holds the block editor's latest changes.
  const ComposeInput compose = ComposeInputOf(places_.session());
  CheckInput input = ReadCheckInput(compose);

  // After cancelWorker's increment this number is new, so anything an earlier run still posts no
  // longer matches gRunNumber.
  const int run = ++gRunNumber;
  // Each run gets a fresh flag. The worker holds its own shared pointer, so its flag stays alive
  // even after the next run replaces cancel_.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  auto cancel = cancel_;
  // Copied, so the worker never reads the shared options while they are being changed.
  const RequestOptions options = Options();
  worker_ = QThread::create([this, run, cancel, options, input = std::move(input)] {
    // Every result goes back through the event loop and runs on the window's thread. It runs only
    // if no newer run has started and this run was not cancelled meanwhile.
    auto post = [this, run](auto work) {
      QMetaObject::invokeMethod(
          this,
          [this, run, work] {
            if (run == gRunNumber) work();
          },
          Qt::QueuedConnection);
    };
    // The content checks come first and are shown at once, with the address count as the progress
    // total; the slow web requests follow.
    const std::vector<CheckFinding> content = CheckContent(input);
    const std::vector<AddressToRequest> addresses = AddressesToRequest(input);
    post([this, content, total = addresses.size()] {
      addFindings(content);
      showProgress(0, total);
    });
    // The progress callback runs on the worker thread and only posts; RequestAddresses is handed
    // the cancel flag.
    const std::vector<CheckFinding> web =
        mailweb::RequestAddresses(addresses, options, [&](std::size_t done, std::size_t total) {
          post([this, done, total] { showProgress(done, total); });
        }, cancel.get());
    // A cancelled run posts neither its web findings nor finish; cancelWorker has already dropped
    // it.
    if (cancel->load()) return;
    post([this, web] {
      addFindings(web);
      finish();
    });
  });
  worker_->start();
  // running() is true from here on, so the summary says the check is under way.
  updateSummary();
  updateButtons();
}

void CheckWindow::addFindings(const std::vector<CheckFinding>& findings) {
  const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (const CheckFinding& f : findings) {
    auto* item = new QTreeWidgetItem(list_);
    // The index is set before push_back, so it is the position the finding is about to take.
    item->setData(0, Qt::UserRole, static_cast<int>(findings_.size()));
    item->setIcon(0, icon);
    findings_.push_back(f);
    item->setText(0, NewsletterPlaces::PlaceText(f.where));
    item->setText(1, FindingText(f));
    // The tool tip adds the full subject, such as a picture's whole path that column 1 shortens to
    // its file name.
    item->setToolTip(1, item->text(1) + QStringLiteral("\n") + FromCp1252(f.subject));
  }
  // The first row is selected only when nothing is, so a later batch does not move the user's
  // selection.
  if (!list_->currentItem() && list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  updateSummary();
}

void CheckWindow::showProgress(std::size_t done, std::size_t total) {
  requestsDone_ = done;
  requestsTotal_ = total;
  // With no addresses the total is 0, and a range of 0 to 0 would turn the bar into a busy
  // indicator. The maximum is therefore at least 1, so "0 of 0" shows an empty bar.
  progress_->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
  progress_->setValue(static_cast<int>(done));
  progress_->setFormat(tr("Links und Bildadressen: %1 von %2 geprüft").arg(done).arg(total));
  updateSummary();
}

void CheckWindow::finish() {
  // The worker posted this call as its last step, so the wait is brief; afterwards running() is
  // false.
  if (worker_) {
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
  }
  // A range of 0 to 1 at value 1 is the finished state that retranslate recognises.
  progress_->setRange(0, 1);
  progress_->setValue(1);
  progress_->setFormat(tr("Prüfung abgeschlossen"));
  updateSummary();
  updateButtons();
  // Emitted before the automatic accept below, while the findings are complete.
  emit checkFinished();
  // Before a send nothing to report means nothing to ask.
  if (mode_ == Mode::BeforeDelivery && findings_.empty() && isVisible()) accept();
}

void CheckWindow::updateSummary() {
  const int count = static_cast<int>(findings_.size());
  // %n picks the interface language's plural form for the number of findings.
  if (running()) {
    summary_->setText(tr("Der Newsletter wird geprüft … bisher %n Hinweis(e)", nullptr, count));
  } else if (count == 0) {
    summary_->setText(tr("Keine Probleme gefunden."));
  } else {
    summary_->setText(tr("%n Hinweis(e) – bitte vor dem Versand ansehen.", nullptr, count));
  }
}

void CheckWindow::updateButtons() {
  const CheckFinding* f = selectedFinding();
  // A finding about the whole newsletter has no field to go to: show() only selects the block page
  // for it and returns no field.
  goTo_->setEnabled(f && f->where.place != FixPlace::Newsletter);
  scale_->setEnabled(f && IsPictureSizeFinding(*f));
  // Rechecking is possible at any time; startCheck stops a run that is still going.
  recheck_->setEnabled(true);
}

const CheckFinding* CheckWindow::selectedFinding() const {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item) return nullptr;
  const int index = item->data(0, Qt::UserRole).toInt();
  // The index is checked against findings_, so a row without a matching finding gives no
  // selection.
  return index >= 0 && index < static_cast<int>(findings_.size()) ? &findings_[static_cast<std::size_t>(index)] : nullptr;
}

void CheckWindow::goToSelected() {
  const CheckFinding* f = selectedFinding();
  if (!f) return;
  const FixLocation where = f->where;
  // Before a send the user stops to fix it; the tool window stays open beside the program.
  if (mode_ == Mode::BeforeDelivery) reject();
  // show() selects the page and focuses the field. The window moves aside only if it is still
  // showing, which is the tool mode, and only when a field came back.
  QWidget* field = places_.show(where);
  if (isVisible() && field) keepClearOf(field);
}

void CheckWindow::keepClearOf(const QWidget* field) {
  // The field's rectangle in screen coordinates, so it can be compared with the window's frame.
  const QRect target(field->mapToGlobal(QPoint(0, 0)), field->size());
  const QRect frame = frameGeometry();
  // A window that does not cover the field stays where it is.
  if (!frame.intersects(target)) return;
  const QScreen* screen = field->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Beside the field where there is room (right, left, below, above), else where the window
  // covers the least of it; the window keeps its size.
  const int gap = 12;
  // Each candidate keeps one of the frame's coordinates, so the window only slides sideways, or up
  // and down.
  const QPoint candidates[] = {
      {target.right() + gap, frame.top()},
      {target.left() - gap - frame.width(), frame.top()},
      {frame.left(), target.bottom() + gap},
      {frame.left(), target.top() - gap - frame.height()},
  };
  QPoint best = frame.topLeft();
  // The current overlap is the mark to beat: a candidate is taken only if it covers strictly less,
  // so with no better place the window stays put.
  int bestCover = (frame & target).width() * (frame & target).height();
  for (QPoint corner : candidates) {
    // Candidates are pulled onto the screen's available area. The max keeps the upper bound at
    // least the lower one, as std::clamp needs, when the window is wider or higher than that area.
    // In that case the window sits at the area's left or top edge.
    corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - frame.width())));
    corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    const QRect moved(corner, frame.size());
    const QRect covered = moved & target;
    const int cover = covered.isEmpty() ? 0 : covered.width() * covered.height();
    // Example: a 760-wide frame over a field from x 300 to 699 tries x 711 first. On a 1920-wide
    // area that fits (at most 1159), covers nothing and is kept.
    if (cover < bestCover) {
      best = corner;
      bestCover = cover;
    }
    // The first candidate that covers nothing ends the search, in the order right, left, below,
    // above.
    if (cover == 0) break;
  }
  // move() places the frame's corner, as frameGeometry measures it.
  move(best);
}

void CheckWindow::scaleSelected() {
  const CheckFinding* f = selectedFinding();
  if (!f || !IsPictureSizeFinding(*f)) return;
  // After a successful replacement the whole check runs again, so the list shows whether the new
  // picture still causes a finding.
  if (scalePicture(*f)) startCheck();
}

bool CheckWindow::scalePicture(const CheckFinding& finding) {
  NewsletterSession& session = places_.session();
  // The finding's subject is the picture's local path.
  const fs::path source(LocalPathText(finding.subject));
  const std::string importFolder = PictureImportFolder(session.paths());
  const QString imagesDir = FromCp1252(importFolder);
  // The picture is scaled as a copy in the picture folder: the original may be the user's
  // own file or a shipped picture that other templates use.
  const ImportedPicture imported = ImportPicture(source, importFolder);
  // One error message serves both import and scaling failures; only its text differs.
  MessageRequest problem;
  problem.caption = tr("Fehler");
  problem.icon = MessageIcon::Error;
  if (!imported.status.ok()) {
    problem.text = PictureChooser::ProblemText(imported.status, FromCp1252(finding.subject), imagesDir);
    Dialogs().message(this, problem);
    return false;
  }
  TResizeForm form(this);
  form.prepareForShowing();
  const int width = PictureWidth(imported.copy);
  // Prefilled with the picture's width, capped at the page width. A width above kPageWidth gives
  // kPageWidth, a narrower one stays as it is, and an unknown width (0 or less) gives kPageWidth.
  form.widthEdit()->setText(QString::number(std::min(width > 0 ? width : kPageWidth, kPageWidth)));
  // A failure to remove the unused copy is not reported.
  std::error_code ignored;
  // Cancelling the size dialog removes the copy again.
  if (Dialogs().exec(&form) != QDialog::Accepted) {
    fs::remove(imported.copy, ignored);
    return false;
  }
  ScaleResult result = ScalePicture(imported.copy, form.pictureWidth(), form.quality(), form.smoothing());
  // A heavy picture that is narrow enough already only gets the dialog's quality.
  if (result.status.ok() && !result.scaled) result.status = Recompress(imported.copy, form.quality());
  // On any failure the copy is removed and the newsletter keeps the picture it had.
  if (!result.status.ok()) {
    fs::remove(imported.copy, ignored);
    problem.text = PictureChooser::ProblemText(result.status, FromCp1252(finding.subject), imagesDir);
    Dialogs().message(this, problem);
    return false;
  }
  // Only now does the newsletter point at the scaled copy; the original file is never written.
  places_.replacePicture(finding.where, imported.copy.string());
  return true;
}

bool CheckWindow::CheckBeforeDelivery(NewsletterPlaces& places, QWidget* parent) {
  NewsletterSession& session = places.session();
  const fs::path templateFile = session.saveFileName.empty() ? session.workingFile : session.saveFileName;
  // With the prompt turned off for this template, the action goes on without any check.
  if (IsCheckPromptOff(CheckPromptListFile(session.paths().UserDataDir), templateFile)) return true;
  CheckWindow window(places, Mode::BeforeDelivery, parent);
  // The check starts before the dialog is shown, and its results arrive through the dialog's own
  // event loop.
  window.startCheck();
  // True only through Continue or the automatic accept when nothing was found. The window's
  // destructor stops any check still running.
  return Dialogs().exec(&window) == QDialog::Accepted;
}

QString CheckWindow::FindingText(const CheckFinding& f) {
  QString subject = FromCp1252(f.subject);
  // A local picture is named by its file name; the whole path is in the tool tip.
  const bool localPicture = f.kind == FindingKind::PictureMissing || f.kind == FindingKind::PictureNotPicture ||
                            f.kind == FindingKind::PictureTooWide || f.kind == FindingKind::PictureHeavy ||
                            f.kind == FindingKind::PictureOutside;
  // Falls back to the whole subject when it has no file name part.
  if (localPicture && !FileNamePart(f.subject).empty()) subject = FromCp1252(FileNamePart(f.subject));
  switch (f.kind) {
    case FindingKind::LinkUnreachable:
      return tr("Die Adresse %1 antwortet nicht (%2).").arg(subject, NetworkCause(f.detail));
    case FindingKind::LinkBroken:
      // A 404 gets its own sentence; any other status code is shown by its number.
      return f.value == 404 ? tr("Die Seite %1 gibt es nicht (Fehler 404).").arg(subject)
                            : tr("Die Adresse %1 meldet den Fehler %2.").arg(subject).arg(f.value);
    case FindingKind::LinkCertificate:
      return tr("Das Zertifikat von %1 ist ungültig; Leser sehen eine Sicherheitswarnung.").arg(subject);
    case FindingKind::LinkInsecure:
      return tr("%1 ist unverschlüsselt (http), obwohl die Seite auch über https erreichbar ist.").arg(subject);
    case FindingKind::LinkInvalid:
      return tr("„%1“ ist keine vollständige Web-Adresse (es fehlt http:// oder https://).").arg(subject);
    case FindingKind::MailAddressInvalid:
      return tr("„%1“ ist keine gültige E-Mail-Adresse.").arg(subject);
    case FindingKind::PictureMissing:
      return tr("Die Bilddatei %1 fehlt.").arg(subject);
    case FindingKind::PictureNotPicture:
      return tr("Die Datei %1 ist kein Bild (JPEG, PNG oder GIF).").arg(subject);
    case FindingKind::PictureTooWide:
      return tr("Das Bild %1 ist %2 Pixel breit, breiter als der 600 Pixel breite Newsletter.").arg(subject).arg(f.value);
    case FindingKind::PictureHeavy:
      return tr("Das Bild %1 ist %2 KB groß (mehr als 200 KB) und lädt langsam.").arg(subject, Kilobytes(f.value));
    case FindingKind::PictureAddressBroken:
      return tr("Das Bild %1 lädt nicht aus dem Internet.").arg(subject);
    case FindingKind::AddressNotChecked:
      // A nonzero value is the limit on addresses that was exceeded; zero means the time for the
      // check ran out.
      return f.value ? tr("Die Adresse %1 wurde nicht geprüft: Der Newsletter hat mehr als %2 Adressen.")
                           .arg(subject)
                           .arg(f.value)
                     : tr("Die Adresse %1 wurde nicht geprüft: Die Zeit für die Prüfung war um.").arg(subject);
    case FindingKind::HtmlTooLarge:
      return tr("Der HTML-Text ist %1 KB groß; Gmail kürzt Mails über 102 KB.").arg(Kilobytes(f.value));
    case FindingKind::MailTooLarge:
      return tr("Die Mail wird etwa %1 KB groß (mehr als 5 MB).").arg(Kilobytes(f.value));
    case FindingKind::SubjectEmpty:
      return tr("Der Betreff ist leer.");
    case FindingKind::SubjectTooLong:
      return tr("Der Betreff hat %1 Zeichen; mehr als 60 werden oft abgeschnitten.").arg(f.value);
    case FindingKind::UnsubscribeMissing:
      return tr("Der Newsletter hat keinen Abmelde-Link.");
    case FindingKind::ImprintMissing:
      return tr("Der Newsletter hat kein Impressum (in Deutschland Pflicht).");
    case FindingKind::ContactMissing:
      return tr("Der Newsletter nennt keine Kontakt-Adresse (in Deutschland Pflicht).");
    case FindingKind::BlockNewHeadline:
      return tr("Die Meldung hat noch keine eigene Überschrift.");
    case FindingKind::BlockNoText:
      return tr("Die Meldung hat keinen Text.");
    case FindingKind::VagueLinkText:
      return tr("Der Linktext „%1“ sagt nicht, wohin der Link führt.").arg(subject);
    case FindingKind::PlaceholderWrong:
      return tr("„%1“ ist kein Platzhalter; richtig ist „$ANREDE $NAME“.").arg(subject);
    case FindingKind::PictureOutside:
      return tr("Das Bild %1 liegt nicht in den Ordnern des Newsletters und wird mit ihm verschickt.").arg(subject);
    case FindingKind::PictureNotSent:
      return tr("Der Text zeigt die Datei %1 dieses Computers; keine E-Mail nimmt sie mit.").arg(subject);
    case FindingKind::ExternalPictures:
      return tr("Externe Bilder sind eingeschaltet: die E-Mail zeigt die Bilder von %1 statt sie mitzunehmen.")
          .arg(subject);
    case FindingKind::PlaceholderForList:
      return tr("„%1“ füllt nur der Serienversand aus; eine Einzelmail zeigt es so, wie es dasteht.").arg(subject);
    case FindingKind::ContrastLow:
      return tr("Die Farbe %1 hebt sich vom Hintergrund %2 zu wenig ab (Kontrast %3:1); gut lesbar ist Text ab 4,5:1, "
                "große Überschriften ab 3:1.")
          .arg(subject, FromCp1252(f.detail),
               QString::number(static_cast<double>(f.value) / 100, 'f', 2).replace('.', tr(",", "decimal separator")));
    case FindingKind::PictureNoAlt:
      // When the picture's alt text would come from the block headline, the message says that
      // headline is empty.
      return f.where.place == FixPlace::BlockHeadline
                 ? tr("Das Bild %1 hat keinen Ersatztext für Leser, die es nicht sehen: Es nimmt die Überschrift der "
                      "Meldung, und die ist leer.")
                       .arg(subject)
                 : tr("Das Bild %1 hat keinen Ersatztext (alt) für Leser, die es nicht sehen.").arg(subject);
  }
  // Reached only for a kind outside the switch's cases, which then gets empty text.
  return {};
}

}  // namespace brevora
