// Fuzzes what an update server sends: the description file "brv_update.inf" and the version
// it names, compared with the program's own. A description that is taken names a plain file
// in the download folder, a size and a hash of the right form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRequire.h"
#include "update/UpdateRules.h"

using brevora::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const DescriptionRead read = ReadUpdateDescription(text);
  Require(read.description.has_value() != !read.error.empty());
  if (read.description) {
    const std::string& name = read.description->fileName;
    Require(!name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos);
    Require(read.description->sha256.size() == 64);
    Require(!read.description->version.empty());
    // Comparing is an order: against itself equal, and the same both ways round.
    const std::string& version = read.description->version;
    Require(CompareVersions(version, version) == 0);
    Require(CompareVersions(version, "2.1.0") == -CompareVersions("2.1.0", version));
  }
  // The whole text as a version, as a server folder and as an address.
  CompareVersions(text, "1.0");
  RefusedUpdateUrl(text);
  RefusedUpdateUrl(UpdateFileUrl(ServerFolderWithoutScheme(text), "brv_update.inf"));
  return 0;
}
