// Writes .msg and .eml files with the mail library for the peer checks (msg_peers.sh):
//   msg_peer_writer INPUT OUTPUT
// converts an .eml to .msg or an .msg to .eml, chosen by the input's extension.
#include <cstdio>
#include <filesystem>
#include <string>

#include "msg/MsgConvert.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: msg_peer_writer INPUT.eml|INPUT.msg OUTPUT\n");
    return 2;
  }
  const std::filesystem::path input = argv[1];
  const std::filesystem::path output = argv[2];
  const std::string error = input.extension() == ".msg" ? brevora::ConvertMsgToEml(input, output)
                                                        : brevora::ConvertEmlToMsg(input, output);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
