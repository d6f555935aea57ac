// Shown when the mass-mailing program is not installed: offers the maker's product page, and
// sending the newsletter to a list from Brevora itself.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/AppPaths.h"

class QLabel;
class QPushButton;

namespace brevora {

class NoSendrixForm : public QDialog {
  Q_OBJECT
 public:
  // The result when the user chose to send the newsletter to a list from Brevora itself.
  static constexpr int kSendOwnList = 2;

  NoSendrixForm(const TAppPaths& paths, QWidget* parent = nullptr);

  // The maker's page about the mass-mailing program (from the maker's data).
  QString productPage() const { return productPage_; }
  QPushButton* viewButton() const { return bitBtn1_; }
  QPushButton* sendOwnListButton() const { return ownList_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  QString productPage_;
  QLabel* heading_;
  QLabel* text_;
  QLabel* picture_;
  QPushButton* bitBtn1_;
  QPushButton* ownList_;
};

}  // namespace brevora
