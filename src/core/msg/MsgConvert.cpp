// .eml <-> .msg conversions.
#include "msg/MsgConvert.h"

#include "msg/EmlMessage.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"

namespace brevora {

std::string ConvertEmlToMsg(const std::filesystem::path& eml, const std::filesystem::path& msg) {
  EmlReadResult input = ReadEmlMessage(eml);
  if (!input.error.empty()) return input.error;
  return WriteMsgFile(input.message, msg);
}

std::string ConvertMsgToEml(const std::filesystem::path& msg, const std::filesystem::path& eml) {
  MsgReadResult input = ReadMsgFile(msg);
  if (!input.error.empty()) return input.error;
  return WriteEmlMessage(input.message, eml);
}

}  // namespace brevora
