// Reading real .msg files written by Outlook and other programs, and damaged ones.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-memory.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "msg/CodePages.h"
#include "msg/CompressedRtf.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// Samples shared with other readers, under the msg folder.
fs::path Sample(const std::string& name) { return fs::path(BREVORA_SHARED_TESTDATA) / "msg" / name; }

// Raw file bytes, used to feed damaged files to ReadMsgBytes.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Counts the attachments that carry a content id, whatever their other flags.
std::size_t CountWithContentId(const MsgMessage& m) {
  std::size_t n = 0;
  for (const MsgAttachment& a : m.attachments) n += a.contentId.empty() ? 0 : 1;
  return n;
}

// One row of expectations for a real sample file.
struct Expected {
  std::string file;
  std::string subject;
  // Whether the file must read as an unsent draft.
  bool unsent;
  std::string plainPiece;  // text the plain body contains
  std::string htmlPiece;   // text the HTML body contains (in its own charset); empty: no HTML
  // Expected HTML charset label; compared only when htmlPiece is set.
  std::string htmlCharset;
  // Expected count of all attachments.
  std::size_t attachments;
  // Expected count of attachments with a content id, as counted by CountWithContentId.
  std::size_t contentIds;
};

// Subjects, flags and attachment counts as the peer readers report them (PEERS.md); the HTML of
// the files without PR_HTML comes out of their RTF, which the peers do not read.
const std::vector<Expected>& Samples() {
  // A function-local static, built on the first call and then shared by reference.
  static const std::vector<Expected> samples{
      {"bbottema_attachments_ansi.msg", "Delivery delayed:RE: Bosco Fraud Cases [ 2 of 8]", false, "Delivery",
       "<html", "utf-8", 2, 0},
      {"bbottema_embedded_image.msg", "email test", false, "", "cid:image001.png@01CDC1CA.B3005370", "utf-8",
       1, 1},
      {"bbottema_issue87_client_submit_time.msg", "test", false, "Reitinger",
       "cid:image002.png@01DAB694.3F5B8B30", "iso-8859-1", 2, 2},
      {"bbottema_unsent_draft.msg", "MSG Test File", true, "", "<html", "utf-8", 0, 0},
      {"hiraoka_attachAndInline.msg", "Attach and inline", true, "", "cid:image001.png@01D78380.EF6DC500",
       "utf-8", 2, 1},
      {"hiraoka_hello_cjk.msg", "Hello +CJK", true,
       "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", "\xEC\x95\x88\xEB\x85\x95", "utf-8", 0,
       0},
      {"hiraoka_msgInMsg.msg", "I have attachments!", true, "", "<html", "utf-8", 2, 0},
      {"hiraoka_newOutlook_test.msg",
       "Microsoft Outlook \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 \xE3\x83\xA1\xE3\x83\x83"
       "\xE3\x82\xBB\xE3\x83\xBC\xE3\x82\xB8",
       false, "", "Microsoft Outlook", "utf-8", 0, 0},
      {"hiraoka_nonUnicodeCP932.msg",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Non Unicode \xE3\x82\xBF\xE3\x82\xA4\xE3\x83\x88"
       "\xE3\x83\xAB",
       true, "\xE6\x9C\xAC\xE6\x96\x87", "\xE6\x9C\xAC\xE6\x96\x87", "utf-8", 0, 0},
      {"mvz_charset.msg", "PST Export - Embedded Email Test", false, "", "<", "utf-8", 0, 0},
      {"mvz_plain_uc_unsent.msg", "Test for MSGConvert -- plain text", true, "This is a test", "", "", 0, 0},
      {"mvz_plain_unsent.msg", "Test for MSGConvert -- plain text", true, "This is a test", "", "", 0, 0},
      {"poi_HTMLBodyBinary_UTF-8.msg", "Subject \xC3\xB6\xC3\xA4\xC3\xBC Subject", false, "", "<", "utf-8", 0,
       0},
      {"poi_attachment_msg_inlineImg.msg", "How to use and check database files from device", false, "",
       "cid:image006.jpg@01D0A526.B649E220", "iso-8859-1", 4, 4},
      {"poi_blank.msg", "", true, "", "", "", 0, 0},
      {"poi_example_sent_regular.msg", "This is a test message please ignore", false, "", "<", "utf-8", 1, 1},
      {"poi_example_sent_unicode.msg", "This is a test message please ignore", false, "", "<", "utf-8", 1, 1},
      {"sicos_EmailWithAttachments.msg", "This is the subject", false, "", "<", "utf-8", 2, 1},
  };
  return samples;
}

