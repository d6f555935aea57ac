// Reading recipient lists (CSV and vCard) and marking what must not be mailed.
#include "send/RecipientList.h"

#include <algorithm>
#include <unordered_set>

#include "check/NewsletterCheck.h"
#include "msg/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/TextUtils.h"

namespace brevora {

namespace {

// A recipient list larger than this is no list a person made: refused instead of read.
constexpr std::uintmax_t kMaxListBytes = 256u * 1024 * 1024;

// Trimmed before lowering, so " E-Mail " matches "e-mail".
std::string Lower(std::string_view text) { return LowerAscii(Trim(text)); }

// The first column with a matching name wins each role, and later ones are ignored. Example:
// header "Name;EMail;Anrede" gives address 1, salutation 2, name 0. Roles with no match keep their
// negative default.
CsvColumns ColumnsNamedIn(const std::vector<std::string>& header) {
  CsvColumns columns;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lower(header[i]);
    const int index = static_cast<int>(i);
    if (columns.address < 0 && (name == "e-mail" || name == "email" || name == "mail" || name == "adresse"))
      columns.address = index;
    else if (columns.salutation < 0 && (name == "anrede" || name == "salutation"))
      columns.salutation = index;
    else if (columns.name < 0 && name == "name")
      columns.name = index;
  }
  return columns;
}

// The separator that the first line uses most outside quotes; ";" when it uses none.
char DetectSeparator(std::string_view text) {
  // Every quote flips the state, so a doubled quote flips it twice. Ties go to ";": "a,b;c" gives
  // ';', while "a\tb,c" gives ',', because tabs must beat both other counts.
  std::size_t semicolons = 0, commas = 0, tabs = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    semicolons += c == ';';
    commas += c == ',';
    tabs += c == '\t';
  }
  if (tabs > semicolons && tabs > commas) return '\t';
  if (commas > semicolons) return ',';
  return ';';
}

std::string CellAt(const std::vector<std::string>& row, int column) {
  // A negative column or a row too short gives an empty field, so missing optional columns read as
  // empty.
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
  return CleanField(row[static_cast<std::size_t>(column)]);
}

// A vCard content line split into its name (upper case, without group), parameters and value.
struct CardLine {
  std::string name;
  std::string params;  // upper case, as written after the name
  std::string value;
};

CardLine SplitCardLine(const std::string& line) {
  CardLine result;
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return result;
  std::string head = line.substr(0, colon);
  result.value = line.substr(colon + 1);
  const std::size_t semicolon = head.find(';');
  std::string name = head.substr(0, semicolon);
  if (semicolon != std::string::npos) result.params = UpperAscii(head.substr(semicolon));
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(dot + 1);
  result.name = UpperAscii(name);
  return result;
}

// The vCard's own decoder: the list window reads cards without loading the mail library.
std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "=" for which HexByte gives no byte is copied as it stands. Example: "A=20B" becomes "A
    // B".
    const std::optional<unsigned char> byte = text[i] == '=' ? HexByte(text, i + 1) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : text[i];
    if (byte) i += 2;
  }
  return out;
}

// The value of a vCard line as UTF-8: quoted-printable and a CHARSET of version 2.1 undone.
std::string CardValue(const CardLine& line) {
  std::string value = line.value;
  // Quoted-printable is undone first, so the charset conversion works on the decoded bytes.
  if (Contains(line.params, "QUOTED-PRINTABLE")) value = DecodeQuotedPrintable(value);
  const std::size_t charset = line.params.find("CHARSET=");
  if (charset != std::string::npos) {
    // 8 is the length of "CHARSET=". The charset name runs to the next ';' or ':'. A declared
    // UTF-8 falls through to TextAsUtf8, which still repairs invalid bytes.
    std::string name = line.params.substr(charset + 8);
    name = name.substr(0, name.find_first_of(";:"));
    if (Lower(name) != "utf-8") return DecodeToUtf8(value, Lower(name)).utf8;
  }
  return TextAsUtf8(value);
}

// The components of a structured value (N), with the backslash escapes undone.
std::vector<std::string> CardComponents(const std::string& value) {
  // parts starts with one element, so parts[0] exists even for an empty value, and the reader
  // relies on that. "\n" or "\N" becomes a blank, any other escaped character is kept literally,
  // and a lone backslash at the end stays. Example: "Meier;Anna;;Dr." gives ["Meier", "Anna", "",
  // "Dr."].
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      parts.back() += (next == 'n' || next == 'N') ? ' ' : next;
    } else if (value[i] == ';') {
      parts.emplace_back();
    } else {
      parts.back() += value[i];
    }
  }
  return parts;
}

}  // namespace

