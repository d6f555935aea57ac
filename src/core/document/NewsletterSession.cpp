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
  settings = ReadTemplateSettings(workingFile, paths_.ProgramDir, paths_.ImagesDir).settings;
  return workspace_.LoadBlocks(workingFile);
}

std::string NewsletterSession::writeWorkingFile() const { return workspace_.WriteTemplateFile(settings, workingFile); }

}  // namespace brevora
