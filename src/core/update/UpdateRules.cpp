// Version numbers, addresses, "brv_update.inf", "Update.ini" and administrators.
#include "update/UpdateRules.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// Splits at every separator and keeps empty pieces, so the result always has one more element than
// there are separators: "1..2" gives "1", "", "2", and an empty text gives one empty piece.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// A number part without its leading zeros, so that long parts compare by value too.
std::string WithoutLeadingZeros(const std::string& digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// Orders two version parts for CompareVersions and returns exactly -1, 0 or 1. Two all-digit parts
// are compared by length once their leading zeros are gone, then digit by digit. That gives
// numeric order without converting, so there is no overflow: "010" against "9" becomes "10"
// against "9", and the longer one is larger. A part with any other character is compared as
// upper-cased text, so "beta" equals "BETA", and "10a" sorts before "9a".
int ComparePart(const std::string& a, const std::string& b) {
  if (IsDigitsOnly(a) && IsDigitsOnly(b)) {
    const std::string x = WithoutLeadingZeros(a);
    const std::string y = WithoutLeadingZeros(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
  }
  const int order = UpperAscii(a).compare(UpperAscii(b));
  return order < 0 ? -1 : (order == 0 ? 0 : 1);
}

std::string HostOf(const std::string& url) {
  const auto schemeEnd = url.find("://");
  std::string rest = schemeEnd == std::string::npos ? url : url.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  const auto at = rest.rfind('@');
  if (at != std::string::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') return LowerAscii(rest.substr(1, rest.find(']') - 1));
  return LowerAscii(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  const auto parts = SplitAt(host, '.');
  if (parts.size() != 4 || parts[0] != "127") return false;
  return std::all_of(parts.begin(), parts.end(),
                     [](const std::string& p) { return IsDigitsOnly(p) && p.size() <= 3 && std::stoi(p) <= 255; });
}

bool IsHexDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::string UpdateVersionNumber(const std::string& versionText) {
  return Trim(ReplaceAllIgnoreCase(Trim(versionText), "Version ", ""));
}

int CompareVersions(const std::string& a, const std::string& b) {
  const auto x = SplitAt(Trim(a), '.');
  const auto y = SplitAt(Trim(b), '.');
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string left = i < x.size() && !x[i].empty() ? Trim(x[i]) : "0";
    const std::string right = i < y.size() && !y[i].empty() ? Trim(y[i]) : "0";
    if (const int order = ComparePart(left, right); order != 0) return order;
  }
  return 0;
}

std::string ServerFolderWithoutScheme(const std::string& serverFolder) {
  return ReplaceAllIgnoreCase(serverFolder, "http://", "");
}

std::string UpdateFileUrl(const std::string& serverFolder, const std::string& fileName) {
  std::string folder = Trim(serverFolder);
  if (folder.find("://") == std::string::npos) folder = "https://" + folder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + fileName;
}

// The scheme test ignores letter case. An HTTPS address is taken whenever HostOf finds a host.
// Plain HTTP is taken only for a loopback host. Any other scheme, or none at all, is refused. An
// empty result means allowed, which Run relies on.
std::string RefusedUpdateUrl(const std::string& url) {
  const std::string lower = LowerAscii(url);
  if (lower.rfind("https://", 0) == 0) return HostOf(url).empty() ? "no server named" : "";
  if (lower.rfind("http://", 0) == 0) {
    if (IsLoopbackHost(HostOf(url))) return {};
    return "plain HTTP is only used with this computer itself; the update server must be reached over HTTPS";
  }
  return "only HTTPS addresses are used";
}

// Skips blank lines and lines starting with ";" or "#". A line starting with "[" always ends the
// current section, and it opens the wanted one only if it also ends in "]". The first match wins,
// so a later duplicate key is ignored, though a section that appears twice is searched in both
// places. "Key=" gives an empty string, not nullopt.
std::optional<std::string> IniValue(const std::string& text, const std::string& section, const std::string& key) {
  bool inSection = false;
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      inSection = line.back() == ']' && UpperAscii(Trim(line.substr(1, line.size() - 2))) == UpperAscii(section);
      continue;
    }
    const auto equals = line.find('=');
    if (inSection && equals != std::string::npos && UpperAscii(Trim(line.substr(0, equals))) == UpperAscii(key))
      return Trim(line.substr(equals + 1));
  }
  return std::nullopt;
}

