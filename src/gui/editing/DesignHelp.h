// The long help texts of the design-settings help buttons and the fixed design hint. They
// are files of the program folder ("help/design/"): "index.ini" names, per button, the text
// file stem; "<stem>.de.txt" and "<stem>.en.txt" (UTF-8) hold the text in each language.
#pragma once

#include <QString>

namespace brevora {

class DesignHelp {
 public:
  explicit DesignHelp(QString programDir);

  // The text shown by the help button `control` ("BitBtn8", "BitBtn9", "BitBtn10",
  // "HilfeBitBtn", "helpbtn1") or the hint label "Label16", in the interface language;
  // empty when the files are missing.
  QString text(const QString& control) const;
  // A hint of the control when the index names one for the language ("HintDE"/"HintEN").
  QString hint(const QString& control) const;

 private:
  QString readText(const QString& control, const QString& key) const;
  QString folder_;
};

}  // namespace brevora
