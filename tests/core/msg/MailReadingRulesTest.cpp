// How the converter reads what mail programs really send, each rule with the smallest message
// that shows it: neighbouring encoded words, 8-bit names, white space before the headers, an
// invitation beside the texts, a multipart that never reaches its boundary, signed and
// encrypted messages kept as Outlook keeps them; and how it writes: quoted-printable lines,
// text that only looks like encoded words, display names that hide line breaks.
#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mail/MailMessage.h"
#include "msg/EmlMessage.h"
#include "msg/HeaderText.h"
#include "msg/MimeEncoding.h"
#include "msg/MsgReader.h"
#include "msg/MsgWriter.h"

namespace brevora {
namespace {

// A message with the given headers around a plain body.
std::string Mail(const std::string& headers, const std::string& body = "Hello\r\n") {
  return "From: a@example.com\r\n" + headers + "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n" +
         body;
}

// A message with one attachment part whose Content-Disposition is disposition.
std::string WithAttachment(const std::string& disposition) {
  return "From: a@example.com\r\nSubject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
         "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n--b\r\nContent-Type: image/png\r\nContent-Disposition: " +
         disposition + "\r\nContent-Transfer-Encoding: base64\r\n\r\nAAAA\r\n--b--\r\n";
}

MsgMessage Read(const std::string& eml) {
  EmlReadResult read = ReadEmlBytes(eml);
  EXPECT_EQ(read.error, "");
  return read.message;
}

MsgMessage ThroughMsg(const MsgMessage& message) {
  MsgBytes msg = BuildMsgBytes(message);
  EXPECT_EQ(msg.error, "");
  MsgReadResult back = ReadMsgBytes(msg.bytes);
  EXPECT_EQ(back.error, "");
  return back.message;
}

TEST(MailReadingRules, NeighbouringEncodedWordsDecodeEachOnItsOwn) {
  struct Case {
    std::string raw, text;
  };
  const std::vector<Case> cases = {
      {"=?utf-8?B?YWI=?= =?utf-8?B?Y2Q=?=", "abcd"},
      {"=?utf-8?B?SsO2cg==?=\r\n =?utf-8?B?Zw==?=", "J\xC3\xB6rg"},
      {"=?utf-8?B?YWI=?==?utf-8?B?Y2Q=?=", "abcd"},                            // no blank between
      {"=?utf-8?B?w6Q=?= =?iso-8859-1?Q?=F6?= x", "\xC3\xA4\xC3\xB6 x"},       // two charsets
      {"=?utf-8?B?4oI=?= =?utf-8?B?rA==?=", "\xE2\x82\xAC"},                  // one character in two words
      {"=?utf-8?Q?a_b?= =?utf-8?Q?c?= plain =?utf-8?B?ZA==?=", "a bc plain d"},  // text between ends a run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    MsgMessage subject = Read(Mail("Subject: " + c.raw + "\r\n"));
    EXPECT_EQ(subject.subject, c.text);
    MsgMessage name = Read("From: " + c.raw + " <a@example.com>\r\nTo: b@example.com\r\n\r\nx\r\n");
    EXPECT_EQ(name.senderName, c.text);
    MsgMessage attachment = Read(WithAttachment("attachment; filename=\"" + c.raw + ".png\""));
    ASSERT_EQ(attachment.attachments.size(), 1u);
    EXPECT_EQ(attachment.attachments[0].longFileName, c.text + ".png");
    // The same texts after the trip through the .msg and back to .eml.
    MsgMessage back = Read(BuildEmlBytes(ThroughMsg(subject)));
    EXPECT_EQ(back.subject, c.text);
  }
}

TEST(MailReadingRules, SubjectsKeepTheBlanksTheSenderWrote) {
  struct Case {
    std::string raw, text;
  };
  const std::vector<Case> cases = {
      {"Re:  two blanks", "Re:  two blanks"}, {"a\tb", "a\tb"},         {"folded\r\n line", "folded line"},
      {"folded\r\n\ttab", "folded\ttab"},     {"   leading", "leading"}, {"=?utf-8?Q?a_?=  b", "a   b"},
      {"Re: ", "Re: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    MsgMessage m = Read(Mail("Subject: " + c.raw + "\r\n"));
    EXPECT_EQ(m.subject, c.text);
    MsgMessage msg = ThroughMsg(m);
    EXPECT_EQ(msg.subject, c.text);
    EXPECT_EQ(Read(BuildEmlBytes(msg)).subject, c.text);
  }
}

TEST(MailReadingRules, EightBitNamesAreDecidedAsAWhole) {
  struct Case {
    std::string raw, text;
  };
  const std::vector<Case> cases = {
      {"\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB0.png",  // valid UTF-8 stays
       "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB0.png"},
      // One broken sequence: the whole name is Windows-1252, not half and half.
      {"\xD0\x9A\xD0\xB0 \xD1\x87\xD1\x82\xD0.png",
       "\xC3\x90\xC5\xA1\xC3\x90\xC2\xB0 \xC3\x91\xE2\x80\xA1\xC3\x91\xE2\x80\x9A\xC3\x90.png"},
      {"Gr\xFC\xDF" "e.png", "Gr\xC3\xBC\xC3\x9F" "e.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    MsgMessage m = Read(WithAttachment("attachment; filename=\"" + c.raw + "\""));
    ASSERT_EQ(m.attachments.size(), 1u);
    EXPECT_EQ(m.attachments[0].longFileName, c.text);
    EXPECT_EQ(Read(Mail("Subject: " + c.raw + "\r\n")).subject, c.text);
  }
}

// Header bytes kept as valid UTF-8: each byte outside a UTF-8 sequence reads as Windows-1252,
// a real U+FFFD stays what it is.
TEST(MailReadingRules, BytesOutsideUtf8SequencesReadAsWindows1252) {
  EXPECT_EQ(AsUtf8("M\xFCller \xC3\xA4 \xEF\xBF\xBD \x80\xC3"), "M\u00FCller \u00E4 \uFFFD \u20AC\u00C3");
}

TEST(MailReadingRules, WhiteSpaceLinesBeforeTheHeadersAreSkipped) {
  for (const char* before : {" \r\n", "\t \r\n\r\n", "   \n"}) {
    EmlReadResult read = ReadEmlBytes(std::string(before) + Mail("Subject: Hi\r\n"));
    ASSERT_EQ(read.error, "") << before;
    EXPECT_EQ(read.message.subject, "Hi");
    EXPECT_EQ(read.message.senderEmail, "a@example.com");
  }
}

TEST(MailReadingRules, NothingOfferedBesideTheTextsVanishes) {
  const std::string invitation =
      "From: a@example.com\r\nSubject: Meeting\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nCome along\r\n"
      "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Come along</p>\r\n"
      "--b\r\nContent-Type: text/calendar; charset=utf-8; method=REQUEST\r\n\r\nBEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\n"
      "END:VCALENDAR\r\n--b--\r\n";
  MsgMessage m = Read(invitation);
  EXPECT_EQ(m.plainBody.rfind("Come along", 0), 0u);
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(m.attachments[0].longFileName, "invite.ics");
  EXPECT_EQ(m.attachments[0].mimeType, "text/calendar");
  EXPECT_NE(m.attachments[0].data.find("METHOD:REQUEST"), std::string::npos);
  std::string eml = BuildEmlBytes(ThroughMsg(m));
  EXPECT_NE(eml.find("Content-Type: text/calendar; method=REQUEST"), std::string::npos) << eml;
  MsgMessage back = Read(eml);
  ASSERT_EQ(back.attachments.size(), 1u);
  EXPECT_EQ(back.attachments[0].mimeType, "text/calendar");

  // A multipart whose boundary never comes keeps the content it holds.
  MsgMessage unsplit = Read(
      "From: a@example.com\r\nSubject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"x\"\r\n\r\n"
      "--other\r\nContent-Type: text/html\r\n\r\n<p>The offer</p>\r\n--other--\r\n");
  ASSERT_EQ(unsplit.attachments.size(), 1u);
  EXPECT_NE(unsplit.attachments[0].data.find("<p>The offer</p>"), std::string::npos);
}

// A clear-signed message; the signature part need not be valid to show where bytes change.
const std::string kSignedEntityBody =
    "This is an S/MIME signed message\r\n\r\n--sig\r\nContent-Type: text/plain; charset=utf-8\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n\r\nSigned   =\r\ntext with a blank at the end \r\n\r\n"
    "--sig\r\nContent-Type: application/pkcs7-signature; name=smime.p7s\r\nContent-Transfer-Encoding: base64\r\n\r\n"
    "MIIBAAYJKoZIhvcNAQcCoIIA8TCC\r\n\r\n--sig--\r\n";
const std::string kSignedContentType =
    "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\";\r\n micalg=sha-256; boundary=sig\r\n";

TEST(MailReadingRules, SignedAndEncryptedMessagesAreKeptAsOutlookKeepsThem) {
  std::string signedMail = "From: a@example.com\r\nTo: b@example.com\r\nSubject: Signed\r\nMIME-Version: 1.0\r\n" +
                           kSignedContentType + "\r\n" + kSignedEntityBody;
  MsgMessage signedMessage = ThroughMsg(Read(signedMail));
  EXPECT_EQ(signedMessage.messageClass, "IPM.Note.SMIME.MultipartSigned");
  EXPECT_NE(signedMessage.plainBody.find("Signed   text with a blank at the end"), std::string::npos);
  ASSERT_EQ(signedMessage.attachments.size(), 1u);
  EXPECT_EQ(signedMessage.attachments[0].mimeType, "multipart/signed");
  EXPECT_EQ(signedMessage.attachments[0].data, kSignedContentType + "\r\n" + kSignedEntityBody);
  // Back as .eml: the signed entity byte for byte under the message's headers.
  std::string back = BuildEmlBytes(signedMessage);
  EXPECT_NE(back.find("\r\n" + kSignedContentType + "\r\n" + kSignedEntityBody), std::string::npos) << back;
  EXPECT_EQ(back.find("MIME-Version"), back.rfind("MIME-Version"));

  // PGP/MIME encrypted: the entity kept whole as the one attachment, and given back as it was.
  const std::string pgpEntity =
      "Content-Type: multipart/encrypted; protocol=\"application/pgp-encrypted\"; boundary=enc\r\n\r\n"
      "--enc\r\nContent-Type: application/pgp-encrypted\r\n\r\nVersion: 1\r\n\r\n--enc\r\n"
      "Content-Type: application/octet-stream; name=encrypted.asc\r\n\r\n-----BEGIN PGP MESSAGE-----\r\n\r\n"
      "hF4DAAAAAAAAAAASAQdA\r\n-----END PGP MESSAGE-----\r\n\r\n--enc--\r\n";
  MsgMessage pgp = ThroughMsg(Read("From: a@example.com\r\nSubject: PGP\r\nMIME-Version: 1.0\r\n" + pgpEntity));
  ASSERT_EQ(pgp.attachments.size(), 1u);
  EXPECT_EQ(pgp.attachments[0].mimeType, "multipart/encrypted");
  EXPECT_EQ(pgp.attachments[0].data, pgpEntity);
  EXPECT_NE(BuildEmlBytes(pgp).find("\r\n" + pgpEntity), std::string::npos);

  // An encrypted message: no text, its PKCS #7 data as "smime.p7m", the same data back.
  const std::string der("\x30\x80\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x03\xA0\x80", 15);
  gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(der.data()), der.size());
  std::string encryptedMail =
      "From: a@example.com\r\nSubject: Secret\r\nMIME-Version: 1.0\r\nContent-Type: application/pkcs7-mime; "
      "smime-type=enveloped-data; name=smime.p7m\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
      std::string(base64) + "\r\n";
  g_free(base64);
  MsgMessage encrypted = ThroughMsg(Read(encryptedMail));
  EXPECT_EQ(encrypted.messageClass, "IPM.Note.SMIME");
  EXPECT_EQ(encrypted.plainBody, "");
  ASSERT_EQ(encrypted.attachments.size(), 1u);
  EXPECT_EQ(encrypted.attachments[0].longFileName, "smime.p7m");
  EXPECT_EQ(encrypted.attachments[0].data, der);
  std::string encryptedBack = BuildEmlBytes(encrypted);
  EXPECT_NE(encryptedBack.find("Content-Type: application/pkcs7-mime; smime-type=enveloped-data"), std::string::npos)
      << encryptedBack;
  EmlReadResult reread = ReadEmlBytes(encryptedBack);
  ASSERT_EQ(reread.message.attachments.size(), 1u);
  EXPECT_EQ(reread.message.attachments[0].data, der);
}

TEST(MailWritingRules, QuotedPrintableLinesStayWithin76Characters) {
  const std::vector<std::string> texts = {
      std::string(74, 'a') + " \r\nnext\r\n",
      std::string(75, 'b') + "\t",
      std::string(300, '=') + "\r\n",
      "M\xC3\xA4rz " + std::string(200, 'x') + " \xC3\xA4\xC3\xB6\xC3\xBC\r\n",
      std::string(73, 'c') + "\xC3\xA4\r\nbare\rCR and bare\nLF\r\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::string encoded = QuotedPrintable(text);
    std::istringstream lines(encoded);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), 76u) << line;
      EXPECT_TRUE(line.empty() || (line.back() != ' ' && line.back() != '\t')) << line;
    }
    // Written into a message, the text reads back as it was (line ends as CR LF).
    MsgMessage m;
    m.subject = "qp";
    m.plainBody = text;
    MsgMessage back = Read(BuildEmlBytes(m));
    std::string expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      expected += text[i] == '\n' ? std::string("\r\n") : text[i] == '\r' ? std::string("\r") : std::string(1, text[i]);
    }
    // (A text without a line break at its end gets one, as the part ends.)
    if (expected.size() < 2 || expected.compare(expected.size() - 2, 2, "\r\n") != 0) expected += "\r\n";
    EXPECT_EQ(back.plainBody, expected);
  }
}

