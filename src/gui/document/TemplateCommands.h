// The template commands of the main window: New, Open, Open sample, Save, Save as, the save
// prompt before them and the close query, with "LastFile.ini", "Old.brv" and "Empty.brv".
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

#include "document/NewsletterSession.h"

class QWidget;

namespace brevora {

class CloseForm;
class LayoutsForm;

// What the commands need of the main window.
class TemplateHost {
 public:
  virtual ~TemplateHost() = default;
  virtual QWidget* window() = 0;
  // Stores the shown block into its file and writes the template to the working file.
  virtual void storeBlockEditor() = 0;
  // After a template was read: every page refilled, block 0 selected and shown.
  virtual void showLoadedTemplate() = 0;
  virtual int currentPage() const = 0;
  virtual void selectPage(int index) = 0;
  // Runs what changing the page runs (the preview is rebuilt on the preview page).
  virtual void pageChangeHandling() = 0;
  virtual void updateTitle() = 0;
  virtual void clearUndoHistory() = 0;
  // Gives the block list the keyboard focus (which stores the block editor).
  virtual void focusBlockList() = 0;
  // A short note in the status bar.
  virtual void showStatus(const QString& text) = 0;
  // After the user opened a template (Open, a sample template).
  virtual void templateOpened() {}
};

class TemplateCommands : public QObject {
  Q_OBJECT
 public:
  TemplateCommands(NewsletterSession& session, TemplateHost& host, QObject* parent = nullptr);
  ~TemplateCommands() override;

  // Built from the layouts folder when first needed, then kept.
  void createSampleChooser();
  LayoutsForm* sampleChooser();
  // The save prompt, made when first needed.
  CloseForm* savePrompt();

  void newTemplate();
  void openTemplate();
  void openSampleTemplate();
  bool save();    // true when a save was carried out
  bool saveAs();
  // True when the window may close (saved, reverted or nothing to ask).
  bool closeQuery();

  // Opens path as the new working file: "Old.brv" copy, read, preview page, "LastFile.ini".
  // False (with a message) when the file is missing, unreadable or not a template; nothing
  // is changed then.
  bool openAsWorkingFile(const QString& path, bool selectPreview = true);

  // Takes path as the working file at start and copies it to "Old.brv"; reports a copy that
  // failed, so that "No" at close never restores a stale copy.
  void takeRevertCopy();

  // After a write of the working file failed with reason: the template goes on as an
  // untitled copy, and the user is told once where the work stands. False when there was
  // nowhere else to go (the working file is such a copy already).
  bool continueAsUntitledCopy(const QString& reason);

  // A template whose file cannot be rewritten (a read-only file or folder) is edited as an
  // untitled copy from the start; its first Save asks for a place.
  void continueAsCopyWhenReadOnly();

  // Writes "LastFile.ini"; a failure is reported once per run.
  void writeLastFile(const std::filesystem::path& path);

  // Runs a message of the template commands (Windows-1252 free: already a QString).
  void report(const QString& text, bool error = true);

  // True when path can be read and holds a template section.
  static bool LooksLikeTemplate(const QString& path, QString* reason);

 private:
  enum class Guard { New, Open };
  bool savePromptStep(Guard guard);  // false: stop the command
  bool saveToSaveFileName();
  bool saveWithDialog();
  bool writeTemplateTo(const std::filesystem::path& target);
  void writeMailCopy();

  NewsletterSession& session_;
  TemplateHost& host_;
  CloseForm* closeForm_ = nullptr;
  LayoutsForm* layouts_ = nullptr;
  void takeSavedStateAsRevertCopy();

  bool revertCopyValid_ = false;
  bool revertFailureShown_ = false;
  bool lastFileFailureShown_ = false;
};

}  // namespace brevora
