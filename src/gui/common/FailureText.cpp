// File-operation failures of the core in the interface language.
#include "common/FailureText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace brevora {

namespace {

constexpr const char* kContext = "brevora::FailureText";

// The system's error texts (glibc, as strerror gives them) that a user meets when saving.
struct SystemError {
  const char* system;
  const char* german;
};
const SystemError kSystemErrors[] = {
    {"Permission denied", QT_TRANSLATE_NOOP("brevora::FailureText", "Zugriff verweigert")},
    {"Operation not permitted", QT_TRANSLATE_NOOP("brevora::FailureText", "Vorgang nicht erlaubt")},
    {"No such file or directory", QT_TRANSLATE_NOOP("brevora::FailureText", "Datei oder Ordner nicht vorhanden")},
    {"No space left on device", QT_TRANSLATE_NOOP("brevora::FailureText", "Kein Platz mehr auf dem Datenträger")},
    {"Disk quota exceeded", QT_TRANSLATE_NOOP("brevora::FailureText", "Speicherkontingent überschritten")},
    {"Read-only file system", QT_TRANSLATE_NOOP("brevora::FailureText", "Schreibgeschütztes Dateisystem")},
    {"Is a directory", QT_TRANSLATE_NOOP("brevora::FailureText", "Das ist ein Ordner")},
    {"Not a directory", QT_TRANSLATE_NOOP("brevora::FailureText", "Das ist kein Ordner")},
    {"File name too long", QT_TRANSLATE_NOOP("brevora::FailureText", "Dateiname zu lang")},
    {"Input/output error", QT_TRANSLATE_NOOP("brevora::FailureText", "Ein-/Ausgabefehler")},
    // The core's own refusals of an output.
    {"the file is read-only; make it writable or choose another file.",
     QT_TRANSLATE_NOOP("brevora::FailureText",
                       "Die Datei ist schreibgeschützt; heben Sie den Schreibschutz auf oder wählen Sie eine andere "
                       "Datei.")},
    {"it is a link of another user in a folder shared by everyone; choose another file.",
     QT_TRANSLATE_NOOP("brevora::FailureText",
                       "Das ist eine Verknüpfung eines anderen Benutzers in einem Ordner, den alle beschreiben "
                       "dürfen; bitte wählen Sie eine andere Datei.")},
};

QString SystemErrorText(const QString& system) {
  for (const SystemError& error : kSystemErrors)
    if (system == QLatin1String(error.system)) return QCoreApplication::translate(kContext, error.german);
  return system;
}

}  // namespace

QString FailureText(const std::string& reason) {
  const QString text = QString::fromStdString(reason);
  static const QRegularExpression fileError(QStringLiteral("^Cannot (write|replace) \"(.*)\": (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = fileError.match(text);
  if (match.hasMatch())
    return QCoreApplication::translate(kContext, "\"%1\" kann nicht geschrieben werden: %2")
        .arg(match.captured(2), SystemErrorText(match.captured(3)));
  static const QRegularExpression blockError(QStringLiteral("^Cannot read the block file \"(.*)\"\\.$"));
  const QRegularExpressionMatch block = blockError.match(text);
  if (block.hasMatch())
    return QCoreApplication::translate(kContext, "Die Blockdatei \"%1\" kann nicht gelesen werden.").arg(block.captured(1));
  return text;
}

}  // namespace brevora