std::string TextAsUtf8(std::string_view bytes, std::string* encoding) {
  // Also after a repair the encoding is reported as UTF-8.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    if (encoding) *encoding = "UTF-8";
    const std::string_view body = bytes.substr(3);
    if (IsValidUtf8(body)) return std::string(body);
    // A byte that is no UTF-8 in a file that says it is one: U+FFFD, as any reader shows it,
    // so that no broken sequence reaches a header or the page.
    return DecodeToUtf8(body, "utf-8").utf8;
  }
  // Without a byte order mark, text that is valid UTF-8 is taken as is (plain ASCII included);
  // anything else is read as Windows-1252.
  if (IsValidUtf8(bytes)) {
    if (encoding) *encoding = "UTF-8";
    return std::string(bytes);
  }
  if (encoding) *encoding = "Windows-1252";
  return DecodeToUtf8(bytes, "windows-1252").utf8;
}

CsvTable ReadCsvTable(std::string_view bytes) {
  CsvTable table;
  const std::string text = TextAsUtf8(bytes, &table.encoding);
  // The separator is detected on the converted text, from its first line.
  table.separator = DetectSeparator(text);

  std::vector<std::string> row(1);
  bool quoted = false;
  bool first = true;
  int line = 1;
  int rowLine = 1;
  auto endRow = [&] {
    // Only a row of one cell that is all blanks counts as blank. A row such as ";;" has several
    // cells and is kept.
    const bool blank = row.size() == 1 && Trim(row[0]).empty();
    // The first row always becomes the header, even when it is blank.
    if (first) {
      table.header = std::move(row);
      first = false;
    } else if (!blank) {
      table.rows.push_back(std::move(row));
      table.rowLines.push_back(rowLine);
    }
    row.assign(1, std::string());
    rowLine = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote gives one literal quote.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        row.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        row.back() += c;
      }
    } else if (c == '"') {
      // A quote opens quoting anywhere in a cell, not only at its start, and is itself dropped.
      quoted = true;
    } else if (c == table.separator) {
      row.emplace_back();
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one break, and a lone CR also ends a row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      endRow();
    } else {
      row.back() += c;
    }
  }
  // Takes the last record when the file doesn't end in a line break. A lone empty cell is skipped,
  // and a lone all-blank cell is dropped by endRow.
  if (!(row.size() == 1 && row[0].empty())) endRow();
  table.columns = ColumnsNamedIn(table.header);
  return table;
}

RecipientImport RecipientsFromTable(const CsvTable& table, const CsvColumns& columns) {
  RecipientImport result;
  // The rows' addresses aren't checked here; MarkRecipients marks them later.
  if (columns.address < 0) {
    result.kind = ListProblem::NoAddressColumn;
    result.problem = "The list has no column named E-Mail, Email, Mail or Adresse.";
    return result;
  }
  result.recipients.reserve(table.rows.size());
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    // rowLines runs parallel to rows, so each recipient keeps the file line where its record
    // began.
    result.recipients.push_back(Recipient{CellAt(row, columns.address), CellAt(row, columns.salutation),
                                          CellAt(row, columns.name), table.rowLines[i]});
  }
  return result;
}

RecipientImport ReadVCards(std::string_view bytes) {
  RecipientImport result;
  // Only the byte order mark is removed; each value is brought to UTF-8 later by CardValue.
  const std::string text = std::string(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes);
  // Unfolded lines: a line that starts with a blank continues the one before it; a
  // quoted-printable line that ends with "=" continues on the next.
  std::vector<std::string> lines;
  for (const std::string_view raw : SplitLineViews(text)) {
    // A folded line loses its one leading blank. A soft break joins only when the text before the
    // first colon names QUOTED-PRINTABLE. Example: "NOTE;ENCODING=QUOTED-PRINTABLE:ab=" followed
    // by "cd" gives "…:abcd".
    if (!lines.empty() && !raw.empty() && (raw[0] == ' ' || raw[0] == '\t')) {
      lines.back() += raw.substr(1);
    } else if (!lines.empty() && !lines.back().empty() && lines.back().back() == '=' &&
               Contains(UpperAscii(lines.back().substr(0, lines.back().find(':'))), "QUOTED-PRINTABLE")) {
      lines.back().pop_back();
      lines.back() += raw;
    } else {
      lines.emplace_back(raw);
    }
  }
  Recipient card;
  bool inCard = false;
  int number = 0;
  std::string formattedName;
  for (const std::string& raw : lines) {
    const CardLine line = SplitCardLine(raw);
    // Recipient.line counts cards, not file lines: the third card gets 3.
    if (line.name == "BEGIN" && UpperAscii(Trim(line.value)) == "VCARD") {
      card = Recipient{};
      card.line = ++number;
      formattedName.clear();
      inCard = true;
    } else if (!inCard) {
      continue;
    } else if (line.name == "END") {
      // FN is used only when N gave no name. A card without EMAIL is still added with an empty
      // address, which MarkRecipients marks Invalid.
      if (card.name.empty()) card.name = CleanField(formattedName);
      result.recipients.push_back(card);
      inCard = false;
    } else if (line.name == "EMAIL" && card.address.empty()) {
      card.address = CleanField(CardValue(line));
    } else if (line.name == "N") {
      const std::vector<std::string> parts = CardComponents(CardValue(line));
      // Component 0 becomes the name, and component 3, when present, the salutation.
      card.name = CleanField(parts[0]);
      if (parts.size() > 3) card.salutation = CleanField(parts[3]);
    } else if (line.name == "FN") {
      // FN is split too, so its escapes are undone, but only the text up to its first unescaped
      // ';' is kept.
      formattedName = CardComponents(CardValue(line))[0];
    }
  }
  // A card whose END never comes isn't added, so a file of unfinished cards also counts as holding
  // none.
  if (result.recipients.empty()) {
    result.kind = ListProblem::NoCard;
    result.problem = "The file holds no vCard.";
  }
  return result;
}

