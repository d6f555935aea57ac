// Tests of the update check's rules: version numbers, addresses, the description file,
// "Update.ini" and administrators.
#include "update/UpdateRules.h"

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

TEST(UpdateVersionNumber, DropsBlanksAndEveryVersionWordInAnyCase) {
  EXPECT_EQ(UpdateVersionNumber("Version 2.1.0"), "2.1.0");
  EXPECT_EQ(UpdateVersionNumber("  version 1.0.0.7\r\n"), "1.0.0.7");
  EXPECT_EQ(UpdateVersionNumber("VERSION 3"), "3");
  EXPECT_EQ(UpdateVersionNumber("1.2"), "1.2");
}

TEST(CompareVersions, ComparesFourPartsNumericallyWhereBothAreNumbers) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"1.0.0", "1.0.0.0", 0},   {"1.0.1", "1.0.0", 1},    {"1.9.0", "1.10.0", -1}, {"2", "1.99.99.99", 1},
      {"1.0.0.10", "1.0.0.9", 1}, {"01.002", "1.2", 0},    {"1.0.0.0.5", "1.0.0.0", 0},
      {"1.0.b", "1.0.a", 1},     {"1.0.A", "1.0.a", 0},    {"1.0.9", "1.0.a", -1},
      {"99999999999999999999.0", "99999999999999999998.9", 1},
  };
  // Each pair is also checked swapped, so reversing the operands must negate the result and equal
  // versions must give 0 both ways.
  for (const auto& c : cases) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(UpdateAddresses, ServerFolderLosesEveryHttpAndIsReachedOverHttps) {
  // The scheme is removed in any letter case, leaving host and path.
  EXPECT_EQ(ServerFolderWithoutScheme("HTTP://korvane.example/downloads/inf/"), "korvane.example/downloads/inf/");
  EXPECT_EQ(UpdateFileUrl("korvane.example/downloads/inf", "brv_update.inf"),
            "https://korvane.example/downloads/inf/brv_update.inf");
  EXPECT_EQ(UpdateFileUrl("https://127.0.0.1:4443/", "a.deb"), "https://127.0.0.1:4443/a.deb");
}

TEST(UpdateAddresses, PlainHttpOnlyToThisComputer) {
  // Every https address passes, and plain http passes only for loopback hosts: any 127.x address,
  // localhost and [::1], with or without a port; an empty reason means accepted.
  for (const char* allowed : {"https://korvane.example/x", "HTTPS://10.0.0.1/x", "http://127.0.0.1:8000/x",
                              "http://localhost/x", "http://[::1]:80/x", "http://127.8.9.10/x"})
    EXPECT_EQ(RefusedUpdateUrl(allowed), "") << allowed;
  // Refused, each with a non-empty reason: plain http elsewhere, host names that only begin with a
  // loopback name, user info before the host, other schemes, no scheme, and an empty host.
  for (const char* refused : {"http://korvane.example/x", "http://192.0.2.1/x", "http://127.0.0.1.evil.example/x",
                              "http://localhost.evil.example/x", "http://user@evil.example/x", "ftp://korvane.example/x",
                              "file:///etc/passwd", "korvane.example/x", "https:///x"})
    EXPECT_NE(RefusedUpdateUrl(refused), "") << refused;
}

TEST(ReadUpdateDescription, ReadsTheFourValuesAndRefusesWhatCouldEscapeTheDownloadFolder) {
  const std::string hash(64, 'A');
  const auto good = ReadUpdateDescription("; newest\r\n[Update]\r\nVersion = Version 1.2.0.0\r\nFile=brevora_1.2.deb\r\n"
                                          "Size=1234\r\nSHA256=" + hash + "\r\n[Other]\r\nVersion=9\r\n");
  ASSERT_TRUE(good.description) << good.error;
  EXPECT_EQ(good.description->version, "1.2.0.0");
  EXPECT_EQ(good.description->fileName, "brevora_1.2.deb");
  EXPECT_EQ(good.description->size, 1234u);
  // The hash is stored in lower case: 64 'A' read back as 64 'a'.
  EXPECT_EQ(good.description->sha256, std::string(64, 'a'));

  // make builds a minimal description with LF endings, so each bad case changes one value.
  const auto make = [&](const std::string& file, const std::string& size, const std::string& sha) {
    return "[Update]\nVersion=1.2\nFile=" + file + "\nSize=" + size + "\nSHA256=" + sha + "\n";
  };
  // Rejected: names with a path part, a backslash, a leading dot or no text; a negative size or
  // one with a unit; a hash one character short or with non-hex letters; missing keys; and keys
  // outside any [Update] section.
  for (const std::string& bad : {make("../evil.sh", "1", hash), make("/etc/evil", "1", hash), make("a\\b", "1", hash),
                                 make(".hidden", "1", hash), make("", "1", hash), make("a.deb", "-1", hash),
                                 make("a.deb", "12kb", hash), make("a.deb", "1", hash.substr(1)),
                                 make("a.deb", "1", std::string(64, 'g')), std::string("[Update]\nVersion=1\n"),
                                 std::string("Version=1\nFile=a\nSize=1\nSHA256=") + hash})
    EXPECT_FALSE(ReadUpdateDescription(bad).description) << bad;
}

