// The message model shared by the .msg and .eml readers and writers.
#include "msg/MsgMessage.h"

namespace brevora {

std::string MsgAttachment::PreferredName() const {
  if (!longFileName.empty()) return longFileName;
  if (!fileName.empty()) return fileName;
  return displayName;
}

}  // namespace brevora
