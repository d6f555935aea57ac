// Writing .msg files: what Outlook needs for an editable draft, read back with our reader and
// checked stream by stream.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "msg/CodePages.h"
#include "msg/CompressedRtf.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"
#include "msg/RtfHtml.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// The PNG signature is followed by a short text, 20 bytes in all. The attachment bytes are only
// compared byte for byte after the round trip, so they need not form a whole picture.
const std::string kPng("\x89PNG\r\n\x1a\n-picture-one", 20);
const std::string kGif("GIF89a-picture-two");

// Builds a draft with all the content the writer tests check: non-ASCII subject and bodies, HTML
// that refers to two inline pictures by cid, one To recipient, and three attachments. The first
// two attachments are hidden and rendered in the body, and the third is a plain document.
MsgMessage NewsletterDraft() {
  MsgMessage m;
  m.subject = "Newsletter M\xC3\xA4rz \xE2\x82\xAC";
  m.plainBody =
      "Gr\xC3\xBC\xC3\x9F"
      "e\r\nZeile zwei\r\n";
  m.htmlBody =
      "<html><head><meta charset=\"utf-8\"></head><body><img src=\"cid:head.png@brevora\">"
      "<p>Gr\xC3\xBC\xC3\x9F"
      "e</p><img src=\"cid:pic1.gif@brevora\"></body></html>";
  m.htmlCharset = "utf-8";
  m.unsent = true;
  m.recipients.push_back({"Anna Beispiel", "anna@example.com", RecipientKind::To});
  MsgAttachment head;
  head.longFileName = "head.png";
  head.mimeType = "image/png";
  head.contentId = "head.png@brevora";
  head.data = kPng;
  // The GIF attachment starts as a copy of this one, so it keeps hidden and renderedInBody and
  // only gets a new name, type, cid and data.
  head.hidden = head.renderedInBody = true;
  MsgAttachment pic = head;
  pic.longFileName = "a picture with a long name.gif";
  pic.mimeType = "image/gif";
  pic.contentId = "pic1.gif@brevora";
  pic.data = kGif;
  MsgAttachment doc;
  doc.longFileName = "Preisliste.pdf";
  doc.mimeType = "application/pdf";
  doc.data = std::string(6000, 'p');  // bigger than the mini-stream cut-off
  // This order sets the storage numbers: head.png is #00000000, the GIF #00000001 and the PDF
  // #00000002, which the layout test relies on.
  m.attachments = {head, pic, doc};
  return m;
}

// Opens written bytes with libgsf directly, to look at the streams themselves.
class CompoundFile {
 public:
  // bytes_ is a member because the memory input is created with FALSE and only borrows the buffer,
  // so the buffer must outlive input_ and root_.
  explicit CompoundFile(std::string bytes) : bytes_(std::move(bytes)) {
    input_ = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes_.data()),
                                  static_cast<gsf_off_t>(bytes_.size()), FALSE);
    // root_ stays null when the bytes are not a compound file; Valid() reports that, and the other
    // accessors must not be used then.
    root_ = gsf_infile_msole_new(input_, nullptr);
  }
  ~CompoundFile() {
    if (root_) g_object_unref(root_);
    g_object_unref(input_);
  }
  CompoundFile(const CompoundFile&) = delete;
  CompoundFile& operator=(const CompoundFile&) = delete;

  bool Valid() const { return root_ != nullptr; }
  GsfInfile* Root() const { return root_; }

  // Walks a slash-separated path from the root. It returns nullopt when any part is missing, and
  // an empty string, without reading, for a stream of zero bytes.
  std::optional<std::string> Stream(const std::string& path) const {
    GsfInput* input = gsf_infile_child_by_aname(root_, Split(path).data());
    if (!input) return std::nullopt;
    std::string data(static_cast<std::size_t>(gsf_input_size(input)), '\0');
    if (!data.empty()) gsf_input_read(input, data.size(), reinterpret_cast<guint8*>(data.data()));
    g_object_unref(input);
    return data;
  }

  // Tag -> (flags, first four value bytes) of a property stream after its header.
  std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> Properties(const std::string& storage,
                                                                              std::size_t header) const {
    // Each entry is 16 bytes: the tag at 0, flags at 4 and value at 8. The header is 32 bytes for
    // the top message, 24 for an embedded message and 8 for attachments and recipients. A tag seen
    // twice keeps its last entry, and a trailing piece shorter than 16 bytes is ignored.
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> out;
    // An empty storage name means the root. value() throws when the stream is absent, which fails
    // the calling test.
    std::string stream =
        Stream(storage.empty() ? "__properties_version1.0" : storage + "/__properties_version1.0").value();
    for (std::size_t at = header; at + 16 <= stream.size(); at += 16)
      out[Le32(stream, at)] = {Le32(stream, at + 4), Le32(stream, at + 8)};
    return out;
  }

  // Reads a little-endian 32-bit value; bytes 03 00 00 00 give 3. The top byte is widened to
  // uint32 before the shift by 24 so that 0x80 and above does not land in an int's sign bit. The
  // caller must make sure four bytes exist from at onward.
  static std::uint32_t Le32(const std::string& data, std::size_t at) {
    return static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8) |
           (static_cast<unsigned char>(data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24);
  }

 private:
  // libgsf takes a null-terminated array of C strings whose pointers point into parts_. That is
  // why parts_ is a mutable member: the strings must live until the lookup in Stream ends, and
  // each call overwrites the previous ones. For example, "a/b" becomes "a", "b" and a final
  // nullptr.
  std::vector<const char*> Split(const std::string& path) const {
    parts_.clear();
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) parts_.push_back(part);
    std::vector<const char*> names;
    for (const std::string& p : parts_) names.push_back(p.c_str());
    names.push_back(nullptr);
    return names;
  }

  std::string bytes_;
  GsfInput* input_ = nullptr;
  GsfInfile* root_ = nullptr;
  mutable std::vector<std::string> parts_;
};

