// Loading the browser engine library on first use.
#include "preview/BrowserEngine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QOpenGLContext>

// QtGui's own slot for the OpenGL context that every later context shares. Qt fills it while
// the application starts, but only when asked to before that (Qt::AA_ShareOpenGLContexts);
// asking would create an OpenGL context, and load the graphics driver, on every start. The
// program fills the slot itself just before the engine needs it. Exported by QtGui, declared
// only in its private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace brevora {

namespace {

constexpr char kEngineLibrary[] = "libbrevora_webengine.so";

CreateHtmlViewFunction g_create = nullptr;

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

// Why the library could not be loaded: empty while it can (or was).
struct LoadFailure {
  bool missing = false;  // not found or not loadable, detail says why
  bool damaged = false;  // loaded, but without the entry point
  QString detail;
};

// Loads the library once; the reason, in the interface language, when it cannot be loaded.
QString LoadEngine() {
  static LoadFailure failure;
  if (!g_create && !failure.missing && !failure.damaged) {
    PrepareSandbox();
    PrepareOpenGl();
    // The library lies beside the program (the build's program folder, or an installed copy
    // of it); the system's library path is the fallback for packaged installs.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kEngineLibrary);
    const QByteArray path = QFileInfo::exists(beside) ? QFile::encodeName(beside) : QByteArray(kEngineLibrary);
    // The library stays loaded until the program ends: its views and helper processes live
    // that long.
    if (void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL)) {
      g_create = reinterpret_cast<CreateHtmlViewFunction>(::dlsym(handle, kCreateHtmlViewSymbol));
      failure.damaged = !g_create;
    } else {
      failure.missing = true;
      failure.detail = QString::fromLocal8Bit(::dlerror());
    }
  }
  if (failure.missing)
    return Translated(QT_TRANSLATE_NOOP("brevora::PreviewPage",
                                        "Die Vorschau kann nicht angezeigt werden: Die Browser-Komponente „%1“ "
                                        "konnte nicht geladen werden.\n%2"))
        .arg(QString::fromLatin1(kEngineLibrary), failure.detail);
  if (failure.damaged)
    return Translated(QT_TRANSLATE_NOOP("brevora::PreviewPage",
                                        "Die Vorschau kann nicht angezeigt werden: Die Browser-Komponente „%1“ "
                                        "ist beschädigt."))
        .arg(QString::fromLatin1(kEngineLibrary));
  return {};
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
