// Tests of the update check's transfers against a real HTTPS server on loopback, with a
// certificate made for the run: what arrives, what is refused, and what every failure is.
#include "update/UpdateTransfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "support/ScratchFolder.h"
#include "support/UpdateServer.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::UpdateServer;
using testing::WriteBytes;

// Serves scratch_/site over HTTPS on loopback with a certificate made for the run; options_ trusts
// it only through caFile, which every trusted transfer needs.
class UpdateTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(scratch_ / "site/inf/brv_update.inf", "[Update]\r\nVersion=1.2\r\n");
    // setup.deb, at 200000 bytes, is over the 1000-byte limits used below but fits the 1 << 20
    // limit.
    WriteBytes(scratch_ / "site/inf/setup.deb", std::string(200000, 'x'));
    WriteBytes(scratch_ / "site/inf/cut.deb", std::string(50000, 'y'));
    WriteBytes(scratch_ / "site/inf/cut.deb.cut", "");
    server = std::make_unique<UpdateServer>(scratch_ / "site", scratch_.path(), UpdateServer::Scheme::Https);
    // Asserting here stops each test when the server did not start, before any transfer runs.
    ASSERT_TRUE(server->running());
    options_.caFile = server->caFile();
  }

  ScratchFolder scratch_;
  std::unique_ptr<UpdateServer> server;
  TransferOptions options_;
};

TEST_F(UpdateTransferTest, FetchesTheDescriptionOverHttpsWithTheCertificateChecked) {
  std::string text;
  // No size limit is passed here.
  const TransferResult result = FetchUpdateText(server->url() + "inf/brv_update.inf", text, options_);
  EXPECT_EQ(result.outcome, TransferOutcome::Done) << result.detail;
  EXPECT_EQ(text, "[Update]\r\nVersion=1.2\r\n");

  // Without the test's authority the certificate is not trusted, and nothing is read.
  TransferOptions untrusted;
  EXPECT_EQ(FetchUpdateText(server->url() + "inf/brv_update.inf", text, untrusted).outcome,
            TransferOutcome::Untrusted);
  // text held the description from the earlier fetch; the failed fetch leaves it empty, not stale.
  EXPECT_EQ(text, "");
}

TEST_F(UpdateTransferTest, NamesEachFailureForItsMessage) {
  std::string text;
  const TransferResult missing = FetchUpdateText(server->url() + "inf/none.inf", text, options_);
  // A 404 maps to NotFound and the status code is kept for the message.
  EXPECT_EQ(missing.outcome, TransferOutcome::NotFound);
  EXPECT_EQ(missing.httpStatus, 404);
  // Nothing listens on loopback port 1, so the connection fails as HostUnreachable.
  EXPECT_EQ(FetchUpdateText("https://127.0.0.1:1/brv_update.inf", text, options_).outcome,
            TransferOutcome::HostUnreachable);
  // Plain http to an address outside this computer ends as Refused.
  EXPECT_EQ(FetchUpdateText("http://192.0.2.1/brv_update.inf", text, options_).outcome, TransferOutcome::Refused);
  EXPECT_EQ(FetchUpdateText(server->url() + "inf/setup.deb", text, options_, 1000).outcome, TransferOutcome::TooLarge);
}

TEST_F(UpdateTransferTest, DownloadsIntoAPrivateFileAndLeavesNothingWhenCutOffOrCancelled) {
  const auto target = scratch_ / "download/setup.deb";
  std::filesystem::create_directories(target.parent_path());
  std::uint64_t lastDone = 0;
  std::uint64_t lastTotal = 0;
  TransferOptions options = options_;
  // The callback keeps the last values reported; the final call must report the full size both as
  // done and as total.
  options.progress = [&](std::uint64_t done, std::uint64_t total) {
    lastDone = done;
    lastTotal = total;
  };
  const TransferResult done = DownloadUpdateFile(server->url() + "inf/setup.deb", target, options, 1 << 20);
  ASSERT_EQ(done.outcome, TransferOutcome::Done) << done.detail;
  EXPECT_EQ(ReadBytes(target), std::string(200000, 'x'));
  EXPECT_EQ(lastDone, 200000u);
  EXPECT_EQ(lastTotal, 200000u);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The downloaded file is readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // cut.deb ends as ConnectionLost, and the file from the successful download at the same target
  // is gone too.
  EXPECT_EQ(DownloadUpdateFile(server->url() + "inf/cut.deb", target, options_, 1 << 20).outcome,
            TransferOutcome::ConnectionLost);
  EXPECT_FALSE(std::filesystem::exists(target));

  EXPECT_EQ(DownloadUpdateFile(server->url() + "inf/setup.deb", target, options_, 1000).outcome,
            TransferOutcome::TooLarge);
  EXPECT_FALSE(std::filesystem::exists(target));

  // The flag is set before the download starts, so it ends as Cancelled and no file is left.
  std::atomic<bool> cancel{true};
  TransferOptions cancelled = options_;
  cancelled.cancel = &cancel;
  EXPECT_EQ(DownloadUpdateFile(server->url() + "inf/setup.deb", target, cancelled, 1 << 20).outcome,
            TransferOutcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(UpdateTransferPlainHttp, IsUsedWithThisComputerOnly) {
  ScratchFolder scratch;
  WriteBytes(scratch / "site/brv_update.inf", "plain");
  UpdateServer server(scratch / "site", scratch.path(), UpdateServer::Scheme::Http);
  ASSERT_TRUE(server.running());
  std::string text;
  // Empty options with no caFile are enough for plain http to a loopback server.
  EXPECT_EQ(FetchUpdateText(server.url() + "brv_update.inf", text, {}).outcome, TransferOutcome::Done);
  EXPECT_EQ(text, "plain");
}

}  // namespace
}  // namespace brevora