// A round trip through BuildMsgBytes and ReadMsgBytes: every field the draft sets must come back
// equal, with the attachments in the same order.
TEST(MsgWriter, WritesAnOutlookDraftThatReadsBackWhole) {
  MsgMessage draft = NewsletterDraft();
  MsgBytes written = BuildMsgBytes(draft);
  ASSERT_EQ(written.error, "");
  MsgReadResult read = ReadMsgBytes(written.bytes);
  ASSERT_EQ(read.error, "");
  const MsgMessage& m = read.message;
  // The draft does not set messageClass, so this value comes from the writer itself.
  EXPECT_EQ(m.messageClass, "IPM.Note");
  EXPECT_EQ(m.subject, draft.subject);
  EXPECT_EQ(m.plainBody, draft.plainBody);
  EXPECT_EQ(m.htmlBody, draft.htmlBody);
  EXPECT_EQ(m.htmlCharset, "utf-8");
  EXPECT_TRUE(m.unsent);
  ASSERT_EQ(m.recipients.size(), 1u);
  EXPECT_EQ(m.recipients[0].email, "anna@example.com");
  ASSERT_EQ(m.attachments.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const MsgAttachment& expected = draft.attachments[i];
    const MsgAttachment& got = m.attachments[i];
    EXPECT_EQ(got.longFileName, expected.longFileName);
    EXPECT_EQ(got.contentId, expected.contentId);
    EXPECT_EQ(got.mimeType, expected.mimeType);
    EXPECT_EQ(got.data, expected.data);
    EXPECT_EQ(got.hidden, expected.hidden);
    EXPECT_EQ(got.renderedInBody, expected.renderedInBody);
  }
  // Only the long name was set, so the short name is derived with number 2. Spaces are dropped,
  // the first six letters are put in capitals, ~2 is added and the extension is cut to three
  // letters.
  EXPECT_EQ(m.attachments[1].fileName, "APICTU~2.GIF");
  // The RTF body carries the same HTML, for Outlook, which shows a draft's RTF.
  DecompressedRtf rtf = DecompressRtf(m.compressedRtf);
  ASSERT_EQ(rtf.error, "");
  // Decompressing and then de-encapsulating must give back the exact HTML bytes, which are UTF-8
  // here.
  EXPECT_EQ(DeEncapsulateRtf(rtf.rtf).utf8, draft.htmlBody);
}

