// GUI test harness: a scripted dialog service that answers every question and records what
// was shown, and a sandbox with its own HOME, working, runtime and registry folders and a
// copy of the program folder, so that a test starts the real program on its own files.
#pragma once

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/DialogService.h"

namespace brevora::testing {

class ScriptedDialogs : public DialogService {
 public:
  std::deque<QMessageBox::StandardButton> messageAnswers;  // default: Ok
  std::deque<QString> openAnswers;                         // default: cancelled
  std::deque<QString> saveAnswers;                         // default: cancelled
  std::deque<std::function<int(QDialog*)>> execAnswers;    // default: rejected
  std::deque<QColor> colourAnswers;                        // default: cancelled
  std::deque<QString> folderAnswers;                       // default: cancelled

  std::vector<MessageRequest> messages;
  std::vector<FileRequest> openRequests;
  std::vector<FileRequest> saveRequests;
  std::vector<QString> folderCaptions;
  std::vector<QString> executed;  // object names of the dialogs run
  QColor offeredColour;           // the colour the last colour dialog started with

  ScriptedDialogs() { SetDialogs(this); }
  ~ScriptedDialogs() override { SetDialogs(nullptr); }

  QMessageBox::StandardButton message(QWidget*, const MessageRequest& request) override {
    messages.push_back(request);
    if (messageAnswers.empty()) return QMessageBox::Ok;
    const auto answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  QString openFile(QWidget*, const FileRequest& request) override {
    openRequests.push_back(request);
    return Next(openAnswers);
  }
  QString saveFile(QWidget*, const FileRequest& request) override {
    saveRequests.push_back(request);
    return Next(saveAnswers);
  }
  QString chooseFolder(QWidget*, const QString& caption, const QString&) override {
    folderCaptions.push_back(caption);
    return Next(folderAnswers);
  }
  QColor chooseColor(QWidget*, const QColor& initial) override {
    offeredColour = initial;
    if (colourAnswers.empty()) return {};
    const QColor colour = colourAnswers.front();
    colourAnswers.pop_front();
    return colour;
  }
  int exec(QDialog* dialog) override {
    executed.push_back(dialog->objectName());
    if (execAnswers.empty()) return QDialog::Rejected;
    auto answer = execAnswers.front();
    execAnswers.pop_front();
    return answer(dialog);
  }

  // An answer for the next modal dialog that only returns a code.
  void answerNext(int code) {
    execAnswers.push_back([code](QDialog*) { return code; });
  }
  // Texts of every message shown so far, one per line.
  QString shownTexts() const {
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    return texts.join('\n');
  }

 private:
  static QString Next(std::deque<QString>& answers) {
    if (answers.empty()) return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class Sandbox {
 public:
  // Copies the program folder of the build (data files only) and points every per-user
  // folder of the program into the sandbox.
  Sandbox() {
    root_ = dir_.path();
    for (const char* folder : {"home", "tmp", "run", "prog"}) QDir(root_).mkpath(folder);
    QFile::setPermissions(root_ + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (root_ + "/home").toLocal8Bit());
    qputenv("TMPDIR", (root_ + "/tmp").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root_ + "/run").toLocal8Bit());
    qputenv("BREVORA_REGISTRY_USER", (root_ + "/registry").toLocal8Bit());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "BREVORA_REGISTRY_MACHINE"})
      qunsetenv(name);
    // Documents and web pages are "opened" by writing their address to a file.
    const QString opener = root_ + "/opener.sh";
    QFile script(opener);
    script.open(QIODevice::WriteOnly);
    script.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + root_ + "/opened.txt'\n").toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("BREVORA_OPEN_COMMAND", opener.toLocal8Bit());

    namespace fs = std::filesystem;
    const fs::path build(BREVORA_PROGRAM_DIR);
    for (const auto& entry : fs::directory_iterator(build)) {
      const std::string name = entry.path().filename().string();
      const bool data = entry.is_directory() || entry.path().extension() == ".brv" || entry.path().extension() == ".ini";
      if (data && name != "bench")
        fs::copy(entry.path(), fs::path(programDir().toStdString()) / name, fs::copy_options::recursive);
    }
    // No tip window at start, no product window at close and no check before sending unless a
    // test wants them.
    touch(programDir() + "NoTip.ini");
    QDir().mkpath(userDataDir());
    touch(userDataDir() + "NoWer.ini");
    write(userDataDir() + "NoCheck.ini", "*\r\n");
  }

  QString root() const { return root_; }
  QString programDir() const { return root_ + "/prog/"; }
  QString programFile() const { return programDir() + "brevora"; }
  QString documentsDir() const { return root_ + "/home/Documents/Brevora/"; }
  QString userDataDir() const { return root_ + "/home/.local/share/KorvaneKG/Brevora/"; }
  QString opened() const { return read(root_ + "/opened.txt"); }

  static void touch(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
  }
  static void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private:
  QTemporaryDir dir_;
  QString root_;
};

}  // namespace brevora::testing
