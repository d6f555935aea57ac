// Internet messages (RFC 5322 / MIME ".eml" files) to and from the message model, on GMime.
// Reading takes what mail programs write (alternative, related and mixed parts in any
// nesting, charsets decoded); writing produces
// multipart/mixed(multipart/alternative(text/plain, multipart/related(text/html, inline
// pictures)), attachments), leaving out the levels a message does not need.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "msg/MsgMessage.h"

namespace brevora {

struct EmlReadResult {
  MsgMessage message;
  std::string error;  // empty on success
};

inline constexpr std::size_t kMaxEmlFileBytes = 256u * 1024 * 1024;

EmlReadResult ReadEmlBytes(std::string_view bytes);
EmlReadResult ReadEmlMessage(const std::filesystem::path& path);

// The .eml text of message (CR LF line ends).
std::string BuildEmlBytes(const MsgMessage& message);

// Writes message as .eml; an older file there is replaced only when the new one is complete.
// Returns an empty string on success, else a readable reason.
std::string WriteEmlMessage(const MsgMessage& message, const std::filesystem::path& path);

}  // namespace brevora
