/*
 * Looks a variable up in a table of overrides first and in the process environment second. A
 * ScopedOverride puts its entry into that shared table and on destruction restores what it found
 * there, so overrides of one name must end in reverse order of creation. One mutex guards the
 * table.
 */
#include "foundation/env.h"

#include <QHash>
#include <cstdlib>
#include <mutex>

namespace orvane::env {
namespace {

std::mutex& overrideMutex() {
  static std::mutex m;
  return m;
}

QHash<QByteArray, std::optional<QString>>& overrides() {
  static QHash<QByteArray, std::optional<QString>> table;
  return table;
}

}  // namespace

std::optional<QString> value(const char* name) {
  {
    std::lock_guard lock(overrideMutex());
    auto& table = overrides();
    if (!table.isEmpty()) {
      auto it = table.constFind(QByteArray(name));
      // An entry holding nullopt is returned as it is, which hides a variable that is really set.
      if (it != table.constEnd()) return *it;
    }
  }
  const char* raw = std::getenv(name);
  if (raw == nullptr) return std::nullopt;
  return QString::fromLocal8Bit(raw);
}

bool equals(const char* name, const QString& expected) {
  auto v = value(name);
  return v && *v == expected;
}

ScopedOverride::ScopedOverride(const char* name, std::optional<QString> overrideValue)
    : name_(name) {
  std::lock_guard lock(overrideMutex());
  auto& table = overrides();
  auto it = table.find(name_);
  // The outer optional tells whether an entry existed, the inner one what it held, so an outer
  // "not set" override is restored and not removed.
  if (it != table.end()) previous_ = *it;
  table.insert(name_, std::move(overrideValue));
}

ScopedOverride::~ScopedOverride() {
  std::lock_guard lock(overrideMutex());
  if (previous_) {
    overrides().insert(name_, *previous_);
  } else {
    overrides().remove(name_);
  }
}

}  // namespace orvane::env
