// Names inside an Outlook .msg file (MS-OXMSG): storage and stream names, property IDs and
// types, and the flag values the reader and writer share.
#pragma once

#include <cstdint>
#include <string>

namespace brevora::msgfile {

// Each object's fixed-size property entries live in this stream, which is read in the root
// storage, in each recipient and attachment storage, and in an embedded message's storage.
inline constexpr const char* kPropertyStream = "__properties_version1.0";
inline constexpr const char* kNamedPropertyStorage = "__nameid_version1.0";
// Recipient and attachment sub-storages share these prefixes, and the reader collects them by an
// upper-case prefix match.
inline constexpr const char* kRecipientPrefix = "__recip_version1.0_#";
inline constexpr const char* kAttachmentPrefix = "__attach_version1.0_#";
// Same as ValueStreamName(Tag(kAttachDataBin, kTypeObject)): (0x3701 << 16) | 0x000D gives
// 0x3701000D.
inline constexpr const char* kEmbeddedMessageStorage = "__substg1.0_3701000D";

// Property stream header sizes.
inline constexpr std::size_t kTopLevelHeader = 32;
// Header sizes are skipped before the first entry: 24 for a message inside an attachment, 8 for a
// recipient or attachment object.
inline constexpr std::size_t kEmbeddedHeader = 24;
inline constexpr std::size_t kSubObjectHeader = 8;
// The reader takes the tag from bytes 0 to 3 of each entry and the value from bytes 8 to 15, both
// little-endian.
inline constexpr std::size_t kEntrySize = 16;

// Types form the low 16 bits of a tag, and property IDs the high 16.
enum PropertyType : std::uint16_t {
  kTypeInt16 = 0x0002,
  kTypeInt32 = 0x0003,
  kTypeFloat = 0x0004,
  kTypeDouble = 0x0005,
  kTypeCurrency = 0x0006,
  kTypeAppTime = 0x0007,
  kTypeError = 0x000A,
  kTypeBoolean = 0x000B,
  kTypeObject = 0x000D,
  kTypeInt64 = 0x0014,
  kTypeString8 = 0x001E,
  kTypeUnicode = 0x001F,
  kTypeTime = 0x0040,
  kTypeGuid = 0x0048,
  kTypeBinary = 0x0102,
};

// Property IDs (the upper 16 bits of a tag).
enum PropertyId : std::uint16_t {
  // The reader clamps larger values to 2 and uses 1 when the property is absent.
  kImportance = 0x0017,
  kMessageClass = 0x001A,
  kSensitivity = 0x0036,
  kSubject = 0x0037,
  kClientSubmitTime = 0x0039,
  kSubjectPrefix = 0x003D,
  kSentRepresentingSearchKey = 0x003B,
  kSentRepresentingName = 0x0042,
  kSentRepresentingAddrType = 0x0064,
  kSentRepresentingEmail = 0x0065,
  kConversationTopic = 0x0070,
  kTransportHeaders = 0x007D,
  // Only the low four bits are used: 2 means Cc, 3 means Bcc, and any other value means To.
  kRecipientType = 0x0C15,
  kSenderName = 0x0C1A,
  kSenderSearchKey = 0x0C1D,
  kSenderAddrType = 0x0C1E,
  kSenderEmail = 0x0C1F,
  kDisplayBcc = 0x0E02,
  kDisplayCc = 0x0E03,
  kDisplayTo = 0x0E04,
  kDeliveryTime = 0x0E06,
  kMessageFlags = 0x0E07,
  kHasAttach = 0x0E1B,
  kNormalizedSubject = 0x0E1D,
  kRtfInSync = 0x0E1F,
  kAttachSize = 0x0E20,
  kAttachNum = 0x0E21,
  kRecordKey = 0x0FF9,
  kObjectType = 0x0FFE,
  kBody = 0x1000,
  kRtfCompressed = 0x1009,
  kHtml = 0x1013,
  kInternetMessageId = 0x1035,
  kRowId = 0x3000,
  kDisplayName = 0x3001,
  kAddrType = 0x3002,
  kEmailAddress = 0x3003,
  kCreationTime = 0x3007,
  kLastModificationTime = 0x3008,
  kStoreSupportMask = 0x340D,
  kAttachDataBin = 0x3701,
  kAttachExtension = 0x3703,
  kAttachFilename = 0x3704,
  kAttachMethod = 0x3705,
  kAttachLongFilename = 0x3707,
  kRenderingPosition = 0x370B,
  kAttachMimeTag = 0x370E,
  kAttachContentId = 0x3712,
  kAttachFlags = 0x3714,
  kDisplayType = 0x3900,
  kSmtpAddress = 0x39FE,
  kInternetCodePage = 0x3FDE,
  kMessageCodePage = 0x3FFD,
  kSenderSmtpAddress = 0x5D01,
  kSentRepresentingSmtpAddress = 0x5D02,
  kRecipientDisplayName = 0x5FF6,
  kAttachmentHidden = 0x7FFE,
};

// Property entry flags.
inline constexpr std::uint32_t kReadable = 2;
inline constexpr std::uint32_t kReadWrite = 6;  // readable | writable, what Outlook writes
inline constexpr std::uint32_t kMandatoryReadWrite = 7;

inline constexpr std::uint32_t kMessageFlagRead = 0x01;
// A set bit in PR_MESSAGE_FLAGS makes the reader mark the message unsent.
inline constexpr std::uint32_t kMessageFlagUnsent = 0x08;
inline constexpr std::uint32_t kMessageFlagHasAttach = 0x10;

inline constexpr std::uint32_t kAttachByValue = 1;
// With this method the reader reads the kEmbeddedMessageStorage sub-storage; any other method
// reads kAttachDataBin as the bytes.
inline constexpr std::uint32_t kAttachEmbeddedMessage = 5;
inline constexpr std::uint32_t kAttachFlagRenderedInBody = 4;

inline constexpr std::uint32_t kStoreUnicodeOk = 0x00040000;
// What Outlook writes for PR_STORE_SUPPORT_MASK in Unicode files (includes kStoreUnicodeOk).
inline constexpr std::uint32_t kOutlookStoreSupportMask = 0x00040E79;

inline constexpr std::uint32_t kObjectTypeMailUser = 6;
inline constexpr std::uint32_t kObjectTypeAttachment = 7;

// For example, Tag(kSubject, kTypeUnicode) gives 0x0037001F, whose value stream is
// "__substg1.0_0037001F".
inline constexpr std::uint32_t Tag(std::uint16_t id, std::uint16_t type) {
  return (static_cast<std::uint32_t>(id) << 16) | type;
}

// "__substg1.0_" + tag as eight upper-case hex digits.
std::string ValueStreamName(std::uint32_t tag);

// Seconds since 1970 to a FILETIME (100 ns steps since 1601) and back.
std::int64_t UnixToFileTime(std::int64_t seconds);
// Integer division drops sub-second ticks: 116444736000000000 plus 15000000 ticks gives 1 second.
std::int64_t FileTimeToUnix(std::int64_t fileTime);

}  // namespace brevora::msgfile
