// Each recipient's mail: the same body the mail builder composes, with the placeholders
// filled, and headers that no recipient field can break.
#include "send/PersonalMail.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include "../mail/MailTestSupport.h"
#include "mail/MailBuilder.h"
#include "msg/CodePages.h"
#include "platform/TextUtils.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// Header values read back from a built mail, each empty when missing or unparsed; toCount counts
// To addresses, so a field that splits off a second recipient shows as more than one.
struct Headers {
  std::string from, to, subject, messageId, listUnsubscribe, listUnsubscribePost, bcc, date;
  int toCount = 0;
};

// Parses the whole mail with GMime from memory, so the checks see the headers a mail reader would
// see; if parsing fails, all fields stay empty.
Headers ParseHeaders(const std::string& message) {
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(message.data(), message.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
  Headers h;
  if (parsed) {
    GMimeObject* object = GMIME_OBJECT(parsed);
    auto header = [object](const char* name) {
      const char* value = g_mime_object_get_header(object, name);
      return std::string(value ? value : "");
    };
    auto addresses = [](InternetAddressList* list) {
      // FALSE for encode yields decoded display names, so they compare as UTF-8 text.
      char* text = internet_address_list_to_string(list, nullptr, FALSE);
      std::string out = text ? text : "";
      g_free(text);
      return out;
    };
    h.from = addresses(g_mime_message_get_from(parsed));
    h.to = addresses(g_mime_message_get_to(parsed));
    h.bcc = addresses(g_mime_message_get_bcc(parsed));
    // GMime returns the subject decoded, which is why it is compared with plain UTF-8 text.
    h.subject = g_mime_message_get_subject(parsed) ? g_mime_message_get_subject(parsed) : "";
    h.messageId = g_mime_message_get_message_id(parsed) ? g_mime_message_get_message_id(parsed) : "";
    h.listUnsubscribe = header("List-Unsubscribe");
    h.listUnsubscribePost = header("List-Unsubscribe-Post");
    h.date = header("Date");
    h.toCount = internet_address_list_length(g_mime_message_get_to(parsed));
    g_object_unref(parsed);
  }
  g_object_unref(parser);
  g_object_unref(stream);
  return h;
}

// Everything from the first "MIME-Version:" on, past the per-recipient headers, so the rest can be
// compared with ComposeMailMessage output; without that line the result is empty.
std::string BodyAfterHeaders(const std::string& message) {
  const std::size_t at = message.find("MIME-Version:");
  return at == std::string::npos ? std::string() : message.substr(at);
}

class PersonalMailTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  std::tm when{};

  // One section whose text, header line and subject hold $ANREDE and $NAME, plus a picture so the
  // content carries one; EXPECT_TRUE because ASSERT cannot return a value.
  MailContent Content(const std::string& unsubscribe = "https://example.com/abmelden?l=1") {
    const fs::path picture = fs::path(BREVORA_TEST_DATA) / "mail" / "header.jpg";
    ComposeInput input = test::MakeNewsletter(
        scratch.path(), {{"Neu", picture.string(), "", "", "left", "Hallo $NAME, sch\xF6n, dass Sie da sind."}});
    input.design.headerLine = "$ANREDE $NAME,";
    input.design.subject = "Neues f\xFCr $NAME";
    input.design.unsubscribeText = "Abmelden";
    input.design.unsubscribeLink = unsubscribe;
    when.tm_year = 126;
    when.tm_mon = 4;
    when.tm_mday = 3;
    when.tm_hour = 10;
    MailContentResult built = BuildMailContent(input, when);
    EXPECT_TRUE(built.outcome) << FailureSentence(built.outcome);
    return built.content;
  }

  // The third value is the greeting for a recipient without a name, the fourth the link the
  // unsubscribe headers come from.
  ListMailSettings Settings(const std::string& unsubscribe) {
    return ListMailSettings{"Muster GmbH", "news@example.com", "Guten Tag", unsubscribe};
  }
};

