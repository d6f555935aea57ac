// The places of the newsletter that a check finding names, as the main window shows them:
// going there (page, block, field) and putting a scaled copy of a picture in place.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

#include "check/NewsletterCheck.h"

class QTabWidget;

class QWidget;

namespace brevora {

class BlockPage;
class GraphicsPage;
class HeaderFooterPage;
class NewsletterSession;
class TemplateHost;

class NewsletterPlaces {
  Q_DECLARE_TR_FUNCTIONS(brevora::NewsletterPlaces)
 public:
  NewsletterPlaces(NewsletterSession& session, TemplateHost& host, BlockPage* blocks, HeaderFooterPage* headerFooter,
                   GraphicsPage* graphics);

  NewsletterSession& session() { return session_; }
  TemplateHost& host() { return host_; }

  // Stores the block editor, so that the block files hold what the user sees.
  void storeBlockEditor();
  // Shows the page and block of the place and puts the keyboard focus in its field, which it
  // returns (nullptr when the place has none).
  QWidget* show(FixLocation where);
  // True for the places whose picture the scale command can replace.
  static bool CanReplacePicture(FixPlace place);
  // Makes file the picture of the place (a picture place) and marks the newsletter changed.
  void replacePicture(FixLocation where, const std::string& file);

  // The place in the user's words: "Meldung 2: Link-Adresse", "Betreff", ...
  static QString PlaceText(FixLocation where);

 private:
  NewsletterSession& session_;
  TemplateHost& host_;
  BlockPage* blocks_;
  HeaderFooterPage* headerFooter_;
  GraphicsPage* graphics_;
};

}  // namespace brevora
