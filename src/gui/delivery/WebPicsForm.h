// "Bilderziel wählen - Schritt 4": the web address of the folder holding the uploaded
// pictures. Lists each exported picture under that address and checks in the background
// whether the web site answers for it.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "document/NewsletterDocument.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace brevora {

class WebPicsForm : public QDialog {
  Q_OBJECT
 public:
  enum class RowState { Checking, Reachable, Missing };

  WebPicsForm(Language language, QWidget* parent = nullptr);
  ~WebPicsForm() override;

  // The local folder the pictures were exported to; the rows are its pictures.
  void setPictureFolder(const QString& folder);
  QString address() const;

  QLineEdit* addressEdit() const { return edit1_; }
  QTableWidget* grid() const { return grid_; }
  QPushButton* continueButton() const { return continue_; }
  RowState rowState(int row) const;
  // Pause before the addresses are checked after typing; tests make it short.
  void setCheckDelay(int milliseconds);

 signals:
  // Every row's check has come back.
  void checksFinished();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void retranslate();
  void fillRows();
  void startChecks();
  void takeResult(int generation, int row, bool reachable);
  void showRowState(int row);
  void continueClicked();

  QLabel* label1_;
  QLabel* label2_;
  QLineEdit* edit1_;
  QTableWidget* grid_;
  QPushButton* continue_;
  QTimer* checkTimer_;
  QString folder_;
  QStringList pictures_;
  QList<RowState> states_;
  // Raised on every change of the address: checks of an older one end early and their
  // results are dropped.
  std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
  int pending_ = 0;
  QThreadPool checks_;
};

}  // namespace brevora