TEST(MailWritingRules, TextThatLooksLikeEncodedWordsReadsBackUnchanged) {
  for (const std::string& subject : {std::string("=?utf-8?b?SW5qZWN0ZWQ=?="), std::string("Re: =?x?Q?a?= and =?"),
                                     std::string("Plain subject"), std::string("M\xC3\xA4rz =?utf-8?q?x?=")}) {
    SCOPED_TRACE(subject);
    MsgMessage m;
    m.subject = subject;
    m.senderName = subject;
    m.senderEmail = "a@example.com";
    m.recipients.push_back({subject, "b@example.com", RecipientKind::To});
    m.recipients.push_back({"Other", "c@example.com", RecipientKind::To});
    MsgAttachment file;
    file.longFileName = subject + ".pdf";
    file.data = "%PDF";
    m.attachments.push_back(file);
    MsgMessage back = Read(BuildEmlBytes(m));
    EXPECT_EQ(back.subject, subject);
    EXPECT_EQ(back.senderName, subject);
    ASSERT_EQ(back.recipients.size(), 2u);
    EXPECT_EQ(back.recipients[0].name, subject);
    EXPECT_EQ(back.recipients[1].name, "Other");
    ASSERT_EQ(back.attachments.size(), 1u);
    EXPECT_EQ(back.attachments[0].longFileName, subject + ".pdf");
    // The newsletter's own message sets its subject the same way.
    MailContent content;
    content.subject = subject;  // Windows-1252 there: only the ASCII cases compare as they are
    std::string newsletter = ComposeMailMessage(content);
    if (subject.find('\xC3') == std::string::npos) {
      EXPECT_EQ(Read(newsletter).subject, subject);
    }
  }
}

TEST(MailWritingRules, DisplayNamesThatHideLineBreaksAreCleaned) {
  MsgMessage m;
  m.subject = "s";
  m.senderEmail = "a@example.com";
  m.recipients.push_back({"Ram\r\nKushwaha", "ram@example.com", RecipientKind::To});
  m.transportHeaders =
      "From: a@example.com\r\nTo: =?iso-8859-1?q?Ram=0D=0A?= Kushwaha <ram@example.com>\r\n"
      "Reply-To: =?iso-8859-1?q?Vishal=0D=0A?= Avad <v@example.com>\r\nSubject: s\r\n";
  std::string eml = BuildEmlBytes(m);
  std::string headers = eml.substr(0, eml.find("\r\n\r\n"));
  EXPECT_EQ(headers.find("=0D"), std::string::npos) << headers;
  EXPECT_EQ(headers.find("=0A"), std::string::npos) << headers;
  MsgMessage back = Read(eml);
  ASSERT_EQ(back.recipients.size(), 1u);
  EXPECT_EQ(back.recipients[0].name, "Ram Kushwaha");
}

}  // namespace
}  // namespace brevora