TEST(AutoCheckSetting, MissingMeansOffAndSwitchingOnWritesActive1KeepingOtherLines) {
  ScratchFolder scratch;
  const auto file = scratch / "Update.ini";
  // A file that doesn't exist reads as off.
  EXPECT_FALSE(ReadAutoCheckSetting(file));
  ASSERT_EQ(FailureSentence(WriteAutoCheckSetting(file, true)), "");
  // Writing to a missing file creates the section and key with CRLF endings.
  EXPECT_EQ(ReadBytes(file), "[Update]\r\nActive=1\r\n");
  EXPECT_TRUE(ReadAutoCheckSetting(file));
  ASSERT_EQ(FailureSentence(WriteAutoCheckSetting(file, false)), "");
  EXPECT_FALSE(ReadAutoCheckSetting(file));

  // Only the Active key in a section named Update in any case counts, so the Active=1 under
  // [Other] is ignored and active=0 under [update] reads as off.
  WriteBytes(file, "[Other]\r\nActive=1\r\n[update]\r\nLast=x\r\nactive=0\r\n");
  EXPECT_FALSE(ReadAutoCheckSetting(file));
  ASSERT_EQ(FailureSentence(WriteAutoCheckSetting(file, true)), "");
  // Switching on rewrites the existing key in place as "Active=1" and keeps every other line and
  // section.
  EXPECT_EQ(ReadBytes(file), "[Other]\r\nActive=1\r\n[update]\r\nLast=x\r\nActive=1\r\n");
  WriteBytes(file, "[Update]\r\nActive=yes\r\n");
  // Only the value 1 means on; "yes" reads as off.
  EXPECT_FALSE(ReadAutoCheckSetting(file));
  // The parent folder is not created, so writing into a missing folder fails.
  EXPECT_FALSE(WriteAutoCheckSetting(scratch / "no/folder/Update.ini", true));
}

TEST(IsAdministratorAccount, TheSuperuserOrAMemberOfAnAdministratorGroup) {
  // User id 0 counts with no groups at all.
  EXPECT_TRUE(IsAdministratorAccount(0, {}));
  EXPECT_TRUE(IsAdministratorAccount(1000, {"users", "sudo"}));
  EXPECT_TRUE(IsAdministratorAccount(1000, {"wheel"}));
  EXPECT_TRUE(IsAdministratorAccount(1000, {"admin"}));
  // Group names must match exactly: "sudoers" and "adm" are not administrator groups.
  EXPECT_FALSE(IsAdministratorAccount(1000, {"users", "sudoers", "adm"}));
}

TEST(KeepVerifiedDownload, KeepsOnlyAFileOfTheDescribedSizeAndHash) {
  ScratchFolder scratch;
  const auto file = scratch / "setup.deb";
  // SHA-256 of "abc".
  const UpdateDescription abc{"1.0", "setup.deb", 3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"};
  WriteBytes(file, "abc");
  EXPECT_EQ(FileSha256(file), abc.sha256);
  // Matching size and hash: the file is kept and reported as verified.
  EXPECT_TRUE(KeepVerifiedDownload(file, abc));
  EXPECT_TRUE(std::filesystem::exists(file));
  // A changed byte, an extra byte and an empty file each fail, and each time the file is deleted.
  for (const std::string& other : {std::string("abd"), std::string("abcd"), std::string()}) {
    WriteBytes(file, other);
    EXPECT_FALSE(KeepVerifiedDownload(file, abc)) << other;
    EXPECT_FALSE(std::filesystem::exists(file)) << other;
  }
  // A file that doesn't exist is not verified.
  EXPECT_FALSE(KeepVerifiedDownload(scratch / "missing", abc));
}

}  // namespace
}  // namespace brevora
