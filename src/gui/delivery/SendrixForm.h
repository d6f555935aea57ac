// "Sendrix Programm wird gestartet": tells the user which file to open in the mass-mailing
// program, and how, before the program is started.
#pragma once

#include <QDialog>
#include <filesystem>

#include "platform/AppPaths.h"

class QLabel;
class QPushButton;

namespace brevora {

class SendrixForm : public QDialog {
  Q_OBJECT
 public:
  SendrixForm(const TAppPaths& paths, const std::filesystem::path& handOffFile, QWidget* parent = nullptr);

  QLabel* folderLine() const { return label7_; }
  QLabel* fileLabel() const { return fileLabel_; }
  QPushButton* continueButton() const { return bitBtn1_; }
  QPushButton* cancelButton() const { return bitBtn2_; }

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void retranslate();

  QLabel* label6_;
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
  QLabel* label4_;
  QLabel* label5_;
  QLabel* label7_;
  QLabel* fileLabel_;
  QPushButton* bitBtn1_;
  QPushButton* bitBtn2_;
};

}  // namespace brevora
