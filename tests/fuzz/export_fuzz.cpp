// Fuzzes the whole brevora-export path: arbitrary template bytes are written to a private
// folder and exported in every format into it, as a user runs the command. Whatever the
// template holds, the export succeeds or fails cleanly: a failure leaves nothing behind, the
// template is never changed, only pictures leave their folders, and no work folder stays.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzRequire.h"
#include "brevora-export/ExportCommand.h"
#include "brevora-export/MailFormats.h"
#include "platform/FileUtils.h"

using brevora::fuzz::Require;

namespace {

namespace fs = std::filesystem;


void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// One private folder per fuzzing process: a program folder with pictures, a picture folder
// with a private file among the pictures, the template, the outputs and the temporary folder.
struct Sandbox {
  fs::path root;
  fs::path program;
  fs::path templateFile;
  fs::path out;

  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "brevora-export-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr);
    root = pattern;
    program = root / "program";
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "picture";
    for (const char* name : {"NEW1.jpg", "NEW2.jpg", "NEW3.jpg", "a.jpg"}) Write(program / "Images" / name, jpeg);
    Write(root / "pics/b.gif", "GIF89a picture");
    Write(root / "pics/c.png", "\x89PNG\r\n\x1A\n picture");
    Write(root / "pics/secret.txt", "SECRET");
    templateFile = root / "t.brv";
    out = root / "out";
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    fs::create_directories(root / "tmp");
  }
  ~Sandbox() { brevora::RemoveFolderTree(root); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Sandbox box;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Write(box.templateFile, bytes);

  for (const char* format : {"html", "text", "rss", "eml", "msg"}) {
    brevora::RemoveFolderTree(box.out);
    fs::create_directories(box.out);
    const fs::path output = box.out / (std::string("news.") + format);
    std::string err;
    const int status = brevora::RunExport({"--date", "11.04.2011", "--now", "2026-12-13 10:00:00", "--program-dir",
                                           box.program.string() + "/", format, box.templateFile.string(),
                                           output.string()},
                                          err, brevora::WriteMailFormat);
    Require(status == 0 || status == 1 || status == 3);
    if (status == 1) {
      Require(!err.empty());
      Require(fs::is_empty(box.out));  // nothing left behind
    } else {
      Require(fs::is_regular_file(output));
    }
    // Beside the output only pictures: never the private file, never an executable.
    for (const auto& entry : fs::directory_iterator(box.out)) {
      Require(entry.is_regular_file());
      struct stat info {};
      Require(::lstat(entry.path().c_str(), &info) == 0 && (info.st_mode & 0111) == 0);
      if (entry.path() != output) Require(Read(entry.path()).find("SECRET") == std::string::npos);
    }
    Require(Read(box.templateFile) == bytes);
    // The work folder of the run is gone.
    const fs::path privateFolder = box.root / "tmp" / ("brevora-" + std::to_string(::getuid()));
    Require(!fs::exists(privateFolder) || fs::is_empty(privateFolder));
  }
  return 0;
}
