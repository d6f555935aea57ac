// Tests of the registry stand-in: round trip through its file, case-blind names, and the
// files it is kept in.
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ScratchFolder;

// Names are stored in one case and looked up in another, and a value with a line break is stored
// too.
TEST(RegistryStore, KeepsValuesAcrossSaveAndLoadWithCaseBlindNames) {
  ScratchFolder scratch;
  // The config folders do not exist yet. Save creates them, and the folder holding the file gets
  // mode 0700.
  const auto file = scratch / "config/KorvaneKG/registry";
  RegistryStore store;
  store.WriteString("Software\\KORVANE\\WindowPos\\brevora\\MainForm\\1920X1080", "Top", "12");
  store.WriteString("Software\\KORVANE\\WindowPos\\brevora\\MainForm\\1920X1080", "Left", "34");
  // The leading and trailing backslashes on this key do not matter: it is read back without them.
  // The CR and LF in the value each become a space.
  store.WriteString("\\Software\\Redemption\\", "UseInternalMIMEConversion", "line\r\nbreak");
  ASSERT_EQ(FailureSentence(store.Save(file)), "");

  struct stat folder {};
  ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  const RegistryStore loaded = RegistryStore::Load(file);
  EXPECT_EQ(loaded.ReadString("software\\korvane\\windowpos\\BREVORA\\mainform\\1920x1080", "TOP"), "12");
  EXPECT_EQ(loaded.ReadString("Software\\KORVANE\\WindowPos\\brevora\\MainForm\\1920X1080", "Left"), "34");
  // A value never spills onto a line of its own.
  EXPECT_EQ(loaded.ReadString("Software\\Redemption", "UseInternalMIMEConversion"), "line  break");
  // A key for another screen size was never written, so the read gives a false result.
  EXPECT_FALSE(loaded.ReadString("Software\\KORVANE\\WindowPos\\brevora\\MainForm\\1280X1024", "Top"));
}

// A key exists when a longer key lies below it, but only a whole path component counts: "Main" is
// not "MainForm".
TEST(RegistryStore, AKeyWithOnlySubkeysExists) {
  RegistryStore store;
  store.WriteString("Software\\KORVANE\\WindowPos\\brevora\\MainForm\\800X600", "Top", "0");
  EXPECT_TRUE(store.KeyExists("Software\\KORVANE\\WindowPos\\brevora\\MainForm"));
  EXPECT_FALSE(store.KeyExists("Software\\KORVANE\\WindowPos\\brevora\\Main"));
  EXPECT_FALSE(store.KeyExists("Software\\KORVANE\\WindowPos\\other"));
}

// A missing file loads as an empty store and sets no error text.
TEST(RegistryStore, MissingFileIsEmptyAndUnwritableFolderGivesAReason) {
  ScratchFolder scratch;
  std::string error;
  const RegistryStore missing = RegistryStore::Load(scratch / "none", &error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(missing.KeyExists("Software"));

  // Root could still write into the folder made read-only below, so the test stops here for root.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ::chmod(scratch.path().c_str(), 0500);
  RegistryStore store;
  store.WriteString("Software\\X", "a", "b");
  // The save fails because the sub folder cannot be created in a folder set to 0500. The mode is
  // restored afterwards so the scratch folder can be removed.
  EXPECT_FALSE(store.Save(scratch / "sub/registry"));
  ::chmod(scratch.path().c_str(), 0700);
}

// The two environment variables name the files outright. Without them, the user file lies under
// XDG_CONFIG_HOME and the machine file in the fixed system folder.
TEST(RegistryStore, EnvironmentNamesTheHiveFiles) {
  ::setenv("BREVORA_REGISTRY_USER", "/x/user", 1);
  ::setenv("BREVORA_REGISTRY_MACHINE", "/x/machine", 1);
  EXPECT_EQ(UserRegistryFile(), "/x/user");
  EXPECT_EQ(MachineRegistryFile(), "/x/machine");
  ::unsetenv("BREVORA_REGISTRY_USER");
  ::unsetenv("BREVORA_REGISTRY_MACHINE");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(UserRegistryFile(), "/cfg/KorvaneKG/registry");
  EXPECT_EQ(MachineRegistryFile(), "/etc/xdg/KorvaneKG/registry");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace brevora
