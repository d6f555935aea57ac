// The captions of the block list.
#include "document/NewsletterDocument.h"

namespace brevora {

std::string BlockCaption(int n, const std::string& headline) {
  // Colon and two blanks; "Meldung" is the same word in both interface languages.
  return "Meldung" + std::to_string(n) + ":  " + headline;
}

std::string NewBlockCaption(Language language) {
  return language == Language::German ? "Neue  Meldung:" : "New Message:";
}

}  // namespace brevora
