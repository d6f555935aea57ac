// Page "Kopf- u. Fußzeile" / "Header and footer": subject with its check and extensions,
// header lines, the date, the footer fields, the unsubscribe link and the jump links.
#pragma once

#include <QWidget>

#include "DesignHelp.h"
#include "EditingSupport.h"
#include "document/NewsletterSession.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brevora {

// One page of the design editor; it keeps no copy of the design and reads and writes
// session_.design directly.
class HeaderFooterPage : public GradientWidget {
  Q_OBJECT
 public:
  HeaderFooterPage(NewsletterSession& session, QWidget* parent = nullptr);

  void loadFromSession();
  void retranslate();

  QLineEdit* subjectEdit() const { return subject_; }
  QComboBox* subjectExtensionList() const { return extensions_; }
  QCheckBox* dateCheck() const { return dateOn_; }
  QDateEdit* datePicker() const { return datePicker_; }
  QCheckBox* anchorCheck() const { return anchor_; }
  QLineEdit* anchorTextEdit() const { return anchorText_; }
  QComboBox* anchorAlignList() const { return anchorAlign_; }
  // The field bound to a settings key ("Titel1", "ImpressumText", ...), or null.
  QLineEdit* field(const QString& key) const;
  // The help button registered under a control name such as "HilfeBitBtn", or null.
  QPushButton* helpButton(const QString& control) const;

 signals:
  // Emitted on every user edit of a design value; a date change does not emit it.
  void documentChanged();

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // One line edit bound to one string member of NewsletterDesign, with its label and settings key.
  struct TextField {
    QString key;
    std::string NewsletterDesign::*value;
    QLabel* label;
    QLineEdit* edit;
  };
  // Creates a "?" button, records it in helpButtons_ and connects it to showHelp.
  QPushButton* addHelpButton(const QString& control);
  void subjectChanged(const QString& text);
  void extensionChosen(int index);
  void showHelp(const QString& control);
  void showAnchorControls(bool on);
  // The only emitter of documentChanged.
  void markChanged();

  NewsletterSession& session_;
  // Help hints and texts, loaded from the program directory.
  DesignHelp help_;
  // The nine fields in the order they were added; it is filled only in the constructor.
  std::vector<TextField> fields_;
  // Control name and button pairs, searched by helpButton.
  std::vector<std::pair<QString, QPushButton*>> helpButtons_;

  QGroupBox* headerGroup_;
  QGroupBox* footerGroup_;
  QGroupBox* unsubscribeGroup_;
  QGroupBox* anchorGroup_;
  QLabel* subjectLabel_;
  QLineEdit* subject_;
  QComboBox* extensions_;
  QCheckBox* dateOn_;
  QLabel* dateLabel_;
  QDateEdit* datePicker_;
  QCheckBox* anchor_;
  QLabel* anchorTextLabel_;
  QLineEdit* anchorText_;
  QLabel* anchorAlignLabel_;
  QComboBox* anchorAlign_;
};

}  // namespace brevora
