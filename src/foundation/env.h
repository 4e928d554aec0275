#pragma once

#include <QString>
#include <optional>

// Access to the process environment that tests can override without touching the real one.
namespace orvane::env {

// The value of `name`, or nullopt when it is not set. An override, when present, wins.
std::optional<QString> value(const char* name);

// True when `name` is set to exactly `expected`.
bool equals(const char* name, const QString& expected);

// For tests: while alive, `value(name)` returns `overrideValue` (nullopt = "not set").
// Overrides nest; the innermost wins. Not meant for concurrent use with other overrides.
class ScopedOverride {
 public:
  ScopedOverride(const char* name, std::optional<QString> overrideValue);
  ~ScopedOverride();
  ScopedOverride(const ScopedOverride&) = delete;
  ScopedOverride& operator=(const ScopedOverride&) = delete;

 private:
  QByteArray name_;
  std::optional<std::optional<QString>> previous_;
};

}  // namespace orvane::env
