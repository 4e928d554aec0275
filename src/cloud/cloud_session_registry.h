#pragma once

#include <QString>
#include <map>
#include <mutex>
#include <optional>

#include "cloud/cloud_session_kind.h"

namespace orvane {

class UserDefaults;

// The open cloud session of the live session store and the most recently ended one of each
// kind (kept across launches), so that AI requests made later still name the session they
// belong to. One per process; every operation is atomic and may be called from any thread.
class CloudSessionRegistry {
 public:
  static constexpr const char* kLastEndedKey = "orvane.cloudSessions.lastEnded";

  // Reads the kept sessions from `defaults`, which must outlive the registry.
  explicit CloudSessionRegistry(UserDefaults& defaults);

  // Records the session just announced as the open one (an earlier one is replaced, not ended).
  void open(const QString& id, CloudSessionKind kind);
  // Ends the open session when it is `id`, and keeps it as the last ended of its kind.
  void end(const QString& id);
  std::optional<CloudSessionKind> activeKind() const;
  // The open session of `kind`, else the last ended one, else a new identifier (upper-case
  // UUID) that stands for the kind from now on.
  QString sessionId(CloudSessionKind kind);

 private:
  struct Active {
    QString id;
    CloudSessionKind kind;
  };

  UserDefaults& defaults_;
  // Serialises writes of the kept map without holding mutex_ while the defaults notify.
  std::mutex writeMutex_;
  mutable std::mutex mutex_;
  std::optional<Active> active_;
  std::map<CloudSessionKind, QString> lastEnded_;
};

}  // namespace orvane
