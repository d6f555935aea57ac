// The print view "Printview": the newsletter as it will be printed, under a panel with the
// button "Drucken", which prints it through the system's print dialog (printers, or a PDF
// file). The browser engine prints no page header or footer, so nothing needs switching
// off around printing.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QWidget;

namespace brevora {

class HtmlView;

class TPrintForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPrintForm(QWidget* parent = nullptr);

  // The full path of the preview file; set by the print command before the window is shown.
  void setFileToShow(const QString& file) { fileToShow_ = file; }
  const QString& fileToShow() const { return fileToShow_; }

  // "Drucken": the print dialog, then the page on the chosen printer or into a PDF file.
  void print();

  HtmlView* view() const { return view_; }
  QPushButton* printButton() const { return printButton_; }

 signals:
  // The shown file finished loading (false: it could not be shown).
  void pageLoaded(bool ok);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void retranslate();
  void tell(const QString& text);
  void fillScreen();

  QString fileToShow_;
  QWidget* panel_ = nullptr;
  QPushButton* printButton_ = nullptr;
  HtmlView* view_ = nullptr;
  bool printing_ = false;
};

}  // namespace brevora
