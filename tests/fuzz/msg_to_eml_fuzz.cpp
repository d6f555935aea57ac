// Fuzzes the converter's .msg -> .eml conversion with arbitrary files, through the files on
// disk as the converter program runs it: a conversion either fails and writes nothing, or
// writes an .eml that reads back with the message's subject and attachments.
#include <strings.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "msg/EmlMessage.h"
#include "msg/MsgConvert.h"
#include "msg/MsgReader.h"
#include "platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// Names the broken rule in the fuzzer's log before it stops.
void RequireAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "msg_to_eml_fuzz: rule of line %d broken\n", line);
  std::abort();
}
#define Require(condition) RequireAt((condition), __LINE__)

struct Sandbox {
  fs::path root;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "brevora-msg-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr);
    root = pattern;
  }
  ~Sandbox() { brevora::RemoveFolderTree(root); }
};

}  // namespace

// libgsf (the system library) does not free the directory entries it rejects while opening a
// damaged compound file; those few bytes per file are its own, not the reader's.
extern "C" const char* __lsan_default_suppressions() { return "leak:gsf_infile_msole_new\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  static Sandbox box;
  const fs::path msg = box.root / "in.msg";
  const fs::path eml = box.root / "out.eml";
  std::ofstream(msg, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  fs::remove(eml);

  const std::string failure = ConvertMsgToEml(msg, eml);
  if (!failure.empty()) {
    Require(!fs::exists(eml));
    return 0;
  }
  const MsgReadResult read = ReadMsgFile(msg);
  Require(read.error.empty());
  const EmlReadResult back = ReadEmlMessage(eml);
  Require(back.error.empty());
  // A .msg string ends at its first NUL (the format's strings are NUL-terminated); the .eml
  // carries the text before it.
  Require(back.message.subject == read.message.subject.substr(0, read.message.subject.find('\0')));
  // A signed message's one attachment is the signed entity, which the .eml writes as its body.
  bool isSigned = false;
  for (const MsgAttachment& a : read.message.attachments)
    isSigned |= ::strcasecmp(a.mimeType.c_str(), "multipart/signed") == 0;
  Require(isSigned || back.message.attachments.size() == read.message.attachments.size());
  Require(back.message.unsent == read.message.unsent);
  return 0;
}
