// Where the block files of the workspace live: a folder of "*.edt" files, which the desktop
// program's editors work on, or memory, for a headless export that needs no files at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/FileStamp.h"

namespace brevora {

class BlockStorage {
 public:
  virtual ~BlockStorage() = default;

  // Names of every block file ("*.edt"), ascending with letter case ignored: the order in
  // which the template writer writes them as blocks.
  virtual std::vector<std::string> Names() const = 0;

  // The bytes of one file; nullopt when there is none or it cannot be read. Take also
  // removes the file, so that memory hands its bytes over instead of copying them.
  virtual std::optional<std::string> Read(const std::string& name) const = 0;
  virtual std::optional<std::string> Take(const std::string& name) = 0;

  // Creates or replaces one file.
  virtual Outcome Write(const std::string& name, std::string bytes) = 0;

  // Removing or renaming a file that is not there changes nothing and reports nothing.
  virtual void Remove(const std::string& name) = 0;
  virtual void Rename(const std::string& from, const std::string& to) = 0;

  // Removes every "*.edt" file.
  virtual void Clear() = 0;

  // The file's path for a storage on disk, empty for one in memory.
  virtual std::filesystem::path PathOf(const std::string& name) const = 0;
};

// Block files in a folder (the desktop program's working folder).
class FolderBlockStorage : public BlockStorage {
 public:
  explicit FolderBlockStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::vector<std::string> Names() const override;
  std::optional<std::string> Read(const std::string& name) const override;
  std::optional<std::string> Take(const std::string& name) override;
  Outcome Write(const std::string& name, std::string bytes) override;
  void Remove(const std::string& name) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Clear() override;
  std::filesystem::path PathOf(const std::string& name) const override { return folder_ / name; }

 private:
  std::filesystem::path folder_;
  // The template is composed from every block file after each store: the files are read once
  // and kept, each with its stamp, and read again only when the stamp differs (a file changed
  // behind the storage's back is read anew). The listing is kept while the folder's stamp stays.
  struct CachedFile {
    FileStamp stamp;
    std::string bytes;
  };
  mutable std::map<std::string, CachedFile> files_;
  mutable FileStamp listingStamp_;
  mutable std::vector<std::string> listing_;
};

// Block files held in memory: nothing touches the disk.
class MemoryBlockStorage : public BlockStorage {
 public:
  std::vector<std::string> Names() const override;
  std::optional<std::string> Read(const std::string& name) const override;
  std::optional<std::string> Take(const std::string& name) override;
  Outcome Write(const std::string& name, std::string bytes) override;
  void Remove(const std::string& name) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Clear() override;
  std::filesystem::path PathOf(const std::string&) const override { return {}; }

 private:
  // Keyed by the upper-cased name first, so that the map's order is the listing order.
  using Key = std::pair<std::string, std::string>;
  static Key KeyOf(const std::string& name);
  std::map<Key, std::string> files_;
};

}  // namespace brevora