TEST(MsgReader, ReadsEveryRealSample) {
  for (const Expected& e : Samples()) {
    SCOPED_TRACE(e.file);
    MsgReadResult read = ReadMsgFile(Sample(e.file));
    ASSERT_EQ(read.error, "");
    const MsgMessage& m = read.message;
    EXPECT_EQ(m.subject, e.subject);
    EXPECT_EQ(m.unsent, e.unsent);
    // An empty plainPiece is found at position 0, so those rows check the other fields only.
    EXPECT_NE(m.plainBody.find(e.plainPiece), std::string::npos);
    // An empty htmlPiece means the message must have no HTML at all; the charset is checked only
    // when HTML is expected.
    if (e.htmlPiece.empty()) {
      EXPECT_FALSE(m.HasHtml());
    } else {
      EXPECT_NE(m.htmlBody.find(e.htmlPiece), std::string::npos);
      EXPECT_EQ(m.htmlCharset, e.htmlCharset);
    }
    EXPECT_EQ(m.attachments.size(), e.attachments);
    EXPECT_EQ(CountWithContentId(m), e.contentIds);
  }
}

TEST(MsgReader, ReadsAttachmentDetailsAndAttachedMessages) {
  // The trailing underscore is needed because inline is a C++ keyword.
  MsgReadResult inline_ = ReadMsgFile(Sample("hiraoka_attachAndInline.msg"));
  ASSERT_EQ(inline_.error, "");
  // Index 0 is the visible file and index 1 the inline picture, in the order the reader returns
  // them.
  const MsgAttachment& visible = inline_.message.attachments[0];
  const MsgAttachment& picture = inline_.message.attachments[1];
  EXPECT_EQ(visible.longFileName, "attach.png");
  EXPECT_EQ(visible.data.size(), 1558u);
  EXPECT_FALSE(visible.hidden);
  EXPECT_EQ(picture.contentId, "image001.png@01D78380.EF6DC500");
  EXPECT_EQ(picture.mimeType, "image/png");
  EXPECT_EQ(picture.data.substr(1, 3), "PNG");
  EXPECT_TRUE(picture.hidden);
  EXPECT_TRUE(picture.renderedInBody);

  MsgReadResult outer = ReadMsgFile(Sample("hiraoka_msgInMsg.msg"));
  ASSERT_EQ(outer.error, "");
  // ASSERT first, because the next line dereferences the embedded message.
  ASSERT_TRUE(outer.message.attachments[0].embeddedMessage);
  const MsgMessage& inner = *outer.message.attachments[0].embeddedMessage;
  EXPECT_EQ(inner.subject,
            "Microsoft Outlook \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 \xE3\x83\xA1\xE3\x83\x83"
            "\xE3\x82\xBB\xE3\x83\xBC\xE3\x82\xB8");
  EXPECT_EQ(inner.senderEmail, "xmailuser@xmailserver.test");
  EXPECT_NE(inner.transportHeaders.find("Subject:"), std::string::npos);
  EXPECT_EQ(outer.message.attachments[1].longFileName, "green.png");

  // A sent message must give its sender, all eight recipients and a date.
  MsgReadResult sent = ReadMsgFile(Sample("poi_example_sent_unicode.msg"));
  ASSERT_EQ(sent.error, "");
  EXPECT_EQ(sent.message.senderEmail, "mike.farman@alfresco.com");
  EXPECT_EQ(sent.message.recipients.size(), 8u);
  EXPECT_TRUE(sent.message.date.has_value());
}

// One message saved in single-byte and in Unicode form must give the same text. The recipient
// sizes are checked with ASSERT first, so the loop stays within both lists.
TEST(MsgReader, AnsiAndUnicodeSavesOfOneMessageReadTheSame) {
  MsgReadResult ansi = ReadMsgFile(Sample("poi_example_sent_regular.msg"));
  MsgReadResult unicode = ReadMsgFile(Sample("poi_example_sent_unicode.msg"));
  ASSERT_EQ(ansi.error, "");
  ASSERT_EQ(unicode.error, "");
  EXPECT_EQ(ansi.message.subject, unicode.message.subject);
  EXPECT_EQ(ansi.message.plainBody, unicode.message.plainBody);
  EXPECT_EQ(ansi.message.htmlBody, unicode.message.htmlBody);
  ASSERT_EQ(ansi.message.recipients.size(), unicode.message.recipients.size());
  for (std::size_t i = 0; i < ansi.message.recipients.size(); ++i)
    EXPECT_EQ(ansi.message.recipients[i].name, unicode.message.recipients[i].name);
}

