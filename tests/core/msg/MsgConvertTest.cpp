// .eml <-> .msg conversion: the e-mail builder's message becomes an Outlook draft with its
// pictures inline, real .msg files become .eml files with the usual MIME structure, and a
// failed conversion leaves the output path alone.
#include <gmime/gmime.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "msg/EmlMessage.h"
#include "msg/MsgConvert.h"
#include "msg/MsgReader.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder under the system temp directory, named by process id and
// test name so that concurrent processes and separate tests never share outputs; TearDown deletes
// the folder with everything a test wrote into it.
class MsgConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("brevora-msg-convert-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  // remove_all is recursive, so files left by a failing conversion disappear too.
  void TearDown() override { fs::remove_all(folder_); }

  // Only joins the name to the test folder; nothing is created until a conversion or stream writes
  // there.
  fs::path Path(const std::string& name) const { return folder_ / name; }

  // Returns the whole file as raw bytes; binary mode keeps line endings and high bytes exactly as
  // they were written.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }

  // Set in SetUp; Path builds on it, and the failure test counts the entries inside it.
  fs::path folder_;
};

// Fixtures owned by this project, under the BREVORA_TEST_DATA root.
fs::path Fixture(const std::string& name) { return fs::path(BREVORA_TEST_DATA) / "msg" / name; }
// The folder argument picks the "msg" or "eml" subfolder of the shared sample data.
fs::path SharedSample(const std::string& folder, const std::string& name) {
  return fs::path(BREVORA_SHARED_TESTDATA) / folder / name;
}

// The MIME tree of an .eml as "type(child,child)", content types only.
std::string Shape(GMimeObject* object) {
  // Only media type and subtype are used, so parameters such as charset do not affect the shape.
  // For example, an alternative with plain and HTML text gives
  // "multipart/alternative(text/plain,text/html)".
  GMimeContentType* type = g_mime_object_get_content_type(object);
  std::string out = std::string(g_mime_content_type_get_media_type(type)) + "/" +
                    g_mime_content_type_get_media_subtype(type);
  // Only multiparts are opened; every other part, an attached message included, is a leaf.
  if (GMIME_IS_MULTIPART(object)) {
    out += "(";
    for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(object)); ++i)
      out += (i ? "," : "") + Shape(g_mime_multipart_get_part(GMIME_MULTIPART(object), i));
    out += ")";
  }
  return out;
}

// Parses a whole in-memory message. The caller owns the result and must unref it, and gets nullptr
// when GMime builds no message.
GMimeMessage* ParseWithGMime(const std::string& bytes) {
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  g_object_unref(parser);
  g_object_unref(stream);
  return message;
}

TEST_F(MsgConvertTest, BuilderMessageBecomesAnUnsentDraftWithInlinePictures) {
  // An empty string is success; ASSERT stops the test, since the reads below need the file.
  ASSERT_EQ(ConvertEmlToMsg(Fixture("newsletter.eml"), Path("newsletter.msg")), "");
  MsgReadResult read = ReadMsgFile(Path("newsletter.msg"));
  ASSERT_EQ(read.error, "");
  const MsgMessage& m = read.message;
  EXPECT_TRUE(m.unsent);
  EXPECT_EQ(m.subject, "Newsletter M\xC3\xA4rz");
  // The literal is split because a hex escape takes every hex digit that follows it; without the
  // split the next 'e' would join the escape before it.
  EXPECT_NE(m.plainBody.find("Gr\xC3\xBC\xC3\x9F"
                             "e aus K\xC3\xB6ln & Bonn"),
            std::string::npos);
  EXPECT_NE(m.plainBody.find("10 \xE2\x82\xAC"), std::string::npos);
  // The HTML keeps its Windows-1252 bytes and its cid: references.
  EXPECT_EQ(m.htmlCharset, "windows-1252");
  // Single-byte characters here, searched without decoding, show that the HTML was not re-encoded
  // to UTF-8; the ampersand appears escaped because it is HTML.
  EXPECT_NE(m.htmlBody.find("<h1>Gr\xFC\xDF"
                            "e aus K\xF6ln &amp; Bonn</h1>"),
            std::string::npos);
  EXPECT_NE(m.htmlBody.find("src=\"cid:header.jpg@brevora\""), std::string::npos);
  EXPECT_NE(m.htmlBody.find("src=\"cid:pic1.gif@brevora\""), std::string::npos);
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_EQ(m.attachments[0].contentId, "header.jpg@brevora");
  // The content id keeps the name given in the .eml even though the file name and type say PNG.
  EXPECT_EQ(m.attachments[0].longFileName, "header.png");
  EXPECT_EQ(m.attachments[0].mimeType, "image/png");
  // The PNG signature starts with one non-letter byte, so the tag is read from offset 1; the GIF
  // check starts at offset 0.
  EXPECT_EQ(m.attachments[0].data.substr(1, 3), "PNG");
  EXPECT_EQ(m.attachments[1].contentId, "pic1.gif@brevora");
  EXPECT_EQ(m.attachments[1].data.substr(0, 6), "GIF89a");
  for (const MsgAttachment& a : m.attachments) {
    EXPECT_TRUE(a.hidden);
    EXPECT_TRUE(a.renderedInBody);
  }
  EXPECT_TRUE(m.senderEmail.empty());  // a draft is sent from the user's own account
}

