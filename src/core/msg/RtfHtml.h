// HTML carried inside RTF (MS-OXRTFEX), as Outlook stores the HTML of drafts: writing an HTML
// document as encapsulating RTF, and getting the original HTML (or plain text) back out of
// RTF that Outlook or another program wrote.
#pragma once

#include <string>
#include <string_view>

namespace brevora {

// RTF that encapsulates htmlUtf8 (\fromhtml1): the markup in {\*\htmltag} groups, the text as
// RTF text, so that RTF readers show the text and de-encapsulation returns the HTML unchanged.
std::string EncapsulateHtmlInRtf(std::string_view htmlUtf8);

enum class RtfContentKind { None, Html, Text };

struct DeEncapsulatedRtf {
  RtfContentKind kind = RtfContentKind::None;  // None: ordinary RTF, nothing encapsulated
  std::string utf8;                            // the HTML or text, UTF-8
  std::string error;                           // set when the RTF is unusable
};

// Extracts the encapsulated HTML (\fromhtml1) or plain text (\fromtext) from rtf.
DeEncapsulatedRtf DeEncapsulateRtf(std::string_view rtf);

// Rewrites the charset that an HTML document declares in its <meta> tags to charset, so that
// HTML moved to another encoding still describes itself correctly.
std::string ReplaceHtmlCharsetDeclaration(std::string_view html, std::string_view charset);

}  // namespace brevora
