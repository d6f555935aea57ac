// Outlook detection on the registry store and the converter's command line.
#include "delivery/OutlookDetection.h"

namespace brevora {

TOutlookState DetectOutlook(const OutlookFacts& facts, const RegistryStore& machine) {
  TOutlookState state;
  // With the marker present, all three flags stay false and no registry value is read.
  if (facts.noOutlookMarker) return state;

  const std::optional<std::string> bitness2010 = machine.ReadString(kOutlook2010Key, "Bitness");
  // A "Bitness" value that is present but empty counts as no 2010 Outlook.
  state.Outlook2010 = bitness2010 && !bitness2010->empty();

  // The newest Office key that says "x64" decides; a 32-bit Office of any version does not.
  std::string bitness;
  // Any of the four keys reading exactly "x64" (case-sensitive) is enough, so the order of the
  // versions does not change the result.
  for (const char* version : {"14.0", "15.0", "16.0", "17.0"}) {
    const std::string key = std::string("SOFTWARE\\Microsoft\\Office\\") + version + "\\Outlook";
    bitness = machine.ReadString(key, "Bitness").value_or("");
    if (bitness == "x64") break;
  }
  if (bitness == "x64") {
    state.Outlook64Bit = true;
    state.IntegrationOn = true;
    return state;
  }
  // Without a 64-bit Office, integration depends only on the registered program, and Outlook64Bit
  // stays false.
  state.IntegrationOn = facts.outlookProgramRegistered;
  return state;
}

std::string RequestInternalMimeConversion(const std::filesystem::path& userHive) {
  std::string error;
  RegistryStore store = RegistryStore::Load(userHive, &error);
  // A hive that cannot be loaded is reported with the loader's text, and nothing is written.
  if (!error.empty()) return error;
  // An existing "1" needs neither a write nor a save.
  if (store.ReadString("Software\\Redemption", "UseInternalMIMEConversion").value_or("") == "1") return {};
  store.WriteString("Software\\Redemption", "UseInternalMIMEConversion", "1");
  return FailureSentence(store.Save(userHive));
}

std::vector<std::string> ConverterArguments(const ConverterTokens& tokens, const std::filesystem::path& eml,
                                            const std::filesystem::path& msg) {
  // The order of the arguments is fixed: the conversion token, then the .eml to read, then the
  // .msg to write.
  return {tokens.conversion, eml.string(), msg.string()};
}

}  // namespace brevora
