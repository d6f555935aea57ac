// Names and contents of the export files: extension tests on the file name's ending, the
// kind of e-mail file a chosen name asks for, the text export and the pictures copied for
// upload.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "compose/ComposeInput.h"
#include "platform/Failure.h"

namespace brevora {

// True when the file name ends with extension (".msg"), letter case ignored. A folder named
// "x.msg" does not count.
bool HasExtension(const std::filesystem::path& path, std::string_view extension);

// path with extension appended unless it already ends with it (case ignored).
std::filesystem::path WithExtension(const std::filesystem::path& path, std::string_view extension);

enum class MailFileKind { Eml, Msg };

// The kind of e-mail file written for a name chosen in the e-mail export: an Outlook message
// when Outlook integration is on and the name ends with ".msg"; otherwise an .eml file.
MailFileKind MailExportKind(const std::filesystem::path& chosen, bool integrationOn);

// The file an e-mail export writes for a chosen name: ".eml" appended to a name that is not
// an Outlook message and has no ".eml" ending.
std::filesystem::path MailExportPath(const std::filesystem::path& chosen, bool integrationOn);

// The text export: the text version without its second line (Titel1), written atomically
// to output; empty or why it failed.
Outcome WriteTextExport(const ComposeInput& input, const std::filesystem::path& output);

struct PictureExport {
  std::vector<std::string> copied;  // file names now in the folder, in newsletter order, once each
  std::vector<std::string> failed;  // names of the pictures that could not be copied
};

// Copies the pictures the newsletter page shows into folder (the header picture, the news
// separators, each block's picture and the imprint separator), each distinct picture once
// under the name the page gives it. Only real picture files are copied (JPEG, PNG, GIF); an
// earlier picture copy of the same name is replaced.
PictureExport ExportPictures(const ComposeInput& input, const std::filesystem::path& folder);

}  // namespace brevora
