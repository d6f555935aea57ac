// The core's failures worded in the interface language from their codes.
#include "common/FailureText.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#include "document/BlockWorkspace.h"

namespace brevora {

namespace {

// Every text in this file is looked up under this one context. It must match the context string in
// each QT_TRANSLATE_NOOP mark, or the marked texts would be extracted under one context and never
// found under another.
constexpr const char* kContext = "brevora::FailureText";

// The German source text is the key. When the installed translations have no entry for it, Qt
// returns the German text unchanged.
QString Translated(const char* german) { return QCoreApplication::translate(kContext, german); }

// Core paths are byte strings in the local 8-bit encoding, so they are decoded that way rather
// than as UTF-8.
QString PathText(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }

// The system's errors that a user meets when saving; any other is said in the system's words.
struct SystemError {
  int error;
  const char* german;
};
// Each entry is marked with QT_TRANSLATE_NOOP, so the texts are extracted for translation while
// the stored pointer stays the German source that Translated looks up when the error occurs.
const SystemError kSystemErrors[] = {
    {EACCES, QT_TRANSLATE_NOOP("brevora::FailureText", "Zugriff verweigert")},
    {EPERM, QT_TRANSLATE_NOOP("brevora::FailureText", "Vorgang nicht erlaubt")},
    {ENOENT, QT_TRANSLATE_NOOP("brevora::FailureText", "Datei oder Ordner nicht vorhanden")},
    {ENOSPC, QT_TRANSLATE_NOOP("brevora::FailureText", "Kein Platz mehr auf dem Datenträger")},
    {EDQUOT, QT_TRANSLATE_NOOP("brevora::FailureText", "Speicherkontingent überschritten")},
    {EROFS, QT_TRANSLATE_NOOP("brevora::FailureText", "Schreibgeschütztes Dateisystem")},
    {EISDIR, QT_TRANSLATE_NOOP("brevora::FailureText", "Das ist ein Ordner")},
    {ENOTDIR, QT_TRANSLATE_NOOP("brevora::FailureText", "Das ist kein Ordner")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("brevora::FailureText", "Dateiname zu lang")},
    {EIO, QT_TRANSLATE_NOOP("brevora::FailureText", "Ein-/Ausgabefehler")},
    {EEXIST, QT_TRANSLATE_NOOP("brevora::FailureText", "Datei ist bereits vorhanden")},
    {ELOOP, QT_TRANSLATE_NOOP("brevora::FailureText", "Zu viele Ebenen symbolischer Verknüpfungen")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("brevora::FailureText", "Ordner ist nicht leer")},
};

// This is a linear scan, and the first matching entry wins. For example, EACCES yields the
// translation of its table text. An errno missing from the table falls back to the C library's
// strerror text, which follows the process locale rather than the interface language.
QString SystemErrorText(int error) {
  for (const SystemError& known : kSystemErrors)
    if (known.error == error) return Translated(known.german);
  return QString::fromLocal8Bit(std::strerror(error));
}

// A file that cannot be written, and why.
QString NotWritten(const Failure& f, const QString& why) {
  // The template's %1 is filled with the path and %2 with the reason, which the caller has already
  // worded.
  return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "\"%1\" kann nicht geschrieben werden: %2"))
      .arg(PathText(f.path), why);
}

QString MailLimitNote(const Failure& f) {
  // A limit of zero means none is known, so nothing is added and the message ends with its own
  // sentence. Otherwise the leading space joins the limit on as a second sentence after the
  // caller's text.
  if (f.limitMegabytes == 0) return {};
  return QLatin1Char(' ') +
         Translated(QT_TRANSLATE_NOOP("brevora::FailureText",
                                      "Die Bilder einer E-Mail dürfen zusammen höchstens %1 MB groß sein."))
             .arg(f.limitMegabytes);
}

// A picture that was not copied beside the page, because of the file of its name.
QString PictureNotCopied(const Failure& f, const char* german) {
  // The template's %1 becomes the picture's path and %2 the file named in detail. Any further
  // placeholder is left for the caller to fill, as PictureNameUnusable does with its %3.
  return Translated(german).arg(PathText(f.path), PathText(f.detail));
}

