// Fuzzes the .msg reader with arbitrary files and checks that whatever it reads survives being
// written again as .msg and as .eml.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "msg/CodePages.h"
#include "msg/EmlMessage.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"

using brevora::fuzz::Require;

namespace {

bool IsUtf8(const std::string& text) {
  std::string again;
  for (char32_t cp : brevora::Utf8ToCodePoints(text)) brevora::AppendUtf8(again, cp);
  return again == text;
}

}  // namespace

// libgsf (the system library) does not free the directory entries it rejects while opening a
// damaged compound file; those few bytes per file are its own, not the reader's.
// The full unwinder lets the suppression see libgsf's frames below GLib's allocator.
extern "C" const char* __lsan_default_suppressions() { return "leak:gsf_infile_msole_new\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  MsgReadResult read = ReadMsgBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.error.empty()) return 0;
  const MsgMessage& m = read.message;
  Require(IsUtf8(m.subject) && IsUtf8(m.plainBody) && IsUtf8(m.senderName));

  MsgBytes written = BuildMsgBytes(m);
  Require(written.error.empty());
  MsgReadResult again = ReadMsgBytes(written.bytes);
  Require(again.error.empty());
  Require(again.message.attachments.size() == m.attachments.size());
  Require(again.message.unsent == m.unsent);

  Require(!BuildEmlBytes(m).empty());
  return 0;
}
