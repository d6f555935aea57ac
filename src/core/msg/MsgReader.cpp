// Outlook .msg reader on libgsf's Compound File Binary input.
#include "msg/MsgReader.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "msg/CodePages.h"
#include "msg/CompressedRtf.h"
#include "msg/GObjectPtr.h"
#include "msg/HeaderText.h"
#include "msg/MsgProperties.h"
#include "msg/RtfHtml.h"
#include "platform/FileUtils.h"

namespace brevora {

using namespace msgfile;

namespace {

constexpr int kMaxEmbeddingDepth = 8;
constexpr char kCompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::size_t kMaxPropertyStreamBytes = 1u << 20;
// Recipients or attachments of one message; a file with more is refused, never cut short.
constexpr std::size_t kMaxSubObjects = 16384;
constexpr int kMaxChildrenListed = 65536;
// Range of dates that stay meaningful as calendar dates (years 1601 to 9999).
constexpr std::int64_t kEarliestDate = -11644473600LL;
constexpr std::int64_t kLatestDate = 253402300799LL;

std::string Upper(std::string_view text) { return UpperAscii(text); }

std::uint64_t ReadLe(std::string_view data, std::size_t offset, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[offset + i]);
  return value;
}

std::string StripTrailingNuls(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// One storage of the compound file with its children listed by upper-case name, since some
// writers use lower-case hex digits in stream names.
class Storage {
 public:
  explicit Storage(GObjectPtr<GsfInfile> infile) : infile_(std::move(infile)) {
    int all = gsf_infile_num_children(infile_.get());
    overfull_ = all > kMaxChildrenListed;
    int count = std::min(all, kMaxChildrenListed);
    for (int i = 0; i < count; ++i) {
      const char* name = gsf_infile_name_by_index(infile_.get(), i);
      if (name) children_.emplace(Upper(name), i);
    }
  }

  // Contents of the stream called name, or nullopt when there is none or it cannot be read.
  std::optional<std::string> Stream(const std::string& name, std::size_t limit = kMaxMsgFileBytes) const {
    GObjectPtr<GsfInput> child = Child(name);
    if (!child || IsStorage(child.get())) return std::nullopt;
    gsf_off_t size = gsf_input_size(child.get());
    if (size < 0 || static_cast<std::uint64_t>(size) > limit) return std::nullopt;
    std::string data(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !gsf_input_read(child.get(), data.size(), reinterpret_cast<guint8*>(data.data())))
      return std::nullopt;
    return data;
  }

  bool Has(const std::string& name) const { return children_.count(Upper(name)) > 0; }

  // More children than the reader lists: the file is refused rather than read in part.
  bool Overfull() const { return overfull_; }

  std::optional<Storage> SubStorage(const std::string& name) const {
    GObjectPtr<GsfInput> child = Child(name);
    if (!child || !IsStorage(child.get())) return std::nullopt;
    return Storage(GObjectPtr<GsfInfile>(GSF_INFILE(child.release())));
  }

  // Names of the sub-storages whose names start with prefix, in order; at most one more than
  // kMaxSubObjects, so that a caller sees that there are too many.
  std::vector<std::string> Named(const std::string& prefix) const {
    std::vector<std::string> names;
    std::string upperPrefix = Upper(prefix);
    for (auto it = children_.lower_bound(upperPrefix); it != children_.end() && names.size() <= kMaxSubObjects;
         ++it) {
      if (it->first.compare(0, upperPrefix.size(), upperPrefix) != 0) break;
      names.push_back(it->first);
    }
    return names;
  }

 private:
  GObjectPtr<GsfInput> Child(const std::string& name) const {
    auto it = children_.find(Upper(name));
    if (it == children_.end()) return nullptr;
    return GObjectPtr<GsfInput>(gsf_infile_child_by_index(infile_.get(), it->second));
  }

  static bool IsStorage(GsfInput* input) {
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
  }

  GObjectPtr<GsfInfile> infile_;
  std::map<std::string, int> children_;
  bool overfull_ = false;
};

// The fixed-size values of one object's property stream; variable-size values live in their
// own streams and are read from there.
class FixedProperties {
 public:
  FixedProperties(const Storage& storage, std::size_t headerSize) {
    std::optional<std::string> stream = storage.Stream(kPropertyStream, kMaxPropertyStreamBytes);
    present_ = stream.has_value();
    if (!stream || stream->size() < headerSize) return;
    for (std::size_t at = headerSize; at + kEntrySize <= stream->size(); at += kEntrySize) {
      auto tag = static_cast<std::uint32_t>(ReadLe(*stream, at, 4));
      values_[tag] = ReadLe(*stream, at + 8, 8);
    }
  }

  bool Present() const { return present_; }

  std::optional<std::uint32_t> Int32(std::uint16_t id) const {
    auto it = values_.find(Tag(id, kTypeInt32));
    if (it == values_.end()) return std::nullopt;
    return static_cast<std::uint32_t>(it->second & 0xFFFFFFFFu);
  }

  std::optional<bool> Boolean(std::uint16_t id) const {
    auto it = values_.find(Tag(id, kTypeBoolean));
    if (it == values_.end()) return std::nullopt;
    return (it->second & 0xFFFF) != 0;
  }

  // Seconds since 1970, when the value is a plausible date.
  std::optional<std::int64_t> Time(std::uint16_t id) const {
    auto it = values_.find(Tag(id, kTypeTime));
    if (it == values_.end() || it->second == 0 || it->second > 0x7FFFFFFFFFFFFFFFull) return std::nullopt;
    std::int64_t seconds = FileTimeToUnix(static_cast<std::int64_t>(it->second));
    if (seconds < kEarliestDate || seconds > kLatestDate) return std::nullopt;
    return seconds;
  }

 private:
  bool present_ = false;
  std::map<std::uint32_t, std::uint64_t> values_;
};

// Reads the properties of one object, decoding 8-bit strings with the message's code page.
class ObjectReader {
 public:
  ObjectReader(const Storage& storage, std::size_t headerSize, std::string ansiCharset)
      : storage_(storage), fixed_(storage, headerSize), ansiCharset_(std::move(ansiCharset)) {}

  const FixedProperties& Fixed() const { return fixed_; }

  std::optional<std::string> Binary(std::uint16_t id) const {
    return storage_.Stream(ValueStreamName(Tag(id, kTypeBinary)));
  }

  std::optional<std::string> Unicode(std::uint16_t id) const {
    std::optional<std::string> utf16 = storage_.Stream(ValueStreamName(Tag(id, kTypeUnicode)));
    if (!utf16) return std::nullopt;
    return StripTrailingNuls(Utf16LeToUtf8(*utf16));
  }

  std::optional<std::string> Ansi(std::uint16_t id) const {
    std::optional<std::string> bytes = storage_.Stream(ValueStreamName(Tag(id, kTypeString8)));
    if (!bytes) return std::nullopt;
    return DecodeAnsi(StripTrailingNuls(*bytes));
  }

  std::string String(std::uint16_t id) const {
    if (std::optional<std::string> text = Unicode(id)) return *text;
    return Ansi(id).value_or(std::string());
  }

  // 8-bit text in the message's code page; when the bytes don't fit it (files that name a
  // code page they were not written in), Windows-1252 is the better reading.
  std::string DecodeAnsi(std::string_view bytes) const {
    DecodedText decoded = DecodeToUtf8(bytes, ansiCharset_);
    if (decoded.exact) return decoded.utf8;
    return DecodeToUtf8(bytes, "windows-1252").utf8;
  }

 private:
  const Storage& storage_;
  FixedProperties fixed_;
  std::string ansiCharset_;
};

std::string AnsiCharsetOf(const FixedProperties& fixed, const std::string& inherited) {
  if (std::optional<std::uint32_t> codePage = fixed.Int32(kMessageCodePage))
    return CharsetForCodePage(*codePage);
  if (std::optional<std::uint32_t> codePage = fixed.Int32(kInternetCodePage))
    return CharsetForCodePage(AnsiCodePageForInternetCodePage(*codePage));
  return inherited;
}

// PR_HTML keeps its bytes in the Internet code page; the string forms become UTF-8.
void ReadStoredHtml(const ObjectReader& object, MsgMessage& message) {
  std::optional<std::uint32_t> codePage = object.Fixed().Int32(kInternetCodePage);
  if (std::optional<std::string> html = object.Binary(kHtml)) {
    message.htmlBody = StripTrailingNuls(std::move(*html));
    message.htmlCharset = CharsetForCodePage(codePage.value_or(kCodePageWindows1252));
  } else if (std::optional<std::string> text = object.Unicode(kHtml)) {
    message.htmlBody = ReplaceHtmlCharsetDeclaration(*text, "utf-8");
    message.htmlCharset = "utf-8";
  } else if (std::optional<std::string> ansi = object.Ansi(kHtml)) {
    message.htmlBody = ReplaceHtmlCharsetDeclaration(*ansi, "utf-8");
    message.htmlCharset = "utf-8";
  }
}

// Outlook keeps the HTML of drafts only inside the RTF body; plain-text messages may keep
// their text there too.
void ReadRtfBody(const ObjectReader& object, MsgMessage& message) {
  std::optional<std::string> rtf = object.Binary(kRtfCompressed);
  if (!rtf) return;
  message.compressedRtf = std::move(*rtf);
  if (message.HasHtml() && !message.plainBody.empty()) return;
  DecompressedRtf decompressed = DecompressRtf(message.compressedRtf);
  if (!decompressed.error.empty()) return;  // a broken RTF body leaves the other bodies usable
  DeEncapsulatedRtf content = DeEncapsulateRtf(decompressed.rtf);
  if (!content.error.empty()) return;
  if (content.kind == RtfContentKind::Html && !message.HasHtml()) {
    message.htmlBody = ReplaceHtmlCharsetDeclaration(content.utf8, "utf-8");
    message.htmlCharset = "utf-8";
  } else if (content.kind == RtfContentKind::Text && message.plainBody.empty()) {
    message.plainBody = content.utf8;
  }
}

void ReadBodies(const ObjectReader& object, MsgMessage& message) {
  message.plainBody = object.String(kBody);
  ReadStoredHtml(object, message);
  ReadRtfBody(object, message);
}

std::string SmtpAddressOf(const ObjectReader& object, std::uint16_t smtpId, std::uint16_t addrTypeId,
                          std::uint16_t emailId) {
  std::string smtp = object.String(smtpId);
  if (!smtp.empty()) return smtp;
  std::string type = Upper(object.String(addrTypeId));
  if (type.empty() || type == "SMTP") return object.String(emailId);
  return {};  // an Exchange address is no e-mail address
}

// The Exchange (X.500) address of an entry whose address type is "EX", upper-cased.
std::string ExchangeAddressOf(const ObjectReader& object, std::uint16_t addrTypeId, std::uint16_t emailId) {
  if (Upper(object.String(addrTypeId)) != "EX") return {};
  return Upper(object.String(emailId));
}

// A search key "SMTP:ADDRESS" holds the address of a sender whose other properties don't.
std::string SmtpAddressOfSearchKey(const ObjectReader& object, std::uint16_t searchKeyId) {
  std::string key = StripTrailingNuls(object.Binary(searchKeyId).value_or(std::string()));
  if (key.size() > 5 && Upper(key.substr(0, 5)) == "SMTP:") return DecodeToUtf8(key.substr(5), "us-ascii").utf8;
  return {};
}

// SMTP addresses the file gives Exchange addresses anywhere (a sender who is also a
// recipient), so that an entry stored with its Exchange address alone gets its mail address.
using ExchangeDirectory = std::map<std::string, std::string>;

struct SenderEntry {
  std::string exchangeAddress;
};

SenderEntry ReadSender(const ObjectReader& object, MsgMessage& message) {
  SenderEntry entry;
  message.senderName = object.String(kSenderName);
  message.senderEmail = SmtpAddressOf(object, kSenderSmtpAddress, kSenderAddrType, kSenderEmail);
  if (message.senderName.empty()) message.senderName = object.String(kSentRepresentingName);
  if (message.senderEmail.empty())
    message.senderEmail = SmtpAddressOf(object, kSentRepresentingSmtpAddress, kSentRepresentingAddrType,
                                        kSentRepresentingEmail);
  if (message.senderEmail.empty()) message.senderEmail = SmtpAddressOfSearchKey(object, kSenderSearchKey);
  if (message.senderEmail.empty()) message.senderEmail = SmtpAddressOfSearchKey(object, kSentRepresentingSearchKey);
  entry.exchangeAddress = ExchangeAddressOf(object, kSenderAddrType, kSenderEmail);
  if (entry.exchangeAddress.empty())
    entry.exchangeAddress = ExchangeAddressOf(object, kSentRepresentingAddrType, kSentRepresentingEmail);
  return entry;
}

// Exchange addresses of the recipients, in the order of message.recipients.
std::vector<std::string> ReadRecipients(const Storage& storage, const std::string& ansiCharset,
                                        MsgMessage& message, std::string& error) {
  std::vector<std::string> exchangeAddresses;
  std::vector<std::string> names = storage.Named(kRecipientPrefix);
  if (names.size() > kMaxSubObjects) {
    error = "the message has more than " + std::to_string(kMaxSubObjects) + " recipients";
    return exchangeAddresses;
  }
  for (const std::string& name : names) {
    std::optional<Storage> sub = storage.SubStorage(name);
    if (!sub) continue;
    ObjectReader recipient(*sub, kSubObjectHeader, ansiCharset);
    MsgRecipient r;
    r.name = recipient.String(kDisplayName);
    r.email = SmtpAddressOf(recipient, kSmtpAddress, kAddrType, kEmailAddress);
    std::uint32_t kind = recipient.Fixed().Int32(kRecipientType).value_or(1) & 0x0F;
    r.kind = kind == 2 ? RecipientKind::Cc : kind == 3 ? RecipientKind::Bcc : RecipientKind::To;
    if (r.name.empty() && r.email.empty()) continue;
    message.recipients.push_back(std::move(r));
    exchangeAddresses.push_back(ExchangeAddressOf(recipient, kAddrType, kEmailAddress));
  }
  return exchangeAddresses;
}

// Gives the sender and the recipients stored with an Exchange address alone the SMTP address
// that another entry of the same Exchange address has.
void ResolveExchangeAddresses(MsgMessage& message, const SenderEntry& sender,
                              const std::vector<std::string>& recipientAddresses) {
  ExchangeDirectory directory;
  if (!sender.exchangeAddress.empty() && !message.senderEmail.empty())
    directory.emplace(sender.exchangeAddress, message.senderEmail);
  for (std::size_t i = 0; i < recipientAddresses.size(); ++i)
    if (!recipientAddresses[i].empty() && !message.recipients[i].email.empty())
      directory.emplace(recipientAddresses[i], message.recipients[i].email);
  auto lookUp = [&](const std::string& exchangeAddress, std::string& email) {
    if (!email.empty() || exchangeAddress.empty()) return;
    auto it = directory.find(exchangeAddress);
    if (it != directory.end()) email = it->second;
  };
  lookUp(sender.exchangeAddress, message.senderEmail);
  for (std::size_t i = 0; i < recipientAddresses.size(); ++i) lookUp(recipientAddresses[i], message.recipients[i].email);
}

MsgReadResult ReadMessage(const Storage& storage, std::size_t headerSize, const std::string& inheritedCharset,
                          int depth);

void ReadAttachments(const Storage& storage, const std::string& ansiCharset, int depth, MsgMessage& message,
                     std::string& error) {
  std::vector<std::string> names = storage.Named(kAttachmentPrefix);
  if (names.size() > kMaxSubObjects) {
    error = "the message has more than " + std::to_string(kMaxSubObjects) + " attachments";
    return;
  }
  for (const std::string& name : names) {
    std::optional<Storage> sub = storage.SubStorage(name);
    if (!sub) continue;
    ObjectReader object(*sub, kSubObjectHeader, ansiCharset);
    MsgAttachment a;
    a.longFileName = object.String(kAttachLongFilename);
    a.fileName = object.String(kAttachFilename);
    a.displayName = object.String(kDisplayName);
    a.mimeType = object.String(kAttachMimeTag);
    a.contentId = object.String(kAttachContentId);
    if (a.contentId.size() >= 2 && a.contentId.front() == '<' && a.contentId.back() == '>')
      a.contentId = a.contentId.substr(1, a.contentId.size() - 2);
    a.hidden = object.Fixed().Boolean(kAttachmentHidden).value_or(false);
    a.renderedInBody = (object.Fixed().Int32(kAttachFlags).value_or(0) & kAttachFlagRenderedInBody) != 0;
    std::uint32_t method = object.Fixed().Int32(kAttachMethod).value_or(kAttachByValue);
    if (method == kAttachEmbeddedMessage) {
      std::optional<Storage> embedded = sub->SubStorage(kEmbeddedMessageStorage);
      if (!embedded) continue;  // an attached message without its storage holds nothing to keep
      if (depth + 1 > kMaxEmbeddingDepth) {
        error = "its attached messages are nested too deeply";
        return;
      }
      MsgReadResult inner = ReadMessage(*embedded, kEmbeddedHeader, ansiCharset, depth + 1);
      if (!inner.error.empty()) {
        // Too many parts inside is a refusal of the whole file; damage of the attached
        // message alone leaves the rest of the message readable.
        if (inner.error.find("more than") != std::string::npos || inner.error.find("too deeply") != std::string::npos) {
          error = inner.error;
          return;
        }
        continue;
      }
      a.embeddedMessage = std::make_shared<const MsgMessage>(std::move(inner.message));
      if (a.mimeType.empty()) a.mimeType = "message/rfc822";
    } else {
      a.data = object.Binary(kAttachDataBin).value_or(std::string());
    }
    message.attachments.push_back(std::move(a));
  }
}

MsgReadResult ReadMessage(const Storage& storage, std::size_t headerSize, const std::string& inheritedCharset,
                          int depth) {
  MsgReadResult result;
  FixedProperties probe(storage, headerSize);
  if (!probe.Present()) {
    result.error = storage.Has(kPropertyStream)
                       ? "the file is damaged or incomplete"
                       : "it holds no message properties (not an Outlook message file)";
    return result;
  }
  if (storage.Overfull()) {
    result.error = "the message has more than " + std::to_string(kMaxChildrenListed) + " entries";
    return result;
  }
  std::string ansiCharset = AnsiCharsetOf(probe, inheritedCharset);
  ObjectReader object(storage, headerSize, ansiCharset);
  MsgMessage& m = result.message;
  std::string messageClass = object.String(kMessageClass);
  if (!messageClass.empty()) m.messageClass = messageClass;
  m.subject = object.String(kSubject);
  if (m.subject.empty()) m.subject = object.String(kSubjectPrefix) + object.String(kNormalizedSubject);
  // A subject is one line of text, read the same way from every file.
  m.subject = OneLineHeaderText(m.subject);
  m.importance = static_cast<int>(std::min<std::uint32_t>(object.Fixed().Int32(kImportance).value_or(1), 2));
  std::uint32_t flags = object.Fixed().Int32(kMessageFlags).value_or(0);
  m.unsent = (flags & kMessageFlagUnsent) != 0;
  ReadBodies(object, m);
  SenderEntry sender = ReadSender(object, m);
  m.messageId = object.String(kInternetMessageId);
  m.transportHeaders = object.String(kTransportHeaders);
  const FixedProperties& fixed = object.Fixed();
  m.date = fixed.Time(kClientSubmitTime);
  if (!m.date) m.date = fixed.Time(kDeliveryTime);
  if (!m.date) m.date = fixed.Time(kLastModificationTime);
  if (!m.date) m.date = fixed.Time(kCreationTime);
  std::vector<std::string> recipientAddresses = ReadRecipients(storage, ansiCharset, m, result.error);
  ResolveExchangeAddresses(m, sender, recipientAddresses);
  if (result.error.empty()) ReadAttachments(storage, ansiCharset, depth, m, result.error);
  if (!result.error.empty()) result.message = MsgMessage();
  return result;
}

}  // namespace

MsgReadResult ReadMsgBytes(std::string_view bytes) {
  MsgReadResult result;
  if (bytes.size() > kMaxMsgFileBytes) {
    result.error = "the file is too large for an Outlook message";
    return result;
  }
  EnsureGsfInitialized();
  GObjectPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                  static_cast<gsf_off_t>(bytes.size()), FALSE));
  if (!input) {
    result.error = "the file cannot be read";
    return result;
  }
  GError* rawError = nullptr;
  GsfInfile* infile = gsf_infile_msole_new(input.get(), &rawError);
  GErrorPtr error(rawError);
  if (!infile) {
    result.error = bytes.substr(0, sizeof kCompoundFileSignature - 1) == kCompoundFileSignature
                       ? "the file is damaged or incomplete"
                       : "it is not an Outlook message file (no compound file structure)";
    return result;
  }
  // A message that holds no time of its own still has the time its container was last
  // written, when the writer kept it.
  std::optional<std::int64_t> containerTime;
  if (GDateTime* modified = gsf_input_get_modtime(GSF_INPUT(infile))) containerTime = g_date_time_to_unix(modified);
  Storage root{GObjectPtr<GsfInfile>(infile)};
  result = ReadMessage(root, kTopLevelHeader, CharsetForCodePage(kCodePageWindows1252), 0);
  if (result.error.empty() && !result.message.date && containerTime && *containerTime > 0)
    result.message.date = containerTime;
  return result;
}

MsgReadResult ReadMsgFile(const std::filesystem::path& path) {
  MsgReadResult result;
  const LimitedRead read = ReadRegularFile(path, kMaxMsgFileBytes);
  if (!read) {
    result.error = "Cannot read " + path.string() + ": " +
                   (read.problem == ReadProblem::TooLarge ? "the file is too large for an Outlook message"
                                                          : ReadProblemText(read));
    return result;
  }
  result = ReadMsgBytes(read.bytes);
  if (!result.error.empty()) {
    result.error = "Cannot read " + path.string() + ": " + result.error;
    return result;
  }
  // Last resort for the date: when the file was saved.
  struct stat info {};
  if (!result.message.date && ::stat(path.c_str(), &info) == 0) result.message.date = info.st_mtim.tv_sec;
  return result;
}

}  // namespace brevora
