// Turns the local pictures that an HTML page shows into parts of a message: each picture file
// is read once, given a Content-ID, and the page's references to it become "cid:" addresses
// (RFC 2392).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Failure.h"

namespace brevora {

struct MailPicture {
  std::string contentId;  // without angle brackets
  std::string fileName;   // the file's own name, Windows-1252 as the page names it
  std::string mimeType;   // image/jpeg, image/png or image/gif
  std::string bytes;      // the file's content, unchanged
};

struct PageWithPictures {
  std::string html;  // the page with every embedded picture referenced by "cid:"
  std::vector<MailPicture> pictures;  // one per distinct file, in order of first reference
  Outcome problem;  // fails when the pictures are too large for one mail: nothing may be sent
};

// The most that the pictures of one mail may take together. Mail servers refuse messages much
// larger than this (the encoding adds a third), and it bounds the memory of the build.
constexpr std::uintmax_t kMaxMailPictureBytes = 25u * 1024 * 1024;
constexpr std::uintmax_t kMaxMailPictureMegabytes = kMaxMailPictureBytes / (1024 * 1024);

// Sixteen random hexadecimal digits for the identifiers of one message (its Content-IDs, its
// Message-ID), so that mail programs that keep pictures or messages by identifier never mix
// two messages up.
std::string RandomIdTag();

// The MIME type of picture bytes that start as a JPEG, PNG or GIF picture; empty otherwise.
std::string PictureMimeType(const std::string& bytes);

// Embeds every picture beside the page that the page references (relative references are
// taken from pageFolder): regular files directly in pageFolder whose content is a JPEG, PNG
// or GIF picture, as the preview shows them. Web addresses and other schemes are left as
// they are; a reference to any other local file (elsewhere on the computer, missing, no
// picture) is emptied, so that neither the file nor its path enters the message. The Content-IDs carry
// idTag, or a random tag of their own when it is empty. Pictures beyond maxTotalBytes
// together set problem.
PageWithPictures EmbedLocalPictures(std::string html, const std::filesystem::path& pageFolder,
                                    const std::string& idTag = {},
                                    std::uintmax_t maxTotalBytes = kMaxMailPictureBytes);

}  // namespace brevora
