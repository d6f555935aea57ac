// Mail from elsewhere converted without loss and into valid messages: signed messages stay
// signed, text parts carry the label of their bytes, attached mails stay mails, addresses and
// dates are always valid, stored headers come back, every text part and every picture of an
// .eml reaches the .msg, and hostile structure is refused with a reason instead of being cut.
#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "msg/EmlMessage.h"
#include "msg/MimeStructureScan.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// Each fixture path is built under the shared test-data root BREVORA_SHARED_TESTDATA.
fs::path RealMsg(const std::string& name) { return fs::path(BREVORA_SHARED_TESTDATA) / "fixtures" / "msg-real" / name; }
fs::path RealEml(const std::string& name) { return fs::path(BREVORA_SHARED_TESTDATA) / "fixtures" / "eml-real" / name; }
fs::path SharedMsg(const std::string& name) { return fs::path(BREVORA_SHARED_TESTDATA) / "msg" / name; }

// Nothing checks the stream, so a missing file gives an empty string rather than a failure here.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The .eml text of a .msg file, as the converter writes it.
std::string EmlOfMsg(const fs::path& msg) {
  // The error is checked with EXPECT, not ASSERT, so after a failed read an .eml is still built
  // from whatever message came back, and the test goes on.
  MsgReadResult read = ReadMsgFile(msg);
  EXPECT_EQ(read.error, "");
  return BuildEmlBytes(read.message);
}

// The header block of an .eml text (up to the first empty line).
std::string Headers(const std::string& eml) { return eml.substr(0, eml.find("\r\n\r\n") + 2); }

// An .eml read back after a trip through the .msg writer and reader.
MsgMessage ThroughMsg(const std::string& eml) {
  // Every step records its failure but passes its result on, so a broken step also shows up in the
  // checks that follow.
  EmlReadResult read = ReadEmlBytes(eml);
  EXPECT_EQ(read.error, "");
  MsgBytes msg = BuildMsgBytes(read.message);
  EXPECT_EQ(msg.error, "");
  MsgReadResult back = ReadMsgBytes(msg.bytes);
  EXPECT_EQ(back.error, "");
  return back.message;
}

// Holds the GMime message parsed from a byte string. The parser and the stream are released as
// soon as the message is built; the message itself is released in the destructor.
class ParsedEml {
 public:
  explicit ParsedEml(const std::string& bytes) {
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    // message_ stays null when GMime cannot build a message, so tests check message() before they
    // use body().
    message_ = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
  }
  ~ParsedEml() {
    if (message_) g_object_unref(message_);
  }
  GMimeMessage* message() const { return message_; }
  GMimeObject* body() const { return g_mime_message_get_mime_part(message_); }

 private:
  GMimeMessage* message_ = nullptr;
};

// Joins media type and subtype, for example "multipart/signed".
std::string TypeOf(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  return std::string(g_mime_content_type_get_media_type(type)) + "/" + g_mime_content_type_get_media_subtype(type);
}

GMimeObject* Child(GMimeObject* multipart, int index) {
  return g_mime_multipart_get_part(GMIME_MULTIPART(multipart), index);
}

// A mail with the given top-level headers and a plain body.
std::string Mail(const std::string& headers, const std::string& body = "Hello\r\n") {
  return headers + "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n" + body;
}

TEST(ConversionFidelity, SignedMessageBecomesTheSignedMultipartWithItsBytesUnchanged) {
  MsgReadResult read = ReadMsgFile(RealMsg("bbottema_S_MIME_test_message_signed.msg"));
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.message.attachments.size(), 1u);
  // The single attachment holds the signed entity as stored, and its bytes are what the built .eml
  // is measured against.
  const std::string& stored = read.message.attachments[0].data;
  std::string eml = BuildEmlBytes(read.message);
  ParsedEml parsed(eml);
  ASSERT_NE(parsed.message(), nullptr);
  ASSERT_EQ(TypeOf(parsed.body()), "multipart/signed");
  ASSERT_EQ(g_mime_multipart_get_count(GMIME_MULTIPART(parsed.body())), 2);
  EXPECT_EQ(TypeOf(Child(parsed.body(), 1)), "application/pkcs7-signature");
  // Everything between the outer boundaries (content and signature) is the stored bytes.
  std::string boundary = "--" + std::string(g_mime_multipart_get_boundary(GMIME_MULTIPART(parsed.body())));
  // The span from the first boundary to the closing one holds the signed content and the signature
  // part; finding that span unchanged in the .eml shows nothing inside was re-encoded.
  std::size_t first = stored.find(boundary);
  std::size_t last = stored.rfind(boundary + "--");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_NE(eml.find(stored.substr(first, last - first)), std::string::npos);
}