// A refusal of the private working folder; with the system's reason where it has one. What
// to do about it is said after each.
QString WorkFolderText(const Failure& f, const char* german, bool withReason = false) {
  // With withReason, the template must hold %2 for the system's reason. Without it, only %1 is
  // filled, so such a template must have no %2.
  const QString said = withReason ? Translated(german).arg(PathText(f.path), SystemErrorText(f.error))
                                  : Translated(german).arg(PathText(f.path));
  // A blank line separates what went wrong from the same advice, which every work-folder refusal
  // ends with.
  return said + QStringLiteral("\n\n") +
         Translated(QT_TRANSLATE_NOOP("brevora::FailureText",
                                      "Bitte entfernen Sie diesen Ordner oder setzen Sie die Umgebungsvariable TMPDIR "
                                      "auf einen Ordner, der nur Ihnen gehört, und starten Sie Brevora neu."));
}

QString KindText(const Failure& f) {
  // Each kind picks its own template. CannotWrite and CannotReplace share one wording, and both
  // take their reason from errno.
  switch (f.kind) {
    case FailureKind::CannotWrite:
    case FailureKind::CannotReplace: return NotWritten(f, SystemErrorText(f.error));
    case FailureKind::OutputIsFolder:
      return NotWritten(f, Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Das ist ein Ordner, keine Datei.")));
    case FailureKind::OutputIsNoFile:
      return NotWritten(f, Translated(QT_TRANSLATE_NOOP("brevora::FailureText",
                                                        "Das ist ein Gerät, eine Pipe oder ein Socket, keine Datei.")));
    case FailureKind::OutputReadOnly:
      return NotWritten(f, Translated(QT_TRANSLATE_NOOP("brevora::FailureText",
                                                        "Die Datei ist schreibgeschützt; heben Sie den Schreibschutz "
                                                        "auf oder wählen Sie eine andere Datei.")));
    case FailureKind::ForeignLink:
      return NotWritten(f, Translated(QT_TRANSLATE_NOOP("brevora::FailureText",
                                                        "Das ist eine Verknüpfung eines anderen Benutzers in einem "
                                                        "Ordner, den alle beschreiben dürfen; bitte wählen Sie eine "
                                                        "andere Datei.")));
    case FailureKind::CannotCreateFolder:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Der Ordner \"%1\" kann nicht angelegt werden: %2"))
          .arg(PathText(f.path), SystemErrorText(f.error));
    case FailureKind::CannotRead:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "\"%1\" kann nicht gelesen werden: %2"))
          .arg(PathText(f.path), SystemErrorText(f.error));
    case FailureKind::BlockFileUnreadable:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Die Blockdatei \"%1\" kann nicht gelesen werden."))
          .arg(PathText(f.path));
    case FailureKind::PageUnreadable:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText",
                                          "Die Seite des Newsletters \"%1\" kann nicht gelesen werden."))
          .arg(PathText(f.path));
    case FailureKind::TextUnreadable:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Die Textversion \"%1\" kann nicht gelesen werden."))
          .arg(PathText(f.path));
    // The arg calls are chained so that the path fills %1 first and the size then fills %2. The
    // mail limit note, when there is one, follows as a separate sentence.
    case FailureKind::PictureTooLarge:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Das Bild \"%1\" ist zu groß (%2 MB)."))
                 .arg(PathText(f.path))
                 .arg(f.megabytes) +
             MailLimitNote(f);
    case FailureKind::PictureGrewTooLarge:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Das Bild \"%1\" ist zu groß.")).arg(PathText(f.path)) +
             MailLimitNote(f);
    case FailureKind::PictureTooLargeForMail:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Das Bild \"%1\" ist zu groß für eine E-Mail."))
                 .arg(PathText(f.path)) +
             MailLimitNote(f);
    case FailureKind::PictureNameTaken:
      return PictureNotCopied(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                   "Das Bild \"%1\" wurde nicht kopiert: ein Bild gleichen Namens "
                                                   "würde \"%2\" ersetzen."));
    case FailureKind::PictureNameForeign:
      return PictureNotCopied(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                   "Das Bild \"%1\" wurde nicht kopiert: ein Bild gleichen Namens "
                                                   "würde \"%2\" ersetzen, und das ist keine frühere Kopie eines "
                                                   "Bildes."));
    // PictureNotCopied fills %1 and %2, and the trailing arg then puts the system's reason into
    // the remaining %3.
    case FailureKind::PictureNameUnusable:
      return PictureNotCopied(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                   "Das Bild \"%1\" wurde nicht kopiert: \"%2\" kann nicht geprüft "
                                                   "werden: %3"))
          .arg(SystemErrorText(f.error));
    // A non-empty detail from the core takes precedence over the errno text.
    case FailureKind::JournalUnusable:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText",
                                          "Das Versandprotokoll \"%1\" kann nicht benutzt werden: %2"))
          .arg(PathText(f.path), f.detail.empty() ? SystemErrorText(f.error) : QString::fromStdString(f.detail));
    case FailureKind::MailNotComposed:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Die E-Mail kann nicht zusammengesetzt werden: %1"))
          .arg(QString::fromStdString(f.detail));
    case FailureKind::WorkFolderCannotCreate:
      return WorkFolderText(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                 "Der Arbeitsordner \"%1\" kann nicht angelegt werden: %2."),
                            true);
    case FailureKind::WorkFolderCannotUse:
      return WorkFolderText(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                 "Der Arbeitsordner \"%1\" kann nicht verwendet werden: %2."),
                            true);
    case FailureKind::WorkFolderNotOwn:
      return WorkFolderText(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                 "Der Arbeitsordner \"%1\" ist kein eigener Ordner, sondern eine "
                                                 "Verknüpfung oder eine Datei."));
    case FailureKind::WorkFolderForeign:
      return WorkFolderText(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                 "Der Arbeitsordner \"%1\" gehört einem anderen Benutzer."));
    case FailureKind::WorkFolderOpenToOthers:
      return WorkFolderText(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                 "Der Arbeitsordner \"%1\" war für andere beschreibbar und kann nicht "
                                                 "ersetzt werden: %2"),
                            true);
    case FailureKind::WorkFolderCannotClose:
      return WorkFolderText(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                 "Der Arbeitsordner \"%1\" kann nicht vor anderen Benutzern geschützt "
                                                 "werden: %2."),
                            true);
    case FailureKind::WorkFolderReplacedAgain:
      return WorkFolderText(f, QT_TRANSLATE_NOOP("brevora::FailureText",
                                                 "Der Arbeitsordner \"%1\" wird immer wieder von jemand anderem "
                                                 "ersetzt."));
    // Other has no template of its own, so it leaves the switch and ends at the verbatim detail
    // below.
    case FailureKind::Other: break;
  }
  // The detail is decoded as UTF-8, unlike paths. An empty detail gives an empty message.
  return QString::fromStdString(f.detail);
}

}  // namespace

