// Placeholder until the mail builder exists: the e-mail formats are refused as usage errors.
#include "brevora-export/MailFormats.h"

namespace brevora {

int WriteMailFormat(const std::string& format, const ComposeInput&, const std::filesystem::path&,
                    std::string& error) {
  error = "the format \"" + format + "\" is not available in this build";
  return 2;
}

}  // namespace brevora
