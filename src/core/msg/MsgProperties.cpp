// Helpers for the names and values inside an Outlook .msg file.
#include "msg/MsgProperties.h"

#include <gsf/gsf-utils.h>

#include <cstdio>
#include <mutex>

#include "msg/GObjectPtr.h"

namespace brevora::msgfile {

namespace {
// FILETIME of 1970-01-01 00:00:00 UTC.
constexpr std::int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;
}  // namespace

std::string ValueStreamName(std::uint32_t tag) {
  char name[32];
  std::snprintf(name, sizeof name, "__substg1.0_%08X", static_cast<unsigned>(tag));
  return name;
}

std::int64_t UnixToFileTime(std::int64_t seconds) {
  return seconds * kFileTimeTicksPerSecond + kFileTimeOfUnixEpoch;
}

std::int64_t FileTimeToUnix(std::int64_t fileTime) {
  return (fileTime - kFileTimeOfUnixEpoch) / kFileTimeTicksPerSecond;
}

}  // namespace brevora::msgfile

namespace brevora {

void EnsureGsfInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    // Damaged files make libgsf log on standard error; the reader reports them itself.
    g_log_set_handler(
        "libgsf:msole", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    // libgsf's generic part warns without a log domain when a damaged child cannot be opened.
    g_log_set_handler(
        nullptr, G_LOG_LEVEL_WARNING,
        [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
          if (message && g_str_has_prefix(message, "Unable to get child")) return;
          g_log_default_handler(domain, level, message, data);
        },
        nullptr);
  });
}

}  // namespace brevora
