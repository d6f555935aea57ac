// The table of functions that libbrevora_mailweb.so hands to the program: the mail-file and
// web work of the core that needs GMime, libgsf, libcurl and OpenSSL. The program calls them
// through MailWeb.h, so that those libraries are loaded the first time a mail file is written
// or an address is asked, not at start.
#pragma once

#include "check/AddressRequests.h"
#include "common/LibraryTable.h"
#include "delivery/AddressCheck.h"
#include "mail/MailBuilder.h"
#include "msg/MsgConvert.h"
#include "send/ListSendService.h"
#include "update/UpdateRules.h"
#include "update/UpdateTransfer.h"

namespace brevora {

inline constexpr char kMailWebLibrary[] = "libbrevora_mailweb.so";
// Raised whenever a function is added, removed or changes its parameters.
inline constexpr std::uint32_t kMailWebVersion = 8;

struct MailWebTable {
  LibraryTableHeader header;
  Outcome (*buildMailFile)(const ComposeInput& input, const std::filesystem::path& output,
                           const std::optional<std::tm>& messageTime);
  std::string (*convertEmlToMsg)(const std::filesystem::path& eml, const std::filesystem::path& msg);
  AddressState (*checkAddress)(const std::string& url, long timeoutMilliseconds, const std::function<bool()>& cancelled);
  std::vector<CheckFinding> (*requestAddresses)(const std::vector<AddressToRequest>& addresses,
                                                const RequestOptions& options, const RequestProgress& progress,
                                                const std::atomic<bool>* cancel);
  TransferResult (*fetchUpdateText)(const std::string& url, std::string& text, const TransferOptions& options,
                                    std::size_t maxBytes);
  TransferResult (*downloadUpdateFile)(const std::string& url, const std::filesystem::path& target,
                                       const TransferOptions& options, std::uint64_t maxBytes);
  bool (*keepVerifiedDownload)(const std::filesystem::path& file, const UpdateDescription& description);
  std::unique_ptr<ListSendService> (*newListSendService)();
};

}  // namespace brevora
