// One e-mail message as the .msg and .eml readers and writers exchange it: plain data, no
// container details. Text fields are UTF-8; the HTML body keeps its own bytes and charset,
// because the HTML usually declares that charset itself and re-encoding it would break the
// declaration.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevora {

struct MsgMessage;

struct MsgAttachment {
  std::string fileName;      // short (8.3) name, may be empty
  std::string longFileName;  // the real file name, may be empty
  std::string displayName;
  std::string contentId;  // without the angle brackets; empty for an ordinary attachment
  std::string mimeType;   // e.g. "image/png"; empty when unknown
  std::string data;
  bool hidden = false;          // not listed as an attachment (inline pictures)
  bool renderedInBody = false;  // referenced and shown by the HTML body
  // Set when the attachment is itself a message (Outlook's "attached item").
  std::shared_ptr<const MsgMessage> embeddedMessage;

  // The best name to show or save the attachment under.
  std::string PreferredName() const;
};

enum class RecipientKind { To = 1, Cc = 2, Bcc = 3 };

struct MsgRecipient {
  std::string name;
  std::string email;
  RecipientKind kind = RecipientKind::To;
};

struct MsgMessage {
  std::string messageClass = "IPM.Note";
  std::string subject;
  std::string plainBody;
  std::string htmlBody;       // bytes in htmlCharset
  std::string htmlCharset;    // MIME charset name of htmlBody ("utf-8", "windows-1252", ...)
  std::string compressedRtf;  // the compressed RTF body as stored, when the file had one
  std::string senderName;
  std::string senderEmail;
  std::vector<MsgRecipient> recipients;
  std::optional<std::int64_t> date;  // seconds since 1970 UTC (sent or saved)
  std::string messageId;             // with angle brackets, as in the header
  std::string transportHeaders;      // the Internet headers a received message arrived with
  bool unsent = false;               // a draft that opens as a new message to be sent
  int importance = 1;                // 0 low, 1 normal, 2 high (Outlook's PR_IMPORTANCE)
  std::vector<MsgAttachment> attachments;

  bool HasHtml() const { return !htmlBody.empty(); }
};

}  // namespace brevora
