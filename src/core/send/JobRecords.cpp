// The parts of the send journal's records that need no database: names, job keys,
// fingerprints and the summary as CSV.
#include <cstdio>

#include "platform/TextUtils.h"
#include "send/SendJournal.h"

namespace brevora {

namespace fs = std::filesystem;

namespace {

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
  return "?";
}

fs::path JournalFile(const fs::path& dataFolder) { return dataFolder / "send-journal.sqlite"; }

std::string JobKey(const fs::path& templateFile, const fs::path& listFile, const std::string& senderAddress,
                   const std::string& server, const std::string& user) {
  std::error_code ignored;
  auto full = [&ignored](const fs::path& p) {
    const fs::path canonical = fs::weakly_canonical(fs::absolute(p, ignored), ignored);
    return canonical.empty() ? p.string() : canonical.string();
  };
  return full(templateFile) + "\n" + full(listFile) + "\n" + AddressKey(senderAddress) + "\n" + LowerAscii(server) +
         "\n" + user;
}

std::string ContentHash(std::string_view bytes) {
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