// Inspects the raw compound file rather than the reader's view, so the properties the reader
// ignores are checked as well.
TEST(MsgWriter, LaysTheFileOutAsOutlookSavesDrafts) {
  CompoundFile file(BuildMsgBytes(NewsletterDraft()).bytes);
  ASSERT_TRUE(file.Valid());
  guint8 clsid[16];
  // Only the first three bytes and the last byte of the root class id are checked.
  ASSERT_TRUE(gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(file.Root()), clsid));
  EXPECT_EQ(clsid[0], 0x0B);
  EXPECT_EQ(clsid[1], 0x0D);
  EXPECT_EQ(clsid[2], 0x02);
  EXPECT_EQ(clsid[15], 0x46);

  // 32-byte header with the recipient and attachment counts.
  std::string top = file.Stream("__properties_version1.0").value();
  // Offsets 16 and 20 must hold 1 and 3, matching the draft's one recipient and three attachments.
  // Everything after the 32 header bytes must be whole 16-byte entries.
  EXPECT_EQ(CompoundFile::Le32(top, 16), 1u);
  EXPECT_EQ(CompoundFile::Le32(top, 20), 3u);
  EXPECT_EQ((top.size() - 32) % 16, 0u);
  // These three streams must exist and be empty. Comparing the optional with an empty string fails
  // both when a stream is missing and when it holds bytes.
  for (const char* name :
       {"__nameid_version1.0/__substg1.0_00020102", "__nameid_version1.0/__substg1.0_00030102",
        "__nameid_version1.0/__substg1.0_00040102"})
    EXPECT_EQ(file.Stream(name), std::string()) << name;

  auto props = file.Properties("", 32);
  EXPECT_EQ(props.at(0x0E070003).second, 0x08u | 0x10u);  // unsent, has attachments
  // 65001 is the Windows code page number for UTF-8, taken from htmlCharset; the next test expects
  // 1252 for windows-1252.
  EXPECT_EQ(props.at(0x3FDE0003).second, 65001u);
  EXPECT_EQ(props.at(0x0E1F000B).second, 1u);
  // Only this one bit of the value is required, and the other bits are left free.
  EXPECT_EQ(props.at(0x340D0003).second & 0x00040000u, 0x00040000u);
  // Unicode strings: the size counts a terminating NUL that the stream does not hold.
  std::string subject = file.Stream("__substg1.0_0037001F").value();
  // For a five-letter ASCII subject, the stream would hold 10 bytes and the recorded size would be
  // 12.
  EXPECT_EQ(props.at(0x0037001F).second, subject.size() + 2);
  EXPECT_EQ(Utf16LeToUtf8(subject), NewsletterDraft().subject);
  // The HTML body is stored as raw bytes (type 0102) and is not converted to UTF-16.
  EXPECT_EQ(file.Stream("__substg1.0_10130102").value(), NewsletterDraft().htmlBody);
  // Only the presence of this stream is checked.
  EXPECT_TRUE(file.Stream("__substg1.0_10090102").has_value());
  // This second Unicode stream holds exactly the same bytes as the subject.
  EXPECT_EQ(file.Stream("__substg1.0_0E1D001F").value(), subject);

  // Attachment #00000000 is head.png, and its property stream has an 8-byte header.
  auto picture = file.Properties("__attach_version1.0_#00000000", 8);
  EXPECT_EQ(picture.at(0x37050003).second, 1u);           // by value
  EXPECT_EQ(picture.at(0x37140003).second, 4u);           // rendered in the body
  EXPECT_EQ(picture.at(0x7FFE000B).second, 1u);           // hidden
  EXPECT_EQ(picture.at(0x370B0003).second, 0xFFFFFFFFu);  // no rendering position
  EXPECT_EQ(Utf16LeToUtf8(file.Stream("__attach_version1.0_#00000000/__substg1.0_3712001F").value()),
            "head.png@brevora");
  // Attachment #00000002 is the PDF, which is neither rendered in the body nor hidden, so both
  // values are 0.
  auto document = file.Properties("__attach_version1.0_#00000002", 8);
  EXPECT_EQ(document.at(0x37140003).second, 0u);
  EXPECT_EQ(document.at(0x7FFE000B).second, 0u);
  // 6000 bytes is above the 4096-byte mini-stream cut-off of compound files, so this data lives in
  // regular sectors and must still read back whole.
  EXPECT_EQ(file.Stream("__attach_version1.0_#00000002/__substg1.0_37010102").value().size(), 6000u);
  auto recipient = file.Properties("__recip_version1.0_#00000000", 8);
  // The draft's only recipient is of kind To, and it is stored as 1.
  EXPECT_EQ(recipient.at(0x0C150003).second, 1u);
}

