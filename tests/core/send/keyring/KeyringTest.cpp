// The SMTP password in a real Secret Service (gnome-keyring on a private D-Bus session, started
// by keyring_session.sh): stored, read, replaced and forgotten per server, port and user, and
// never in plain text in any file of the user's folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "send/Keyring.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

SenderAccount Account(int port = 587, const std::string& user = "news@example.com") {
  SenderAccount account;
  account.address = "news@example.com";
  account.server = "mail.example.com";
  account.port = port;
  account.user = user;
  return account;
}

// The files under folder whose bytes hold text.
std::vector<fs::path> FilesHolding(const fs::path& folder, const std::string& text) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.find(text) != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

TEST(Keyring, PasswordIsStoredReadReplacedAndForgottenPerServerPortAndUser) {
  ASSERT_TRUE(KeyringReachable()) << "no session bus: run through keyring_session.sh";
  const std::string first = "Erstes-Geheimnis-7f3a";
  const std::string second = "Zweites-Geheimnis-91c2";
  std::string problem;
  ASSERT_TRUE(StoreKeyringPassword(Account(), first, &problem)) << problem;
  EXPECT_EQ(KeyringPassword(Account()), first);
  // Another port or user is another login.
  EXPECT_EQ(KeyringPassword(Account(465)), std::nullopt);
  EXPECT_EQ(KeyringPassword(Account(587, "other@example.com")), std::nullopt);
  ASSERT_TRUE(StoreKeyringPassword(Account(587, "other@example.com"), second, &problem)) << problem;

  // Replaced, not added beside.
  ASSERT_TRUE(StoreKeyringPassword(Account(), second, &problem)) << problem;
  EXPECT_EQ(KeyringPassword(Account()), second);

  // In the keyring's own encrypted file only: nowhere in the user's folders in plain text.
  const char* home = std::getenv("HOME");
  ASSERT_TRUE(home && *home);
  EXPECT_TRUE(FilesHolding(home, first).empty());
  EXPECT_TRUE(FilesHolding(home, second).empty());

  ForgetKeyringPassword(Account());
  EXPECT_EQ(KeyringPassword(Account()), std::nullopt);
  EXPECT_EQ(KeyringPassword(Account(587, "other@example.com")), second);
}

}  // namespace
}  // namespace brevora
