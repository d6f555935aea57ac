// Installing the translations of the interface language, and the common dialog table.
#include "common/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QApplication>
#include <QTranslator>
#include <QWidget>

namespace brevora {

LanguageManager::LanguageManager(QString translationsDir, QObject* parent)
    : QObject(parent), translationsDir_(std::move(translationsDir)) {}

LanguageManager::~LanguageManager() {
  for (auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
}

void LanguageManager::apply(Language language) {
  for (auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
  installed_.clear();
  language_ = language;
  // German is the language of the window designs (the source texts); its files may still
  // hold corrections, so they are installed the same way.
  const QString suffix = language == Language::English ? "_en.qm" : "_de.qm";
  // Picked by hand: a name filter would compile a regular expression (and load its library)
  // on every start.
  QStringList files;
  for (const QString& file : QDir(translationsDir_).entryList(QDir::Files, QDir::Name))
    if (file.startsWith(QLatin1String("brevora_")) && file.endsWith(suffix)) files << file;
  for (const QString& file : files) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QDir(translationsDir_).filePath(file)) && !translator->isEmpty()) {
      QCoreApplication::installTranslator(translator.get());
      installed_.push_back(std::move(translator));
    }
  }
  // Qt's own dialogs (file, folder, colour, font, the buttons of a dialog) speak the same
  // language; Debian ships their texts in qt6-translations-l10n.
  auto qtTexts = std::make_unique<QTranslator>();
  const QString qtName = language == Language::English ? QStringLiteral("qt_en") : QStringLiteral("qt_de");
  if (qtTexts->load(qtName, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) && !qtTexts->isEmpty()) {
    QCoreApplication::installTranslator(qtTexts.get());
    installed_.push_back(std::move(qtTexts));
  }
  // Without any translation installed Qt sends no event; the windows must still refresh
  // (a switch back to German removes the English ones, which does send it).
  if (installed_.empty()) {
    QEvent event(QEvent::LanguageChange);
    for (QWidget* widget : QApplication::allWidgets()) QCoreApplication::sendEvent(widget, &event);
  }
  // Qt posts the change to the windows; delivering it now makes every open window show the
  // new texts before the menu command returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QString StandardTitleFor(QMessageBox::Icon icon) {
  switch (icon) {
    // The table writes the English titles with an accelerator mark, which a title does not show.
    case QMessageBox::Warning: return QCoreApplication::translate("brevora::CommonDialogs", "Warnung").remove(u'&');
    case QMessageBox::Critical: return QCoreApplication::translate("brevora::CommonDialogs", "Fehler").remove(u'&');
    case QMessageBox::Question: return QCoreApplication::translate("brevora::CommonDialogs", "Bestätigung").remove(u'&');
    default: return QCoreApplication::translate("brevora::CommonDialogs", "Informationen").remove(u'&');
  }
}

QString StandardButtonText(QMessageBox::StandardButton button) {
  const char* text = nullptr;
  switch (button) {
    case QMessageBox::Yes: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Ja"); break;
    case QMessageBox::No: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Nein"); break;
    case QMessageBox::Ok: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "OK"); break;
    case QMessageBox::Cancel: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "Abbrechen"); break;
    case QMessageBox::Abort: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Abbrechen"); break;
    case QMessageBox::Retry: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Wiederholen"); break;
    case QMessageBox::Ignore: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Ignorieren"); break;
    case QMessageBox::YesToAll: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "A&lle Ja"); break;
    case QMessageBox::NoToAll: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Alle Nein"); break;
    case QMessageBox::SaveAll: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Alle"); break;
    case QMessageBox::Help: text = QT_TRANSLATE_NOOP("brevora::CommonDialogs", "&Hilfe"); break;
    default: return {};
  }
  return QCoreApplication::translate("brevora::CommonDialogs", text);
}

}  // namespace brevora