// The checks run in a fixed order. The first failure's message is returned and description stays
// empty. Size is capped at 15 digits so std::stoull cannot overflow. The hash may arrive in upper
// case; it is stored in lower case to match the text FileSha256 produces.
DescriptionRead ReadUpdateDescription(const std::string& text) {
  DescriptionRead read;
  const auto version = IniValue(text, "Update", "Version");
  const auto file = IniValue(text, "Update", "File");
  const auto size = IniValue(text, "Update", "Size");
  const auto hash = IniValue(text, "Update", "SHA256");
  if (!version || !file || !size || !hash) {
    read.error = "the description lacks one of Version, File, Size, SHA256 in [Update]";
    return read;
  }
  // The name becomes a file in the private download folder: no folder part may come along.
  if (file->empty() || file->find_first_of("/\\") != std::string::npos || *file == "." || *file == ".." ||
      file->front() == '.') {
    read.error = "the file name \"" + *file + "\" is no plain file name";
    return read;
  }
  if (!IsDigitsOnly(*size) || size->size() > 15) {
    read.error = "the size \"" + *size + "\" is no number";
    return read;
  }
  if (hash->size() != 64 || !IsHexDigits(*hash)) {
    read.error = "the SHA256 value is not 64 hexadecimal digits";
    return read;
  }
  if (UpdateVersionNumber(*version).empty()) {
    read.error = "the version is empty";
    return read;
  }
  read.description = UpdateDescription{UpdateVersionNumber(*version), *file, std::stoull(*size), LowerAscii(*hash)};
  return read;
}

// Only "1" or "TRUE" in any letter case counts. "yes", "on", an unreadable file or a missing
// section all give false.
bool ReadAutoCheckSetting(const std::filesystem::path& settingsFile) {
  const auto bytes = ReadFileBytes(settingsFile);
  if (!bytes) return false;
  const auto value = IniValue(*bytes, "Update", "Active");
  return value && (*value == "1" || UpperAscii(*value) == "TRUE");
}

// Rewrites the file in one pass. Every Active line inside [Update] is dropped, and the new entry
// takes the place of the first one. If there is none, the entry goes just before the next section
// header, or at the end when [Update] is the last section. A file without [Update] gets a new
// section appended. The lines are joined with CR LF and replace the file as a whole.
Outcome WriteAutoCheckSetting(const std::filesystem::path& settingsFile, bool on) {
  const std::string entry = std::string("Active=") + (on ? "1" : "0");
  std::vector<std::string> lines;
  if (const auto bytes = ReadFileBytes(settingsFile)) lines = SplitLines(*bytes);
  bool inSection = false;
  bool written = false;
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const std::string trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      if (inSection && !written) {
        out.push_back(entry);
        written = true;
      }
      inSection = UpperAscii(trimmed) == "[UPDATE]";
    } else if (inSection && UpperAscii(Trim(trimmed.substr(0, trimmed.find('=')))) == "ACTIVE") {
      if (!written) out.push_back(entry);
      written = true;
      continue;
    }
    out.push_back(line);
  }
  if (!written) {
    if (!inSection) out.push_back("[Update]");
    out.push_back(entry);
  }
  return WriteFileAtomically(settingsFile, JoinLinesCrLf(out), Durability::Durable, ReadOnlyFile::Replace);
}

// Group names are compared exactly, letter case included.
bool IsAdministratorAccount(unsigned uid, const std::vector<std::string>& groupNames) {
  if (uid == 0) return true;
  return std::any_of(groupNames.begin(), groupNames.end(),
                     [](const std::string& g) { return g == "sudo" || g == "wheel" || g == "admin"; });
}

// getgroups is called first with 0 to learn the count, then with a vector of that size. A group
// whose name cannot be looked up is left out. The effective group is added as well, and the
// decision uses the effective user id.
bool IsAdministrator() {
  std::vector<std::string> names;
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> groups(count);
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
      if (const group* g = ::getgrgid(groups[i])) names.emplace_back(g->gr_name);
  }
  if (const group* g = ::getgrgid(::getegid())) names.emplace_back(g->gr_name);
  return IsAdministratorAccount(::geteuid(), names);
}

}  // namespace brevora
