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
    {"File exists", QT_TRANSLATE_NOOP("brevora::FailureText", "Datei ist bereits vorhanden")},
    {"Too many levels of symbolic links",
     QT_TRANSLATE_NOOP("brevora::FailureText", "Zu viele Ebenen symbolischer Verknüpfungen")},
    {"Directory not empty", QT_TRANSLATE_NOOP("brevora::FailureText", "Ordner ist nicht leer")},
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

// What to do about a private working folder that cannot be used, said after each refusal.
QString WorkingFolderAdvice() {
  return QCoreApplication::translate(kContext,
                                     "Bitte entfernen Sie diesen Ordner oder setzen Sie die Umgebungsvariable TMPDIR auf "
                                     "einen Ordner, der nur Ihnen gehört, und starten Sie Brevora neu.");
}

// The refusals of the private working folder (see MakePrivateFolder), each with the folder.
QString WorkingFolderText(const QString& text) {
  struct Shape {
    const char* pattern;
    const char* german;  // %1 the folder, %2 the system's reason where the shape has one
  };
  static const Shape kShapes[] = {
      {"^Cannot create the working folder \"(.*)\": (.*)$",
       QT_TRANSLATE_NOOP("brevora::FailureText", "Der Arbeitsordner \"%1\" kann nicht angelegt werden: %2.")},
      {"^Cannot use the working folder \"(.*)\": (.*)$",
       QT_TRANSLATE_NOOP("brevora::FailureText", "Der Arbeitsordner \"%1\" kann nicht verwendet werden: %2.")},
      {"^The working folder \"(.*)\" is not a folder of its own \\(a link or a file\\)\\.$",
       QT_TRANSLATE_NOOP("brevora::FailureText",
                         "Der Arbeitsordner \"%1\" ist kein eigener Ordner, sondern eine Verknüpfung oder eine Datei.")},
      {"^The working folder \"(.*)\" belongs to another user\\.$",
       QT_TRANSLATE_NOOP("brevora::FailureText", "Der Arbeitsordner \"%1\" gehört einem anderen Benutzer.")},
      {"^The working folder \"(.*)\" was open to others and cannot be replaced: (.*)$",
       QT_TRANSLATE_NOOP("brevora::FailureText",
                         "Der Arbeitsordner \"%1\" war für andere beschreibbar und kann nicht ersetzt werden: %2")},
      {"^Cannot make the working folder \"(.*)\" private: (.*)$",
       QT_TRANSLATE_NOOP("brevora::FailureText",
                         "Der Arbeitsordner \"%1\" kann nicht vor anderen Benutzern geschützt werden: %2.")},
      {"^The working folder \"(.*)\" keeps being replaced by someone else\\.$",
       QT_TRANSLATE_NOOP("brevora::FailureText", "Der Arbeitsordner \"%1\" wird immer wieder von jemand anderem ersetzt.")},
  };
  for (const Shape& shape : kShapes) {
    const QRegularExpressionMatch match = QRegularExpression(QLatin1String(shape.pattern)).match(text);
    if (!match.hasMatch()) continue;
    const QString german = QCoreApplication::translate(kContext, shape.german);
    const QString said = match.lastCapturedIndex() >= 2
                             ? german.arg(match.captured(1), SystemErrorText(match.captured(2)))
                             : german.arg(match.captured(1));
    return said + QStringLiteral("\n\n") + WorkingFolderAdvice();
  }
  return QString();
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
  static const QRegularExpression folderError(QStringLiteral("^Cannot create the folder \"?(.*?)\"?: (.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch folder = folderError.match(text);
  if (folder.hasMatch())
    return QCoreApplication::translate(kContext, "Der Ordner \"%1\" kann nicht angelegt werden: %2")
        .arg(folder.captured(1), SystemErrorText(folder.captured(2)));
  if (const QString working = WorkingFolderText(text); !working.isEmpty()) return working;
  static const QRegularExpression blockError(QStringLiteral("^Cannot read the block file \"(.*)\"\\.$"));
  const QRegularExpressionMatch block = blockError.match(text);
  if (block.hasMatch())
    return QCoreApplication::translate(kContext, "Die Blockdatei \"%1\" kann nicht gelesen werden.").arg(block.captured(1));
  return text;
}

}  // namespace brevora
