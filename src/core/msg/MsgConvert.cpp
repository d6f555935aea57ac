// .eml <-> .msg conversions.
#include "msg/MsgConvert.h"

#include "msg/EmlMessage.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"

namespace brevora {

namespace {

// The message of an ".eml" file read by what it holds: mail programs now and then save an
// Outlook item under that name. (A ".msg" that is no compound file stays refused: any text
// with a colon in its first line would pass for a message.)
MsgReadResult ReadEmlOrMsg(const std::filesystem::path& path) {
  if (IsCompoundFile(path)) return ReadMsgFile(path);
  EmlReadResult eml = ReadEmlMessage(path);
  return {std::move(eml.message), std::move(eml.error)};
}

}  // namespace

std::string ConvertEmlToMsg(const std::filesystem::path& eml, const std::filesystem::path& msg) {
  MsgReadResult input = ReadEmlOrMsg(eml);
  if (!input.error.empty()) return input.error;
  return WriteMsgFile(input.message, msg);
}

std::string ConvertMsgToEml(const std::filesystem::path& msg, const std::filesystem::path& eml) {
  MsgReadResult input = ReadMsgFile(msg);
  if (!input.error.empty()) return input.error;
  return WriteEmlMessage(input.message, eml);
}

}  // namespace brevora
