// The two homes of the block files: a folder on disk and memory.
#include "document/BlockStorage.h"

#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

constexpr const char* kBlockFileMask = "*.edt";

bool IsBlockFileName(const std::string& upperName) {
  return upperName.size() >= 4 && upperName.compare(upperName.size() - 4, 4, ".EDT") == 0;
}

}  // namespace

std::vector<std::string> FolderBlockStorage::Names() const {
  // Any file added, removed or renamed in the folder changes the folder's stamp.
  const FileStamp stamp = StampOf(folder_);
  if (!stamp.empty() && stamp == listingStamp_) return listing_;
  std::vector<std::string> names;
  for (const fs::path& file : ListFilesByMask(folder_, kBlockFileMask)) names.push_back(file.filename().string());
  listing_ = names;
  listingStamp_ = stamp;
  return names;
}

std::optional<std::string> FolderBlockStorage::Read(const std::string& name) const {
  // The stamp is taken before the bytes: a file changed in between is read again next time.
  const FileStamp stamp = StampOf(folder_ / name);
  const auto cached = files_.find(name);
  if (!stamp.empty() && cached != files_.end() && cached->second.stamp == stamp) return cached->second.bytes;
  std::optional<std::string> bytes = ReadFileBytes(folder_ / name);
  if (bytes && !stamp.empty())
    files_[name] = CachedFile{stamp, *bytes};
  else
    files_.erase(name);
  return bytes;
}

std::optional<std::string> FolderBlockStorage::Take(const std::string& name) {
  std::optional<std::string> bytes = Read(name);
  Remove(name);
  return bytes;
}

Outcome FolderBlockStorage::Write(const std::string& name, std::string bytes) {
  // Block files are rebuilt from the template whenever it is read: no need to wait for the disk.
  Outcome written = WriteFileAtomically(folder_ / name, bytes, Durability::WorkingCopy, ReadOnlyFile::Replace);
  const FileStamp stamp = written ? StampOf(folder_ / name) : FileStamp();
  if (!stamp.empty())
    files_[name] = CachedFile{stamp, std::move(bytes)};
  else
    files_.erase(name);
  return written;
}

void FolderBlockStorage::Remove(const std::string& name) {
  files_.erase(name);
  std::error_code ignored;  // a file that is already gone needs no removing
  fs::remove(folder_ / name, ignored);
}

void FolderBlockStorage::Rename(const std::string& from, const std::string& to) {
  // A renamed file keeps its inode and times: its cached bytes move with it.
  files_.erase(to);
  if (const auto cached = files_.find(from); cached != files_.end()) {
    files_[to] = std::move(cached->second);
    files_.erase(from);
  }
  std::error_code ignored;  // a failed rename leaves the files as they are; a reload shows them
  fs::rename(folder_ / from, folder_ / to, ignored);
}

void FolderBlockStorage::Clear() {
  files_.clear();
  // Files that cannot be deleted are left behind silently: a later load overwrites them.
  DeleteFilesByMask(folder_ / kBlockFileMask);
}

MemoryBlockStorage::Key MemoryBlockStorage::KeyOf(const std::string& name) { return {UpperAnsi(name), name}; }

std::vector<std::string> MemoryBlockStorage::Names() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const auto& [key, bytes] : files_) {
    if (IsBlockFileName(key.first)) names.push_back(key.second);
  }
  return names;
}

std::optional<std::string> MemoryBlockStorage::Read(const std::string& name) const {
  const auto found = files_.find(KeyOf(name));
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> MemoryBlockStorage::Take(const std::string& name) {
  const auto found = files_.find(KeyOf(name));
  if (found == files_.end()) return std::nullopt;
  std::string bytes = std::move(found->second);
  files_.erase(found);
  return bytes;
}

Outcome MemoryBlockStorage::Write(const std::string& name, std::string bytes) {
  files_[KeyOf(name)] = std::move(bytes);
  return {};
}

void MemoryBlockStorage::Remove(const std::string& name) { files_.erase(KeyOf(name)); }

void MemoryBlockStorage::Rename(const std::string& from, const std::string& to) {
  auto found = files_.find(KeyOf(from));
  if (found == files_.end() || from == to) return;
  std::string bytes = std::move(found->second);
  files_.erase(found);
  files_[KeyOf(to)] = std::move(bytes);
}

void MemoryBlockStorage::Clear() {
  std::erase_if(files_, [](const auto& entry) { return IsBlockFileName(entry.first.first); });
}

}  // namespace brevora
