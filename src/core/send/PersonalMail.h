// Each recipient's own copy of the newsletter: the message is composed once, and per
// recipient only the mail-merge placeholders are filled and the headers written, so that a
// list of ten thousand costs ten thousand small splices instead of ten thousand builds.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mail/MailMessage.h"
#include "send/RecipientList.h"

namespace brevora {

// What the placeholders stand for in one recipient's mail (UTF-8). A recipient without a
// name is greeted with greeting alone ("$ANREDE $NAME" becomes "Guten Tag"); one with a name
// but no salutation gets greeting as salutation.
struct PersonalValues {
  std::string greetingLine;  // for "$ANREDE $NAME"
  std::string salutation;    // for "$ANREDE" alone
  std::string name;          // for "$NAME" alone
};
PersonalValues PersonalValuesOf(const Recipient& recipient, const std::string& greeting);

// Text with its placeholders filled, as the plain text and the subject get them.
std::string FillPlaceholders(std::string_view text, const PersonalValues& values);

// UTF-8 text as it stands in the Windows-1252 page: markup signs escaped, characters the
// code page lacks as numeric references.
std::string HtmlFromUtf8(std::string_view text);

// The sender and how people leave the list.
struct ListMailSettings {
  std::string senderName;     // UTF-8
  std::string senderAddress;
  std::string greeting;       // UTF-8, for recipients without a name
  std::string unsubscribe;    // the template's unsubscribe address (Windows-1252): mailto: or http(s)://
};

// One recipient's message: the headers From, To, Subject, Date, Message-ID, the unsubscribe
// headers, then the newsletter body with the placeholders filled.
class PersonalMailBuilder {
 public:
  // content as the mail builder made it (its draft flag is ignored).
  PersonalMailBuilder(const MailContent& content, ListMailSettings settings);
  ~PersonalMailBuilder();
  PersonalMailBuilder(const PersonalMailBuilder&) = delete;
  PersonalMailBuilder& operator=(const PersonalMailBuilder&) = delete;

  // messageId without angle brackets; date as a point in time, written in local time.
  std::string Build(const Recipient& recipient, const std::string& messageId, std::time_t date) const;

  // The List-Unsubscribe value, or empty when the template names no usable address.
  const std::string& ListUnsubscribe() const { return listUnsubscribe_; }
  bool OneClickUnsubscribe() const { return oneClick_; }

 private:
  // A text cut at its placeholders: the literal pieces and, between them, what stands there.
  enum class Slot { GreetingLine, Salutation, Name };
  struct Cut {
    std::vector<std::string> pieces;  // one more than fills
    std::vector<Slot> fills;
  };
  static Cut CutAtPlaceholders(std::string_view text);
  static std::string Join(const Cut& cut, const std::string& greetingLine, const std::string& salutation,
                          const std::string& name);

  ListMailSettings settings_;
  Cut subject_;  // UTF-8
  Cut text_;     // UTF-8
  Cut html_;     // Windows-1252
  // The composed body around the two encoded parts: before the text, between text and HTML,
  // after the HTML.
  std::string beforeText_, betweenParts_, afterHtml_;
  std::string listUnsubscribe_;
  bool oneClick_ = false;
};

// The domain part of an address, for Message-IDs; "localhost" when there is none.
std::string DomainOf(std::string_view address);

}  // namespace brevora
