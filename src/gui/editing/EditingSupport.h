// Small pieces the editing pages and the information windows share: Windows-1252 text at the
// window edge, colour values, the interface language in force, the dialog gradient behind
// pages and dialogs, and the program's help texts.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <string>

#include "common/GradientColouring.h"
#include "common/Text1252.h"
#include "compose/TextConversion.h"

namespace brevora {

QColor ToQColor(ColorValue value);
ColorValue ToColorValue(const QColor& colour);

// True while the English translation is installed. Asked at the moment a text is needed,
// so a language switch takes effect at once.
bool EnglishInterface();

// A page or dialog whose background is the dialog gradient.
class GradientWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GradientWidget(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Gives a control the colour that the gradient of `surface` has at the control's top edge,
// as the original windows did for controls that sit on a gradient.
void TintOnGradient(QWidget* control, QWidget* surface);

// The program title, the caption of its help boxes.
inline QString ProgramTitleText() { return QStringLiteral("Brevora pro"); }

}  // namespace brevora
