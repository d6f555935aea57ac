// Text that goes into or comes out of a mail header: subjects and display names made safe to
// write (valid UTF-8, one line), and the test whether an address is a real mailbox address.
#pragma once

#include <string>
#include <string_view>

namespace brevora {

// text as valid UTF-8: bytes that are not UTF-8 are read as Windows-1252, the one reading
// every byte has, so that the same bytes always give the same text.
std::string AsUtf8(std::string_view text);

// A subject or display name for one header line: valid UTF-8 (as AsUtf8), line breaks, tabs
// and other control characters turned into blanks, runs of blanks made one, no blanks at
// either end.
std::string OneLineHeaderText(std::string_view text);

// A subject as mail readers show it: valid UTF-8 (as AsUtf8), unfolded (a line break before
// a blank goes, any other becomes a blank), other control characters blanks, no blanks at the
// start. Blanks inside and at the end stay as the sender wrote them.
std::string SubjectLine(std::string_view text);

// Whether address is an addr-spec a mail reader accepts as a mailbox: "local@domain", no
// blanks, controls or brackets, a domain of dot-separated labels.
bool IsMailboxAddress(std::string_view address);

}  // namespace brevora
