// File helpers: reading whole files, atomic replacement, listing and deleting by mask.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brevora {

namespace fs = std::filesystem;

// The whole file as bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const fs::path& path);

// Replaces path with content: written to a temporary file in the same folder and renamed
// over the old one, so the old file stays whole until the new one is complete. An existing
// file keeps its permissions. Returns an empty string on success, else a readable reason.
// Durable writes also wait until the content is on the disk; working copies that are rebuilt
// from the template anyway (block files, pictures beside a page) skip that wait.
enum class Durability { Durable, WorkingCopy };
std::string WriteFileAtomically(const fs::path& path, const std::string& content,
                                Durability durability = Durability::Durable);

// Gives the owner write permission. True when the file was read-only before.
bool ClearReadOnly(const fs::path& path);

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
