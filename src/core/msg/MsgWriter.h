// Writes an Outlook .msg file (MS-OXMSG, Compound File Binary version 3) from a message, in
// the form Outlook itself saves drafts: an unsent message opens as a new, editable message
// with its HTML body and inline pictures.
#pragma once

#include <filesystem>
#include <string>

#include "msg/MsgMessage.h"

namespace brevora {

struct MsgBytes {
  std::string bytes;
  std::string error;  // empty on success
};

// The complete .msg file of message.
MsgBytes BuildMsgBytes(const MsgMessage& message);

// Writes message to path; an older file there is replaced only when the new one is complete.
// Returns an empty string on success, else a readable reason (and path is left as it was).
std::string WriteMsgFile(const MsgMessage& message, const std::filesystem::path& path);

// The 8.3 file name Outlook keeps beside the long one ("NEWSLE~1.JPG" for "newsletter.jpg");
// number makes it unique among the attachments of one message.
std::string ShortFileName(const std::string& longName, int number);

}  // namespace brevora
