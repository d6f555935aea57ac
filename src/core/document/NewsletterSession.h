// The newsletter being edited in the desktop program: folders, design, block workspace,
// the open template and its save state, and the main window's picture mode. The windows
// change it through their handlers; the generators get a snapshot of it (ComposeInputOf).
#pragma once

#include <filesystem>
#include <string>

#include "document/BlockWorkspace.h"
#include "document/NewsletterDocument.h"
#include "platform/AppPaths.h"

namespace brevora {

class NewsletterSession {
 public:
  NewsletterSession(TAppPaths paths, Language language);

  const TAppPaths& paths() const { return paths_; }
  Language language() const { return language_; }
  void setLanguage(Language language);

  NewsletterDesign design;
  BlockWorkspace& workspace() { return workspace_; }
  const BlockWorkspace& workspace() const { return workspace_; }

  std::filesystem::path workingFile;   // the open template, rewritten on every block change
  std::filesystem::path saveFileName;  // where Save writes without asking; empty: ask
  bool saved = true;                   // nothing to ask about on New, Open or close
  bool externalPictures = false;
  std::string pictureBaseUrl;
  std::string newsletterDate;          // as the date picker shows it

  // The template the working file was copied from when that template's own file could not
  // be rewritten; empty while the working file is the template itself.
  std::filesystem::path untitledOriginal;
  bool isUntitledCopy() const { return !untitledOriginal.empty(); }

  void markChanged() { saved = false; }

  // Continues the open template as an untitled copy in the private working folder, after
  // its own file refused a write (or would refuse one): nothing typed is lost, and the first
  // Save asks for a place. The design and block files are written to the copy. False when
  // the working file already is such a copy or the copy cannot be written either.
  // name: the copy's file name when it differs from the working file's.
  bool continueAsUntitledCopy(const std::string& name = {});

  // Writes the working file and reads it back, keeping the selected block.
  WorkspaceMessage rewriteWorkingFile();

  // Reads the design of workingFile and cuts its blocks into the workspace. The message
  // reports a template that cannot be read or ends early; the design then holds the defaults.
  WorkspaceMessage loadWorkingFile();

  // Writes the design and block files to workingFile (atomically); success or the failure.
  Outcome writeWorkingFile() const;

 private:
  TAppPaths paths_;
  Language language_;
  BlockWorkspace workspace_;
};

}  // namespace brevora
