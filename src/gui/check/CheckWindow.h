// "Newsletter prüfen" / "Check newsletter": what will go wrong when the newsletter is sent,
// one line per finding, each leading to the place to fix it. The check runs on a worker
// thread (the web addresses take seconds), so the window and the program stay usable; heavy
// or too wide pictures can be scaled from here. Opened from the tool bar, and before every
// send, export and hand-off, where it lets the user go on or stop (and stop asking for the
// template).
#pragma once

#include <QDialog>
#include <atomic>
#include <memory>
#include <vector>

#include "check/AddressRequests.h"
#include "check/NewsletterCheck.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;

namespace brevora {

class NewsletterPlaces;

class CheckWindow : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Tool, BeforeDelivery };
  CheckWindow(NewsletterPlaces& places, Mode mode, QWidget* parent = nullptr);
  ~CheckWindow() override;

  // Runs the check before a send, export or hand-off: true when the action may go on (nothing
  // found, the user goes on anyway, or the check is turned off for this template).
  static bool CheckBeforeDelivery(NewsletterPlaces& places, QWidget* parent);

  // Stores the block editor, takes a snapshot of the newsletter and checks it in the background.
  void startCheck();
  bool running() const { return worker_ != nullptr; }
  const std::vector<CheckFinding>& findings() const { return findings_; }

  // Time limits of the web requests (tests shorten them).
  static RequestOptions& Options();

  QTreeWidget* findingList() const { return list_; }
  QLabel* summaryLabel() const { return summary_; }
  QPushButton* goToButton() const { return goTo_; }
  QPushButton* scaleButton() const { return scale_; }
  QPushButton* recheckButton() const { return recheck_; }
  QPushButton* continueButton() const { return continue_; }
  QCheckBox* dontAskCheck() const { return dontAsk_; }

  // Goes to the place of the selected finding (the window stays open beside the program).
  void goToSelected();
  // Moves the window off the field it has just shown, so that the user sees what to fix.
  void keepClearOf(const QWidget* field);
  // Scales a copy of the selected finding's picture with the size dialog and puts it in place.
  void scaleSelected();

  // The finding in the user's words, in the interface language.
  static QString FindingText(const CheckFinding& finding);

 signals:
  void checkFinished();

 protected:
  void changeEvent(QEvent* event) override;
  void done(int result) override;

 private:
  struct Progress;
  void retranslate();
  void cancelWorker();
  void addFindings(const std::vector<CheckFinding>& findings);
  void showProgress(std::size_t done, std::size_t total);
  void finish();
  void updateSummary();
  void updateButtons();
  const CheckFinding* selectedFinding() const;
  bool scalePicture(const CheckFinding& finding);

  NewsletterPlaces& places_;
  Mode mode_;
  std::vector<CheckFinding> findings_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  QThread* worker_ = nullptr;
  std::size_t requestsDone_ = 0;
  std::size_t requestsTotal_ = 0;

  QLabel* intro_;
  QLabel* summary_;
  QProgressBar* progress_;
  QTreeWidget* list_;
  QPushButton* goTo_;
  QPushButton* scale_;
  QPushButton* recheck_;
  QPushButton* close_;
  QPushButton* continue_;
  QCheckBox* dontAsk_;
};

}  // namespace brevora
