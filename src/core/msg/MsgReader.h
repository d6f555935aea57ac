// Reads Outlook .msg files (MS-OXMSG) as Outlook and other programs write them: Unicode and
// 8-bit string properties, the HTML body (stored, or carried inside the compressed RTF body),
// the plain body, attachments and attached messages, recipients and transport headers.
// Files from elsewhere are untrusted: every size is capped and nesting is limited.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "msg/MsgMessage.h"

namespace brevora {

struct MsgReadResult {
  MsgMessage message;
  std::string error;  // empty on success
};

// Largest .msg file the reader accepts.
inline constexpr std::size_t kMaxMsgFileBytes = 256u * 1024 * 1024;

MsgReadResult ReadMsgFile(const std::filesystem::path& path);

// Whether the file starts as a compound file (the container of every .msg), whatever its name.
bool IsCompoundFile(const std::filesystem::path& path);
MsgReadResult ReadMsgBytes(std::string_view bytes);

}  // namespace brevora