// The kind's wording is built first, and the step, if any, wraps it as the cause. For example,
// CannotWrite under MailWrite reads "E-Mail file cannot be written: "x" cannot be written: reason"
// in the active language.
QString FailureText(const Failure& failure) {
  const QString said = KindText(failure);
  switch (failure.step) {
    case FailureStep::None: return said;
    case FailureStep::MailPage:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Die Seite des Newsletters kann nicht erstellt werden: %1"))
          .arg(said);
    case FailureStep::MailText:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Die Textversion kann nicht erstellt werden: %1"))
          .arg(said);
    case FailureStep::MailWrite:
      return Translated(QT_TRANSLATE_NOOP("brevora::FailureText", "Die E-Mail-Datei kann nicht geschrieben werden: %1"))
          .arg(said);
  }
  // This is reached only for a step value outside the enumerators handled above.
  return said;
}

// The outcome tests true on success. failure() is read only when the test is false, so a success
// always gives an empty string.
QString FailureText(const Outcome& outcome) { return outcome ? QString() : FailureText(outcome.failure()); }

QString MessageText(const WorkspaceMessage& message) {
  // An attached failure takes precedence over the message's plain text.
  return message.failure ? FailureText(*message.failure) : QString::fromStdString(message.text);
}

}  // namespace brevora
