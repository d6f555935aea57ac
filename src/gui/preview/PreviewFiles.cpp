// The preview files and their turn.
#include "preview/PreviewFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "common/FailureText.h"
#include "common/Text1252.h"
#include "compose/ComposeInput.h"
#include "compose/NewsletterHtml.h"
#include "compose/PictureFiles.h"
#include "compose/TextVersion.h"
#include "mail/MailText.h"

namespace brevora {

namespace fs = std::filesystem;

// Both files are written on every call, and the counter is left unchanged when a write fails.
PreviewFiles::Built PreviewFiles::buildNext() {
  const ComposeInput input = ComposeInputOf(session_);
  for (const char* name : {"preview1.html", "preview2.html"}) {
    if (const Outcome built = BuildNewsletterHtml(input, input.tempDir / name, Durability::WorkingCopy); !built) {
      return {QString(), QCoreApplication::translate("brevora::PreviewPage",
                                                     "Die Vorschau des Newsletters konnte nicht erstellt werden.\n%1")
                             .arg(FailureText(built))};
    }
  }
  // Turns alternate between files: the counter goes from 0 to 1 to give preview1.html, then from 1
  // to 2 to give preview2.html and is reset to 0.
  ++counter_;
  const fs::path next = input.tempDir / ("preview" + std::to_string(counter_) + ".html");
  if (counter_ == 2) counter_ = 0;
  return {FromNativePath(next.string()), QString()};
}

QString PreviewFiles::plainText() const {
  // The text version is converted from Windows-1252 to UTF-8 before Qt decodes it.
  const std::string text = Windows1252ToUtf8(PlainTextAlternative(ComposeTextVersion(ComposeInputOf(session_))));
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return shown;
}

// The file is compared by its absolute path against the folder of the shown page, not against the
// page itself.
bool PreviewFiles::MayReadFile(const QString& file, const QString& shownFile) {
  // The rule by which the e-mail embeds its pictures, so that the preview shows what is sent.
  return IsPictureBesidePage(fs::path(ToNativePath(QFileInfo(file).absoluteFilePath())),
                             fs::path(ToNativePath(QFileInfo(shownFile).absolutePath())));
}

bool PreviewFiles::MayOpenLink(const QUrl& link) {
  // The scheme is lowercased so that "HTTPS" also matches, and an invalid URL is always refused.
  const QString scheme = link.scheme().toLower();
  return link.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                            scheme == QLatin1String("mailto"));
}

}  // namespace brevora
