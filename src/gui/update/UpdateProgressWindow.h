// The progress window of the update download: source, destination and file, a progress bar,
// the elapsed and remaining time with the kilobytes so far, and a cancel button that asks
// before the download is given up.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace brevora {

// Written by the download's thread, read by the window.
struct DownloadCounters {
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> total{0};
};

class UpdateProgressWindow : public QDialog {
  Q_OBJECT
 public:
  UpdateProgressWindow(const QString& source, const QString& destination, const QString& fileName,
                       std::shared_ptr<const DownloadCounters> counters, QWidget* parent);

  // "Elapsed: m.ss min, Remaining: m.ss min  (x of y Kb)" for the numbers given.
  static QString progressLine(qint64 elapsedMs, std::uint64_t done, std::uint64_t total);
  QString shownProgress() const;
  QPushButton* cancelButton() const { return cancel_; }
  // Closes the window when the download has ended, without asking.
  void finish();

 signals:
  // The user confirmed that the download is to be given up.
  void cancelConfirmed();

 public slots:
  void refresh();
  // Asks whether to give up the download; emits cancelConfirmed when the answer is yes.
  void askToCancel();

 protected:
  void reject() override;
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  QString source_;
  QString destination_;
  QString fileName_;
  std::shared_ptr<const DownloadCounters> counters_;
  QElapsedTimer clock_;
  QLabel* heading_;
  QLabel* step_;
  QLabel* sourceLine_;
  QLabel* destinationLine_;
  QLabel* fileLine_;
  QProgressBar* bar_;
  QLabel* progress_;
  QPushButton* cancel_;
  QTimer* timer_;
  bool finished_ = false;
};

}  // namespace brevora
