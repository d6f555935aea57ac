// Keyring access through libsecret's simple password calls.
#include "send/Keyring.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>

namespace brevora {

namespace {

// Static, so the pointer stays valid for every call. The three string attributes together pick out
// one stored item: the same server, port and user always find the same password. The entry with a
// null name ends the attribute list.
const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = {
      "de.korvane.Brevora.SmtpPassword",
      SECRET_SCHEMA_NONE,
      {
          {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"port", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Takes over the error and frees it, also when problem is null. A null error leaves problem as it
// was, and a missing message gets the fixed text instead.
void TakeError(GError* error, std::string* problem) {
  if (!error) return;
  if (problem) *problem = error->message ? error->message : "keyring error";
  g_error_free(error);
}

}  // namespace

bool KeyringReachable() {
  // Only the environment and one socket file are looked at, with no connection made. A true result
  // can still end in a failed lookup. Example: XDG_RUNTIME_DIR=/run/user/1000 with a socket at
  // /run/user/1000/bus gives true.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  // The systemd user bus, which GLib finds on its own.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat info {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::optional<std::string> KeyringPassword(const SenderAccount& account, std::string* problem) {
  if (!KeyringReachable()) {
    if (problem) *problem = "no desktop keyring";
    return std::nullopt;
  }
  GError* error = nullptr;
  const std::string port = std::to_string(account.port);
  // The port goes as text because every attribute in the schema is a string. A null result means
  // either nothing stored or an error, and only the error case writes problem.
  gchar* password = secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "server", account.server.c_str(),
                                                "port", port.c_str(), "user", account.user.c_str(), nullptr);
  TakeError(error, problem);
  if (!password) return std::nullopt;
  std::string result(password);
  secret_password_free(password);  // wipes the copy
  return result;
}

bool StoreKeyringPassword(const SenderAccount& account, const std::string& password, std::string* problem) {
  if (!KeyringReachable()) {
    if (problem) *problem = "no desktop keyring";
    return false;
  }
  GError* error = nullptr;
  const std::string port = std::to_string(account.port);
  // The label is only what keyring windows show. A second store with the same attributes replaces
  // the item rather than adding one.
  const std::string label = "Brevora: SMTP " + account.user + "@" + account.server;
  const gboolean stored =
      secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                 &error, "server", account.server.c_str(), "port", port.c_str(), "user",
                                 account.user.c_str(), nullptr);
  TakeError(error, problem);
  return stored;
}

void ForgetKeyringPassword(const SenderAccount& account) {
  if (!KeyringReachable()) return;
  const std::string port = std::to_string(account.port);
  GError* error = nullptr;
  secret_password_clear_sync(PasswordSchema(), nullptr, &error, "server", account.server.c_str(), "port",
                             port.c_str(), "user", account.user.c_str(), nullptr);
  // A failed clear is dropped: the error is freed, and nothing is reported.
  TakeError(error, nullptr);
}

}  // namespace brevora
