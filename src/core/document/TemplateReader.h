// Reads a template file (".brv"): the design from the [SETTINGS] section with INI rules and
// every default,
// and the block sections cut into block files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "document/NewsletterDocument.h"
#include "platform/FileUtils.h"

namespace brevora {

// Real templates take kilobytes, a few megabytes with long block texts; a file beyond this is
// no template, and reading it would only exhaust the memory.
constexpr std::uintmax_t kMaxTemplateBytes = 64u * 1024 * 1024;

// The bytes of a template file: only a regular file (a device or pipe is not read, so it can
// neither hang the program nor grow it without bound) of at most kMaxTemplateBytes.
LimitedRead ReadTemplateBytes(const std::filesystem::path& file);

// The same checks and cap, the bytes mapped (see MapRegularFile: only for a program that
// handles SIGBUS).
MappedRead MapTemplateBytes(const std::filesystem::path& file);

// Why a template could not be read, as a phrase to follow a colon (UTF-8, in the interface
// language); empty when it was read.
std::string TemplateReadProblem(const LimitedRead& read, Language language);
std::string TemplateReadProblem(ReadProblem problem, int error, Language language);

// Result of reading the design. A missing or unreadable file gives all the defaults.
struct DesignReadResult {
  NewsletterDesign design;
  bool fileRead = false;
  LimitedRead read;  // its problem tells why the file was not read (bytes are not kept)
};

// Reads the design from [SETTINGS] of the file bytes. programDir and imagesDir end in "/";
// they resolve "$STARTPATH$" and redirect missing design pictures into the Images folder.
NewsletterDesign ReadDesignFromText(std::string_view fileBytes, const std::string& programDir,
                                    const std::string& imagesDir);
DesignReadResult ReadTemplateDesign(const std::filesystem::path& file, const std::string& programDir,
                                    const std::string& imagesDir);

// One block section, already in the six-line (or five-line short) layout of a block file.
struct BlockSection {
  std::string headline;            // trimmed line 1, for the caption
  std::vector<std::string> lines;  // the block file's lines
};

enum class BlockCutError {
  None,
  CannotOpen,      // the template could not be read: no block loaded
  CutShort,        // a section ends before its layout's lines: the blocks before it stay
  TooManyBlocks,   // more than 999 headers: the first 999 are loaded
};

struct BlockCutResult {
  std::vector<BlockSection> blocks;
  BlockCutError error = BlockCutError::None;
  LimitedRead read;  // for CannotOpen: why (bytes are not kept)
  int failedBlock = 0;  // 1-based header position of a cut-short section
  int notLoaded = 0;    // headers beyond the 999th
};

// Cuts the block sections of the file bytes by position, with the normal, short and
// doubled-side layouts.
BlockCutResult CutBlockSectionsFromText(const std::string& fileBytes);
// The same cut without copying: each section's block file lines, as views into fileBytes,
// go to takeSection in order, and the result's blocks stay empty. The cut stops where
// takeSection returns false.
BlockCutResult CutBlockSectionViews(std::string_view fileBytes,
                                    const std::function<bool(const std::vector<std::string_view>&)>& takeSection);
BlockCutResult CutBlockSections(const std::filesystem::path& file);

// A block file made of its section's lines, as the workspace stores it: each line ended by
// CR LF.
std::string JoinBlockFileLines(const std::vector<std::string_view>& lines);

// The message (UTF-8) for a cut result with an error, in the interface language; empty when none.
std::string BlockCutMessage(const BlockCutResult& result, const std::filesystem::path& file, Language language);

}  // namespace brevora
