// The entry point of libbrevora_mailweb.so: its table of the core's real functions.
#include "mailweb/MailWebTable.h"

extern "C" __attribute__((visibility("default"))) const brevora::LibraryTableHeader* brevora_library_table() {
  static const brevora::MailWebTable table{
      {brevora::kMailWebVersion, sizeof(brevora::MailWebTable)},
      &brevora::BuildMailFile,
      &brevora::ConvertEmlToMsg,
      &brevora::CheckAddress,
      &brevora::RequestAddresses,
      &brevora::FetchUpdateText,
      &brevora::DownloadUpdateFile,
      &brevora::KeepVerifiedDownload,
      &brevora::NewListSendService,
  };
  return &table.header;
}
