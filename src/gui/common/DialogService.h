// The one door through which every window asks the user something: message boxes,
// questions, file, folder and colour dialogs. The program uses the real dialogs; GUI tests
// install a scripted implementation that answers and records what was shown.
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace brevora {

enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageRequest {
  QString caption;
  QString text;
  MessageIcon icon = MessageIcon::None;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  bool alwaysOnTop = false;
};

struct FileRequest {
  QString caption;
  QString folder;         // start folder
  QString fileName;       // proposed name
  QString filter;         // Qt filter text, e.g. "Brevora (*.brv)"
  QString defaultSuffix;  // added to a name typed without one, e.g. "brv"
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  // Shows a message or question; returns the button chosen (QMessageBox::Ok when there
  // is only one).
  virtual QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& request) = 0;
  // Empty when cancelled.
  virtual QString openFile(QWidget* parent, const FileRequest& request) = 0;
  virtual QString saveFile(QWidget* parent, const FileRequest& request) = 0;
  virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;
  // Invalid colour when cancelled.
  virtual QColor chooseColor(QWidget* parent, const QColor& initial) = 0;
  // Runs a modal dialog of the program's own (save prompt, link dialog, ...) and returns its
  // result code; tests answer it without showing the window.
  virtual int exec(QDialog* dialog) = 0;
};

// The dialog service in use; the program sets the real one at start, tests their own.
DialogService& Dialogs();
void SetDialogs(DialogService* service);

}  // namespace brevora
