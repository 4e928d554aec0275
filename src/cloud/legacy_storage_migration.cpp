/*
 * Copies an earlier data folder and settings file into the current ones, only for the release
 * bundle and only until a flag is set. migrateLegacyStorage checks both conditions, merges the
 * folder, then the settings, and sets the flag last. The folder merge recurses and tells each
 * level whether it is the key folder, because names change only there. Files and settings already
 * on our side are kept, so a repeated run adds only what is missing. A failed item does not stop
 * the others.
 */
#include "cloud/legacy_storage_migration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>

#include "foundation/app_info.h"
#include "foundation/app_paths.h"
#include "foundation/files.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "foundation/user_defaults.h"

namespace orvane {

namespace {

using Migration = LegacyStorageMigration;

const QString kLogCategory = QStringLiteral("migration");

enum class Existing { nothing, file, folder };

// Links are followed, so a link to a folder counts as a folder. Every stat failure reads as
// nothing, a dangling link included; copyFile's O_EXCL still refuses to write at such a name.
Existing existingAt(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return Existing::nothing;
  return S_ISDIR(info.st_mode) ? Existing::folder : Existing::file;
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Copies one regular file to a target that must not exist yet, with the source's times, private as
// everything the application keeps. A partly written target is removed again.
bool copyFile(const QString& source, const QString& target) {
  const QByteArray from = QFile::encodeName(source);
  const QByteArray to = QFile::encodeName(target);
  // Runs at start: a pipe without a writer must not hold it, nor a device fill the disk.
  const int in = openRetrying(from.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  // Tested on the open descriptor and not on the path, so the file checked is the file read.
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return false;
  }
  // O_EXCL makes this fail if the name was taken after the merge looked, so no file is
  // overwritten.
  const int out = openRetrying(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                               files::kPrivateFileMode);
  if (out < 0) {
    ::close(in);
    return false;
  }
  // The umask can take bits away from the mode given to open; this sets the exact mode.
  bool ok = ::fchmod(out, files::kPrivateFileMode) == 0;
  std::array<char, 64 * 1024> buffer{};
  while (ok) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file and a success; a negative count is a read error.
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    // A write may take fewer bytes than offered. With 65536 read and 40000 written, the next round
    // offers the remaining 25536.
    for (ssize_t written = 0; ok && written < got;) {
      const ssize_t put = ::write(out, buffer.data() + written, static_cast<size_t>(got - written));
      if (put < 0 && errno == EINTR) continue;
      ok = put > 0;
      if (ok) written += put;
    }
  }
  if (ok) {
    // Set after the last write, which would otherwise change the modification time again. The
    // result is not checked, so a copy without its times still counts.
    const std::array<timespec, 2> times = {info.st_atim, info.st_mtim};
    ::futimens(out, times.data());
    ok = ::fsync(out) == 0;
  }
  // close stands on the left so that it also runs when `ok` is already false; the other way round
  // the descriptor would leak.
  ok = ::close(out) == 0 && ok;
  ::close(in);
  // A partial file left here would pass for one of ours in a later run and be kept.
  if (!ok) ::unlink(to.constData());
  return ok;
}

// The prefix is replaced before the retired check: "Brenvik.OpenAI.key" becomes
// "Orvane.OpenAI.key", and "Orvane.OpenAI" is on the list. A file that already has the new prefix
// is caught the same way.
QString targetName(const QString& name, bool insideKeyFolder, bool* retired) {
  *retired = false;
  if (!insideKeyFolder) return name;
  QString target = name;
  const QString legacyPrefix = QString::fromLatin1(Migration::kLegacyPrefix);
  if (target.startsWith(legacyPrefix)) {
    target = QString::fromLatin1(Migration::kPrefix) + target.mid(legacyPrefix.size());
  }
  const QString suffix = QStringLiteral(".key");
  if (target.endsWith(suffix) &&
      Migration::retiredKeyNames().contains(target.left(target.size() - suffix.size()))) {
    *retired = true;
  }
  return target;
}

}  // namespace

// Entries need the new prefix, because targetName compares them after renaming.
const QStringList& LegacyStorageMigration::retiredKeyNames() {
  static const QStringList names = {
      QStringLiteral("Orvane.OpenAI"),     QStringLiteral("Orvane.Gemini"),
      QStringLiteral("Orvane.Meta"),       QStringLiteral("Orvane.AzureSpeech"),
      QStringLiteral("Orvane.Nari"),       QStringLiteral("Orvane.Qwen"),
      QStringLiteral("Orvane.Grok"),       QStringLiteral("Orvane.Jev"),
      QStringLiteral("Orvane.OpenRouter"),
  };
  return names;
}

LegacyStorageMigration::Locations LegacyStorageMigration::Locations::standard() {
  return Locations{app_info::bundleIdentifier(), app_paths::dataHome(),
                   app_paths::configHome() + u'/' + QString::fromLatin1(kLegacyFolderName) +
                       QStringLiteral("/defaults.json")};
}

void LegacyStorageMigration::migrateLegacyStorage(UserDefaults& defaults,
                                                  const Locations& locations) {
  // Leaves without setting the flag, so a development build does not use up the one run.
  if (locations.bundleIdentifier != QLatin1StringView(kReleaseBundleIdentifier)) return;
  const QString flag = QString::fromLatin1(kDoneKey);
  if (defaults.convertedBool(flag)) return;
  copyLegacyDataFolder(locations.applicationSupport);
  migrateLegacyDefaults(defaults, locations.legacyDefaultsFile);
  // Set whatever happened above: a failed item is not tried again.
  defaults.set(flag, true);
}

void LegacyStorageMigration::copyLegacyDataFolder(const QString& applicationSupport) {
  const QString legacy = applicationSupport + u'/' + QString::fromLatin1(kLegacyFolderName);
  const QString ours = applicationSupport + u'/' + QString::fromLatin1(kFolderName);
  if (existingAt(legacy) != Existing::folder) return;
  // Compared without case, since a file system that ignores case would make such names one folder,
  // to be merged into itself.
  if (QDir::cleanPath(legacy).toLower() == QDir::cleanPath(ours).toLower()) return;
  if (auto made = files::makeDirectories(ours); !made) {
    log::error(kLogCategory, QStringLiteral("cannot create %1").arg(made.error().message()));
    return;
  }
  mergeLegacyFolder(legacy, ours, false);
}

void LegacyStorageMigration::mergeLegacyFolder(const QString& from, const QString& to,
                                               bool insideKeyFolder) {
  auto entries = files::listDirectory(from, false);
  if (!entries) {
    log::error(kLogCategory, QStringLiteral("cannot list %1").arg(entries.error().message()));
    return;
  }
  const QString keyFolderName = QString::fromLatin1(kKeyFolderName);
  for (const files::DirEntry& entry : *entries) {
    bool retired = false;
    const QString name = targetName(entry.name, insideKeyFolder, &retired);
    if (retired) continue;
    const QString target = to + u'/' + name;
    const Existing existing = existingAt(target);
    // Worked out anew for each entry, so the key rules hold for the direct children of a folder
    // with this name at any depth, but not for other folders inside it.
    const bool isKeyFolder = entry.name == keyFolderName;

    if (entry.isDirectory) {
      // Our file wins over an earlier folder of the same name, and everything below that folder is
      // left out.
      if (existing == Existing::file) continue;
      if (existing == Existing::nothing) {
        if (auto made = files::makeDirectories(target); !made) {
          log::error(kLogCategory, QStringLiteral("cannot create %1").arg(made.error().message()));
          continue;
        }
      }
      mergeLegacyFolder(entry.path, target, isKeyFolder);
      continue;
    }
    if (existing != Existing::nothing) continue;  // ours is kept
    if (!copyFile(entry.path, target)) {
      log::error(kLogCategory, QStringLiteral("cannot copy %1").arg(entry.path));
    }
  }
}

void LegacyStorageMigration::migrateLegacyDefaults(UserDefaults& defaults,
                                                   const QString& legacyDefaultsFile) {
  auto bytes = files::readRegularFileAtMost(legacyDefaultsFile, UserDefaults::kMaximumFileBytes);
  if (!bytes) {
    // A missing file just means there are no earlier settings, so it is not logged.
    if (bytes.error().kind != files::FileError::Kind::missing) {
      log::error(kLogCategory, QStringLiteral("cannot read %1").arg(bytes.error().message()));
    }
    return;
  }
  auto stored = json::parseObject(*bytes);
  if (!stored) {
    log::error(kLogCategory,
               QStringLiteral("%1: %2").arg(legacyDefaultsFile, stored.error().message()));
    return;
  }
  const QString legacyPrefix = QString::fromLatin1(kLegacyPrefix);
  for (auto it = stored->constBegin(); it != stored->constEnd(); ++it) {
    if (it.value().isNull() || it.value().isUndefined()) continue;
    QString key = it.key();
    if (key.startsWith(legacyPrefix))
      key = QString::fromLatin1(kPrefix) + key.mid(legacyPrefix.size());
    // Tested under the new name. If the earlier file holds both "Brenvik.x" and "Orvane.x" and
    // ours has neither, the first one reached is set and the second is skipped here.
    if (defaults.contains(key)) continue;
    defaults.setRawValue(key, it.value());
  }
}

}  // namespace orvane
