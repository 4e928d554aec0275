/*
 * Keeps each API key in an owner-only text file of its own and asks a fallback source when that
 * file gives no key. Text from the file and from the fallback passes through the same check, so a
 * loaded key is trimmed and holds no control character. A load runs under one process-wide lock:
 * file first, then fallback, then a copy into the file, which lets later loads do without the
 * fallback.
 */
#include "cloud/api_key_files.h"

#include <sys/stat.h>

#include <QFile>
#include <mutex>

#include "cloud/cloud_client.h"
#include "foundation/env.h"
#include "foundation/log.h"
#include "model/text/ui_text_support.h"

namespace orvane {

namespace {

const QString kLogCategory = QStringLiteral("ai-keys");
const QString kFolderName = QStringLiteral("APIKeys");

// A local static is built on first use, and thread-safely, so loading does not depend on the order
// in which globals are initialised.
std::mutex& loadMutex() {
  static std::mutex mutex;
  return mutex;
}

QString keyFilePath(const QString& name, const QString& folder) {
  return folder + u'/' + name + QStringLiteral(".key");
}

files::FileError permissionError(const QString& path, int sysErrno) {
  return files::FileError{files::FileError::Kind::writeFailed, sysErrno, path, {}};
}

}  // namespace

QString KeyringReadError::localizedDescription() const {
  return ui_text::pick({.en = "Keyring error (" + detail + ").",
                        .ko = "키링 오류(" + detail + ").",
                        .ja = "キーリングのエラー（" + detail + "）。",
                        .zh = "密钥环错误（" + detail + "）。"});
}

QString apiKeyDirectory() {
  if (auto configured = env::value("ORVANE_API_KEY_DIR"); configured && !configured->isEmpty()) {
    return *configured;
  }
  return CloudClient::standardDirectory() + u'/' + kFolderName;
}

std::optional<QString> usableAPIKey(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // Trimming came first, so a line break at the end is harmless while one inside refuses the whole
  // text: "sk-a\n" gives "sk-a", "sk\na" gives nothing.
  for (const QChar c : trimmed) {
    if (c.category() == QChar::Other_Control) return std::nullopt;
  }
  return trimmed;
}

std::expected<void, files::FileError> writeAPIKeyFile(const QString& key, const QString& name,
                                                      const QString& folder) {
  if (auto made = files::makeDirectories(folder, 0700); !made) return made;
  const QByteArray folderPath = QFile::encodeName(folder);
  // The folder may already exist with wider modes. It is narrowed before the key is written into
  // it.
  if (::chmod(folderPath.constData(), 0700) != 0) {
    return std::unexpected(permissionError(folder, errno));
  }
  const QString path = keyFilePath(name, folder);
  if (auto written = files::writeAtomic(path, key.toUtf8(), 0600); !written) return written;

  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    return std::unexpected(permissionError(path, errno));
  }
  // The mask keeps the setuid, setgid and sticky bits too, so only exactly 0600 passes. No system
  // call has failed at this point, hence the fixed EPERM.
  if ((info.st_mode & 07777) != 0600) {
    ::unlink(QFile::encodeName(path).constData());
    return std::unexpected(permissionError(path, EPERM));
  }
  return {};
}

std::optional<QString> readAPIKeyFile(const QString& name, const QString& folder) {
  const QString path = keyFilePath(name, folder);
  auto text = files::readText(path);
  if (!text) return std::nullopt;
  std::optional<QString> key = usableAPIKey(*text);
  // A blank file counts as no key without a log line. The message names the file's key but leaves
  // out its text.
  if (!key && !text->trimmed().isEmpty()) {
    log::error(kLogCategory,
               QStringLiteral("%1: the key holds control characters; ignored").arg(name));
  }
  return key;
}

std::expected<std::optional<QString>, KeyringReadError> loadAPIKeyFile(
    const QString& name, const QString& folder, const KeyringFallback& fallback) {
  // Held while `fallback` runs, so a fallback must not load a key itself: the mutex is not
  // recursive.
  std::lock_guard lock(loadMutex());
  if (auto key = readAPIKeyFile(name, folder)) return key;
  if (!fallback) return std::optional<QString>();
  auto found = fallback();
  if (!found) return std::unexpected(found.error());
  // A fallback that finds nothing is a normal result without a key, unlike one that fails.
  if (!*found) return std::optional<QString>();
  std::optional<QString> key = usableAPIKey(**found);
  if (!key) {
    log::error(kLogCategory, QStringLiteral("%1: the keyring holds no usable key").arg(name));
    return std::optional<QString>();
  }
  // The key is returned even if the copy fails; the next load then asks the fallback again.
  if (auto written = writeAPIKeyFile(*key, name, folder); !written) {
    log::error(kLogCategory, QStringLiteral("%1: the key file could not be written: %2")
                                 .arg(name, written.error().message()));
  }
  return key;
}

}  // namespace orvane
