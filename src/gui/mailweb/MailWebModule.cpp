// The entry point of libbrevora_mailweb.so: the table of the real functions.
#include "mailweb/MailWebFunctions.h"

extern "C" __attribute__((visibility("default"))) const brevora::MailWebFunctions* BrevoraMailWebFunctions() {
  static const brevora::MailWebFunctions functions{
      &brevora::ComposeMailMessage, &brevora::ReadEmlMessage, &brevora::WriteEmlMessage, &brevora::ReadMsgFile,
      &brevora::WriteMsgFile,       &brevora::CheckAddress,   &brevora::RequestAddresses, &brevora::FetchUpdateText,
      &brevora::DownloadUpdateFile, &brevora::FileSha256,     &brevora::NewListSendService,
  };
  return &functions;
}
