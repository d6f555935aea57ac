// The pages "Einzelmail senden" and "Serienmail Programm" of the main window's pager: they
// act when chosen, and the single-mail page says meanwhile that the mail is being made.
#pragma once

#include <QWidget>

class QLabel;

namespace brevora {

class DeliveryPage : public QWidget {
  Q_OBJECT
 public:
  // waitNote: show "Bitte warten..." (the single-mail page); the mass-mail page is empty.
  DeliveryPage(bool waitNote, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  QLabel* note_ = nullptr;
};

}  // namespace brevora
