// The program's calls of the mail-file and web work, which lives in libbrevora_mailweb.so
// beside the program and is loaded on the first call (from the window thread or a worker
// thread alike). When the library cannot be used each call fails with the reason, and the
// user is told once.
#pragma once

#include "mailweb/MailWebTable.h"

namespace brevora::mailweb {

Outcome BuildMailFile(const ComposeInput& input, const std::filesystem::path& output);
std::string ConvertEmlToMsg(const std::filesystem::path& eml, const std::filesystem::path& msg);
AddressState CheckAddress(const std::string& url, long timeoutMilliseconds, const std::function<bool()>& cancelled);
std::vector<CheckFinding> RequestAddresses(const std::vector<AddressToRequest>& addresses, const RequestOptions& options,
                                           const RequestProgress& progress, const std::atomic<bool>* cancel);
TransferResult FetchUpdateText(const std::string& url, std::string& text, const TransferOptions& options);
TransferResult DownloadUpdateFile(const std::string& url, const std::filesystem::path& target,
                                  const TransferOptions& options, std::uint64_t maxBytes);
// False (and the file deleted) also when the library is missing: an unverified download is
// never started.
bool KeepVerifiedDownload(const std::filesystem::path& file, const UpdateDescription& description);
// A list send's service; none when the library cannot be used (the user has been told).
std::unique_ptr<ListSendService> NewListSendService();

}  // namespace brevora::mailweb
