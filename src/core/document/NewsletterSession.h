// The newsletter being edited in the desktop program: folders, settings, block workspace,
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

  TNewsletterSettings settings;
  BlockWorkspace& workspace() { return workspace_; }
  const BlockWorkspace& workspace() const { return workspace_; }

  std::filesystem::path workingFile;   // the open template, rewritten on every block change
  std::filesystem::path saveFileName;  // where Save writes without asking; empty: ask
  bool saved = true;                   // nothing to ask about on New, Open or close
  bool externalPictures = false;
  std::string pictureBaseUrl;
  std::string newsletterDate;          // as the date picker shows it

  void markChanged() { saved = false; }

  // Reads the settings of workingFile and cuts its blocks into the workspace. The message
  // reports a template that cannot be read or ends early; the settings are then defaults.
  WorkspaceMessage loadWorkingFile();

  // Writes settings and block files to workingFile (atomically); empty or a reason.
  std::string writeWorkingFile() const;

 private:
  TAppPaths paths_;
  Language language_;
  BlockWorkspace workspace_;
};

}  // namespace brevora