TEST_F(MsgConvertTest, DraftMsgBecomesAnEmlWithTheUsualStructure) {
  ASSERT_EQ(ConvertMsgToEml(SharedSample("msg", "hiraoka_attachAndInline.msg"), Path("out.eml")), "");
  std::string eml = Read(Path("out.eml"));
  GMimeMessage* message = ParseWithGMime(eml);
  ASSERT_NE(message, nullptr);
  // The mixed part holds the alternative text first and then the visible attachment; the inline
  // picture sits beside the HTML in the related part.
  EXPECT_EQ(
      Shape(g_mime_message_get_mime_part(message)),
      "multipart/mixed(multipart/alternative(text/plain,multipart/related(text/html,image/png)),image/png)");
  // The X-Unsent header with value 1 is how the draft flag appears in the .eml.
  EXPECT_STREQ(g_mime_object_get_header(GMIME_OBJECT(message), "X-Unsent"), "1");
  EXPECT_STREQ(g_mime_message_get_subject(message), "Attach and inline");
  // The related part is found by position: child 0 of mixed is the alternative, and child 1 of
  // that is the related part.
  GMimeObject* related = g_mime_multipart_get_part(
      GMIME_MULTIPART(g_mime_multipart_get_part(GMIME_MULTIPART(g_mime_message_get_mime_part(message)), 0)),
      1);
  GMimeObject* html = g_mime_multipart_get_part(GMIME_MULTIPART(related), 0);
  GMimeObject* picture = g_mime_multipart_get_part(GMIME_MULTIPART(related), 1);
  EXPECT_STREQ(g_mime_object_get_content_type_parameter(html, "charset"), "utf-8");
  EXPECT_STREQ(g_mime_object_get_content_id(picture), "image001.png@01D78380.EF6DC500");
  EXPECT_STREQ(g_mime_object_get_disposition(picture), "inline");
  g_object_unref(message);

  // Reading the written bytes back checks that the cid reference still matches. With the visible
  // file at index 1, the inline picture comes first in the attachment list.
  EmlReadResult back = ReadEmlBytes(eml);
  ASSERT_EQ(back.error, "");
  EXPECT_NE(back.message.htmlBody.find("cid:image001.png@01D78380.EF6DC500"), std::string::npos);
  EXPECT_EQ(back.message.attachments[1].longFileName, "attach.png");
}

// A received .eml goes to .msg and back; sender, recipients and transport headers must survive,
// and no draft marker may appear.
TEST_F(MsgConvertTest, ReceivedMessagesKeepTheirHeaders) {
  ASSERT_EQ(ConvertEmlToMsg(SharedSample("eml", "outlook_inline_with_disposition.eml"), Path("received.msg")),
            "");
  MsgReadResult msg = ReadMsgFile(Path("received.msg"));
  ASSERT_EQ(msg.error, "");
  EXPECT_FALSE(msg.message.unsent);
  EXPECT_EQ(msg.message.senderEmail, "Peter.Mueller@domain.ch");
  EXPECT_EQ(msg.message.recipients.size(), 2u);
  EXPECT_NE(msg.message.transportHeaders.find("Message-ID:"), std::string::npos);

  ASSERT_EQ(ConvertMsgToEml(Path("received.msg"), Path("again.eml")), "");
  GMimeMessage* message = ParseWithGMime(Read(Path("again.eml")));
  ASSERT_NE(message, nullptr);
  // EXPECT_EQ against nullptr because a missing header is returned as null.
  EXPECT_EQ(g_mime_object_get_header(GMIME_OBJECT(message), "X-Unsent"), nullptr);
  EXPECT_STREQ(g_mime_message_get_message_id(message),
               "GVAP278MB0198D05D58CEAFAF320C57649EF12@GVAP278MB0198.CHEP278.PROD.OUTLOOK.COM");
  EXPECT_NE(g_mime_message_get_date(message), nullptr);
  // The string is allocated by GMime, may be null, and is released with g_free.
  char* from = internet_address_list_to_string(g_mime_message_get_from(message), nullptr, FALSE);
  EXPECT_NE(std::string(from ? from : "").find("Peter.Mueller@domain.ch"), std::string::npos);
  g_free(from);
  g_object_unref(message);
}

