// Writes the newsletter e-mail as RFC 822 text with GMime: the HTML page with its pictures
// as related parts and the plain text as its alternative.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "mail/InlinePictures.h"

namespace brevora {

// What goes into the message. Texts are Windows-1252, as the generators write them.
struct MailContent {
  std::string subject;    // already trimmed
  std::string html;       // the page, pictures referenced by "cid:"
  std::string plainText;  // the plain-text alternative, CR LF line ends
  std::vector<MailPicture> pictures;
  std::string from;       // the sender's mail address (ASCII); none when empty
  std::string messageId;  // without angle brackets; none when empty
  // Set for a message that must come out the same every time (a given time): the Date in
  // local time, and MIME boundaries made from boundaryTag instead of random ones.
  std::optional<std::tm> date;
  std::string boundaryTag;
  // A file for a mail program to send (Subject, Date, "X-Unsent: 1"), or, when false, the
  // body alone under MIME-Version, for a sender that writes each recipient's own headers.
  bool draft = true;
};

// The message as the bytes of an ".eml" file, CR LF line ends:
//   multipart/alternative
//     text/plain (UTF-8)
//     multipart/related            (only when there are pictures)
//       text/html (windows-1252, the charset the page is written in)
//       one picture part per picture, with its Content-ID
// with the headers From, Subject, Date, Message-ID and "X-Unsent: 1". No recipient: the
// user adds those in the mail program that sends the message. Without draft, only
// MIME-Version and Content-Type stand above the body (a list send adds its own headers).
std::string ComposeMailMessage(const MailContent& content);

}  // namespace brevora
