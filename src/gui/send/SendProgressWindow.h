// The progress of a list send: sent, failed and left, the time left, pause and cancel, and
// at the end a summary that can be saved as CSV. A window of its own, without a parent: the
// send goes on when the main window is closed, and the program ends when this window does.
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

#include "send/ListSendService.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace brevora {

class SendProgressWindow : public QWidget {
  Q_OBJECT
 public:
  // Runs job at once on a thread of its own. resumedNote: what the window says about a job
  // that goes on after a break (empty for a new job).
  SendProgressWindow(std::shared_ptr<ListSendService> service, OpenedJob job, SenderAccount account,
                     std::string password, QWidget* parent = nullptr);
  ~SendProgressWindow() override;

  bool running() const { return worker_.joinable() && !finished_; }
  QPushButton* pauseButton() const { return pause_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* saveButton() const { return save_; }
  QLabel* countsLabel() const { return counts_; }
  const JobResult& result() const { return result_; }

 signals:
  // The job has ended (finished, cancelled or broken) and the summary is shown.
  void ended();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class State { Running, Pausing, Paused, Cancelling, Ended };
  void retranslate();
  void start();
  void join();
  void showProgress(const SendProgress& progress);
  void runEnded(const JobResult& result);
  // The window is done with the job: the password is forgotten and the job let go.
  void endJob();
  void pauseClicked();
  void cancelClicked();
  void saveSummary();
  void showState();

  std::shared_ptr<ListSendService> service_;
  OpenedJob job_;
  SenderAccount account_;
  std::string password_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  bool finished_ = false;
  State state_ = State::Running;
  JobResult result_;
  SendProgress last_;

  QLabel* heading_;
  QLabel* counts_;
  QLabel* timeLeft_;
  QLabel* lastReply_;
  QLabel* note_;
  QProgressBar* bar_;
  QPushButton* pause_;
  QPushButton* cancel_;
  QPushButton* save_;
  QPushButton* close_;
};

}  // namespace brevora