TEST(ConversionFidelity, TextPartsCarryTheCharsetTheirBytesAreIn) {
  MsgMessage m;
  m.subject = "Charsets";
  m.plainBody = "Dash \xE2\x80\x93 quote \xE2\x80\x9C ellipsis \xE2\x80\xA6 euro \xE2\x82\xAC";
  // The plain text holds dashes, quotes, an ellipsis and a euro sign, which ISO-8859-1 lacks and
  // Windows-1252 has, so both parts must be labelled windows-1252 whatever htmlCharset says.
  m.htmlBody = "<p>wait\x85 10 \x80</p>";  // Windows-1252 bytes that Outlook labels ISO-8859-1
  m.htmlCharset = "iso-8859-1";
  ParsedEml parsed(BuildEmlBytes(m));
  ASSERT_EQ(TypeOf(parsed.body()), "multipart/alternative");
  // Part 0 is the plain text and part 1 the HTML.
  for (int i = 0; i < 2; ++i) {
    GMimeObject* text = Child(parsed.body(), i);
    EXPECT_STREQ(g_mime_object_get_content_type_parameter(text, "charset"), "windows-1252") << TypeOf(text);
  }
  char* plain = g_mime_text_part_get_text(GMIME_TEXT_PART(Child(parsed.body(), 0)));
  EXPECT_EQ(std::string(plain), m.plainBody);
  g_free(plain);

  MsgMessage latin;  // text that ISO-8859-1 holds keeps that label
  // ü and ß fit in ISO-8859-1. With only a plain body the message body is the text part itself,
  // not a multipart.
  latin.plainBody = "Gr\xC3\xBC\xC3\x9F" "e";
  ParsedEml latinParsed(BuildEmlBytes(latin));
  EXPECT_STREQ(g_mime_object_get_content_type_parameter(latinParsed.body(), "charset"), "iso-8859-1");
}

TEST(ConversionFidelity, AttachedMailFilesAreMessagePartsNeverBase64) {
  std::string eml = EmlOfMsg(RealMsg("hiraoka_Attach_sample_eml_received.msg"));
  ParsedEml parsed(eml);
  ASSERT_NE(parsed.message(), nullptr);
  bool found = false;
  // The condition also ends the loop at once when the body is not a multipart, which leaves found
  // false.
  for (int i = 0; GMIME_IS_MULTIPART(parsed.body()) && i < g_mime_multipart_get_count(GMIME_MULTIPART(parsed.body()));
       ++i) {
    GMimeObject* part = Child(parsed.body(), i);
    if (!GMIME_IS_MESSAGE_PART(part)) continue;
    found = true;
    EXPECT_NE(g_mime_message_part_get_message(GMIME_MESSAGE_PART(part)), nullptr);
    const char* encoding = g_mime_object_get_header(part, "Content-Transfer-Encoding");
    // An attached mail must travel as it is: no transfer encoding, or 7bit or 8bit; base64 fails
    // the check.
    EXPECT_TRUE(!encoding || std::string(encoding) == "8bit" || std::string(encoding) == "7bit");
  }
  EXPECT_TRUE(found);

  // Bytes labelled as a mail that hold none travel as an ordinary attachment.
  MsgMessage m;
  m.plainBody = "see attachment";
  MsgAttachment junk;
  junk.longFileName = "broken.eml";
  junk.mimeType = "message/rfc822";
  // The explicit length 11 keeps the leading zero byte, which would otherwise end the string.
  junk.data = std::string("\x00\x01\x02 no mail", 11);
  m.attachments.push_back(junk);
  ParsedEml withJunk(BuildEmlBytes(m));
  // Part 0 is the text, so the attachment is part 1.
  GMimeObject* attachment = Child(withJunk.body(), 1);
  EXPECT_EQ(TypeOf(attachment), "application/octet-stream");
  EXPECT_STREQ(g_mime_part_get_filename(GMIME_PART(attachment)), "broken.eml");
}

