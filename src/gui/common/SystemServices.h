// Opening documents and web addresses with the user's programs, and running a helper
// program hidden while the window stays responsive.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QObject;

class QWidget;

namespace brevora {

// Starts the user's web browser with the argument (xdg-open, or the program named by
// BREVORA_OPEN_COMMAND); when that cannot be started, asks Qt's desktop services.
void OpenWithDefaultBrowser(const QString& argument);

// Opens a file or web address with its registered program (xdg-open, or the program named
// by BREVORA_OPEN_COMMAND); when that cannot be started, falls back to the browser with a
// "file://" address. True unless nothing could be started.
bool OpenDocument(const QString& pathOrAddress);

// How a program run by RunHidden ended.
struct ProgramEnd {
  bool started = false;
  bool crashed = false;  // ended by a signal (a crash, or killed)
  int exitCode = -1;     // when it ended by itself
};

// Starts program with arguments in folder without a window and returns at once; done is
// called on the window thread when it has ended (also when it could not be started). The
// process belongs to owner: when owner goes first, the program is ended.
void RunHidden(QObject* owner, const QString& folder, const QString& program, const QStringList& arguments,
               std::function<void(const ProgramEnd&)> done);

}  // namespace brevora
