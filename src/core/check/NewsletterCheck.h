// The newsletter check: what will go wrong when the newsletter is sent as it stands, each
// finding with the place where the user fixes it. The check of the content (pictures, size,
// legal and etiquette rules, placeholders, mail addresses) reads only files and is quick;
// the web addresses are requested separately (AddressRequests.h), as that takes seconds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/ComposeInput.h"

namespace brevora {

enum class FindingKind {
  LinkUnreachable,       // no answer: unknown host, refused, timed out
  LinkBroken,            // the server answers with an error status (404, 500, ...)
  LinkCertificate,       // the secure connection's certificate is not valid
  LinkInsecure,          // plain http although the same address answers over https
  LinkInvalid,           // not a usable web address (no http:// or https://, blanks, ...)
  MailAddressInvalid,    // a mailto address that is not a mail address
  PictureMissing,        // the picture file does not exist
  PictureNotPicture,     // the file is not a JPEG, PNG or GIF picture
  PictureTooWide,        // wider than the 600-pixel page
  PictureHeavy,          // over 200 KB
  PictureAddressBroken,  // external pictures: the picture's web address does not load
  AddressNotChecked,     // a link or picture address not asked: the check's time ran out (value 0)
                         // or the newsletter has more distinct addresses than value
  HtmlTooLarge,          // the page over 102 KB: Gmail cuts the mail off
  MailTooLarge,          // the whole mail over a few MB
  SubjectEmpty,
  SubjectTooLong,        // over 60 characters
  UnsubscribeMissing,
  ImprintMissing,
  ContactMissing,
  BlockNewHeadline,      // a block with no headline of its own yet
  BlockNoText,
  VagueLinkText,         // "hier klicken", "click here", ...
  PlaceholderWrong,      // "$ANREDE$NAME", "$Name", ...
  PictureOutside,        // a picture from outside the newsletter's own folders goes out with it
  PictureNotSent,        // a block text shows a file of this computer, which no mail carries
  ExternalPictures,      // the external-pictures mode is on: the mail carries web addresses
  PlaceholderForList,    // a single mail would show "$ANREDE" or "$NAME" as written
  ContrastLow,           // text or link colour against its background below 4.5:1 (large text: 3:1)
  PictureNoAlt,          // a picture without a text alternative
};

// The field that holds what a finding is about.
enum class FixPlace {
  Newsletter,  // the newsletter as a whole (its size)
  Subject,
  HeaderLine,       // Titel1
  SecondHeadline,   // Titel2
  HeaderGraphic,
  NewsSeparator,
  FooterSeparator,
  ImprintText,
  ImprintExtra,
  ContactAddress,
  HomePage,
  UnsubscribeText,
  UnsubscribeLink,
  BlockHeadline,
  BlockPicture,
  BlockLinkText,
  BlockLinkAddress,
  BlockText,
  TextColour,       // the page's text colour (colours page)
  LinkColour,       // the page's link colour
};

struct FixLocation {
  FixPlace place = FixPlace::Newsletter;
  int block = 0;  // 1-based for the block places, else 0
  bool operator==(const FixLocation&) const = default;
};

bool IsBlockPlace(FixPlace place);

struct CheckFinding {
  FindingKind kind = FindingKind::LinkUnreachable;
  FixLocation where;
  std::string subject;     // the address, file or text concerned (Windows-1252, as in the template)
  std::int64_t value = 0;  // HTTP status, width in pixels, size in bytes, character count, contrast ratio x 100
  std::string detail;      // an English cause from the network library, when there is one; the
                           // background colour of a contrast finding
};

// Limits of the newsletter check.
inline constexpr int kPageWidth = 600;
inline constexpr std::uintmax_t kHeavyPictureBytes = 200 * 1024;
inline constexpr std::uintmax_t kGmailClipBytes = 102 * 1024;
inline constexpr std::uintmax_t kLargeMailBytes = 5 * 1024 * 1024;
inline constexpr std::size_t kLongSubject = 60;

// One block as the check reads it from its block file.
struct CheckedBlock {
  int number = 0;      // from 1
  OutputBlock block;   // as the page shows it: picture path resolved, text converted
};

// What the check looks at: the compose input with its blocks read once.
struct CheckInput {
  ComposeInput compose;
  std::vector<CheckedBlock> blocks;
};
CheckInput ReadCheckInput(const ComposeInput& compose);

// A web address to request, with the place it comes from.
enum class AddressRole { Link, Picture };
struct AddressToRequest {
  std::string url;
  AddressRole role = AddressRole::Link;
  FixLocation where;
};

// Every finding that needs no network, in the order of the newsletter (header, blocks,
// footer, then the newsletter as a whole). A picture counts as from outside unless it lies in
// one of compose.ownPictureFolders.
std::vector<CheckFinding> CheckContent(const CheckInput& input);

// What else a single mail (not a list send) must not carry unasked: the placeholders that
// only a list send fills, pictures from outside the newsletter's folders, the external-pictures
// mode. In the order of the newsletter.
std::vector<CheckFinding> CheckSingleMail(const CheckInput& input);

// The http and https addresses to request: links everywhere in the newsletter and, in the
// external-pictures mode, the pictures' web addresses. Each address once per place.
std::vector<AddressToRequest> AddressesToRequest(const CheckInput& input);

// Width in pixels of a JPEG, PNG or GIF file, or -1 when it cannot be read.
int PictureWidth(const std::filesystem::path& file);

// True when text (after "mailto:", up to "?") is one or more valid mail addresses.
bool IsMailAddress(std::string_view address);

// Stable names for the command line and JSON: "link-broken", "block-link-address", ...
const char* FindingKindName(FindingKind kind);
const char* FixPlaceName(FixPlace place);

// One English line describing a finding, e.g. "block 2, link address: http://x/a: not found (HTTP 404)".
// Text of the template comes out as UTF-8.
std::string DescribeFinding(const CheckFinding& finding);

}  // namespace brevora
