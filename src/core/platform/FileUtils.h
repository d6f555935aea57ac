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

#include "platform/Failure.h"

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
// place only when complete: the old file stays whole until then, and a process that is killed
// meanwhile leaves nothing behind. A new target gets the unnamed file linked in under its name;
// linking cannot replace a file, so an existing target is replaced by a hidden name for the
// moment between link and rename (".NAME.brvtmp-PID-XXXXXX", PID the writing process). On file
// systems without unnamed files that hidden file is written instead. A durable commit removes
// such hidden copies of the same target whose process is gone (a kill at that moment).
// target is used as given (no link is followed).
class ReplacementFile {
 public:
  // mode: the permissions of the new file.
  ReplacementFile(fs::path target, mode_t mode);
  ~ReplacementFile();  // discards the content unless it was committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Ok when the file could be made (and every write so far succeeded), else the failure.
  const Outcome& outcome() const { return outcome_; }
  bool Write(const char* data, std::size_t size);
  // Puts the content in the target's place.
  Outcome Commit(Durability durability);

 private:
  void Discard();
  bool LinkUnderHiddenName();
  void Fail(FailureKind kind, int error) { outcome_ = Failure::Of(kind, target_.string(), error); }
  fs::path target_;
  std::string namedTemp_;  // the hidden name, while the content has one
  int fd_ = -1;
  Outcome outcome_;
};

// Removes the hidden copies that replacements in folder left when their process was killed
// (see ReplacementFile): only names of that pattern, only regular files of this user, only
// those whose process no longer runs on this machine. Returns how many were removed.
int RemoveStaleReplacements(const fs::path& folder);

// The permissions a new file gets: 0666 without the bits of the process's umask.
mode_t NewFileMode();

// What a write does with an existing file that this user may not write: an output refuses it,
// since the user protected that file; the program's own working files are replaced all the
// same.
enum class ReadOnlyFile { Refuse, Replace };

// Where a write to path lands: path itself, or when path is a symbolic link, the file it
// finally points to, so that the link stays and its target is replaced. Refused (reason in
// error) when that is a folder, device, pipe or socket, when it is a read-only file (unless
// readOnly allows it), and when a link on the way lies in a sticky folder that everyone may
// write (as /tmp) and belongs neither to this user nor to the folder's owner: another user may
// have planted it there to have a file of this user's replaced (the rule the kernel applies
// with protected_symlinks, which not every machine has on). A refusal names path as given.
struct WriteTarget {
  fs::path path;
  bool exists = false;
  bool readOnly = false;  // an existing file that this user may not write
  mode_t mode = 0;  // permissions of the existing file
  Outcome refusal;  // ok when the file may be written
};
WriteTarget ResolveWriteTarget(const fs::path& path, ReadOnlyFile readOnly = ReadOnlyFile::Refuse);

// Replaces path with content (see ReplacementFile). A symbolic link's target is replaced, not
// the link (with the rules of ResolveWriteTarget); an existing file keeps its permissions; a
// folder, device, pipe or socket at path is refused, and so is a read-only file unless
// readOnly allows it.
Outcome WriteFileAtomically(const fs::path& path, const std::string& content,
                                Durability durability = Durability::Durable,
                                ReadOnlyFile readOnly = ReadOnlyFile::Refuse);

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
  // Passes what is held on to the file. False once a write has failed (the file's outcome tells why).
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
// returns a failure, which is passed on).
Outcome WriteFileInChunks(const fs::path& path, const std::function<Outcome(ChunkedText&)>& compose,
                              Durability durability = Durability::Durable,
                              ReadOnlyFile readOnly = ReadOnlyFile::Refuse);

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

// Copies a file, replacing target, read-only or not (it serves the program's own copies);
// false on any error. Copying a file onto itself is a no-op that succeeds.
bool CopyFileReplacing(const fs::path& source, const fs::path& target);

}  // namespace brevora
