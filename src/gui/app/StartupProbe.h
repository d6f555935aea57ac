// The start-up measurement of scripts/bench.sh: with BREVORA_STARTUP_PROBE set, a program
// writes one line to standard output once its main window has been drawn for the first
// time ("shown <monotonic ns> <resident kB> <proportional kB>") and ends. The bench starts
// the program and a bare Qt window this way, side by side, and compares the two.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace brevora {

class StartupProbe : public QObject {
 public:
  // Watches window when the probe is asked for; does nothing otherwise.
  static void watch(QWidget* window) {
    if (qEnvironmentVariableIsSet("BREVORA_STARTUP_PROBE")) window->installEventFilter(new StartupProbe(window));
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Reported right after the first paint has been handled.
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      QTimer::singleShot(0, this, &StartupProbe::report);
    }
    return false;
  }

 private:
  explicit StartupProbe(QObject* parent) : QObject(parent) {}

  static long long Kilobytes(const char* file, const char* key) {
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
  }

  void report() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("shown %lld %lld %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec,
                Kilobytes("/proc/self/status", "VmRSS:"), Kilobytes("/proc/self/smaps_rollup", "Pss:"));
    std::fflush(stdout);
    // exit(), not quit(): quitting closes the windows first, which may ask questions.
    QCoreApplication::exit(0);
  }

  bool reported_ = false;
};

}  // namespace brevora
