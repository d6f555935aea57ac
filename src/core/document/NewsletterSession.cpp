// The newsletter being edited in the desktop program.
#include "document/NewsletterSession.h"

#include "document/TemplateReader.h"

namespace brevora {

NewsletterSession::NewsletterSession(TAppPaths paths, Language language)
    : paths_(std::move(paths)),
      language_(language),
      workspace_(paths_.TempDir.empty() ? std::filesystem::path(".") : std::filesystem::path(paths_.TempDir),
                 paths_.ProgramDir, paths_.ImagesDir, language) {}

void NewsletterSession::setLanguage(Language language) {
  language_ = language;
  workspace_.SetLanguage(language);
}

WorkspaceMessage NewsletterSession::loadWorkingFile() {
  design = ReadTemplateDesign(workingFile, paths_.ProgramDir, paths_.ImagesDir).design;
  return workspace_.LoadBlocks(workingFile);
}

Outcome NewsletterSession::writeWorkingFile() const { return workspace_.WriteTemplateFile(design, workingFile); }

WorkspaceMessage NewsletterSession::rewriteWorkingFile() { return workspace_.RewriteAndReload(design, workingFile); }

bool NewsletterSession::continueAsUntitledCopy(const std::string& name) {
  if (isUntitledCopy() || paths_.TempDir.empty()) return false;
  // The copy lives in the user's private working folder and carries the template's name, so
  // that the title still says which newsletter is open.
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(paths_.TempDir) / "Unsaved";
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path copy = folder / (name.empty() ? workingFile.filename() : std::filesystem::path(name));
  if (!workspace_.WriteTemplateFile(design, copy)) return false;
  untitledOriginal = workingFile;
  workingFile = copy;
  saveFileName.clear();
  saved = false;
  return true;
}

}  // namespace brevora
