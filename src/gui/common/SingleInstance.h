// The rule that only one copy of the program runs per user: a lock named "Brevora" in the
// user's runtime folder. A lock left by a copy that crashed is noticed (its process is gone)
// and taken over.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace brevora {

class SingleInstance {
 public:
  explicit SingleInstance(const QString& lockFolder);
  // True when this is the only running copy; the lock is held until destruction.
  bool acquire();

 private:
  std::unique_ptr<QLockFile> lock_;
};

// The message a second copy shows before it ends.
QString AlreadyRunningMessage();

}  // namespace brevora