// Writes a small valid message and returns its bytes, for damaging.
std::string ValidMessageBytes() {
  // A 5000-byte attachment makes the file span many 512-byte sectors, which the truncation and
  // damage loops in SurvivesDamagedFiles need.
  MsgMessage m;
  m.subject = "Damage me";
  m.plainBody = "text";
  m.htmlBody = "<p>text</p>";
  m.htmlCharset = "utf-8";
  MsgAttachment a;
  a.longFileName = "a.bin";
  a.data = std::string(5000, 'a');
  m.attachments.push_back(a);
  return BuildMsgBytes(m).bytes;
}

// A compound file with a single stream and no message properties, built in memory.
std::string CompoundFileWithoutMessage() {
  GsfOutput* sink = gsf_output_memory_new();
  GsfOutfile* root = gsf_outfile_msole_new(sink);
  GsfOutput* stream = gsf_outfile_new_child(root, "WordDocument", FALSE);
  gsf_output_write(stream, 5, reinterpret_cast<const guint8*>("hello"));
  // The child stream is closed before the root, because closing the root writes the directory.
  gsf_output_close(stream);
  g_object_unref(stream);
  gsf_output_close(GSF_OUTPUT(root));
  // The bytes are copied out while the memory sink is still alive; both objects are released
  // afterwards.
  std::string bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
                    static_cast<std::size_t>(gsf_output_size(sink)));
  g_object_unref(root);
  g_object_unref(sink);
  return bytes;
}

// Whatever a damaged file gives, the text that comes out is valid UTF-8.
void ExpectReadOrRefused(std::string_view bytes) {
  MsgReadResult read = ReadMsgBytes(bytes);
  // A refusal is an accepted outcome; only a successful read has its output checked.
  if (!read.error.empty()) return;
  std::string again;
  // Decoding to code points and encoding again must reproduce the subject byte for byte; only the
  // subject is checked.
  for (char32_t cp : Utf8ToCodePoints(read.message.subject)) AppendUtf8(again, cp);
  EXPECT_EQ(again, read.message.subject);
}

TEST(MsgReader, RefusesWhatIsNoOutlookMessage) {
  // A damaged sample, a missing file, empty input and 4096 bytes with no compound-file signature
  // must all be refused.
  EXPECT_NE(ReadMsgFile(Sample("marirs_bad_outlook.msg")).error, "");
  EXPECT_NE(ReadMsgFile(Sample("does_not_exist.msg")).error, "");
  EXPECT_NE(ReadMsgBytes("").error, "");
  EXPECT_NE(ReadMsgBytes(std::string(4096, 'x')).error, "");
  // A compound file that holds no message.
  MsgReadResult other = ReadMsgBytes(CompoundFileWithoutMessage());
  // The error must state the reason; the streamed error text shows it when the check fails.
  EXPECT_NE(other.error.find("no message properties"), std::string::npos) << other.error;
}

// The stored bytes of the directory entry called name (the last one of that name).
std::size_t DirectoryEntry(const std::string& file, const std::string& name) {
  // Directory entry names are stored in UTF-16LE, so the encoded name is searched. rfind gives the
  // last match, or npos if there is none, and the name starts the entry.
  return file.rfind(Utf8ToUtf16Le(name));
}

TEST(MsgReader, NamesTheDamageOfABrokenSizeEntry) {
  std::string file = ValidMessageBytes();
  std::size_t entry = DirectoryEntry(file, "__properties_version1.0");
  ASSERT_NE(entry, std::string::npos);
  // Offset 120 of a compound-file directory entry is the low half of its stream size.
  for (int i = 0; i < 4; ++i) file[entry + 120 + i] = "\xF0\xFF\xFF\x7F"[i];  // size far beyond the file
  MsgReadResult read = ReadMsgBytes(file);
  // The file must be reported as damaged, not refused as something other than a message.
  EXPECT_NE(read.error.find("damaged"), std::string::npos) << read.error;
  EXPECT_EQ(read.error.find("not an Outlook message"), std::string::npos) << read.error;
}

