// The files the preview and the print view show: the newsletter page written by the same
// generator that mails and exports use, in turn as "preview1.html" and "preview2.html" in the
// working folder, so that every preview loads a file name other than the one shown before.
#pragma once

#include <QString>
#include <QUrl>

#include "document/NewsletterSession.h"

namespace brevora {

class PreviewFiles {
 public:
  explicit PreviewFiles(const NewsletterSession& session) : session_(session) {}

  struct Built {
    QString file;   // the file to show next; empty when the page could not be written
    QString error;  // why not, for the user
  };

  // Writes the page (pictures beside it) into both files and takes the next turn.
  Built buildNext();

  // 0 at start; the file shown last was "preview" + counter + ".html" (2 shows as 0).
  int counter() const { return counter_; }

  // The plain-text alternative exactly as the e-mail carries it.
  QString plainText() const;

  // Whether a view showing shownFile may read file: only pictures lying beside the page
  // (the generator copies every picture there), the pictures the e-mail carries. Anything
  // else on disk stays out of reach.
  static bool MayReadFile(const QString& file, const QString& shownFile);

  // Whether a link of the newsletter may be handed to the user's web browser: web and mail
  // addresses only, so that a template cannot start a program or open a local file.
  static bool MayOpenLink(const QUrl& link);

 private:
  const NewsletterSession& session_;
  int counter_ = 0;
};

}  // namespace brevora
