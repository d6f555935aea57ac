// Outlook .msg writer: the message's properties as storages and streams of a compound file.
#include "msg/MsgWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "msg/CodePages.h"
#include "msg/CompoundFileWriter.h"
#include "msg/CompressedRtf.h"
#include "msg/MsgProperties.h"
#include "msg/RtfHtml.h"
#include "platform/FileUtils.h"

namespace brevora {

using namespace msgfile;

namespace {

// Outlook's class of a message file; readers don't need it, Outlook may.
constexpr std::array<std::uint8_t, 16> kMessageClassId = {0x0B, 0x0D, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Sizes in the file are 32-bit, and the container of 512-byte sectors holds about 2 GB.
constexpr std::size_t kMaxMessageBytes = 1024u * 1024 * 1024;
// The depth passed down starts at 0 for the top message and grows by one per attached message. An
// attached message may therefore sit at most eight levels down, and a deeper one makes the whole
// write fail.
constexpr int kMaxEmbeddingDepth = 8;

// Writes value low byte first, as every number in the file is little-endian: 0x1234 appends 0x34
// then 0x12.
void AppendLe16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void AppendLe32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Used for time values, which take the whole eight value bytes of a property entry.
void AppendLe64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The properties of one object (message, recipient, attachment): the 16-byte entries of its
// property stream and the value streams of its variable-length properties.
class PropertyList {
 public:
  // Each property entry is 16 bytes: tag, flags and eight value bytes. A 32-bit value fills the
  // first four value bytes and the other four are zero.
  void Int32(std::uint16_t id, std::uint32_t value, std::uint32_t flags = kReadWrite) {
    Entry(Tag(id, kTypeInt32), flags);
    AppendLe32(entries_, value);
    AppendLe32(entries_, 0);
  }

  // The boolean takes two bytes (1 or 0), and six zero bytes pad it to the eight-byte value field.
  void Boolean(std::uint16_t id, bool value, std::uint32_t flags = kReadWrite) {
    Entry(Tag(id, kTypeBoolean), flags);
    AppendLe16(entries_, value ? 1 : 0);
    AppendLe16(entries_, 0);
    AppendLe32(entries_, 0);
  }

  // The value is the converted time as all eight value bytes, with no padding.
  void Time(std::uint16_t id, std::int64_t unixSeconds, std::uint32_t flags = kReadWrite) {
    Entry(Tag(id, kTypeTime), flags);
    AppendLe64(entries_, static_cast<std::uint64_t>(UnixToFileTime(unixSeconds)));
  }

  // The text goes into its own value stream as UTF-16LE, and the entry records only its size. "Hi"
  // becomes a 4-byte stream with size 6.
  void String(std::uint16_t id, std::string_view utf8, std::uint32_t flags = kReadWrite) {
    std::string utf16 = Utf8ToUtf16Le(utf8);
    // The size counts the terminating NUL that the stream itself does not hold.
    auto size = static_cast<std::uint32_t>(utf16.size() + 2);
    Variable(Tag(id, kTypeUnicode), flags, size, std::move(utf16));
  }

  // Binary values carry no terminator, so the size equals the byte count exactly.
  void Binary(std::uint16_t id, std::string bytes, std::uint32_t flags = kReadWrite) {
    auto size = static_cast<std::uint32_t>(bytes.size());
    Variable(Tag(id, kTypeBinary), flags, size, std::move(bytes));
  }

  // An embedded message: its storage is written separately.
  void EmbeddedObject(std::uint16_t id, std::uint32_t flags = kReadWrite) {
    // No value stream is added here, and the size field holds 0xFFFFFFFF instead of a length. The
    // caller must create the object's storage itself, as WriteAttachment does.
    Entry(Tag(id, kTypeObject), flags);
    AppendLe32(entries_, 0xFFFFFFFFu);
    AppendLe32(entries_, 0);
  }

  // The header differs by object kind (see MessageHeader and kSubObjectHeader) and must come
  // before all entries.
  std::string PropertyStream(const std::string& header) const { return header + entries_; }
  const std::vector<std::pair<std::string, std::string>>& ValueStreams() const { return streams_; }

 private:
  // Writes the first half of an entry; every caller appends exactly eight more bytes so entries
  // stay 16 bytes apart.
  void Entry(std::uint32_t tag, std::uint32_t flags) {
    AppendLe32(entries_, tag);
    AppendLe32(entries_, flags);
  }

  // The stream name is derived from the same tag as the entry, which pairs the two.
  void Variable(std::uint32_t tag, std::uint32_t flags, std::uint32_t size, std::string data) {
    Entry(tag, flags);
    AppendLe32(entries_, size);
    AppendLe32(entries_, 0);
    streams_.emplace_back(ValueStreamName(tag), std::move(data));
  }

  // Concatenated 16-byte entries, in the order the properties were added.
  std::string entries_;
  // (stream name, contents) pairs, written into the object's storage by WriteProperties.
  std::vector<std::pair<std::string, std::string>> streams_;
};

using EntryId = CompoundFileWriter::EntryId;

// Adds the value streams first, then the property stream made from header and entries, all inside
// the given storage.
void WriteProperties(CompoundFileWriter& file, EntryId storage, const PropertyList& properties,
                     const std::string& header) {
  for (const auto& [name, data] : properties.ValueStreams()) file.AddStream(storage, name, data);
  file.AddStream(storage, kPropertyStream, properties.PropertyStream(header));
}

// The index becomes eight uppercase hex digits after the prefix: index 26 gives prefix +
// "0000001A".
std::string SubObjectName(const char* prefix, std::size_t index) {
  char number[16];
  std::snprintf(number, sizeof number, "%08X", static_cast<unsigned>(index));
  return prefix + std::string(number);
}

// "RE: " and the like, as Outlook splits them off for the conversation topic.
std::string SubjectPrefix(const std::string& subject) {
  // Counts at most four leading letters, so "Hello: x" stops at 4 and yields no prefix. "RE:
  // Hello" counts 2, finds ": " and returns "RE: ". "Fwd: x" returns "Fwd: ".
  std::size_t letters = 0;
  while (letters < subject.size() && letters < 4 &&
         std::isalpha(static_cast<unsigned char>(subject[letters])))
    ++letters;
  if (letters >= 1 && letters <= 3 && subject.compare(letters, 2, ": ") == 0)
    return subject.substr(0, letters + 2);
  return {};
}

std::string JoinNames(const std::vector<MsgRecipient>& recipients, RecipientKind kind) {
  std::string out;
  for (const MsgRecipient& r : recipients) {
    if (r.kind != kind) continue;
    if (!out.empty()) out += "; ";
    out += r.name.empty() ? r.email : r.name;
  }
  return out;
}

// Four little-endian bytes of the attachment index, so each attachment of a message gets a
// different key.
std::string RecordKey(std::size_t index) {
  std::string key;
  AppendLe32(key, static_cast<std::uint32_t>(index));
  return key;
}

// Includes the dot and takes only the last one: "a.tar.gz" gives ".gz", "README" gives "", and
// ".profile" gives the whole name.
std::string Extension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Result of MakeBodyProperties. An empty html means no HTML properties are written, and an empty
// compressedRtf means no RTF ones.
struct BodyProperties {
  std::string html;  // bytes for PR_HTML
  std::uint32_t codePage = kCodePageUtf8;
  std::string compressedRtf;
};

// The HTML keeps its bytes when its charset has a Windows code page, else it becomes UTF-8;
// the RTF always encapsulates the same document.
BodyProperties MakeBodyProperties(const MsgMessage& message) {
  // Without HTML, any stored compressed RTF is passed on as it is, and no HTML property is
  // written.
  BodyProperties body;
  if (!message.HasHtml()) {
    body.compressedRtf = message.compressedRtf;
    return body;
  }
  // HTML without a declared charset is taken as UTF-8.
  std::string charset = message.htmlCharset.empty() ? "utf-8" : message.htmlCharset;
  std::string utf8 = DecodeToUtf8(message.htmlBody, charset).utf8;
  // The stored bytes are kept with their code page only when the charset maps to one. The RTF is
  // built from the decoded UTF-8 in both cases.
  if (std::optional<std::uint32_t> codePage = CodePageForCharset(charset)) {
    body.html = message.htmlBody;
    body.codePage = *codePage;
  } else {
    // The HTML is re-encoded as UTF-8 and its meta charset rewritten to match. The RTF then
    // encapsulates this rewritten document, so both bodies agree.
    body.html = ReplaceHtmlCharsetDeclaration(utf8, "utf-8");
    utf8 = body.html;
  }
  body.compressedRtf = CompressRtf(EncapsulateHtmlInRtf(utf8));
  return body;
}

std::int64_t NowUnix() { return static_cast<std::int64_t>(std::time(nullptr)); }

PropertyList MessageProperties(const MsgMessage& message, bool topLevel) {
  PropertyList p;
  bool hasAttachments = !message.attachments.empty();
  // A message without a date uses the current time. That one value serves as creation,
  // modification, submit and delivery time.
  std::int64_t saved = message.date.value_or(NowUnix());
  std::string prefix = SubjectPrefix(message.subject);

  p.String(kMessageClass, message.messageClass.empty() ? "IPM.Note" : message.messageClass);
  p.String(kSubject, message.subject);
  p.String(kSubjectPrefix, prefix);
  // The subject minus its prefix: "RE: Hello" gives "Hello" here and in the conversation topic.
  p.String(kNormalizedSubject, message.subject.substr(prefix.size()), kReadable);
  p.String(kConversationTopic, message.subject.substr(prefix.size()));
  // An unsent message is flagged unsent and a sent one as read. Either may also be flagged as
  // having attachments.
  std::uint32_t flags = message.unsent ? kMessageFlagUnsent : kMessageFlagRead;
  if (hasAttachments) flags |= kMessageFlagHasAttach;
  p.Int32(kMessageFlags, flags);
  p.Boolean(kHasAttach, hasAttachments, kReadable);
  // Importance is forced into 0..2, so 5 becomes 2 and -1 becomes 0.
  p.Int32(kImportance, static_cast<std::uint32_t>(std::clamp(message.importance, 0, 2)));
  p.Int32(kSensitivity, 0);
  p.Time(kCreationTime, saved, kReadable);
  p.Time(kLastModificationTime, saved, kReadable);
  // Only the top message gets the store support mask; embedded messages omit it.
  if (topLevel) p.Int32(kStoreSupportMask, kOutlookStoreSupportMask, kReadable);
  p.String(kDisplayTo, JoinNames(message.recipients, RecipientKind::To), kReadable);
  p.String(kDisplayCc, JoinNames(message.recipients, RecipientKind::Cc), kReadable);
  p.String(kDisplayBcc, JoinNames(message.recipients, RecipientKind::Bcc), kReadable);

  // An empty plain body adds no body property at all, rather than an empty string.
  if (!message.plainBody.empty()) p.String(kBody, message.plainBody);
  BodyProperties body = MakeBodyProperties(message);
  if (!body.html.empty()) {
    p.Binary(kHtml, body.html);
    p.Int32(kInternetCodePage, body.codePage);
  }
  if (!body.compressedRtf.empty()) {
    p.Binary(kRtfCompressed, body.compressedRtf);
    p.Boolean(kRtfInSync, true);
  }

  // A draft has no sender or transport data yet: Outlook fills them in when it sends.
  if (!message.unsent) {
    p.Time(kClientSubmitTime, saved);
    p.Time(kDeliveryTime, saved);
    // Sender properties need a name or an address. The address stands in for a missing name, and
    // address properties are written only when there is an address.
    if (!message.senderEmail.empty() || !message.senderName.empty()) {
      std::string name = message.senderName.empty() ? message.senderEmail : message.senderName;
      p.String(kSenderName, name);
      p.String(kSentRepresentingName, name);
      if (!message.senderEmail.empty()) {
        p.String(kSenderEmail, message.senderEmail);
        p.String(kSenderAddrType, "SMTP");
        p.String(kSenderSmtpAddress, message.senderEmail);
        p.String(kSentRepresentingEmail, message.senderEmail);
        p.String(kSentRepresentingAddrType, "SMTP");
        p.String(kSentRepresentingSmtpAddress, message.senderEmail);
      }
    }
    if (!message.transportHeaders.empty()) p.String(kTransportHeaders, message.transportHeaders);
  }
  if (!message.messageId.empty()) p.String(kInternetMessageId, message.messageId);
  return p;
}

// The recipient kind's numeric value becomes the recipient type, and the index becomes the row id.
// Both name properties fall back to the address when the name is empty.
PropertyList RecipientProperties(const MsgRecipient& recipient, std::size_t index) {
  PropertyList p;
  std::string name = recipient.name.empty() ? recipient.email : recipient.name;
  p.Int32(kObjectType, kObjectTypeMailUser, kReadable);
  p.Int32(kDisplayType, 0, kReadable);
  p.Int32(kRecipientType, static_cast<std::uint32_t>(recipient.kind));
  p.Int32(kRowId, static_cast<std::uint32_t>(index));
  p.String(kDisplayName, name);
  p.String(kRecipientDisplayName, name);
  p.String(kEmailAddress, recipient.email);
  p.String(kAddrType, "SMTP");
  p.String(kSmtpAddress, recipient.email);
  return p;
}

// The long name comes from PreferredName, else from an attached message's subject. Failing both,
// it is "attachment" plus index + 1, so the third unnamed attachment is "attachment3".
PropertyList AttachmentProperties(const MsgAttachment& attachment, std::size_t index) {
  PropertyList p;
  std::string longName = attachment.PreferredName();
  if (longName.empty() && attachment.embeddedMessage) longName = attachment.embeddedMessage->subject;
  if (longName.empty()) longName = "attachment" + std::to_string(index + 1);
  p.Int32(kAttachNum, static_cast<std::uint32_t>(index), kReadable);
  p.Int32(kObjectType, kObjectTypeAttachment, kReadable);
  p.Binary(kRecordKey, RecordKey(index), kReadable);
  p.Int32(kRenderingPosition, 0xFFFFFFFFu, kMandatoryReadWrite);
  p.String(kDisplayName, attachment.displayName.empty() ? longName : attachment.displayName);
  p.Boolean(kAttachmentHidden, attachment.hidden);
  p.Int32(kAttachFlags, attachment.renderedInBody ? kAttachFlagRenderedInBody : 0);
  // For an attached message only the object entry is written here. Its content lives in the
  // separate storage that WriteAttachment creates, and no file-name or size properties are added.
  if (attachment.embeddedMessage) {
    p.Int32(kAttachMethod, kAttachEmbeddedMessage, kMandatoryReadWrite);
    p.EmbeddedObject(kAttachDataBin);
    return p;
  }
  p.Int32(kAttachMethod, kAttachByValue, kMandatoryReadWrite);
  // Fits in 32 bits because BuildMsgBytes refuses messages whose content exceeds kMaxMessageBytes.
  p.Int32(kAttachSize, static_cast<std::uint32_t>(attachment.data.size()));
  p.Binary(kAttachDataBin, attachment.data);
  p.String(kAttachLongFilename, longName);
  // Without a stored short name, one is derived and numbered index + 1, so the first attachment
  // uses "~1".
  p.String(kAttachFilename, attachment.fileName.empty() ? ShortFileName(longName, static_cast<int>(index) + 1)
                                                        : attachment.fileName);
  p.String(kAttachExtension, Extension(longName));
  if (!attachment.mimeType.empty()) p.String(kAttachMimeTag, attachment.mimeType);
  if (!attachment.contentId.empty()) p.String(kAttachContentId, attachment.contentId);
  return p;
}

// The header has eight zero bytes, then the next recipient ID and next attachment ID, then the
// recipient and attachment counts. The top message adds eight more zero bytes: 32 bytes against
// 24. Counts serve as next IDs because sub-objects are numbered 0 to count - 1.
std::string MessageHeader(const MsgMessage& message, bool topLevel) {
  std::string header(8, '\0');
  auto recipients = static_cast<std::uint32_t>(message.recipients.size());
  auto attachments = static_cast<std::uint32_t>(message.attachments.size());
  AppendLe32(header, recipients);   // next recipient ID
  AppendLe32(header, attachments);  // next attachment ID
  AppendLe32(header, recipients);
  AppendLe32(header, attachments);
  if (topLevel) header.append(8, '\0');
  return header;
}

// Empty on success, else why the message cannot be written.
std::string WriteMessage(CompoundFileWriter& file, EntryId storage, const MsgMessage& message, bool topLevel,
                         int depth);

// Creates the attachment storage, writes any attached message into its embedded-message storage
// one level deeper, then adds the attachment's own properties.
std::string WriteAttachment(CompoundFileWriter& file, EntryId parent, const MsgAttachment& attachment,
                            std::size_t index, int depth) {
  EntryId storage = file.AddStorage(parent, SubObjectName(kAttachmentPrefix, index));
  if (attachment.embeddedMessage) {
    if (depth >= kMaxEmbeddingDepth) return "attached messages are nested too deeply";
    EntryId embedded = file.AddStorage(storage, kEmbeddedMessageStorage);
    std::string error = WriteMessage(file, embedded, *attachment.embeddedMessage, false, depth + 1);
    if (!error.empty()) return error;
  }
  WriteProperties(file, storage, AttachmentProperties(attachment, index), std::string(kSubObjectHeader, '\0'));
  return {};
}

// Writes recursively. The top message first gets the named-property storage, then one storage per
// recipient, then the attachments, and last its own properties. The first error from an attachment
// ends the write and is returned.
std::string WriteMessage(CompoundFileWriter& file, EntryId storage, const MsgMessage& message, bool topLevel,
                         int depth) {
  if (topLevel) {
    // Outlook expects the named-property storage with its three streams, even when empty.
    EntryId names = file.AddStorage(storage, kNamedPropertyStorage);
    // Three fixed stream names, each written with no content.
    for (const char* stream : {"__substg1.0_00020102", "__substg1.0_00030102", "__substg1.0_00040102"})
      file.AddStream(names, stream, {});
  }
  for (std::size_t i = 0; i < message.recipients.size(); ++i) {
    EntryId recipient = file.AddStorage(storage, SubObjectName(kRecipientPrefix, i));
    WriteProperties(file, recipient, RecipientProperties(message.recipients[i], i), std::string(kSubObjectHeader, '\0'));
  }
  for (std::size_t i = 0; i < message.attachments.size(); ++i) {
    std::string error = WriteAttachment(file, storage, message.attachments[i], i, depth);
    if (!error.empty()) return error;
  }
  WriteProperties(file, storage, MessageProperties(message, topLevel), MessageHeader(message, topLevel));
  return {};
}

// An estimate of content bytes: plain text doubles for UTF-16, and attached messages count
// recursively. Subjects, names and other properties are not counted.
std::size_t ContentSize(const MsgMessage& message) {
  std::size_t size = message.htmlBody.size() + message.plainBody.size() * 2 + message.compressedRtf.size();
  for (const MsgAttachment& a : message.attachments)
    size += a.data.size() + (a.embeddedMessage ? ContentSize(*a.embeddedMessage) : 0);
  return size;
}

}  // namespace

// "newsletter.jpg" with number 1: the base "NEWSLETTER" is too long, the tail is "~1", and the
// base is cut to six characters, giving "NEWSLE~1.JPG". Characters other than letters, digits, '_'
// and '-' are dropped and the rest uppercased.
std::string ShortFileName(const std::string& longName, int number) {
  std::string ext = Extension(longName);
  std::string base = longName.substr(0, longName.size() - ext.size());
  if (!ext.empty()) ext.erase(0, 1);
  auto valid = [](const std::string& text) {
    std::string out;
    for (char c : text)
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out;
  };
  std::string shortBase = valid(base);
  std::string shortExt = valid(ext);
  // A name that already has a valid base of 1 to 8 characters and a valid extension of at most 3
  // is returned unchanged, keeping its case: "a.txt" stays "a.txt".
  if (!base.empty() && shortBase.size() == base.size() && base.size() <= 8 && shortExt.size() == ext.size() &&
      ext.size() <= 3)
    return longName;
  // The number is kept in 1..999999, so the tail has at most seven characters and leaves at least
  // one base character.
  std::string tail = "~" + std::to_string(std::clamp(number, 1, 999999));
  shortBase = shortBase.substr(0, 8 - tail.size()) + tail;
  return shortExt.empty() ? shortBase : shortBase + "." + shortExt.substr(0, 3);
}

// Checks the estimated size before building anything, then writes the whole tree under the root.
// An empty result from Bytes is reported with the same too-large message.
MsgBytes BuildMsgBytes(const MsgMessage& message) {
  if (ContentSize(message) > kMaxMessageBytes)
    return {{}, "the message is too large for an Outlook message file"};
  CompoundFileWriter file;
  file.SetRootClassId(kMessageClassId);
  std::string error = WriteMessage(file, CompoundFileWriter::kRoot, message, true, 0);
  if (!error.empty()) return {{}, error};
  std::string bytes = file.Bytes();
  if (bytes.empty()) return {{}, "the message is too large for an Outlook message file"};
  return {std::move(bytes), {}};
}

std::string WriteMsgFile(const MsgMessage& message, const std::filesystem::path& path) {
  MsgBytes msg = BuildMsgBytes(message);
  // Errors from building carry the path. Write failures are turned into a sentence by
  // FailureSentence, which the header says is empty on success.
  if (!msg.error.empty()) return "Cannot write " + path.string() + ": " + msg.error;
  return FailureSentence(WriteFileAtomically(path, msg.bytes));
}

}  // namespace brevora
