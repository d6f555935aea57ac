// Loads libbrevora_mailweb.so on the first call and calls through its table.
#include "mailweb/MailWeb.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>

#include "common/DialogService.h"
#include "common/ProgramLibrary.h"

namespace brevora::mailweb {

namespace {

// Same context as the QT_TRANSLATE_NOOP marker below, so the marked text finds its translation.
QString Translated(const char* text) { return QCoreApplication::translate("brevora::MailWebLibrary", text); }

// Tells the user once, on the window thread, that a part of the program cannot be used.
void TellMissing(const QString& reason) {
  QCoreApplication* application = QCoreApplication::instance();
  // Without an application object there is no window thread, so the message is dropped.
  if (!application) return;
  const QString text = Translated(QT_TRANSLATE_NOOP("brevora::MailWebLibrary",
                                                    "E-Mail-Dateien, die Prüfung von Adressen und die "
                                                    "Online-Aktualisierung gehen erst wieder, wenn Brevora neu "
                                                    "installiert ist.\n%1"))
                           .arg(reason);
  // Queued to the application's thread, so the first load may happen on any thread; the message
  // box is still shown on the window thread.
  QMetaObject::invokeMethod(
      application,
      [text] {
        MessageRequest request;
        request.caption = QStringLiteral("Brevora");
        request.text = text;
        request.icon = MessageIcon::Error;
        Dialogs().message(nullptr, request);
      },
      Qt::QueuedConnection);
}

struct Loaded {
  const MailWebTable* table = nullptr;
  std::string failure;  // why it cannot be used, for the results' reasons
};

// call_once makes the load and the single message happen once, even when threads race. Every later
// call returns the same result, including a failed one.
const Loaded& Library() {
  static Loaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    const LibraryLoad load = LoadProgramLibrary(kMailWebLibrary, kMailWebVersion, sizeof(MailWebTable));
    loaded.table = TableOf<MailWebTable>(load);
    if (!loaded.table) {
      const QString reason = LibraryProblemText(load);
      loaded.failure = reason.toStdString();
      TellMissing(reason);
    }
  });
  return loaded;
}

}  // namespace

Outcome BuildMailFile(const ComposeInput& input, const std::filesystem::path& output) {
  // Each entry point goes through Library(), so the first call of any of them loads the library.
  if (const MailWebTable* t = Library().table) return t->buildMailFile(input, output, std::nullopt);
  return Failure::Text(Library().failure);
}

std::string ConvertEmlToMsg(const std::filesystem::path& eml, const std::filesystem::path& msg) {
  if (const MailWebTable* t = Library().table) return t->convertEmlToMsg(eml, msg);
  return Library().failure;
}

AddressState CheckAddress(const std::string& url, long timeoutMilliseconds, const std::function<bool()>& cancelled) {
  if (const MailWebTable* t = Library().table) return t->checkAddress(url, timeoutMilliseconds, cancelled);
  // Without the library every address is reported as Missing.
  return AddressState::Missing;
}

std::vector<CheckFinding> RequestAddresses(const std::vector<AddressToRequest>& addresses, const RequestOptions& options,
                                           const RequestProgress& progress, const std::atomic<bool>* cancel) {
  if (const MailWebTable* t = Library().table) return t->requestAddresses(addresses, options, progress, cancel);
  // Nothing could be asked: every address is reported as not reached, with the reason.
  std::vector<CheckFinding> findings;
  for (const AddressToRequest& address : addresses) {
    CheckFinding finding;
    // Picture addresses are reported as broken pictures and all others as unreachable links.
    finding.kind = address.role == AddressRole::Picture ? FindingKind::PictureAddressBroken : FindingKind::LinkUnreachable;
    finding.where = address.where;
    finding.subject = address.url;
    finding.detail = Library().failure;
    findings.push_back(std::move(finding));
  }
  return findings;
}

TransferResult FetchUpdateText(const std::string& url, std::string& text, const TransferOptions& options) {
  // The update text is limited to 64 KiB.
  if (const MailWebTable* t = Library().table) return t->fetchUpdateText(url, text, options, 64 * 1024);
  return TransferResult{TransferOutcome::Failed, 0, Library().failure};
}

TransferResult DownloadUpdateFile(const std::string& url, const std::filesystem::path& target,
                                  const TransferOptions& options, std::uint64_t maxBytes) {
  if (const MailWebTable* t = Library().table) return t->downloadUpdateFile(url, target, options, maxBytes);
  return TransferResult{TransferOutcome::Failed, 0, Library().failure};
}

bool KeepVerifiedDownload(const std::filesystem::path& file, const UpdateDescription& description) {
  if (const MailWebTable* t = Library().table) return t->keepVerifiedDownload(file, description);
  // Without the library the download cannot be verified, so the file is removed and false is
  // returned.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return false;
}

std::unique_ptr<ListSendService> NewListSendService() {
  if (const MailWebTable* t = Library().table) return t->newListSendService();
  // Callers get nullptr when the library is missing and must check for it.
  return nullptr;
}

}  // namespace brevora::mailweb
