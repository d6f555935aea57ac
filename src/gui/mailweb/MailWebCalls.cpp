// The desktop program's side of libbrevora_mailweb.so: the core's mail-file and web
// functions, defined here to load that library on first use and call its real ones. The
// program links these instead of the core's own, so that GMime, libgsf, libcurl and OpenSSL
// (about forty libraries) are not loaded while it starts. Called from the window thread and
// from worker threads alike.
#include <dlfcn.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "common/DialogService.h"
#include "mailweb/MailWebFunctions.h"

namespace brevora {

namespace {

struct Loaded {
  const MailWebFunctions* functions = nullptr;
  std::string failure;  // why the library could not be loaded, for the messages
};

QString Translated(const char* text) { return QCoreApplication::translate("brevora::MailWebLibrary", text); }

// Tells the user once, on the window thread, that a part of the program is missing.
void TellMissing(const std::string& detail) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  const QString text =
      Translated(QT_TRANSLATE_NOOP("brevora::MailWebLibrary",
                                   "Ein Teil des Programms fehlt: „%1“ konnte nicht geladen werden. E-Mail-Dateien, "
                                   "die Prüfung von Adressen und die Online-Aktualisierung gehen erst wieder, wenn "
                                   "Brevora neu installiert ist.\n%2"))
          .arg(QString::fromLatin1(kMailWebLibrary), QString::fromLocal8Bit(detail.c_str()));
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

const Loaded& Library() {
  static Loaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    // Beside the program (the build's program folder or the installed one); the system's
    // library path is the fallback. The library stays loaded until the program ends. The
    // program's own file is asked of the system, as the first call may come from a worker
    // thread.
    std::error_code error;
    const std::filesystem::path beside =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / kMailWebLibrary;
    const std::string path = !error && std::filesystem::exists(beside, error) ? beside.string() : kMailWebLibrary;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = const MailWebFunctions* (*)();
    const auto entry = handle ? reinterpret_cast<Entry>(::dlsym(handle, kMailWebFunctionsSymbol)) : nullptr;
    if (entry) {
      loaded.functions = entry();
    } else {
      const char* reason = ::dlerror();
      loaded.failure = reason ? reason : "the library lacks its entry point";
      TellMissing(loaded.failure);
    }
  });
  return loaded;
}

std::string MissingText() { return std::string(kMailWebLibrary) + " could not be loaded: " + Library().failure; }

}  // namespace

std::string ComposeMailMessage(const MailContent& content) {
  if (const MailWebFunctions* f = Library().functions) return f->composeMailMessage(content);
  throw std::runtime_error(MissingText());  // the mail builder reports it as its failure
}

EmlReadResult ReadEmlMessage(const std::filesystem::path& path) {
  if (const MailWebFunctions* f = Library().functions) return f->readEmlMessage(path);
  EmlReadResult result;
  result.error = MissingText();
  return result;
}

std::string WriteEmlMessage(const MsgMessage& message, const std::filesystem::path& path) {
  if (const MailWebFunctions* f = Library().functions) return f->writeEmlMessage(message, path);
  return MissingText();
}

MsgReadResult ReadMsgFile(const std::filesystem::path& path) {
  if (const MailWebFunctions* f = Library().functions) return f->readMsgFile(path);
  MsgReadResult result;
  result.error = MissingText();
  return result;
}

std::string WriteMsgFile(const MsgMessage& message, const std::filesystem::path& path) {
  if (const MailWebFunctions* f = Library().functions) return f->writeMsgFile(message, path);
  return MissingText();
}

AddressState CheckAddress(const std::string& url, long timeoutMilliseconds, const std::function<bool()>& cancelled) {
  if (const MailWebFunctions* f = Library().functions) return f->checkAddress(url, timeoutMilliseconds, cancelled);
  return AddressState::Missing;
}

std::vector<CheckFinding> RequestAddresses(const std::vector<AddressToRequest>& addresses, const RequestOptions& options,
                                           const RequestProgress& progress, const std::atomic<bool>* cancel) {
  if (const MailWebFunctions* f = Library().functions) return f->requestAddresses(addresses, options, progress, cancel);
  // Nothing could be asked: every address is reported as not reached, with the reason.
  std::vector<CheckFinding> findings;
  for (const AddressToRequest& address : addresses) {
    CheckFinding finding;
    finding.kind = address.role == AddressRole::Picture ? FindingKind::PictureAddressBroken : FindingKind::LinkUnreachable;
    finding.where = address.where;
    finding.subject = address.url;
    finding.detail = MissingText();
    findings.push_back(std::move(finding));
  }
  return findings;
}

std::unique_ptr<ListSendService> NewListSendService() {
  if (const MailWebFunctions* f = Library().functions) return f->newListSendService();
  return nullptr;  // the user has been told that the library is missing
}

TransferResult FetchUpdateText(const std::string& url, std::string& text, const TransferOptions& options,
                               std::size_t maxBytes) {
  if (const MailWebFunctions* f = Library().functions) return f->fetchUpdateText(url, text, options, maxBytes);
  return TransferResult{TransferOutcome::Failed, 0, MissingText()};
}

TransferResult DownloadUpdateFile(const std::string& url, const std::filesystem::path& target,
                                  const TransferOptions& options, std::uint64_t maxBytes) {
  if (const MailWebFunctions* f = Library().functions) return f->downloadUpdateFile(url, target, options, maxBytes);
  return TransferResult{TransferOutcome::Failed, 0, MissingText()};
}

std::string FileSha256(const std::filesystem::path& file) {
  if (const MailWebFunctions* f = Library().functions) return f->fileSha256(file);
  return {};  // an unverifiable download is deleted, never started
}

}  // namespace brevora
