// Recipient lists as spreadsheets and address books write them, and the marks that keep
// addresses from being mailed.
#include <gtest/gtest.h>

#include "send/RecipientList.h"

namespace brevora {
namespace {

// One table as some program might export it, with the separator and encoding name ReadCsvTable
// should detect; what labels the trace.
struct CsvCase {
  const char* what;
  std::string bytes;
  char separator;
  const char* encoding;
};

// Each form has a header row and one data row, with column names differing in language, case and
// order. Each must still map to address, salutation and name, and the name must end up in UTF-8
// whatever the file's encoding.
TEST(RecipientList, CsvSeparatorEncodingAndColumnsAreFoundInEveryForm) {
  const std::vector<CsvCase> cases = {
      {"semicolon, UTF-8 with BOM", "\xEF\xBB\xBF" "E-Mail;Anrede;Name\r\nm@example.com;Frau;M\xC3\xBCller\r\n", ';',
       "UTF-8"},
      {"comma, UTF-8, other names and case", "salutation,NAME,email\nFrau,M\xC3\xBCller,m@example.com\n", ',', "UTF-8"},
      {"tab, Windows-1252", "Adresse\tAnrede\tName\r\nm@example.com\tFrau\tM\xFCller\r\n", '\t', "Windows-1252"},
      {"semicolon, Windows-1252, Mail, quoted", "Name;MAIL;Anrede\r\n\"M\xFCller\";\"m@example.com\";Frau", ';',
       "Windows-1252"},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvTable table = ReadCsvTable(c.bytes);
    EXPECT_EQ(table.separator, c.separator);
    EXPECT_EQ(table.encoding, c.encoding);
    // The detected columns are passed straight back, so the mapping is ReadCsvTable's own guess.
    const RecipientImport import = RecipientsFromTable(table, table.columns);
    // ASSERT stops the case before recipients[0] is read on an empty import.
    ASSERT_TRUE(import.problem.empty()) << import.problem;
    ASSERT_EQ(import.recipients.size(), 1u);
    EXPECT_EQ(import.recipients[0].address, "m@example.com");
    EXPECT_EQ(import.recipients[0].salutation, "Frau");
    EXPECT_EQ(import.recipients[0].name, "M\xC3\xBCller");
  }
}

// A file that says it is UTF-8 but holds a stray byte: the byte becomes U+FFFD, the rest is
// kept, and no broken sequence reaches a recipient's name.
TEST(RecipientList, AStrayByteInAUtf8FileBecomesAReplacementCharacter) {
  const CsvTable table = ReadCsvTable("\xEF\xBB\xBF" "E-Mail;Name\r\nm@example.com;M\xC3\xBCl\xB8ler\r\n");
  EXPECT_EQ(table.encoding, "UTF-8");
  const RecipientImport import = RecipientsFromTable(table, table.columns);
  ASSERT_EQ(import.recipients.size(), 1u);
  EXPECT_EQ(import.recipients[0].name, "M\xC3\xBCl\xEF\xBF\xBDler");
}

TEST(RecipientList, QuotedCellsKeepSeparatorsQuotesAndLineBreaksAndBlankLinesAreSkipped) {
  const CsvTable table = ReadCsvTable(
      "E-Mail;Name\r\n\"a@example.com\";\"M\xC3\xBCller; \"\"Sohn\"\"\"\r\n\r\n\"b@example.com\";\"zwei\r\nZeilen\"\r\n"
      "c@example.com;C\r\n");
  const RecipientImport import = RecipientsFromTable(table, table.columns);
  ASSERT_EQ(import.recipients.size(), 3u);
  EXPECT_EQ(import.recipients[0].name, "M\xC3\xBCller; \"Sohn\"");
  // A line break inside a name becomes a blank: it must never reach a header.
  EXPECT_EQ(import.recipients[1].name, "zwei  Zeilen");
  EXPECT_EQ(import.recipients[2].line, 6);
}

TEST(RecipientList, ListWithoutAddressColumnSaysSo) {
  const CsvTable table = ReadCsvTable("Vorname;Name\nMax;Muster\n");
  EXPECT_FALSE(RecipientsFromTable(table, table.columns).problem.empty());
  // A column chosen by hand is taken.
  CsvColumns chosen;
  chosen.address = 0;
  // The hand-chosen column is taken without any check that it holds addresses.
  EXPECT_EQ(RecipientsFromTable(table, chosen).recipients.at(0).address, "Max");
}

// The first card takes the salutation from the prefix part of N, the name from its family part,
// and only the first of its two addresses. The second has a quoted-printable, ISO-8859-1 N with a
// soft line break, which comes out as UTF-8. The third has no N, so FN gives the name, and its
// folded EMAIL line is joined again.
TEST(RecipientList, VCardsGiveAddressSalutationAndName) {
  const std::string cards =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller;Anna;;Frau;\r\nFN:Anna M\xC3\xBCller\r\n"
      "item1.EMAIL;TYPE=INTERNET:anna@example.com\r\nEMAIL:zweite@example.com\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Gr=FC=\r\nn;Bernd\r\n"
      "EMAIL;INTERNET:bernd@example.com\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Nur Formatiert\r\nEMAIL:nur@exam\r\n ple.com\r\nEND:VCARD\r\n";
  const RecipientImport import = ReadVCards(cards);
  ASSERT_EQ(import.recipients.size(), 3u);
  EXPECT_EQ(import.recipients[0].address, "anna@example.com");
  EXPECT_EQ(import.recipients[0].salutation, "Frau");
  EXPECT_EQ(import.recipients[0].name, "M\xC3\xBCller");
  EXPECT_EQ(import.recipients[1].name, "Gr\xC3\xBCn");
  EXPECT_EQ(import.recipients[1].address, "bernd@example.com");
  EXPECT_EQ(import.recipients[2].name, "Nur Formatiert");
  EXPECT_EQ(import.recipients[2].address, "nur@example.com");
}

TEST(RecipientList, MarksInvalidDuplicateAndSuppressedAddresses) {
  const std::vector<Recipient> list = {
      {"anna@example.com", "", "", 2},  {"ANNA@Example.com", "", "", 3}, {"kein-at.example.com", "", "", 4},
      {"a b@example.com", "", "", 5},   {"x@localhost", "", "", 6},     {"m\xC3\xBC@example.com", "", "", 7},
      {"weg@example.com", "", "", 8},   {"ok.name+tag@mail.example.de", "", "", 9},
      {"a@example.com\r\nBcc: b@example.com", "", "", 10},
  };
  // The second argument is the suppression list. In order: the repeat of the first address in
  // other case is a duplicate; addresses without @, with a blank, with a bare localhost domain,
  // with a non-ASCII local part or with a line break are invalid; the suppressed one is marked so;
  // a plus tag with a subdomain is accepted.
  const std::vector<RecipientMark> marks = MarkRecipients(list, {"weg@example.com"});
  const std::vector<RecipientMark> expected = {
      RecipientMark::Ok,      RecipientMark::Duplicate, RecipientMark::Invalid,
      RecipientMark::Invalid, RecipientMark::Invalid,   RecipientMark::Invalid,
      RecipientMark::Suppressed, RecipientMark::Ok,     RecipientMark::Invalid,
  };
  EXPECT_EQ(marks, expected);
  const MarkCounts counts = CountMarks(marks);
  // The nine marks split as 2 ok, 5 invalid, 1 duplicate and 1 suppressed.
  EXPECT_EQ(counts.ok, 2u);
  EXPECT_EQ(counts.invalid, 5u);
}

}  // namespace
}  // namespace brevora
