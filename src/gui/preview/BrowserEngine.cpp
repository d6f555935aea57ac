// Loading the browser engine library on first use.
#include "preview/BrowserEngine.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QOpenGLContext>

#include "common/ProgramLibrary.h"

// QtGui's own slot for the OpenGL context that every later context shares. Qt fills it while
// the application starts, but only when asked to before that (Qt::AA_ShareOpenGLContexts);
// asking would create an OpenGL context, and load the graphics driver, on every start. The
// program fills the slot itself just before the engine needs it. Exported by QtGui, declared
// only in its private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace brevora {

namespace {

HtmlView* (*g_create)(QWidget* parent, const HtmlViewHooks& hooks) = nullptr;

// Qt warns that the attribute belongs before the application's start; here it is set late
// on purpose, and that one warning is held back.
QtMessageHandler g_previousHandler = nullptr;
void WithoutLateAttributeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.contains(QLatin1String("AA_ShareOpenGLContexts"))) g_previousHandler(type, context, message);
}

void PrepareOpenGl() {
  g_previousHandler = qInstallMessageHandler(WithoutLateAttributeWarning);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qInstallMessageHandler(g_previousHandler);
  if (qt_gl_global_share_context()) return;
  // Parented to the application: the engine uses it until the program ends. A context that
  // cannot be created (no OpenGL, as offscreen) still tells the engine to draw in software.
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  context->create();
  qt_gl_set_global_share_context(context);
}

void PrepareSandbox() {
  // The engine's helper processes run in a sandbox, which Chromium refuses to set up for
  // the root user; there, and only there, the program runs them without it (as a user
  // would have to with QTWEBENGINE_DISABLE_SANDBOX anyway).
  if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QString Translated(const char* text) { return QCoreApplication::translate("brevora::PreviewPage", text); }

// Loads the library once; the reason, in the interface language, when it cannot be used.
QString LoadEngine() {
  static QString failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    PrepareSandbox();
    PrepareOpenGl();
    // The library stays loaded until the program ends: its views and helper processes live
    // that long.
    const LibraryLoad load = LoadProgramLibrary(kWebEngineLibrary, kWebEngineVersion, sizeof(WebEngineTable));
    if (const WebEngineTable* table = TableOf<WebEngineTable>(load))
      g_create = table->createHtmlView;
    else
      failure = Translated(QT_TRANSLATE_NOOP("brevora::PreviewPage", "Die Vorschau kann nicht angezeigt werden: %1"))
                    .arg(LibraryProblemText(load));
  }
  return failure;
}

}  // namespace

HtmlView* CreateHtmlView(QWidget* parent, const HtmlViewHooks& hooks, QString* error) {
  const QString failure = LoadEngine();
  if (!failure.isEmpty()) {
    if (error) *error = failure;
    return nullptr;
  }
  return g_create(parent, hooks);
}

bool BrowserEngineLoaded() { return g_create != nullptr; }

}  // namespace brevora
