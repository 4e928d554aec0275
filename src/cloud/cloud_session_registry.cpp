/*
 * Remembers which cloud session is open and which one ended last for each kind, and gives later
 * requests an identifier to use. The constructor loads the ended sessions from the defaults; end()
 * moves the open session into that map and writes the whole map back. mutex_ guards both the open
 * session and the map, and end() takes writeMutex_ before it.
 */
#include "cloud/cloud_session_registry.h"

#include <QJsonObject>
#include <QUuid>

#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"

namespace orvane {

namespace {

// These strings are also the keys of the stored map, so after changing one, sessions kept under
// the old key are skipped on load.
constexpr auto kRawValues = std::to_array<RawValue<CloudSessionKind>>({
    {CloudSessionKind::interview, u"interview"},
    {CloudSessionKind::briefing, u"briefing"},
});

}  // namespace

QString toRaw(CloudSessionKind kind) { return rawValueOf(kRawValues, kind); }

std::optional<CloudSessionKind> cloudSessionKindFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

CloudSessionRegistry::CloudSessionRegistry(UserDefaults& defaults) : defaults_(defaults) {
  const auto stored = defaults_.dictionaryValue(QString::fromLatin1(kLastEndedKey));
  if (!stored) return;
  // A map holding anything but strings is not ours: it is ignored whole.
  for (auto it = stored->constBegin(); it != stored->constEnd(); ++it) {
    if (!it.value().isString()) return;
  }
  for (auto it = stored->constBegin(); it != stored->constEnd(); ++it) {
    // A key that names no known kind is skipped alone; the other entries are still loaded.
    if (auto kind = cloudSessionKindFromRaw(it.key())) {
      lastEnded_[*kind] = it.value().toString();
    }
  }
}

void CloudSessionRegistry::open(const QString& id, CloudSessionKind kind) {
  std::lock_guard lock(mutex_);
  active_ = Active{id, kind};
}

void CloudSessionRegistry::end(const QString& id) {
  // Held until the defaults are set, so that two calls write their maps in the order they built
  // them and an older map cannot overwrite a newer one.
  std::lock_guard writeLock(writeMutex_);
  QJsonObject kept;
  {
    std::lock_guard lock(mutex_);
    if (!active_ || active_->id != id) return;
    lastEnded_[active_->kind] = id;
    active_.reset();
    for (const auto& [kind, endedId] : lastEnded_) kept.insert(toRaw(kind), endedId);
  }
  defaults_.set(QString::fromLatin1(kLastEndedKey), kept);
}

std::optional<CloudSessionKind> CloudSessionRegistry::activeKind() const {
  std::lock_guard lock(mutex_);
  if (!active_) return std::nullopt;
  return active_->kind;
}

QString CloudSessionRegistry::sessionId(CloudSessionKind kind) {
  std::lock_guard lock(mutex_);
  if (active_ && active_->kind == kind) return active_->id;
  if (auto it = lastEnded_.find(kind); it != lastEnded_.end()) return it->second;
  // Kept in memory only; the next end() writes it with the rest.
  const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  lastEnded_[kind] = made;
  return made;
}

}  // namespace orvane
