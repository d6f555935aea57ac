// Going to the place of a finding in the main window's pages.
#include "check/NewsletterPlaces.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "document/NewsletterSession.h"
#include "document/TemplateCommands.h"
#include "editing/BlockPage.h"
#include "editing/GraphicsPage.h"
#include "editing/HeaderFooterPage.h"
#include "editing/WysiwygEditor.h"

namespace brevora {

namespace {

// The main window's pages, in the order of its page bar.
constexpr int kBlockPage = 0;
// These indices go to the host's selectPage, so each must stay in step with the page bar's order.
constexpr int kHeaderFooterPage = 1;
constexpr int kGraphicsPage = 2;
constexpr int kColoursFontsPage = 3;

// Gives a place's field the focus and, for a line edit, selects its whole text so typing replaces
// it. Returns the field for keepClearOf, or null when there is none.
QWidget* FocusField(QWidget* field) {
  if (!field) return nullptr;
  field->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  return field;
}

// The group of the graphics page that shows a picture place.
int GraphicsGroup(FixPlace place) {
  // The header graphic is group 0 and the news separator 1; every other place, here only the
  // footer separator, is 2.
  return place == FixPlace::HeaderGraphic ? 0 : place == FixPlace::NewsSeparator ? 1 : 2;
}

}  // namespace

// The page pointers may be null; each use below checks them, and a missing page then yields no
// field.
NewsletterPlaces::NewsletterPlaces(NewsletterSession& session, TemplateHost& host, BlockPage* blocks,
                                   HeaderFooterPage* headerFooter, GraphicsPage* graphics)
    : session_(session), host_(host), blocks_(blocks), headerFooter_(headerFooter), graphics_(graphics) {}

void NewsletterPlaces::storeBlockEditor() {
  // Writing back only happens while a block is selected; with no selection there is no block to
  // store into.
  if (session_.workspace().Selection() >= 0) host_.storeBlockEditor();
}

QWidget* NewsletterPlaces::show(FixLocation where) {
  // The main window comes to the front first, since the check window may be covering it or be the
  // active window.
  if (QWidget* window = host_.window()) {
    window->raise();
    window->activateWindow();
  }
  if (IsBlockPlace(where.place)) {
    host_.selectPage(kBlockPage);
    // Blocks are numbered from 1 and rows from 0. A number outside the list still selects the
    // page, but gives no field.
    if (!blocks_ || where.block < 1 || where.block > blocks_->blockList()->count()) return nullptr;
    // The open block's editor is stored before another row is chosen, so its changes are not lost;
    // staying on the same block changes nothing.
    if (blocks_->blockList()->currentRow() != where.block - 1) {
      storeBlockEditor();
      blocks_->blockList()->setCurrentRow(where.block - 1);
    }
    switch (where.place) {
      case FixPlace::BlockHeadline: return FocusField(blocks_->headlineEdit());
      case FixPlace::BlockPicture: return FocusField(blocks_->openPictureButton());
      case FixPlace::BlockLinkText: return FocusField(blocks_->linkTextEdit());
      case FixPlace::BlockLinkAddress: return FocusField(blocks_->urlEdit());
      // Any other block place, such as the text, focuses the editor page shown at the moment.
      default: return FocusField(blocks_->editorPages()->currentWidget());
    }
  }
  switch (where.place) {
    case FixPlace::HeaderGraphic:
    case FixPlace::NewsSeparator:
    case FixPlace::FooterSeparator:
      host_.selectPage(kGraphicsPage);
      return graphics_ ? FocusField(graphics_->openButton(GraphicsGroup(where.place))) : nullptr;
    case FixPlace::Newsletter:
      host_.selectPage(kBlockPage);
      // The whole newsletter has no single field, so only the block page is shown.
      return nullptr;
    case FixPlace::TextColour:
    case FixPlace::LinkColour: {
      host_.selectPage(kColoursFontsPage);
      QWidget* window = host_.window();
      // The colour buttons are looked up by object name anywhere in the main window; a missing
      // button gives no field.
      return window ? FocusField(window->findChild<QPushButton*>(where.place == FixPlace::TextColour
                                                                      ? QStringLiteral("TextcolorButton")
                                                                      : QStringLiteral("LinkColorButton")))
                    : nullptr;
    }
    default:
      break;
  }
  // Every remaining place, the subject included, is on the header and footer page.
  host_.selectPage(kHeaderFooterPage);
  if (!headerFooter_) return nullptr;
  const char* key = nullptr;
  switch (where.place) {
    case FixPlace::HeaderLine: key = "Titel1"; break;
    case FixPlace::SecondHeadline: key = "Titel2"; break;
    case FixPlace::ImprintText: key = "ImpressumText"; break;
    case FixPlace::ImprintExtra: key = "ImpressumZusatz"; break;
    case FixPlace::ContactAddress: key = "ImpressumMailTo"; break;
    case FixPlace::HomePage: key = "ImpressumURL"; break;
    case FixPlace::UnsubscribeText: key = "UnsubscribeText"; break;
    case FixPlace::UnsubscribeLink: key = "UnsubscribeLink"; break;
    default: break;
  }
  // A place without a key, such as the subject, focuses the subject field.
  return FocusField(key ? headerFooter_->field(QString::fromLatin1(key)) : headerFooter_->subjectEdit());
}

// The places whose picture is a single file setting that replacePicture can swap.
bool NewsletterPlaces::CanReplacePicture(FixPlace place) {
  return place == FixPlace::BlockPicture || place == FixPlace::HeaderGraphic || place == FixPlace::NewsSeparator ||
         place == FixPlace::FooterSeparator;
}

void NewsletterPlaces::replacePicture(FixLocation where, const std::string& file) {
  if (where.place == FixPlace::BlockPicture) {
    // The block is opened first, so the picture is replaced in the right block, and then stored
    // into the session.
    show(where);
    if (blocks_) blocks_->replacePicture(file);
    storeBlockEditor();
    return;
  }
  NewsletterDesign& s = session_.design;
  // Any place other than the first two lands on the footer separator, so callers must pass only
  // places that CanReplacePicture accepts.
  std::string& picture = where.place == FixPlace::HeaderGraphic   ? s.headerPicture
                         : where.place == FixPlace::NewsSeparator ? s.newsSeparator
                                                                  : s.footerSeparator;
  picture = file;
  // The design changes directly, so the session is marked changed, the graphics page reloads from
  // it and the title is refreshed.
  session_.markChanged();
  if (graphics_) graphics_->loadFromSession();
  host_.updateTitle();
}

QString NewsletterPlaces::PlaceText(FixLocation where) {
  // The block label is built for every place, but only the block places use it, numbered from 1.
  const QString block = tr("Meldung %1").arg(where.block);
  switch (where.place) {
    case FixPlace::Newsletter: return tr("Newsletter");
    case FixPlace::Subject: return tr("Betreff");
    case FixPlace::HeaderLine: return tr("Kopfzeile");
    case FixPlace::SecondHeadline: return tr("Zweite Überschrift");
    case FixPlace::HeaderGraphic: return tr("Kopfgrafik");
    case FixPlace::NewsSeparator: return tr("Trenner zwischen den Meldungen");
    case FixPlace::FooterSeparator: return tr("Trenner über dem Impressum");
    case FixPlace::ImprintText: return tr("Impressum");
    case FixPlace::ImprintExtra: return tr("Impressum, Zusatz");
    case FixPlace::ContactAddress: return tr("Kontakt-E-Mail");
    case FixPlace::HomePage: return tr("Homepage");
    case FixPlace::UnsubscribeText: return tr("Abmelde-Text");
    case FixPlace::UnsubscribeLink: return tr("Abmelde-Link");
    case FixPlace::BlockHeadline: return tr("%1: Überschrift").arg(block);
    case FixPlace::BlockPicture: return tr("%1: Bild").arg(block);
    case FixPlace::BlockLinkText: return tr("%1: Linktext").arg(block);
    case FixPlace::BlockLinkAddress: return tr("%1: Link-Adresse").arg(block);
    case FixPlace::BlockText: return tr("%1: Text").arg(block);
    case FixPlace::TextColour: return tr("Textfarbe");
    case FixPlace::LinkColour: return tr("Linkfarbe");
  }
  return {};
}

}  // namespace brevora
