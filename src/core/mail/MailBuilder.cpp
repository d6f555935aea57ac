// Builds the newsletter e-mail from the generated page and text version.
#include "mail/MailBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>

#include "compose/NewsletterHtml.h"
#include "compose/TextVersion.h"
#include "mail/InlinePictures.h"
#include "mail/MailMessage.h"
#include "mail/MailText.h"
#include "msg/HeaderText.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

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

// A mailbox address in plain ASCII whose domain has a dot: nothing a header would have to
// encode or quote, nothing that could read as a second address.
bool IsPlainAddress(const std::string& address) {
  const bool ascii = std::all_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii && IsMailboxAddress(address) && address.find('.', address.rfind('@')) != std::string::npos;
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
  auto failed = [&result](Failure failure) -> MailContentResult {
    result.outcome = std::move(failure);
    return std::move(result);
  };
  // A page or text version that cannot be made stops the build: going on with the files of
  // an earlier build would mail an old newsletter.
  const fs::path pageFile = input.tempDir / "preview1.html";
  PictureCopyRules pictureRules;
  pictureRules.maxBytes = kMaxMailPictureBytes;
  pictureRules.limitMegabytes = kMaxMailPictureMegabytes;
  if (Outcome made = BuildNewsletterHtml(input, pageFile, Durability::WorkingCopy, pictureRules); !made)
    return failed(made.takeFailure().During(FailureStep::MailPage));
  std::optional<std::string> page = ReadFileBytes(pageFile);
  if (!page) return failed(Failure::Of(FailureKind::PageUnreadable, pageFile.string()));

  if (Outcome made = BuildTextVersion(input); !made) return failed(made.takeFailure().During(FailureStep::MailText));
  const fs::path textFile = input.tempDir / "preview1.txt";
  std::optional<std::string> text = ReadFileBytes(textFile);
  if (!text) return failed(Failure::Of(FailureKind::TextUnreadable, textFile.string()));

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
    if (!embedded.problem) return failed(embedded.problem.takeFailure());
    content.html = std::move(embedded.html);
    content.pictures = std::move(embedded.pictures);
  }
  return result;
}

Outcome BuildMailFile(const ComposeInput& input, const fs::path& output, const std::optional<std::tm>& messageTime) {
  MailContentResult built = BuildMailContent(input, messageTime);
  if (!built.outcome) return built.outcome;
  std::string message;
  try {
    message = ComposeMailMessage(built.content);
  } catch (const std::exception& error) {
    Failure notComposed = Failure::Of(FailureKind::MailNotComposed, output.string());
    notComposed.detail = error.what();
    return notComposed;
  }
  if (Outcome written = WriteFileAtomically(output, message); !written)
    return written.takeFailure().During(FailureStep::MailWrite);
  return {};
}

}  // namespace brevora
