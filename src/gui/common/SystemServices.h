// Opening documents and web addresses with the user's programs, and running a helper
// program hidden while the window stays responsive.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace brevora {

// The program that opens documents with the user's programs: xdg-open, or the program named
// by BREVORA_OPEN_COMMAND (tests name their own).
QString DocumentOpenerProgram();

// Starts the user's web browser with the argument (xdg-open, or the program named by
// BREVORA_OPEN_COMMAND); when that cannot be started, asks Qt's desktop services.
void OpenWithDefaultBrowser(const QString& argument);

// Opens a file or web address with its registered program (xdg-open, or the program named
// by BREVORA_OPEN_COMMAND); when that cannot be started, falls back to the browser with a
// "file://" address. True unless nothing could be started.
bool OpenDocument(const QString& pathOrAddress);

// Starts program with arguments in folder without a window and waits until it ends,
// looking every 100 ms and handling window events in between (the caller must expect user
// input meanwhile). A program that cannot be started is reported with "Error starting "
// and its path. Returns the exit code, or -1 when it did not start.
int RunHiddenAndWait(QWidget* owner, const QString& folder, const QString& program, const QStringList& arguments);

}  // namespace brevora
