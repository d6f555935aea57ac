// Runs a task right after a window has been drawn for the first time: work that the user does
// not need in order to see the window (a dictionary, the pages behind the first one) waits
// until the window is there.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace brevora {

class AfterFirstPaint : public QObject {
 public:
  // The task runs from the event loop once window's first paint has been handled; never when
  // the window goes before it is drawn.
  static void Run(QWidget* window, std::function<void()> task) { new AfterFirstPaint(window, std::move(task)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, watched, std::move(task_));
      deleteLater();
    }
    return false;
  }

 private:
  AfterFirstPaint(QWidget* window, std::function<void()> task) : QObject(window), task_(std::move(task)) {
    window->installEventFilter(this);
  }

  std::function<void()> task_;
};

}  // namespace brevora
