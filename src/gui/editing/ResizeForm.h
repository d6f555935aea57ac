// The size dialog offered after a block picture was chosen: the width to scale the picture
// down to, the JPEG quality and the smoothing strength. One dialog lives as long as the
// program, so the smoothing strength keeps its last position; width and quality start again
// at 150 and 80.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace brevora {

class TResizeForm : public QDialog {
  Q_OBJECT
 public:
  explicit TResizeForm(QWidget* parent = nullptr);

  // The width field back at 150 and the quality at 80, as before every showing.
  void prepareForShowing();

  // The confirmed width; valid after the dialog ended with OK.
  int pictureWidth() const { return width_; }
  int quality() const;
  int smoothing() const;

  QLineEdit* widthEdit() const { return widthEdit_; }
  QSlider* qualitySlider() const { return quality_; }
  QSlider* smoothingSlider() const { return smoothing_; }
  QLabel* qualityLabel() const { return qualityLabel_; }
  QPushButton* resizeButton() const { return resizeButton_; }
  QPushButton* keepButton() const { return keepButton_; }

  void retranslate();
  // A run-time message of this dialog by its key ("IDS_0", "IDS_1", ...), in the language
  // in force.
  static QString ids(const std::string& key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void confirmWidth();
  void showQuality();

  int width_ = 0;
  QLabel* widthBefore_;
  QLineEdit* widthEdit_;
  QLabel* widthAfter_;
  QLabel* qualityLabel_;
  QSlider* quality_;
  QLabel* smoothingLabel_;
  QSlider* smoothing_;
  QPushButton* resizeButton_;
  QPushButton* keepButton_;
};

}  // namespace brevora