TEST(ConversionFidelity, AddressHeadersAlwaysHoldValidAddresses) {
  MsgMessage m;
  m.senderName = "Line\r\nBreak\tSender";
  m.senderEmail = "sender@example.com";
  // The four recipients are a name that hides a header line break, a name with no address, a name
  // that is itself an address, and an address with no @.
  m.recipients = {{"Evil\r\nBcc: victim@example.com", "to@example.com", RecipientKind::To},
                  {"Name Only", "", RecipientKind::To},
                  {"itself@example.com", "", RecipientKind::Cc},
                  {"Exchange Person", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=PERSON", RecipientKind::Cc}};
  std::string headers = Headers(BuildEmlBytes(m));
  EXPECT_NE(headers.find("From: Line Break Sender <sender@example.com>\r\n"), std::string::npos) << headers;
  // The CR LF prefix lets the search also match a Bcc line at the very start of the headers; none
  // may exist, so the injected text stayed inside the name.
  EXPECT_EQ(("\r\n" + headers).find("\r\nBcc:"), std::string::npos) << headers;
  EXPECT_NE(headers.find("Evil Bcc: victim@example.com"), std::string::npos) << headers;  // quoted as a name
  // A name without a usable address is written as an empty group, "Name: ;", so the header still
  // parses; no empty angle brackets may appear anywhere.
  EXPECT_NE(headers.find("Name Only: ;"), std::string::npos) << headers;
  // The name that is an address is written as that address, and the recipient whose address has no
  // @ becomes an empty group.
  EXPECT_NE(headers.find("Cc: itself@example.com, Exchange Person: ;"), std::string::npos) << headers;
  EXPECT_EQ(headers.find("<>"), std::string::npos) << headers;

  // An Exchange sender gets the SMTP address the file gives the same Exchange address.
  std::string real = Headers(EmlOfMsg(SharedMsg("bbottema_issue87_client_submit_time.msg")));
  EXPECT_NE(real.find("From: Reitinger Helmut <Helmut.Reitinger@groedig.at>"), std::string::npos) << real;
}

TEST(ConversionFidelity, EveryMessageGetsTheBestDateTheFileHolds) {
  // This file holds no time property at all: the date comes from the file.
  std::string headers = Headers(EmlOfMsg(SharedMsg("poi_HTMLBodyBinary_UTF-8.msg")));
  // Only that a Date header exists is checked, not its value.
  EXPECT_NE(("\r\n" + headers).find("\r\nDate: "), std::string::npos) << headers;
}

TEST(ConversionFidelity, StoredHeadersComeBackAfterTheTripThroughMsg) {
  // Every one of these lines must come back word for word after .eml to .msg to .eml, including
  // trace, reply and list headers.
  std::string eml =
      "Received: from relay.example.net by mx.example.com; Mon, 1 Jan 2024 10:00:05 +0000\r\n"
      "From: Author <author@example.com>\r\n"
      "Sender: List <list@example.com>\r\n"
      "Reply-To: Discussion <discuss@example.com>\r\n"
      "To: Reader <reader@example.com>\r\n"
      "Subject: Headers\r\n"
      "Date: Mon, 1 Jan 2024 10:00:00 +0000\r\n"
      "Message-ID: <headers@example.com>\r\n"
      "X-Priority: 1 (Highest)\r\n"
      "Importance: high\r\n"
      "List-Id: <list.example.com>\r\n";
  // Mail() appends MIME-Version and a Content-Type after these headers.
  std::string back = Headers(BuildEmlBytes(ThroughMsg(Mail(eml))));
  for (const char* line : {"Received: from relay.example.net by mx.example.com; Mon, 1 Jan 2024 10:00:05 +0000",
                           "Sender: List <list@example.com>", "Reply-To: Discussion <discuss@example.com>",
                           "X-Priority: 1 (Highest)", "Importance: high", "List-Id: <list.example.com>",
                           "Message-ID: <headers@example.com>", "From: Author <author@example.com>"})
    EXPECT_NE(back.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << back;
  // A Content-Type taken from the stored headers and one added by the writer would stand next to
  // each other.
  EXPECT_EQ(back.find("Content-Type: text/plain; charset=us-ascii\r\nContent-Type"), std::string::npos);

  // A draft keeps no header block; its priority travels in the .msg's own property.
  MsgMessage draft = ThroughMsg(Mail("X-Unsent: 1\r\nSubject: Urgent\r\nX-Priority: 1\r\n"));
  // X-Priority 1 is read as importance 2, which the .eml writer turns into "Importance: high".
  EXPECT_EQ(draft.importance, 2);
  std::string draftHeaders = Headers(BuildEmlBytes(draft));
  EXPECT_NE(draftHeaders.find("Importance: high\r\n"), std::string::npos) << draftHeaders;
}

TEST(ConversionFidelity, EveryTextPartReachesTheMsg) {
  // A plain and HTML alternative is followed by an inline ISO-8859-1 footer in the mixed part; the
  // footer's byte 0xE0 must arrive as the UTF-8 pair C3 A0.
  std::string eml =
      "From: list@example.com\r\nTo: reader@example.com\r\nSubject: Footer\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n"
      "--B\r\nContent-Type: multipart/alternative; boundary=\"A\"\r\n\r\n"
      "--A\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nMain text\r\n"
      "--A\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>Main text</p></body></html>\r\n"
      "--A--\r\n"
      "--B\r\nContent-Type: text/plain; charset=iso-8859-1\r\nContent-Disposition: inline\r\n\r\n"
      "List footer: unsubscribe <here> \xE0 l'adresse\r\n--B--\r\n";
  MsgMessage m = ThroughMsg(eml);
  EXPECT_NE(m.plainBody.find("Main text"), std::string::npos);
  EXPECT_NE(m.plainBody.find("List footer: unsubscribe <here> \xC3\xA0 l'adresse"), std::string::npos) << m.plainBody;
  // In the HTML the footer is escaped inside a pre element: angle brackets as entities, the
  // non-ASCII character as a numeric reference, and all of it before the closing body tag.
  EXPECT_NE(m.htmlBody.find("<pre>List footer: unsubscribe &lt;here&gt; &#224; l'adresse"), std::string::npos)
      << m.htmlBody;
  EXPECT_LT(m.htmlBody.find("<pre>"), m.htmlBody.find("</body>"));
}

TEST(ConversionFidelity, PicturesNamedByContentLocationAreLinkedLikeContentIds) {
  // The source names its picture by Content-Location. After the trip the picture must have a
  // content id and be hidden, and the HTML must point at it through cid: instead of the old name.
  MsgMessage m = ThroughMsg(Read(RealEml("mimekit_multipart-related-mhtml.eml")));
  ASSERT_EQ(m.attachments.size(), 1u);
  const MsgAttachment& picture = m.attachments[0];
  EXPECT_FALSE(picture.contentId.empty());
  EXPECT_TRUE(picture.hidden);
  std::string html = m.htmlBody;
  EXPECT_NE(html.find("src=\"cid:" + picture.contentId + "\""), std::string::npos) << html;
  EXPECT_EQ(html.find("src=\"image1\""), std::string::npos);
}

TEST(ConversionFidelity, AMimeEntityWithOnlyAContentTypeIsAMessage) {
  // Headers without From or MIME-Version still make a message; four binary bytes without any
  // header line are refused.
  EmlReadResult read = ReadEmlBytes("Content-Type: text/plain; charset=us-ascii\r\n\r\nJust a body\r\n");
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.message.plainBody, "Just a body\r\n");
  // Any non-empty error counts; the wording is not checked.
  EXPECT_NE(ReadEmlBytes(std::string("\x00\x01\x02\x03", 4)).error, "");
}

TEST(ConversionFidelity, EncodedWordsOfUnknownCharsetsReadTheSameEveryTime) {
  // The subjects cover an unknown charset, a bare CR, raw 8-bit bytes beside an encoded word, an
  // encoded word opened inside an unfinished one, and a long run of raw bytes inside an encoded
  // word.
  for (const std::string& subject : {std::string("=?x-unknown?B?") + "3/z2" + "?= tail",  // bytes DF FC F6
                                     std::string("=?iso-8859-1?Q?caf=E9?=\rbare CR"),
                                     std::string("raw 8-bit \xE9\xFC and =?utf-8?B?w6k=?="),
                                     std::string("=?windows-1252?Q?Newslet=?windows-1252?Q?Newsletter_M=E4rz?="),
                                     "=?windows-1252?Q?Newsletter_M" + std::string(150, '\xEC') + "=E4rz?="}) {
    SCOPED_TRACE(subject);
    // The first reading may decode the subject any way it likes; the .msg trip and a second .eml
    // reading must both give that same text.
    EmlReadResult first = ReadEmlBytes(Mail("From: a@example.com\r\nSubject: " + subject + "\r\n"));
    ASSERT_EQ(first.error, "");
    MsgMessage msg = ThroughMsg(BuildEmlBytes(first.message));
    EXPECT_EQ(msg.subject, first.message.subject);
    EmlReadResult again = ReadEmlBytes(BuildEmlBytes(msg));
    EXPECT_EQ(again.message.subject, first.message.subject);
    // No CR may remain in the subject, not even from the bare CR case.
    EXPECT_EQ(first.message.subject.find('\r'), std::string::npos);
  }
}

TEST(ConversionFidelity, StructureThatWouldCostManyTimesTheFileIsRefused) {
  // The headers of a multipart/mixed with boundary b; the parts are appended to copies of it.
  std::string tiny = "From: a@example.com\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  std::string many = tiny;
  // 20000 empty parts exceed the 10000-part limit the error names.
  for (int i = 0; i < 20000; ++i) many += "--b\r\n\r\nx\r\n";
  many += "--b--\r\n";
  EXPECT_NE(ReadEmlBytes(many).error.find("more than 10000 MIME parts"), std::string::npos);

  std::string headers = "From: a@example.com\r\n";
  // 200000 header lines are refused as well, with a different message.
  for (int i = 0; i < 200000; ++i) headers += "X-A: b\r\n";
  EXPECT_NE(ReadEmlBytes(Mail(headers)).error.find("too many MIME parts or header lines"), std::string::npos);

  // Counting follows the boundaries the file declares; look-alike lines in a body are text.
  std::string text = tiny + "--b\r\nContent-Type: text/plain\r\n\r\n";
  // These lines begin with "--" but are not boundary b, so they stay text inside the one part and
  // add nothing to the count.
  for (int i = 0; i < 20000; ++i) text += "--not-a-boundary\r\nKey: value\r\n";
  text += "--b--\r\n";
  // The count comes from the declared boundaries alone, and the file reads without error.
  MimeStructureCount count = CountMimeStructure(text);
  EXPECT_EQ(count.parts, 3u);
  EXPECT_EQ(ReadEmlBytes(text).error, "");
}

TEST(ConversionFidelity, ManyAttachmentsAreAllKept) {
  // One text part followed by 5000 attachments, which stays under the part limit.
  std::string eml = "From: a@example.com\r\nSubject: many\r\nMIME-Version: 1.0\r\n"
                    "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n";
  for (int i = 0; i < 5000; ++i)
    eml += "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=f" +
           std::to_string(i) + ".bin\r\n\r\nx\r\n";
  eml += "--b--\r\n";
  EmlReadResult read = ReadEmlBytes(eml);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.message.attachments.size(), 5000u);
  // The attachments must also survive being written back to .eml and read again; only their number
  // is compared.
  EmlReadResult back = ReadEmlBytes(BuildEmlBytes(read.message));
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.message.attachments.size(), 5000u);
}

}  // namespace
}  // namespace brevora
