// The dialog that asks for the address of a link put around the marked text. It keeps the
// address from one use to the next.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevora {

class LinkForm : public QDialog {
  Q_OBJECT
 public:
  explicit LinkForm(QWidget* parent = nullptr);

  QLineEdit* linkEdit() const { return linkEdit_; }
  QString address() const;
  void retranslate();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QLabel* heading_;
  QLabel* mailHint_;
  QLabel* webHint_;
  QLabel* linkLabel_;
  QLineEdit* linkEdit_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace brevora
