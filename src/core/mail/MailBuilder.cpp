// Builds the newsletter e-mail from the generated page and text version.
#include "mail/MailBuilder.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>

#include "compose/NewsletterHtml.h"
#include "compose/TextVersion.h"
#include "mail/InlinePictures.h"
#include "mail/MailMessage.h"
#include "mail/MailText.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

MailBuildResult Failed(std::string message) { return MailBuildResult{false, std::move(message)}; }

// A tag made from the time, the page, the text and the subject (FNV-1a, 64 bits, as hex
// digits): the same newsletter at the same time gives the same tag, another one another tag.
std::string ContentTag(const std::tm& time, const std::string& page, const std::string& text,
                       const std::string& subject) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](std::string_view bytes) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xFF) * 1099511628211ull;  // ends each piece, so pieces cannot shift
  };
  char when[64];
  std::snprintf(when, sizeof when, "%d-%d-%d %d:%d:%d", time.tm_year, time.tm_mon, time.tm_mday, time.tm_hour,
                time.tm_min, time.tm_sec);
  add(when);
  add(page);
  add(text);
  add(subject);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(hash));
  return hex;
}

// The part of a mail address after "@", for the Message-ID.
std::string DomainOf(const std::string& address) { return address.substr(address.rfind('@') + 1); }

}  // namespace

namespace {

// One plain ASCII address: a local part and a domain with a dot, nothing a header would have
// to quote or could read as a second address.
bool IsPlainAddress(const std::string& address) {
  const std::size_t at = address.find('@');
  bool plain = at != std::string::npos && at > 0 && address.find('@', at + 1) == std::string::npos &&
               address.find('.', at + 2) != std::string::npos && address.back() != '.';
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos) plain = false;
  }
  return plain;
}

}  // namespace

std::string MailSenderAddress(const ComposeInput& input) {
  if (const std::string own = Trim(input.senderAddress); IsPlainAddress(own)) return own;
  std::string address = Trim(input.design.contactAddress);
  if (LowerAscii(address.substr(0, 7)) == "mailto:") address = Trim(address.substr(7));
  address = address.substr(0, address.find('?'));
  return IsPlainAddress(address) ? address : std::string(kUnknownSender);
}


MailContentResult BuildMailContent(const ComposeInput& input, const std::optional<std::tm>& messageTime) {
  MailContentResult result;
  auto failed = [&result](std::string message) -> MailContentResult {
    result.problem = std::move(message);
    return std::move(result);
  };
  // A page or text version that cannot be made stops the build: going on with the files of
  // an earlier build would mail an old newsletter.
  const fs::path pageFile = input.tempDir / "preview1.html";
  PictureCopyRules pictureRules;
  pictureRules.maxBytes = kMaxMailPictureBytes;
  pictureRules.tooLargeNote = MailPictureLimitNote();
  if (std::string error = BuildNewsletterHtml(input, pageFile, Durability::WorkingCopy, pictureRules);
      !error.empty()) {
    return failed("The newsletter page could not be made: " + error);
  }
  std::optional<std::string> page = ReadFileBytes(pageFile);
  if (!page) return failed("The newsletter page " + pageFile.string() + " could not be read.");

  if (std::string error = BuildTextVersion(input); !error.empty()) {
    return failed("The text version could not be made: " + error);
  }
  const fs::path textFile = input.tempDir / "preview1.txt";
  std::optional<std::string> text = ReadFileBytes(textFile);
  if (!text) return failed("The text version " + textFile.string() + " could not be read.");

  MailContent& content = result.content;
  content.subject = MailSubject(input.design.subject);
  content.plainText = PlainTextAlternative(*text);
  content.from = MailSenderAddress(input);
  if (messageTime) {
    content.date = messageTime;
    content.boundaryTag = ContentTag(*messageTime, *page, content.plainText, content.subject);
  }
  content.messageId =
      (content.boundaryTag.empty() ? RandomIdTag() + RandomIdTag() : content.boundaryTag) + ".newsletter@" +
      DomainOf(content.from);
  if (input.externalPictures) {
    // The pictures are on the web: nothing is embedded or fetched, the addresses stay.
    content.html = std::move(*page);
  } else {
    PageWithPictures embedded = EmbedLocalPictures(std::move(*page), input.tempDir, content.boundaryTag);
    if (!embedded.problem.empty()) return failed(embedded.problem);
    content.html = std::move(embedded.html);
    content.pictures = std::move(embedded.pictures);
  }
  return result;
}

MailBuildResult BuildMailFile(const ComposeInput& input, const fs::path& output,
                              const std::optional<std::tm>& messageTime) {
  MailContentResult built = BuildMailContent(input, messageTime);
  if (!built.problem.empty()) return Failed(std::move(built.problem));
  std::string message;
  try {
    message = ComposeMailMessage(built.content);
  } catch (const std::exception& error) {
    return Failed(std::string("The e-mail could not be composed: ") + error.what());
  }
  if (std::string error = WriteFileAtomically(output, message); !error.empty()) {
    return Failed("The e-mail file could not be written: " + error);
  }
  return MailBuildResult{true, {}};
}

}  // namespace brevora
