// Single-instance lock.
#include "common/SingleInstance.h"

#include <QDir>

namespace brevora {

SingleInstance::SingleInstance(const QString& lockFolder)
    : lock_(std::make_unique<QLockFile>(QDir(lockFolder).filePath("Brevora"))) {
  // Never give up a live lock for its age: only a lock whose process is gone counts as
  // stale, which QLockFile checks by the process id and host it recorded.
  lock_->setStaleLockTime(0);
}

bool SingleInstance::acquire() {
  // tryLock itself takes over a lock whose recorded process no longer runs on this host.
  return lock_->tryLock(0);
}

QString AlreadyRunningMessage() {
  // Three lines; the message exists in English only.
  return QStringLiteral("Brevora is already running!\nPlease choose \"Brevora\" from your tasklist\n"
                        "because Application already running!");
}

}  // namespace brevora
