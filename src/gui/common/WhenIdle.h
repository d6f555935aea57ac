// Runs a task once the user has left the program alone for a moment: work that holds the
// program up (bringing up the browser engine) waits until nobody is typing or clicking.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <functional>

namespace brevora {

class WhenIdle : public QObject {
 public:
  // The task runs from the event loop after quietMs without a key, click or wheel turn in the
  // program; never when owner goes before.
  static void Run(QObject* owner, int quietMs, std::function<void()> task) {
    new WhenIdle(owner, quietMs, std::move(task));
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        timer_.start();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  WhenIdle(QObject* owner, int quietMs, std::function<void()> task) : QObject(owner), task_(std::move(task)) {
    timer_.setSingleShot(true);
    timer_.setInterval(quietMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
      QCoreApplication::instance()->removeEventFilter(this);
      task_();
      deleteLater();
    });
    QCoreApplication::instance()->installEventFilter(this);
    timer_.start();
  }

  std::function<void()> task_;
  QTimer timer_;
};

}  // namespace brevora
