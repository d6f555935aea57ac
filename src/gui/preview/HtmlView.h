// The one window onto the embedded browser engine that the preview and the print view use.
// The engine (QtWebEngine) is large and slow to start, so it lives in a library of its own
// that the program loads on first use (BrowserEngine.h); this interface is all the rest of
// the program sees of it, and it names only Qt types that the program has loaded anyway.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "common/LibraryTable.h"

class QDialog;
class QWidget;

namespace brevora {

// What a view asks of the program.
struct HtmlViewHooks {
  // A link the user followed; it opens in the user's web browser, never in the view.
  std::function<void(const QUrl&)> openLink;
  // Whether the view may read this local file (the shown page itself is always allowed).
  std::function<bool(const QString& localFile, const QString& shownFile)> mayReadFile;
  // A page finished loading (false: it could not be shown).
  std::function<void(bool ok)> loaded;
};

class HtmlView {
 public:
  virtual ~HtmlView() = default;

  // The widget that shows the page; owned by the parent given at creation.
  virtual QWidget* widget() = 0;

  // Shows a local HTML file; an empty path shows a blank page.
  virtual void showFile(const QString& path) = 0;
  // The address loaded last (empty before the first page).
  virtual QUrl url() const = 0;
  // True when the last page finished loading and can be printed.
  virtual bool hasDocument() const = 0;

  // Scale of the page, 1 = CSS pixels as they are.
  virtual void setZoom(double factor) = 0;
  // Width of the laid-out page in CSS pixels at zoom 1 (0 before the first layout).
  virtual double pageWidth() const = 0;

  // Asks for a printer in the system's print dialog, shown through execDialog (the program's
  // dialog service), and prints the shown page there; "print to a file" as PDF writes the
  // file with its text kept as text. False when the dialog was cancelled, and done is not
  // called; else done(false) when the engine could not print. Printing support is loaded
  // with the engine, not at the program's start.
  virtual bool printThroughDialog(QWidget* parent, const std::function<int(QDialog*)>& execDialog,
                                  std::function<void(bool ok)> done) = 0;

  // Evaluates an expression on the shown page in a world of its own, apart from the page
  // (whose scripts stay off): for layout questions and for tests.
  virtual void inspect(const QString& expression, std::function<void(const QVariant&)> result) = 0;
};

inline constexpr char kWebEngineLibrary[] = "libbrevora_webengine.so";
// Raised whenever the table or the HtmlView interface changes.
inline constexpr std::uint32_t kWebEngineVersion = 2;

// The table the engine library hands out (see common/ProgramLibrary.h).
struct WebEngineTable {
  LibraryTableHeader header;
  HtmlView* (*createHtmlView)(QWidget* parent, const HtmlViewHooks& hooks);  // a new view under parent
};

}  // namespace brevora
