// BRV_64BitConvert: converts one e-mail file between ".eml" and Outlook ".msg" for the main
// program (and any other caller that knows its token). No window: a failure is reported on
// standard error and by the exit status.
//
//   BRV_64BitConvert TOKEN INPUT OUTPUT [true]
//
// Exit status 0 only when the output was written (and the requested time copy and input
// deletion were done); 1 otherwise. A wrong or missing token ends the program at once
// without touching a file or printing anything.
#include <iostream>
#include <string>
#include <vector>

#include "mail/ConverterJob.h"
#include "mail/ConverterTokens.h"
#include "msg/MsgConvert.h"

int main(int argc, char** argv) {
  using namespace brevora;
  constexpr int kFailed = 1;

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ConverterRequest request = ReadConverterArguments(arguments, ConverterTokensInForce());
  if (!request.accepted) return kFailed;

  const std::string failure = RunConversion(request, FileConversions{ConvertEmlToMsg, ConvertMsgToEml});
  if (!failure.empty()) {
    std::cerr << "BRV_64BitConvert: " << failure << '\n';
    return kFailed;
  }
  return 0;
}