TEST_F(PersonalMailTest, BodyIsTheComposedMessageWithThePlaceholdersFilled) {
  const MailContent content = Content();
  ASSERT_FALSE(content.pictures.empty());
  const PersonalMailBuilder builder(content, Settings("https://example.com/abmelden?l=1"));
  const Recipient anna{"anna@example.com", "Sehr geehrte Frau", "M\xC3\xBCller & <Co>", 2};
  const std::string mail = builder.Build(anna, "brevora.1.0.abc@example.com", 1'800'000'000);

  // What composing the personalised newsletter from scratch gives, byte for byte.
  MailContent expected = content;
  // The sent mail is no draft, as the check for a missing X-Unsent header below confirms.
  expected.draft = false;
  const PersonalValues values = PersonalValuesOf(anna, "Guten Tag");
  // The combined placeholder goes first: replacing $NAME first would leave "$ANREDE" beside the
  // name, and the greeting line would never match.
  expected.html = ReplaceAll(expected.html, "$ANREDE $NAME", HtmlFromUtf8(values.greetingLine));
  expected.html = ReplaceAll(expected.html, "$NAME", HtmlFromUtf8(values.name));
  // The plain text is compared in Windows-1252, so the name is converted before it replaces the
  // placeholders, while the HTML gets it escaped.
  const std::string name1252 = *EncodeFromUtf8(values.name, "windows-1252");
  expected.plainText = ReplaceAll(expected.plainText, "$ANREDE $NAME", "Sehr geehrte Frau " + name1252);
  expected.plainText = ReplaceAll(expected.plainText, "$NAME", name1252);
  EXPECT_EQ(BodyAfterHeaders(mail), ComposeMailMessage(expected));
  // The ampersand and angle brackets of the name arrive as entities, so a name cannot add markup.
  EXPECT_NE(expected.html.find("Sehr geehrte Frau M\xFCller &amp; &lt;Co&gt;,"), std::string::npos);

  const Headers h = ParseHeaders(mail);
  EXPECT_EQ(h.subject, "Neues f\xC3\xBCr M\xC3\xBCller & <Co>");
  EXPECT_EQ(h.messageId, "brevora.1.0.abc@example.com");
  EXPECT_NE(h.to.find("anna@example.com"), std::string::npos);
  EXPECT_NE(h.from.find("news@example.com"), std::string::npos);
  // The link is enclosed in angle brackets, and an https link also gets the one-click post header.
  EXPECT_EQ(h.listUnsubscribe, "<https://example.com/abmelden?l=1>");
  EXPECT_EQ(h.listUnsubscribePost, "List-Unsubscribe=One-Click");
  EXPECT_FALSE(h.date.empty());
  EXPECT_EQ(mail.find("X-Unsent"), std::string::npos);
}

TEST_F(PersonalMailTest, RecipientFieldsCannotAddHeaders) {
  const PersonalMailBuilder builder(Content(), Settings("https://example.com/abmelden"));
  // A field as a hostile list might hold it; the import cleans it, the builder must hold even so.
  const Recipient eve{"eve@example.com", "Hallo\r\nBcc: spy@example.org", "Eve\r\nBcc: spy@example.org\r\n\r\nX", 2};
  const std::string mail = builder.Build(eve, "id.1@example.com", 1'800'000'000);
  const Headers h = ParseHeaders(mail);
  // Both the parsed Bcc list and the raw text are checked, so no Bcc line appears anywhere.
  EXPECT_TRUE(h.bcc.empty());
  EXPECT_EQ(mail.find("\nBcc:"), std::string::npos);
  // The text stays inside the one display name of the one recipient.
  EXPECT_EQ(h.toCount, 1);
  EXPECT_NE(h.to.find("<eve@example.com>"), std::string::npos) << h.to;
  // The subject keeps the text on one line.
  EXPECT_NE(h.subject.find("Eve"), std::string::npos);
  EXPECT_EQ(h.subject.find('\n'), std::string::npos);
}

TEST_F(PersonalMailTest, RecipientWithoutNameGetsTheNeutralGreeting) {
  const PersonalMailBuilder builder(Content(), Settings("https://example.com/abmelden"));
  const std::string mail = builder.Build(Recipient{"x@example.com", "Herr", "", 2}, "id.2@example.com", 0);
  // With a salutation but no name, the whole greeting line becomes the account's greeting, and the
  // salutation appears nowhere.
  EXPECT_NE(mail.find("Guten Tag,"), std::string::npos);
  EXPECT_EQ(mail.find("$ANREDE"), std::string::npos);
  EXPECT_EQ(mail.find("Herr"), std::string::npos);
  // A name the page's code page lacks becomes a character reference.
  const std::string polish = builder.Build(Recipient{"l@example.com", "", "\xC5\x81ukasz", 3}, "id.3@example.com", 0);
  // Without a salutation, the account's greeting stands before the name, whose character outside
  // the code page becomes a decimal reference.
  EXPECT_NE(polish.find("Guten Tag &#321;ukasz,"), std::string::npos);
}

// A mailto link is kept, a bare address gains mailto:, an https link has its space percent-encoded
// and alone gets the post header, and an empty link gives neither header.
TEST_F(PersonalMailTest, UnsubscribeHeadersFollowTheTemplatesAddress) {
  struct Case {
    std::string link, header, post;
  };
  const std::vector<Case> cases = {
      {"mailto:abmelden@example.com", "<mailto:abmelden@example.com>", ""},
      {"abmelden@example.com", "<mailto:abmelden@example.com>", ""},
      {"https://example.com/weg?a=1 b", "<https://example.com/weg?a=1%20b>", "List-Unsubscribe=One-Click"},
      {"", "", ""},
  };
  const MailContent content = Content();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const PersonalMailBuilder builder(content, Settings(c.link));
    const Headers h = ParseHeaders(builder.Build(Recipient{"a@example.com", "", "A", 1}, "i@example.com", 0));
    EXPECT_EQ(h.listUnsubscribe, c.header);
    EXPECT_EQ(h.listUnsubscribePost, c.post);
  }
}

}  // namespace
}  // namespace brevora
