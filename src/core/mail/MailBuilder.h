// The e-mail builder: the newsletter as one ".eml" file, the way every e-mail leaves the
// program (sending, e-mail export, mass-mail hand-off, the copy beside a saved template).
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "compose/ComposeInput.h"
#include "mail/MailMessage.h"
#include "platform/Failure.h"

namespace brevora {

struct MailContentResult {
  MailContent content;
  Outcome outcome;  // fails when the content could not be made
};

// What BuildMailFile puts into the message, before it is composed: the page with its
// pictures, the plain-text alternative and the subject. A list send builds this once and
// personalises it per recipient.
MailContentResult BuildMailContent(const ComposeInput& input,
                                   const std::optional<std::tm>& messageTime = std::nullopt);

// The sender's address the newsletter e-mail carries as its From: the sender set for list
// sending (input.senderAddress) when there is one, else the template's contact address. When
// neither is a plain mail address it is kUnknownSender, which no server delivers to and which
// the mail program replaces by its account's address.
std::string MailSenderAddress(const ComposeInput& input);
inline constexpr const char* kUnknownSender = "newsletter@sender.invalid";

// Builds the page into input.tempDir + "preview1.html" (pictures copied beside it) and the
// text version into input.tempDir + "preview1.txt", then writes the message to output:
// subject, the page as HTML body with its local pictures embedded (none in external-pictures
// mode, where the web addresses stay), the text version from its second line as the
// plain-text alternative, From (MailSenderAddress) and a Message-ID. The output is replaced
// atomically: when anything fails, a file already at output stays as it was. With a
// messageTime the Date is that local time and the same newsletter gives the same bytes
// (Message-ID, Content-IDs and boundaries made from its content); without one the Date is
// now and they are random.
Outcome BuildMailFile(const ComposeInput& input, const std::filesystem::path& output,
                      const std::optional<std::tm>& messageTime = std::nullopt);

}  // namespace brevora
