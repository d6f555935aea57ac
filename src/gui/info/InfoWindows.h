// The information windows: the about box, the tip shown at start and the window with the
// maker's other products shown at close. The maker's data and pictures are files of the
// program folder ("info/korvane.ini" and its pictures). The tip and product windows can be
// switched off for good with a marker file.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/AppPaths.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace brevora {


class AboutBox : public QDialog {
  Q_OBJECT
 public:
  AboutBox(const TAppPaths& paths, QWidget* parent = nullptr);

  // The Outlook line, set each time before the box is shown.
  void setOutlookState(bool integrationOn, bool outlook64Bit);
  // "Update suchen": enabled for administrators; a click closes the box and then runs check
  // (the manual update check), whose windows would otherwise sit behind this modal box.
  void offerUpdateCheck(bool administrator, std::function<void()> check);
  QLabel* outlookLine() const { return outlookLine_; }
  QPushButton* updateButton() const { return update_; }
  void retranslate();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QLabel* outlookLine_;
  QPushButton* update_;
  std::function<void()> updateCheck_;
  QPushButton* ok_;
};

class TipWindow : public QDialog {
  Q_OBJECT
 public:
  TipWindow(const TAppPaths& paths, QWidget* parent = nullptr);

  QCheckBox* dontShowAgain() const { return dontShow_; }
  QPushButton* okButton() const { return ok_; }
  QLabel* tipText() const { return text_; }
  void retranslate();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void okClicked();
  TAppPaths paths_;
  QLabel* text_;
  QCheckBox* dontShow_;
  QPushButton* ok_;
};

class ProductWindow : public QDialog {
  Q_OBJECT
 public:
  ProductWindow(const TAppPaths& paths, QWidget* parent = nullptr);

  QCheckBox* dontShowAgain() const { return dontShow_; }
  // Every way of closing passes here: the marker is written when the box is ticked.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void coverScreen();
  TAppPaths paths_;
  QCheckBox* dontShow_;
  QLabel* banner_;
};

// Writes an empty marker file; the reason when it cannot be written.
QString WriteMarkerFile(const std::string& folder, const char* name);

}  // namespace brevora
