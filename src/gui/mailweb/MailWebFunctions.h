// The mail-file and web functions of the core that need the heavy libraries (GMime, libgsf,
// libcurl, OpenSSL), as the desktop program reaches them: the library libbrevora_mailweb.so
// beside the program holds them and hands out this table, so that the program loads those
// libraries the first time a mail file is written or an address is requested, not at start.
#pragma once

#include "check/AddressRequests.h"
#include "delivery/AddressCheck.h"
#include "mail/MailMessage.h"
#include "msg/EmlMessage.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"
#include "send/ListSendService.h"
#include "update/UpdateRules.h"
#include "update/UpdateTransfer.h"

namespace brevora {

struct MailWebFunctions {
  decltype(&ComposeMailMessage) composeMailMessage;
  decltype(&ReadEmlMessage) readEmlMessage;
  decltype(&WriteEmlMessage) writeEmlMessage;
  decltype(&ReadMsgFile) readMsgFile;
  decltype(&WriteMsgFile) writeMsgFile;
  decltype(&CheckAddress) checkAddress;
  decltype(&RequestAddresses) requestAddresses;
  decltype(&FetchUpdateText) fetchUpdateText;
  decltype(&DownloadUpdateFile) downloadUpdateFile;
  decltype(&FileSha256) fileSha256;
  decltype(&NewListSendService) newListSendService;
};

inline constexpr char kMailWebLibrary[] = "libbrevora_mailweb.so";
// extern "C" const MailWebFunctions* BrevoraMailWebFunctions();
inline constexpr char kMailWebFunctionsSymbol[] = "BrevoraMailWebFunctions";

}  // namespace brevora
