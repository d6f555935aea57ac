// The parts of the send journal's records that need no database: names, job keys,
// fingerprints and the summary as CSV.
#include <cstdio>

#include "platform/TextUtils.h"
#include "send/SendJournal.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

// Quoted only when holding ';', a quote or a line break; inner quotes are doubled, so a"b becomes
// "a""b".
std::string CsvCell(const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  return "\"" + ReplaceAll(text, "\"", "\"\"") + "\"";
}

}  // namespace

const char* RecipientStateName(RecipientState state) {
  switch (state) {
    case RecipientState::Pending: return "pending";
    case RecipientState::Sending: return "sending";
    case RecipientState::Sent: return "sent";
    case RecipientState::Failed: return "failed";
    case RecipientState::Skipped: return "skipped";
  }
  // Reached only for a value outside the five named states.
  return "?";
}

fs::path JournalFile(const fs::path& dataFolder) { return dataFolder / "send-journal.sqlite"; }

fs::path JobKeyPath(const fs::path& file) {
  std::error_code ignored;
  // Errors are ignored; weakly_canonical resolves the existing part of the path, so different
  // spellings of one file give one key, and an empty result falls back to the path as given.
  const fs::path canonical = fs::weakly_canonical(fs::absolute(file, ignored), ignored);
  return canonical.empty() ? file : canonical;
}

std::string JobKey(const fs::path& templateFile, const fs::path& listFile, const std::string& senderAddress,
                   const std::string& server, const std::string& user) {
  // Five newline-separated fields; the server is lowercased and the user stays case-sensitive, the
  // same folding SameJobAccount compares with.
  return JobKeyPath(templateFile).string() + "\n" + JobKeyPath(listFile).string() + "\n" + AddressKey(senderAddress) +
         "\n" + LowerAscii(server) + "\n" + user;
}

JobKeyParts SplitJobKey(const std::string& key) {
  // Five lines; the last (the user) takes whatever follows.
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Example: "a\nb" yields "a", then "b" with start past the end, so the loop stops; the fifth
  // field is empty and resize pads to a, b, "", "", "".
  while (fields.size() < 4 && start <= key.size()) {
    const std::size_t end = std::min(key.find('\n', start), key.size());
    fields.push_back(key.substr(start, end - start));
    start = end + 1;
  }
  fields.push_back(start <= key.size() ? key.substr(start) : std::string());
  fields.resize(5);
  return JobKeyParts{fields[0], fields[1], fields[2], fields[3], fields[4]};
}

bool SameJobAccount(const JobKeyParts& key, const std::string& senderAddress, const std::string& server,
                    const std::string& user) {
  return key.sender == AddressKey(senderAddress) && key.server == LowerAscii(server) && key.user == user;
}

std::string ContentHash(std::string_view bytes) {
  // Each byte is XORed in and the 64-bit product wraps; the result prints as 16 lowercase hex
  // digits, and empty input gives the starting value.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

std::string SummaryCsv(const std::vector<JournalRow>& rows) {
  std::string csv = "\xEF\xBB\xBF" "E-Mail;Anrede;Name;Status;Versuche;Zeit;Antwort des Servers\r\n";
  for (const JournalRow& row : rows) {
    char when[32] = "";
    // A time of 0 or less leaves the Zeit cell empty; otherwise it is local time.
    if (row.time > 0) {
      std::tm local{};
      localtime_r(&row.time, &local);
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    }
    csv += CsvCell(row.recipient.address) + ";" + CsvCell(row.recipient.salutation) + ";" +
           CsvCell(row.recipient.name) + ";" + RecipientStateName(row.state) + ";" + std::to_string(row.attempts) +
           ";" + when + ";" + CsvCell(row.reply) + "\r\n";
  }
  return csv;
}

}  // namespace brevora
