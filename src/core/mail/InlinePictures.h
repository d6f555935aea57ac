// Turns the local pictures that an HTML page shows into parts of a message: each picture file
// is read once, given a Content-ID, and the page's references to it become "cid:" addresses
// (RFC 2392).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
  std::string problem;  // set when the pictures are too large for one mail: nothing may be sent
};

// The most that the pictures of one mail may take together. Mail servers refuse messages much
// larger than this (the encoding adds a third), and it bounds the memory of the build.
constexpr std::uintmax_t kMaxMailPictureBytes = 25u * 1024 * 1024;
// The sentence that tells the user about the limit.
std::string MailPictureLimitNote();

// The MIME type of picture bytes that start as a JPEG, PNG or GIF picture; empty otherwise.
std::string PictureMimeType(const std::string& bytes);

// Embeds every local picture that the page references (relative references are taken from
// pageFolder). Only regular files whose content is a JPEG, PNG or GIF picture are embedded;
// references to anything else (web addresses, missing files, other local files) are left
// exactly as they are, and nothing of such a file enters the message. The Content-IDs carry
// idTag, or a random tag of their own when it is empty. Pictures beyond maxTotalBytes
// together set problem.
PageWithPictures EmbedLocalPictures(std::string html, const std::filesystem::path& pageFolder,
                                    const std::string& idTag = {},
                                    std::uintmax_t maxTotalBytes = kMaxMailPictureBytes);

}  // namespace brevora