// HTML in a single-byte code page is written byte for byte; only the code page property records
// its charset.
TEST(MsgWriter, KeepsHtmlBytesInTheirOwnCodePage) {
  MsgMessage m;
  m.subject = "Latin";
  m.htmlBody =
      "<html><meta charset=\"windows-1252\"><p>Gr\xFC\xDF"
      "e \x80</p></html>";
  m.htmlCharset = "windows-1252";
  CompoundFile file(BuildMsgBytes(m).bytes);
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(file.Stream("__substg1.0_10130102").value(), m.htmlBody);
  EXPECT_EQ(file.Properties("", 32).at(0x3FDE0003).second, 1252u);
  MsgReadResult read = ReadMsgBytes(BuildMsgBytes(m).bytes);
  EXPECT_EQ(read.message.htmlBody, m.htmlBody);
  EXPECT_EQ(read.message.htmlCharset, "windows-1252");
  // The RTF holds the same document as Unicode text.
  DeEncapsulatedRtf rtf = DeEncapsulateRtf(DecompressRtf(read.message.compressedRtf).rtf);
  // Comparing with the HTML decoded from windows-1252 shows that the RTF side is converted while
  // the HTML stream is not.
  EXPECT_EQ(rtf.utf8, DecodeToUtf8(m.htmlBody, "windows-1252").utf8);
}

// An attached message has no data bytes of its own; it is written as a nested storage with its own
// property stream.
TEST(MsgWriter, WritesAttachedMessagesAsEmbeddedStorages) {
  auto inner = std::make_shared<MsgMessage>();
  inner->subject = "Forwarded";
  inner->plainBody = "inner text";
  inner->senderEmail = "old@example.com";
  inner->recipients.push_back({"", "to@example.com", RecipientKind::To});
  MsgMessage outer;
  outer.subject = "Outer";
  MsgAttachment attached;
  attached.embeddedMessage = inner;
  outer.attachments.push_back(attached);
  std::string bytes = BuildMsgBytes(outer).bytes;
  CompoundFile file(bytes);
  ASSERT_TRUE(file.Valid());
  auto props = file.Properties("__attach_version1.0_#00000000", 8);
  // Attach method 5 marks an embedded message, where the first test's attachments use 1 for data
  // stored by value.
  EXPECT_EQ(props.at(0x37050003).second, 5u);
  // The object property's value field holds 0xFFFFFFFF, and the content lives in the storage named
  // after the same tag.
  EXPECT_EQ(props.at(0x3701000D).second, 0xFFFFFFFFu);
  // Embedded messages have a 24-byte header.
  std::string embedded =
      file.Stream("__attach_version1.0_#00000000/__substg1.0_3701000D/__properties_version1.0").value();
  // After the 24-byte header, the rest must be whole 16-byte entries.
  EXPECT_EQ((embedded.size() - 24) % 16, 0u);

  // The reader must find the nested storage and rebuild the inner message from it.
  MsgReadResult read = ReadMsgBytes(bytes);
  ASSERT_EQ(read.error, "");
  ASSERT_TRUE(read.message.attachments[0].embeddedMessage);
  EXPECT_EQ(read.message.attachments[0].embeddedMessage->subject, "Forwarded");
  EXPECT_EQ(read.message.attachments[0].embeddedMessage->plainBody, "inner text");
  EXPECT_EQ(read.message.attachments[0].embeddedMessage->senderEmail, "old@example.com");
}

TEST(MsgWriter, ShortFileNames) {
  // A name that already fits 8.3 stays as it is, lower case included. "newsletter.jpeg" with
  // number 2 keeps six capitals, adds ~2 and shortens the extension to three letters. Spaces are
  // dropped, and an empty name becomes just ~ and the number.
  const std::vector<std::tuple<std::string, int, std::string>> cases{
      {"image001.png", 1, "image001.png"},
      {"newsletter.jpeg", 2, "NEWSLE~2.JPE"},
      {"a b.gif", 3, "AB~3.GIF"},
      {"README", 1, "README"},
      {"", 4, "~4"},
  };
  for (const auto& [longName, number, expected] : cases)
    EXPECT_EQ(ShortFileName(longName, number), expected) << longName;
}

TEST(MsgWriter, LeavesNothingBehindWhenItCannotWrite) {
  // The folder name carries the process id, so runs in parallel do not share the folder.
  fs::path folder = fs::temp_directory_path() / ("brevora-msg-writer-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::path target = folder / "missing-folder" / "out.msg";
  // Writing into a folder that does not exist must fail with an error text and must not create
  // that folder.
  EXPECT_NE(WriteMsgFile(NewsletterDraft(), target), "");
  EXPECT_FALSE(fs::exists(target.parent_path()));

  fs::path existing = folder / "existing.msg";
  { std::ofstream(existing) << "old"; }
  EXPECT_EQ(WriteMsgFile(NewsletterDraft(), existing), "");
  EXPECT_EQ(ReadMsgFile(existing).message.subject, NewsletterDraft().subject);
  // The one entry is the replaced file: no temporary file is left beside it, and no missing-folder
  // was created.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no temporary left
  fs::remove_all(folder);
}

}  // namespace
}  // namespace brevora