RecipientImport ReadRecipientFile(const std::filesystem::path& file) {
  const LimitedRead read = ReadRegularFile(file, kMaxListBytes);
  if (!read) {
    RecipientImport failed;
    failed.kind = read.problem == ReadProblem::TooLarge ? ListProblem::TooLarge : ListProblem::Unreadable;
    failed.problem = "The list " + file.string() +
                     (read.problem == ReadProblem::TooLarge ? " is too large." : " could not be read.");
    return failed;
  }
  const std::string_view bytes = read.bytes;
  // Looks at up to 64 bytes after any byte order mark, trimmed and in upper case. Only a start of
  // "BEGIN:VCARD" reads the file as vCards; anything else goes as CSV.
  const std::string start = UpperAscii(Trim(bytes.substr(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0, 64)));
  if (start.rfind("BEGIN:VCARD", 0) == 0) return ReadVCards(bytes);
  CsvTable table = ReadCsvTable(bytes);
  RecipientImport result = RecipientsFromTable(table, table.columns);
  // The parsed table goes with the result, also when no address column was found.
  result.table = std::move(table);
  return result;
}

bool IsSendableAddress(std::string_view address) {
  // One plain ASCII mailbox within SMTP's lengths: what the check accepts as a mail address,
  // but never a list, a "mailto:" with parameters or an encoded sign.
  const std::size_t at = address.rfind('@');
  // at > 64 refuses a local part longer than 64 characters, and the whole address may hold at most
  // 254.
  if (at == std::string_view::npos || at > 64 || address.size() > 254) return false;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == ',' || c == '%' || c == '?' || c == ':') return false;
  }
  const std::string_view domain = address.substr(at + 1);
  // Walks the dot-separated labels of the domain, each at most 63 characters. start <= size lets
  // the last label be checked too. An empty label passes here and is left to IsMailAddress.
  for (std::size_t start = 0; start <= domain.size();) {
    const std::size_t dot = std::min(domain.find('.', start), domain.size());
    if (dot - start > 63) return false;
    start = dot + 1;
  }
  return IsMailAddress(address);
}

std::string AddressKey(std::string_view address) { return LowerAscii(Trim(address)); }

std::vector<RecipientMark> MarkRecipients(const std::vector<Recipient>& recipients,
                                          const std::set<std::string>& suppressed) {
  std::vector<RecipientMark> marks;
  marks.reserve(recipients.size());
  std::unordered_set<std::string> seen;
  seen.reserve(recipients.size());
  for (const Recipient& recipient : recipients) {
    const std::string key = AddressKey(recipient.address);
    if (!IsSendableAddress(recipient.address))
      marks.push_back(RecipientMark::Invalid);
    else if (!seen.insert(key).second)
      marks.push_back(RecipientMark::Duplicate);
    else if (suppressed.count(key))
      marks.push_back(RecipientMark::Suppressed);
    else
      marks.push_back(RecipientMark::Ok);
  }
  return marks;
}

// Each mark counts once, so the four counts add up to marks.size().
MarkCounts CountMarks(const std::vector<RecipientMark>& marks) {
  MarkCounts counts;
  for (RecipientMark mark : marks) {
    switch (mark) {
      case RecipientMark::Ok: ++counts.ok; break;
      case RecipientMark::Invalid: ++counts.invalid; break;
      case RecipientMark::Duplicate: ++counts.duplicate; break;
      case RecipientMark::Suppressed: ++counts.suppressed; break;
    }
  }
  return counts;
}

std::string CleanField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // C0 controls (tab, CR and LF among them) and DEL become a blank. Bytes C2 80 to C2 9F are the
    // UTF-8 form of the C1 range. Blanks are not merged: "a\r\nb" becomes "a  b".
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += ' ';  // a C1 control character (NEL among them)
      ++i;
    } else if (c == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out += ' ';  // the Unicode line and paragraph separators
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  // Trimming comes after the replacement, so "\tAnna\n" becomes "Anna".
  return Trim(out);
}

}  // namespace brevora
