// Test helpers for the mail builder: a scratch folder, small newsletters written as block
// files, and a GMime reader that takes a written message apart again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "compose/ComposeInput.h"

namespace brevora::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, const std::string& bytes);

// The six lines of a block file, CR LF after each.
struct BlockLines {
  std::string headline;
  std::string picture;
  std::string linkText;
  std::string linkUrl;
  std::string side = "left";
  std::string text;
};

// A newsletter in folder: header picture, news separator and imprint separator taken from
// the fixture pictures, the working folder folder/"temp" and the given blocks written as
// folder/"blocks"/"TempNNN.edt".
ComposeInput MakeNewsletter(const fs::path& folder, const std::vector<BlockLines>& blocks);

// One leaf or multipart of a parsed message.
struct MailPart {
  std::string contentType;  // "type/subtype", lower case
  std::string charset;
  std::string contentId;
  std::string fileName;
  std::string disposition;
  std::string bytes;  // decoded content of a leaf
  std::vector<MailPart> children;
};

struct ParsedMail {
  bool parsed = false;
  std::string subject;  // decoded, UTF-8
  std::string unsentHeader;
  std::string date;
  std::string messageId;
  std::string from;  // the From header as written
  MailPart body;
};

ParsedMail ParseMailFile(const fs::path& file);

// The values of every "src" attribute in an HTML text, blanks around them trimmed.
std::vector<std::string> SrcValues(const std::string& html);

}  // namespace brevora::test
