// The save prompt: "Do you want to save changes to your template file?" with Yes, Save as,
// No and Cancel; Escape gives a fifth answer of its own.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brevora {

class CloseForm : public QDialog {
  Q_OBJECT
 public:
  // The dialog's result codes. Escape (reject) gives Escaped.
  enum Result { Escaped = QDialog::Rejected, Yes = 10, SaveAs = 11, No = 12, Abort = 13 };

  explicit CloseForm(QWidget* parent = nullptr);
  void retranslate();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* question_;
  QPushButton* yes_;
  QPushButton* saveAs_;
  QPushButton* no_;
  QPushButton* abort_;
};

}  // namespace brevora
