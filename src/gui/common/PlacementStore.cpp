// Window placement in the registry store.
#include "common/PlacementStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "common/DialogService.h"
#include "common/FailureText.h"
#include "platform/RegistryStore.h"
#include "platform/TextUtils.h"
#include "platform/WindowPlacement.h"

namespace brevora {

namespace {

// The window's own screen, or the primary screen when the window has none yet. Both callers still
// allow for null and then use a 1024×768 area at the origin.
QScreen* ScreenOf(QWidget* window) {
  QScreen* screen = window->screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

// Reads one placement value as an int. A missing value, or text that is not a whole number after
// trimming blanks, yields fallback, so one bad field leaves the others usable.
int ReadInt(const RegistryStore& store, const std::string& key, const char* name, int fallback) {
  const auto text = store.ReadString(key, name);
  if (!text) return fallback;
  // A value that is not a whole number leaves the current one in place.
  bool ok = false;
  const int value = QString::fromStdString(*text).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// Shows reason in an error message box over window.
void Report(QWidget* window, const QString& reason) {
  MessageRequest request;
  request.text = reason;
  request.icon = MessageIcon::Error;
  Dialogs().message(window, request);
}

}  // namespace

// Only top-level windows take part: null or a window with a parent returns false untouched. A
// store that cannot be loaded is reported, but the window is still placed, from its current
// geometry.
bool RestoreWindowPlacement(QWidget* window, const QString& application, const QString& windowName) {
  if (!window || window->parentWidget()) return false;
  QScreen* screen = ScreenOf(window);
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  std::string error;
  const RegistryStore store = RegistryStore::Load(UserRegistryFile(), &error);
  if (!error.empty()) Report(window, QString::fromStdString(error));

  // Starts from the current normal geometry, so a value missing from the store keeps what the
  // window has. Qt's right() and bottom() are inclusive, hence the +1: an 800×600 window at
  // (100,50) becomes left 100, top 50, right 900, bottom 650, so width() is right minus left.
  const QRect current = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
  PlacementRect rect{current.left(), current.top(), current.right() + 1, current.bottom() + 1};
  bool stored = false;
  const std::string key = WindowPlacementKey(application.toStdString(), windowName.toStdString());
  Qt::WindowStates state = window->windowState();
  // Values sit in a subkey per screen size, so one window keeps separate placements for different
  // resolutions. stored becomes true as soon as the window's key exists, even when this size has
  // no subkey yet.
  if (store.KeyExists(key)) {
    stored = true;
    const std::string sizeKey = key + "\\" + ScreenSizeKey(screenRect.width(), screenRect.height());
    rect.top = ReadInt(store, sizeKey, "Top", 0);
    rect.left = ReadInt(store, sizeKey, "Left", rect.left);
    rect.right = ReadInt(store, sizeKey, "Right", rect.right);
    rect.bottom = ReadInt(store, sizeKey, "Bottom", rect.bottom);
    // FormState 2 gives maximised and 0 normal. 1, which SaveWindowPlacement writes for a
    // minimised window, matches neither branch and keeps the window's present state. The fallback
    // repeats the current maximised state.
    const int formState = ReadInt(store, sizeKey, "FormState", state & Qt::WindowMaximized ? 2 : 0);
    // A window stored minimised comes back in its normal state.
    if (formState == 2) state = Qt::WindowMaximized;
    else if (formState == 0) state = Qt::WindowNoState;
  }
  // KeepOnScreen gets the frame width only for a maximised window; the title bar height is passed
  // in every case.
  const int frame = state & Qt::WindowMaximized ? window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 0;
  const int caption = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  rect = KeepOnScreen(rect, screenRect.width(), screenRect.height(), frame, caption);
  // Stored coordinates are relative to the screen's origin, so the screen's left and top are added
  // back. The size never goes below the window's minimum size.
  window->setGeometry(screenRect.left() + rect.left, screenRect.top() + rect.top,
                      std::max(rect.width(), window->minimumWidth()), std::max(rect.height(), window->minimumHeight()));
  window->setWindowState(state);
  return stored;
}

// Writes under the window's key plus the current screen size's subkey, the key
// RestoreWindowPlacement reads. Positions are stored relative to the screen: a window at x=2020 on
// a screen starting at x=1920 stores Left 100.
void SaveWindowPlacement(QWidget* window, const QString& application, const QString& windowName) {
  if (!window || window->parentWidget()) return;
  QScreen* screen = ScreenOf(window);
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  std::string error;
  RegistryStore store = RegistryStore::Load(UserRegistryFile(), &error);
  const std::string key = WindowPlacementKey(application.toStdString(), windowName.toStdString()) + "\\" +
                          ScreenSizeKey(screenRect.width(), screenRect.height());
  // The normal geometry is stored even for a maximised or minimised window, so a restore gets the
  // size to come back to.
  const QRect normal = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
  const int formState = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
  store.WriteString(key, "FormState", std::to_string(formState));
  store.WriteString(key, "Top", std::to_string(normal.top() - screenRect.top()));
  store.WriteString(key, "Left", std::to_string(normal.left() - screenRect.left()));
  store.WriteString(key, "Right", std::to_string(normal.right() + 1 - screenRect.left()));
  store.WriteString(key, "Bottom", std::to_string(normal.bottom() + 1 - screenRect.top()));
  // The writes above change only the loaded copy; Save puts them into the file, and a failure is
  // shown to the user.
  if (const Outcome saved = store.Save(UserRegistryFile()); !saved) Report(window, FailureText(saved));
}

// Centres the window over over's frame, or over the free area when over is null, then fits it in
// coordinates relative to that area. For example, a 600×400 window on a 1000×800 free area at the
// origin lands at left 200, top 200, right 800, bottom 600. Without a screen nothing changes.
void PlaceOver(QWidget* window, const QWidget* over) {
  QScreen* screen = over ? over->screen() : window->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect wanted(QPoint(), window->size());
  wanted.moveCenter(over ? over->frameGeometry().center() : area.center());
  // The screen's free area is the screen here: no frame, no caption of a maximised window.
  const PlacementRect placed =
      KeepOnScreen({wanted.left() - area.left(), wanted.top() - area.top(), wanted.right() + 1 - area.left(),
                    wanted.bottom() + 1 - area.top()},
                   area.width(), area.height(), 0, 0);
  // Resized before the move because KeepOnScreen may have made the rectangle smaller than the
  // window to fit the free area.
  window->resize(placed.width(), placed.height());
  window->move(area.left() + placed.left, area.top() + placed.top);
}

}  // namespace brevora
