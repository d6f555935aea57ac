// The sample chooser: one tile per preview picture of the layouts folder, three to a row,
// each with the sample's display name; a double click on a picture chooses that sample.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/AppPaths.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace brevora {

class LayoutsForm : public QDialog {
  Q_OBJECT
 public:
  LayoutsForm(const TAppPaths& paths, QWidget* parent = nullptr);

  // The working copy of the chosen sample, set when the window closed with OK.
  QString chosenFile() const { return chosenFile_; }
  // What a double click on the picture named pictureName ("IMAGE_" + base name) does:
  // chooses the sample and closes with OK when its name file exists.
  void pictureDoubleClicked(const QString& pictureName);
  void retranslate();

 protected:
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildTiles();

  TAppPaths paths_;
  QString chosenFile_;
  QLabel* heading_;
  QLabel* hint_;
  QPushButton* chooseButton_;
  QScrollArea* scroll_;
};

}  // namespace brevora