// Every shared sample the reader accepts goes .msg to .eml to .msg. Each leg is compared with the
// original read, so a loss in either direction shows up.
TEST_F(MsgConvertTest, EveryReadableSampleConvertsBothWays) {
  for (const auto& entry : fs::directory_iterator(fs::path(BREVORA_SHARED_TESTDATA) / "msg")) {
    // Leaves out the files that are damaged on purpose.
    std::string name = entry.path().filename().string();
    // rfind with position 0 matches only at the start, so this is a prefix test.
    if (name.rfind("poi_clusterfuzz", 0) == 0 || name == "poi_unknown_properties.msg") continue;
    MsgReadResult original = ReadMsgFile(entry.path());
    // Files the reader refuses are skipped rather than failing the test.
    if (!original.error.empty()) continue;
    // Adds the file name to any failure inside this loop iteration.
    SCOPED_TRACE(entry.path().filename().string());
    // Output names follow the sample's stem, so every sample writes its own files.
    fs::path eml = Path(entry.path().stem().string() + ".eml");
    ASSERT_EQ(ConvertMsgToEml(entry.path(), eml), "");
    EmlReadResult asEml = ReadEmlMessage(eml);
    ASSERT_EQ(asEml.error, "");
    EXPECT_EQ(asEml.message.subject, original.message.subject);
    EXPECT_EQ(asEml.message.unsent, original.message.unsent);
    EXPECT_EQ(asEml.message.attachments.size(), original.message.attachments.size());
    EXPECT_EQ(asEml.message.HasHtml(), original.message.HasHtml());

    fs::path msg = Path(entry.path().stem().string() + ".msg");
    ASSERT_EQ(ConvertEmlToMsg(eml, msg), "");
    MsgReadResult again = ReadMsgFile(msg);
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.message.subject, original.message.subject);
    EXPECT_EQ(again.message.attachments.size(), original.message.attachments.size());
  }
}

TEST_F(MsgConvertTest, FailuresLeaveTheOutputAlone) {
  { std::ofstream(Path("old.msg")) << "old msg"; }
  { std::ofstream(Path("old.eml")) << "old eml"; }
  { std::ofstream(Path("not-mail.eml"), std::ios::binary) << std::string("\x00\x01\x02\xff", 4); }
  // One input is missing and one holds bytes that are no mail, and both target the existing
  // old.msg.
  const std::vector<std::string> emlToMsg{
      ConvertEmlToMsg(Path("missing.eml"), Path("old.msg")),
      ConvertEmlToMsg(Path("not-mail.eml"), Path("old.msg")),
  };
  for (const std::string& error : emlToMsg) EXPECT_NE(error, "");
  // A damaged .msg, and an .eml given where a .msg is expected, must both fail against the
  // existing old.eml.
  EXPECT_NE(ConvertMsgToEml(SharedSample("msg", "marirs_bad_outlook.msg"), Path("old.eml")), "");
  EXPECT_NE(ConvertMsgToEml(Fixture("newsletter.eml"), Path("old.eml")), "");  // an .eml is no .msg
  // Both older outputs must still hold their original text after the failed conversions.
  EXPECT_EQ(Read(Path("old.msg")), "old msg");
  EXPECT_EQ(Read(Path("old.eml")), "old eml");
  EXPECT_NE(ConvertEmlToMsg(Fixture("newsletter.eml"), Path("no-such-folder/out.msg")), "");
  // Only old.msg, old.eml and not-mail.eml may remain, so no failure left a temporary or partial
  // file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace brevora
