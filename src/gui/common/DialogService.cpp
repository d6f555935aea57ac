// The real dialogs: Qt message boxes with the buttons of the common table in the active
// language, and Qt's file, folder and colour dialogs.
#include "common/DialogService.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QRegularExpression>
#include <QPushButton>

#include "common/Language.h"

namespace brevora {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

class QtDialogService : public DialogService {
 public:
  QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& request) override {
    QMessageBox box(parent);
    box.setIcon(ToQtIcon(request.icon));
    // One rule for every title: a message of a kind (information, warning, error, question)
    // is titled by its kind in the interface language; one without an icon (a help text)
    // by its caption, else by the program's name.
    if (request.icon != MessageIcon::None) box.setWindowTitle(StandardTitleFor(box.icon()));
    else box.setWindowTitle(request.caption.isEmpty() ? ProgramTitle() : request.caption);
    // Messages carry names and reasons from outside (files, servers): never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    box.setStandardButtons(request.buttons);
    for (QAbstractButton* button : box.buttons()) {
      const QString text = StandardButtonText(box.standardButton(button));
      if (!text.isEmpty()) button->setText(text);
    }
    if (request.alwaysOnTop) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const int chosen = box.exec();
    return static_cast<QMessageBox::StandardButton>(chosen);
  }

  QString openFile(QWidget* parent, const FileRequest& request) override {
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
  }

  QString saveFile(QWidget* parent, const FileRequest& request) override {
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);  // the dialog asks before overwriting
    if (!request.defaultSuffix.isEmpty()) {
      // A name typed without an extension gets the one of the file type chosen.
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
        if (match.hasMatch()) dialog.setDefaultSuffix(match.captured(1));
      });
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
  }

  QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder) override {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
  }

  QColor chooseColor(QWidget* parent, const QColor& initial) override {
    return QColorDialog::getColor(initial, parent);
  }

  int exec(QDialog* dialog) override { return dialog->exec(); }
};

QtDialogService& RealDialogs() {
  static QtDialogService service;
  return service;
}

DialogService* g_current = nullptr;

}  // namespace

DialogService& Dialogs() { return g_current ? *g_current : RealDialogs(); }

void SetDialogs(DialogService* service) { g_current = service; }

}  // namespace brevora
