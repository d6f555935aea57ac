// Fuzzes the .eml import with arbitrary bytes: whatever it reads becomes an .msg that reads
// back with the same subject and attachments, and an .eml again with the same subject.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "msg/EmlMessage.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"

using brevora::fuzz::Require;

namespace {

std::string WithoutTrailingNuls(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  EmlReadResult read = ReadEmlBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.error.empty()) return 0;

  MsgBytes msg = BuildMsgBytes(read.message);
  Require(msg.error.empty());
  MsgReadResult back = ReadMsgBytes(msg.bytes);
  Require(back.error.empty());
  Require(back.message.subject == WithoutTrailingNuls(read.message.subject));
  Require(back.message.attachments.size() == read.message.attachments.size());
  Require(back.message.unsent == read.message.unsent);

  EmlReadResult again = ReadEmlBytes(BuildEmlBytes(back.message));
  Require(again.error.empty());
  Require(again.message.subject == back.message.subject);
  return 0;
}
