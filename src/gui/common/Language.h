// The interface language: read from "Language.ini" at start, switched from the language
// menu. Switching installs the other translations, which makes Qt send every open window a
// LanguageChange event, so all windows take the new texts at once.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "document/NewsletterDocument.h"

class QTranslator;

namespace brevora {

class LanguageManager : public QObject {
  Q_OBJECT
 public:
  // translationsDir holds the compiled translations "brevora_<area>_<de|en>.qm".
  explicit LanguageManager(QString translationsDir, QObject* parent = nullptr);
  ~LanguageManager() override;

  Language language() const { return language_; }
  // Installs the translations of the language (all areas at once).
  void apply(Language language);

 private:
  QString translationsDir_;
  Language language_ = Language::German;
  std::vector<std::unique_ptr<QTranslator>> installed_;
};

// The program's title, never translated.
inline QString ProgramTitle() { return QStringLiteral("Brevora pro"); }

// The common table of the standard message dialogs, in the active language: the title for
// an icon ("Warnung", "Fehler", "Informationen", "Bestätigung") and the text of a standard
// button ("&Ja", "&Nein", "OK", "Abbrechen", ...).
QString StandardTitleFor(QMessageBox::Icon icon);
QString StandardButtonText(QMessageBox::StandardButton button);

}  // namespace brevora
