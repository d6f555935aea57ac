// File helpers: reading whole files, atomic replacement, listing and deleting by mask.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevora {

namespace fs = std::filesystem;

// The whole file as bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const fs::path& path);

// A file's content read with a cap, for files that come from elsewhere (templates, pictures):
// only a regular file is read, so that a device, pipe or folder can neither hang the reader
// nor grow it without bound, and never more than maxBytes.
enum class ReadProblem { None, CannotOpen, NotAFile, TooLarge };
struct LimitedRead {
  std::string bytes;
  ReadProblem problem = ReadProblem::None;
  int error = 0;  // errno of CannotOpen
  explicit operator bool() const { return problem == ReadProblem::None; }
};
LimitedRead ReadRegularFile(const fs::path& path, std::uintmax_t maxBytes);
// Why a read failed, in the system's English ("No such file or directory"), to follow a colon.
std::string ReadProblemText(const LimitedRead& read);

// A regular file's content mapped read-only, with the checks and the cap of ReadRegularFile:
// for a large file looked at once, which then costs neither a copy nor fresh memory. A program
// that shortens the file while it is mapped takes away pages that are still looked at; the
// system reports that with SIGBUS, so only a program that handles it maps files.
class FileMapping {
 public:
  FileMapping(void* address, std::size_t size) : address_(address), size_(size) {}
  // A file that could not be mapped (some file systems cannot map), read instead.
  explicit FileMapping(std::string copy) : copy_(std::move(copy)) {}
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  std::string_view bytes() const {
    return address_ ? std::string_view(static_cast<const char*>(address_), size_) : std::string_view(copy_);
  }

 private:
  void* address_ = nullptr;
  std::size_t size_ = 0;
  std::string copy_;
};
struct MappedRead {
  std::shared_ptr<const FileMapping> mapping;  // set when the file was mapped
  ReadProblem problem = ReadProblem::None;
  int error = 0;  // errno of CannotOpen
  explicit operator bool() const { return problem == ReadProblem::None; }
};
MappedRead MapRegularFile(const fs::path& path, std::uintmax_t maxBytes);

// Durable writes also wait until the content is on the disk; working copies that are rebuilt
// from the template anyway (block files, pictures beside a page) skip that wait.
enum class Durability { Durable, WorkingCopy };

// The new content of one file, written unnamed in the target's folder and put in the target's
// place by rename only when complete: the old file stays whole until then, and a process that
// is killed meanwhile leaves nothing behind. target is used as given (no link is followed).
class ReplacementFile {
 public:
  // mode: the permissions of the new file.
  ReplacementFile(fs::path target, mode_t mode);
  ~ReplacementFile();  // discards the content unless it was committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Empty when the file could be made, else the reason.
  const std::string& error() const { return error_; }
  bool Write(const char* data, std::size_t size);
  // Puts the content in the target's place. Empty on success, else the reason.
  std::string Commit(Durability durability);

 private:
  void Discard();
  fs::path target_;
  std::string namedTemp_;  // only when the file system has no unnamed files
  int fd_ = -1;
  std::string error_;
};

// The permissions a new file gets: 0666 without the bits of the process's umask.
mode_t NewFileMode();

// Where a write to path lands: path itself, or when path is a symbolic link, the file it
// finally points to, so that the link stays and its target is replaced. Refused (reason in
// error) when that is a folder, device, pipe or socket.
struct WriteTarget {
  fs::path path;
  bool exists = false;
  mode_t mode = 0;  // permissions of the existing file
  std::string error;
};
WriteTarget ResolveWriteTarget(const fs::path& path);

// Replaces path with content (see ReplacementFile). A symbolic link's target is replaced, not
// the link; an existing file keeps its permissions; a folder, device, pipe or socket at path
// is refused. Returns an empty string on success, else a readable reason.
std::string WriteFileAtomically(const fs::path& path, const std::string& content,
                                Durability durability = Durability::Durable);

// Text made piece by piece: collected in memory, or on its way into a ReplacementFile, which
// then gets it in chunks as it grows, so that a large output is never held whole and the
// same few pages of memory carry all of it.
class ChunkedText {
 public:
  ChunkedText() = default;  // collects the whole text; Take() gives it
  explicit ChunkedText(ReplacementFile& file);
  ChunkedText(const ChunkedText&) = delete;
  ChunkedText& operator=(const ChunkedText&) = delete;

  ChunkedText& Append(std::string_view piece) {
    text_.append(piece);
    if (file_ && text_.size() >= kChunkBytes) Flush();
    return *this;
  }
  ChunkedText& Append(char c) {
    text_.push_back(c);
    if (file_ && text_.size() >= kChunkBytes) Flush();
    return *this;
  }
  // Room for a text expected to grow this large (in memory only; a file's chunk stays small).
  void Reserve(std::size_t size) {
    if (!file_) text_.reserve(size);
  }
  // Passes what is held on to the file. False once a write has failed (the file tells why).
  bool Flush();
  std::string Take() { return std::move(text_); }

 private:
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  ReplacementFile* file_ = nullptr;
  bool failed_ = false;
  std::string text_;
};

// Replaces path with the text that compose appends, with the rules of WriteFileAtomically
// (the old file stays whole until the new text is complete; nothing is replaced when compose
// returns an error, which is passed on). Returns an empty string on success, else the reason.
std::string WriteFileInChunks(const fs::path& path, const std::function<std::string(ChunkedText&)>& compose,
                              Durability durability = Durability::Durable);

// Gives the owner write permission. True when the file was read-only before. A symbolic link
// is never followed: it is left as it is and counts as not read-only.
bool ClearReadOnly(const fs::path& path);

// Deletes a folder with everything in it without ever following a symbolic link inside it
// (a link is deleted, not what it points to). True when the folder is gone.
bool RemoveFolderTree(const fs::path& folder);

// Files (not folders) in folder whose names match pattern ("*" and "?" wildcards, case
// ignored as the Windows file system does), sorted by name with case ignored.
std::vector<fs::path> ListFilesByMask(const fs::path& folder, const std::string& pattern);

// Deletes every file matching the mask (folder plus wildcard name), clearing read-only
// first. True when at least one file matched and no error occurred.
bool DeleteFilesByMask(const fs::path& mask);

// Copies a file, replacing target; false on any error. Copying a file onto itself is a no-op
// that succeeds.
bool CopyFileReplacing(const fs::path& source, const fs::path& target);

}  // namespace brevora
