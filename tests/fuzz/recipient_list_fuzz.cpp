// Fuzzes the reading of recipient lists, files that come from anywhere: CSV as spreadsheet
// programs write it (encodings, quotes, separators) and vCard files (folded lines,
// quoted-printable, character sets). No field may carry a control character or broken UTF-8
// into a header or a page, and every address marked for sending must be one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRequire.h"
#include "platform/CodePage.h"
#include "send/RecipientList.h"

using brevora::fuzz::Require;

namespace {

bool CleanText(const std::string& text) {
  if (!brevora::IsValidUtf8(text)) return false;
  for (const unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

void CheckImport(const brevora::RecipientImport& import) {
  for (const brevora::Recipient& r : import.recipients) {
    Require(CleanText(r.address));
    Require(CleanText(r.salutation));
    Require(CleanText(r.name));
  }
  const std::vector<brevora::RecipientMark> marks = brevora::MarkRecipients(import.recipients, {});
  Require(marks.size() == import.recipients.size());
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i] == brevora::RecipientMark::Ok) Require(brevora::IsSendableAddress(import.recipients[i].address));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevora;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  Require(IsValidUtf8(TextAsUtf8(bytes)));
  const CsvTable table = ReadCsvTable(bytes);
  Require(table.rows.size() == table.rowLines.size());
  Require(table.separator == ';' || table.separator == ',' || table.separator == '\t');
  CheckImport(RecipientsFromTable(table, table.columns));
  // Columns the user might choose by hand, including none; rows may be shorter than the header.
  const int last = static_cast<int>(table.header.size()) - 1;
  CheckImport(RecipientsFromTable(table, CsvColumns{last, last > 0 ? 0 : -1, -1}));
  CheckImport(ReadVCards(bytes));
  return 0;
}
