#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "foundation/files.h"

// The user's keys for outside AI services: one small text file per key ("<name>.key", mode
// 0600) in one folder (mode 0700).
namespace orvane {

// Why the keyring could not be read. Never holds a stored value.
struct KeyringReadError {
  QString detail;

  // "密钥环错误（…）。" and its translations.
  QString localizedDescription() const;
  bool operator==(const KeyringReadError&) const = default;
};

// $ORVANE_API_KEY_DIR when set and not empty, else "APIKeys" in the application's support
// folder. Creates nothing.
QString apiKeyDirectory();

// The key text as it may be used: trimmed of white space and line breaks; nothing when that
// leaves it empty or it holds a control character (it goes into a header line).
std::optional<QString> usableAPIKey(const QString& text);

// Replaces the key file of `name` in `folder` in one step. The folder is created and narrowed
// to 0700; the file is written with 0600 and removed again if it ends up with other modes.
std::expected<void, files::FileError> writeAPIKeyFile(const QString& key, const QString& name,
                                                      const QString& folder);

// The usable key in the key file of `name`; nothing for a missing, unreadable, blank or
// unusable file.
std::optional<QString> readAPIKeyFile(const QString& name, const QString& folder);

using KeyringFallback = std::function<std::expected<std::optional<QString>, KeyringReadError>()>;

// The key file's key, else the key that `fallback` finds (an older keyring item), which is
// then copied into the key file (a failed copy is ignored). One load at a time in the process,
// so that two first loads cannot both copy. A fallback value that is not usable counts as none
// and is not copied.
std::expected<std::optional<QString>, KeyringReadError> loadAPIKeyFile(
    const QString& name, const QString& folder, const KeyringFallback& fallback);

}  // namespace orvane
