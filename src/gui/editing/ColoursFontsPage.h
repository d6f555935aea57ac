// Page "Farben und Schriften" / "Colors and Fonts": text, link, background and border
// colours with the clash warning, the border switch and width, the font, the switch that
// optimises the newsletter for phones, and the box of hints and tips with its help buttons.
#pragma once

#include <QWidget>

#include "DesignHelp.h"
#include "EditingSupport.h"
#include "document/NewsletterSession.h"
#include "editing/DesignSettings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace brevora {

// The page edits session_.design directly and emits documentChanged after a user's edits;
// loadFromSession refreshes every control from the design.
class ColoursFontsPage : public GradientWidget {
  Q_OBJECT
 public:
  ColoursFontsPage(NewsletterSession& session, QWidget* parent = nullptr);

  void loadFromSession();
  void retranslate();

  // Both accessors index colours_ by the ColourField value, so the fields must number 0 to 3.
  QPushButton* colourButton(ColourField field) const { return colours_[static_cast<int>(field)].button; }
  QLabel* colourPanel(ColourField field) const { return colours_[static_cast<int>(field)].panel; }
  QCheckBox* borderCheck() const { return border_; }
  QCheckBox* phoneCheck() const { return phone_; }
  QLineEdit* borderWidthEdit() const { return borderWidth_; }
  QToolButton* borderUp() const { return borderUp_; }
  QToolButton* borderDown() const { return borderDown_; }
  QComboBox* fontList() const { return font_; }
  QLabel* fontPanel() const { return fontPanel_; }
  QGroupBox* hintsBox() const { return hints_; }
  // Null for any control other than the two hint buttons.
  QPushButton* helpButton(const QString& control) const;

 signals:
  void documentChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // One colour button and the swatch label beside it; both open the colour dialog.
  struct ColourControls {
    QPushButton* button = nullptr;
    QLabel* panel = nullptr;
  };
  void chooseColour(ColourField field);
  void showSwatch(ColourField field);
  void stepBorderWidth(int step);
  void showBorderControls(bool on);
  void fontChosen(const QString& font);
  void showHelp(const QString& control);

  NewsletterSession& session_;
  // Reads the hint and help texts from the program folder given at construction.
  DesignHelp help_;
  // Starting colour of the colour dialog, shared by all four fields and updated only when a choice
  // is accepted.
  QColor lastColour_ = Qt::black;
  // Indexed by ColourField: text, link, background and border, in the order the page labels them.
  ColourControls colours_[4];

  QGroupBox* colourGroup_;
  QGroupBox* fontGroup_;
  QGroupBox* phoneGroup_;
  QCheckBox* phone_;
  QLabel* phoneHint_;
  QCheckBox* border_;
  QLabel* borderWidthLabel_;
  // Its typing is screened by eventFilter, and the arrow buttons step it.
  QLineEdit* borderWidth_;
  QToolButton* borderUp_;
  QToolButton* borderDown_;
  QComboBox* font_;
  QLabel* fontPanel_;
  QGroupBox* hints_;
  QLabel* hintText_;
  QPushButton* otherFonts_;
  QPushButton* oneFont_;
};

}  // namespace brevora
