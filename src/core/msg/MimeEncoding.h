// The encodings of MIME text that GMime gets wrong in ways mail readers notice: RFC 2047
// encoded words in headers (written and read) and quoted-printable bodies. One home for the
// converter and the newsletter builder alike.
#pragma once

#include <gmime/gmime.h>

#include <string>
#include <string_view>

namespace brevora {

// text (UTF-8, one line) as UTF-8 Q-encoded words throughout, for a header value that every
// reader decodes to the same text: each word ends at a whole character and is short enough
// for a 76-character line, the words folded with "\n ". The result starts with the blank
// after the colon.
std::string EncodedWords(std::string_view utf8);

// Sets the subject of message to utf8 so that it reads back unchanged: printable ASCII
// without anything like an encoded word ("=?") and without a blank at its end as it stands,
// anything else as EncodedWords.
void SetMessageSubject(GMimeMessage* message, const std::string& utf8);

// Display names and file names that hold something like an encoded word ("=?") are written
// encoded themselves, so that readers show them as they are and do not decode them: the
// names of message's address headers as UTF-8 encoded words, the file name parameters of
// part in the RFC 2231 form.
void EncodeLookAlikeNames(GMimeMessage* message);
void EncodeLookAlikeFileNames(GMimeObject* part);

// A raw header value made so that GMime reads it as other mail readers do:
// - neighbouring encoded words (separated by white space or nothing) decode each on its own:
//   GMime joins their payloads before decoding, so that the "=" padding of the first ends
//   the text. Runs in one charset become one word of their joined bytes, which keeps a
//   character split between two words whole.
// - 8-bit bytes are decided for the whole value: valid UTF-8 stays, anything else is read as
//   Windows-1252 (GMime decides word by word and mixes the two).
// Returns raw unchanged when nothing needs doing.
std::string ReadableHeaderValue(std::string_view raw);

// Applies ReadableHeaderValue to every header of object and, for a multipart or an attached
// message, of everything inside it.
void MakeHeadersReadable(GMimeObject* object);

// bytes as quoted-printable text with CR LF line ends and no line over 76 characters
// (RFC 2045): line breaks of the text stay line breaks, blanks at a line's end and a lone CR
// are encoded.
std::string QuotedPrintable(std::string_view bytes);

}  // namespace brevora
