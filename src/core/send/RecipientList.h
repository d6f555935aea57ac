// The recipients of a list send: read from a CSV file as spreadsheet programs write it, or
// from a vCard file of an address book, and marked where they must not be mailed (an address
// that is not one, the second and later copies of an address, the sender's suppression list).
// Every text here is UTF-8.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brevora {

struct Recipient {
  std::string address;
  std::string salutation;  // "Sehr geehrte Frau", may be empty
  std::string name;        // "Muster", may be empty
  int line = 0;            // line of the CSV file (from 1) or card number, for the user
};

enum class RecipientMark {
  Ok,
  Invalid,     // not a mail address this program can send to
  Duplicate,   // the same address (letter case ignored) stands earlier in the list
  Suppressed,  // on the sender's suppression list (the person unsubscribed)
};

// Which column holds what; -1 for none.
struct CsvColumns {
  int address = -1;
  int salutation = -1;
  int name = -1;
};

struct CsvTable {
  std::vector<std::string> header;             // the first line's cells
  std::vector<std::vector<std::string>> rows;  // the later lines' cells
  std::vector<int> rowLines;                   // line number of each row in the file
  char separator = ';';
  std::string encoding;                        // "UTF-8" or "Windows-1252"
  CsvColumns columns;                          // as the header names them
};

enum class ListProblem { None, Unreadable, TooLarge, NoAddressColumn, NoCard };

struct RecipientImport {
  std::vector<Recipient> recipients;
  ListProblem kind = ListProblem::None;
  std::string problem;  // English; set when nothing could be read
  // A CSV file's table, from which other columns can be chosen (RecipientsFromTable), also
  // when no column is named as an address; empty for a vCard file.
  CsvTable table;
};

// The bytes as UTF-8: without its byte-order mark when it has one; as is when they are valid
// UTF-8; else read as Windows-1252, as spreadsheet programs on Windows save CSV files.
// encoding receives the name of what was found.
std::string TextAsUtf8(std::string_view bytes, std::string* encoding = nullptr);

// Reads CSV text: the separator (";", "," or tab) is the one the first line uses most
// outside quotes; quoted cells may hold separators, doubled quotes and line breaks. The
// columns are found by their names in the first line, case ignored: E-Mail, Email, Mail or
// Adresse; Anrede or Salutation; Name.
CsvTable ReadCsvTable(std::string_view bytes);

// The recipients of a table with the columns chosen.
RecipientImport RecipientsFromTable(const CsvTable& table, const CsvColumns& columns);

// A vCard file (versions 2.1, 3.0, 4.0): per card its first e-mail address, the honorific
// prefix of N as salutation, the family name of N as name (FN when N has none).
RecipientImport ReadVCards(std::string_view bytes);

// A CSV or vCard file, told apart by its content. A CSV file's recipients come from the
// columns its header names.
RecipientImport ReadRecipientFile(const std::filesystem::path& file);

// True when address is one mailbox that goes through SMTP as it stands: ASCII letters, digits
// and the permitted signs before the "@", a domain of at least two labels after it.
bool IsSendableAddress(std::string_view address);

// The address as compared for duplicates and the suppression list.
std::string AddressKey(std::string_view address);

// One mark per recipient, in list order. suppressed holds AddressKey values.
std::vector<RecipientMark> MarkRecipients(const std::vector<Recipient>& recipients,
                                          const std::set<std::string>& suppressed);

// Counts of a marked list, for the window and the command line.
struct MarkCounts {
  std::size_t ok = 0, invalid = 0, duplicate = 0, suppressed = 0;
};
MarkCounts CountMarks(const std::vector<RecipientMark>& marks);

// Removes control characters (line breaks included) and blanks at either end: no recipient
// field can carry a line break into a header or a page.
std::string CleanField(std::string_view text);

}  // namespace brevora