TEST(MsgReader, ADamagedRtfBodyGivesWhatIsIntactOrTheReason) {
  const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\fromtext \\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
                          "Hello from the intact body\\par\r\n}";
  // The compressed form begins with a 16-byte header: compressed size, raw size, a magic value and
  // a CRC at bytes 12 to 15.
  const std::string good = CompressRtf(rtf);
  // Builds a message whose only body is the given compressed RTF and reads it back.
  auto withRtf = [](const std::string& compressed) {
    MsgMessage m;
    m.subject = "RTF only";
    m.compressedRtf = compressed;
    return ReadMsgBytes(BuildMsgBytes(m).bytes);
  };
  ASSERT_NE(withRtf(good).message.plainBody.find("Hello from the intact body"), std::string::npos);
  std::string wrongCrc = good, hugeSize = good, overwritten = good;
  // Flips the lowest bit of the CRC while the content stays intact.
  wrongCrc[12] ^= 0x01;
  // Bytes 4 to 7 are the raw size.
  for (int i = 4; i < 8; ++i) hugeSize[i] = '\xFF';  // 4 GB claimed
  // Everything after the header is overwritten, so the compressed content itself is lost.
  for (std::size_t i = 16; i < overwritten.size(); ++i) overwritten[i] = '\xFF';
  // A wrong CRC or raw size alone must not stop the intact content from being decoded.
  for (const std::string& intact : {wrongCrc, hugeSize}) {
    MsgReadResult read = withRtf(intact);
    EXPECT_EQ(read.error, "");
    EXPECT_NE(read.message.plainBody.find("Hello from the intact body"), std::string::npos);
  }
  MsgReadResult lost = withRtf(overwritten);
  // With no other body the read fails, and the error says which body was damaged and why.
  EXPECT_NE(lost.error.find("its only body is damaged (compressed RTF body: checksum mismatch)"), std::string::npos)
      << lost.error;
  // With another body the damaged RTF is left out and the rest is read.
  MsgMessage both;
  both.subject = "Both";
  both.plainBody = "Plain text";
  both.compressedRtf = overwritten;
  // With a plain body present, the damaged RTF must not turn the read into an error.
  MsgReadResult read = ReadMsgBytes(BuildMsgBytes(both).bytes);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.message.plainBody, "Plain text");
}

TEST(MsgReader, SurvivesDamagedFiles) {
  // Fuzzer-made and odd files from other projects: read or refused, never a crash.
  for (const char* name : {"poi_clusterfuzz_5336473854148608.msg", "poi_unknown_properties.msg"}) {
    ExpectReadOrRefused(ReadBytes(Sample(name)));
  }
  const std::string good = ValidMessageBytes();
  // The undamaged bytes must read cleanly, or the damage results below would mean nothing.
  ASSERT_EQ(ReadMsgBytes(good).error, "");
  // Truncated at every sector boundary.
  for (std::size_t size = 512; size < good.size(); size += 512) ExpectReadOrRefused(good.substr(0, size));
  // A file cut in half must be named damaged or incomplete.
  EXPECT_NE(ReadMsgBytes(good.substr(0, good.size() / 2)).error.find("damaged or incomplete"),
            std::string::npos);
  // The root storage made its own child: a loop in the directory tree.
  std::string loop = good;
  // Header offset 0x30 holds the first directory sector; its two low bytes are read as
  // little-endian.
  std::uint32_t firstDirectorySector =
      static_cast<unsigned char>(loop[0x30]) | (static_cast<unsigned char>(loop[0x31]) << 8);
  // The 512-byte header comes first, so sector n starts at (n + 1) * 512, and the root is the
  // first entry there.
  std::size_t rootEntry = (firstDirectorySector + 1) * 512;
  ASSERT_LT(rootEntry + 0x50, loop.size());
  // Offset 0x4C of an entry is its child id; zero points the root back at entry 0, itself.
  for (int i = 0; i < 4; ++i) loop[rootEntry + 0x4C + i] = 0;
  ExpectReadOrRefused(loop);
  // Random damage to directory, allocation tables and property streams.
  std::mt19937 random(99);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = good;
    // Each round overwrites eight random positions with random byte values.
    for (int k = 0; k < 8; ++k) damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
    ExpectReadOrRefused(damaged);
  }
}

}  // namespace
}  // namespace brevora
