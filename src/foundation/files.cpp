/*
 * Reads, writes and lists files through POSIX calls and reports failures as a FileError with the
 * path and, where a system call gave one, the errno. Both byte readers end in one loop that reads
 * to the end of the file, and both text readers pass their bytes on to one strict UTF-8 decoder.
 * Writing either replaces a file by way of a temporary and a rename, or creates a new one in
 * place. Both ways sync the data and check the close before they report success, and remove their
 * unfinished file on failure.
 */
#include "foundation/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane::files {

namespace {

// strerror_r comes in a GNU (char*) and an XSI (int) flavour; take whichever we got.
[[maybe_unused]] const char* strerrorResult(int, const char* buffer) { return buffer; }
// The GNU flavour may return a constant string and leave the buffer untouched, so its result has
// to be used and not the buffer.
[[maybe_unused]] const char* strerrorResult(const char* result, const char*) { return result; }

// An `error` of 0 says that no system call failed; message() then takes its words from `detail` or
// from the kind.
FileError makeError(FileError::Kind kind, int error, const QString& path, QString detail = {}) {
  return FileError{.kind = kind, .sysErrno = error, .path = path, .detail = std::move(detail)};
}

// ENOTDIR counts as missing: if "a" is a plain file, nothing can exist at "a/b".
FileError readError(int error, const QString& path) {
  const bool missing = error == ENOENT || error == ENOTDIR;
  return makeError(missing ? FileError::Kind::missing : FileError::Kind::unreadable, error, path);
}

// Keeps ENOTDIR apart, unlike readError(). Codes not listed, such as EISDIR or ENOSPC, become
// writeFailed, and the errno stored beside the kind tells them apart.
FileError writeError(int error, const QString& path) {
  switch (error) {
    case ENOENT:
      return makeError(FileError::Kind::missing, error, path);
    case ENOTDIR:
      return makeError(FileError::Kind::notADirectory, error, path);
    case EEXIST:
      return makeError(FileError::Kind::alreadyExists, error, path);
    default:
      return makeError(FileError::Kind::writeFailed, error, path);
  }
}

// Closes on destruction; `release()` hands the descriptor over for an explicit, checked close.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    // The descriptor is negative after a failed open or an explicit close(), and then there is
    // nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; returns 0 or the errno of close().
  int close() {
    // Gives up the number before closing it, so the destructor cannot close it a second time, when
    // it may already belong to another file.
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// On failure errno is that of the last attempt, and callers must read it before making another
// call. `mode` matters only together with O_CREAT.
int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes everything; returns 0 or the errno of the failing write.
int writeAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write() may take only part of the data: if 4 of 10 bytes went out, the next round starts at
    // byte 4 with 6 left.
    data += written;
    left -= written;
  }
  return 0;
}

int fsyncRetrying(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result < 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// "f" gives ".", "/f" gives "/" and "/a/f" gives "/a". The path must not end in a slash, since
// "/a/f/" would give "/a/f".
QByteArray parentOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return ".";
  if (slash == 0) return "/";
  return path.left(slash);
}

// After a rename the new name is in place; a failing folder sync cannot undo that, and some
// file systems refuse to sync folders at all, so its result is not reported.
void syncFolder(const QByteArray& folder) {
  Fd fd(openRetrying(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsyncRetrying(fd.get());
}

// The longest chain of links followed, as the kernel's own limit (ELOOP).
constexpr int kMaxLinkHops = 40;

// Follows links at the last component only; links among the folders before it are left to the
// kernel. A relative target counts from the folder of the link, so "/a/l" pointing to "../b/f"
// becomes "/a/../b/f". Links that form a circle use up the hops and end in ELOOP.
std::expected<QByteArray, int> resolveNative(QByteArray path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    // A missing end is a new file; any other failure is for the write to report.
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // One byte more than the reported length, so that a full buffer reveals a target that has
    // grown since lstat(). Some file systems, such as /proc, report a length of 0, hence the fixed
    // size.
    QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
    const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
    if (length < 0) return std::unexpected(errno);
    // readlink() cuts a long target off without an error, so a completely filled buffer has to be
    // taken as cut off.
    if (length >= target.size()) return std::unexpected(ENAMETOOLONG);
    target.truncate(length);
    if (target.isEmpty()) return std::unexpected(ENOENT);
    path = target.startsWith('/') ? target : parentOf(path) + '/' + target;
  }
  return std::unexpected(ELOOP);
}

// Drops what is finer than a millisecond: 1 s and 500,999,999 ns become 1500 ms.
QDateTime toDateTime(const struct timespec& time) {
  return QDateTime::fromMSecsSinceEpoch(
      qint64(time.tv_sec) * 1000 + qint64(time.tv_nsec) / 1'000'000, Qt::UTC);
}

}  // namespace

QString errnoText(int error) {
  char buffer[256] = {};
  return QString::fromLocal8Bit(strerrorResult(strerror_r(error, buffer, sizeof buffer), buffer));
}

// The errno comes first, then `detail`, then a fixed text for the kind, so `detail` does not show
// when an errno is set. A tooLarge error for "/a/b" without either reads "/a/b: too large".
QString FileError::message() const {
  QString reason;
  if (sysErrno != 0) {
    reason = errnoText(sysErrno);
  } else if (!detail.isEmpty()) {
    reason = detail;
  } else {
    switch (kind) {
      case Kind::missing:
        reason = QStringLiteral("No such file or directory");
        break;
      case Kind::alreadyExists:
        reason = QStringLiteral("File exists");
        break;
      case Kind::unreadable:
        reason = QStringLiteral("cannot be read");
        break;
      case Kind::invalidUtf8:
        reason = QStringLiteral("not valid UTF-8");
        break;
      case Kind::notADirectory:
        reason = QStringLiteral("Not a directory");
        break;
      case Kind::notRegular:
        reason = QStringLiteral("not a regular file");
        break;
      case Kind::tooLarge:
        reason = QStringLiteral("too large");
        break;
      case Kind::writeFailed:
        reason = QStringLiteral("cannot be written");
        break;
      case Kind::invalidName:
        reason = QStringLiteral("not a file or folder name");
        break;
      case Kind::invalidContent:
        reason = QStringLiteral("not in the expected format");
        break;
      case Kind::other:
        reason = QStringLiteral("failed");
        break;
    }
  }
  return path + QStringLiteral(": ") + reason;
}

namespace {

// Reads `fd` to its end, giving up once more than `limit` bytes came.
std::expected<QByteArray, FileError> readToEnd(int fd, const struct stat& st, const QString& path,
                                               std::optional<qint64> limit) {
  QByteArray bytes;
  // Only saves reallocations. The size may be 0 or out of date, so the loop relies on read()
  // returning 0 to find the end.
  if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<qsizetype>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(readError(errno, path));
    }
    if (count == 0) break;
    bytes.append(buffer, count);
    // Checked after appending: with a limit of 10, 10 bytes pass and 11 fail. No more than one
    // buffer beyond the limit is ever held.
    if (limit && bytes.size() > *limit) {
      return std::unexpected(makeError(FileError::Kind::tooLarge, 0, path));
    }
  }
  return bytes;
}

}  // namespace

// Takes anything that can be read to an end, pipes included, and sets no limit. Opening or reading
// a pipe may therefore block.
std::expected<QByteArray, FileError> readAll(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  Fd fd(openRetrying(native.constData(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(readError(errno, path));

  struct stat st {};
  // Asks the open descriptor and not the path, so the answer is about the very file that is read,
  // even if the name is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(readError(errno, path));
  // Opening a folder read-only succeeds, so it has to be refused here; the kind becomes
  // unreadable, with EISDIR for the words.
  if (S_ISDIR(st.st_mode)) return std::unexpected(readError(EISDIR, path));
  return readToEnd(fd.get(), st, path, std::nullopt);
}

std::expected<QByteArray, FileError> readRegularFileAtMost(const QString& path, qint64 limit) {
  const QByteArray native = QFile::encodeName(path);
  // Non-blocking, so that opening a pipe without a writer returns at once.
  Fd fd(openRetrying(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return std::unexpected(readError(errno, path));

  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(readError(errno, path));
  if (S_ISDIR(st.st_mode)) return std::unexpected(readError(EISDIR, path));
  if (!S_ISREG(st.st_mode)) return std::unexpected(makeError(FileError::Kind::notRegular, 0, path));
  // Refuses a file known to be too large before reading any of it. The limit is still passed on
  // below, because the file may grow after this check.
  if (st.st_size > limit) return std::unexpected(makeError(FileError::Kind::tooLarge, 0, path));
  return readToEnd(fd.get(), st, path, limit);
}

// Checks strictly, since a decoder would quietly put replacement characters in place of bad bytes.
// The lead byte sets the number of trailing bytes and the range of the first one: E0 80 80 fails
// because after E0 that byte must be at least A0. Empty input is valid.
bool isValidUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto* end = p + bytes.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    int trail;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the first trailing byte
    // C0 and C1 could only begin overlong forms of ASCII, so the range starts at C2. They, stray
    // trailing bytes and everything from F5 up end in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    // The distance to the end counts the lead byte too. With E2 82 as the last two bytes it is 2
    // while two trailing bytes are needed, so the cut-off character is refused before p[2] is
    // read.
    if (end - p <= trail) return false;
    if (p[1] < low || p[1] > high) return false;
    for (int i = 2; i <= trail; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += trail + 1;
  }
  return true;
}

namespace {

std::expected<QString, FileError> decodeText(const QByteArray& bytes, const QString& path) {
  QByteArrayView view(bytes);
  // Drops one leading byte order mark, so the text starts with its first real character.
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  const QByteArray content = view.toByteArray();
  if (!isValidUtf8(content)) {
    return std::unexpected(makeError(FileError::Kind::invalidUtf8, 0, path));
  }
  // The mark was dropped above; a second one is content and must stay.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return QString(decoder(content));
}

}  // namespace

std::expected<QString, FileError> readText(const QString& path) {
  auto bytes = readAll(path);
  if (!bytes) return std::unexpected(bytes.error());
  return decodeText(*bytes, path);
}

std::expected<QString, FileError> readRegularTextAtMost(const QString& path, qint64 limit) {
  // The limit counts the bytes in the file, a byte order mark included, not the characters of the
  // text.
  auto bytes = readRegularFileAtMost(path, limit);
  if (!bytes) return std::unexpected(bytes.error());
  return decodeText(*bytes, path);
}

// A path that is not a link, or whose end does not exist yet, is returned without following
// anything. Errors name the path that was given, not the link in the chain that failed.
std::expected<QString, FileError> resolveLinks(const QString& path) {
  auto resolved = resolveNative(QFile::encodeName(path));
  if (!resolved) return std::unexpected(writeError(resolved.error(), path));
  return QFile::decodeName(*resolved);
}

// Until the rename, readers see the old content, and afterwards the new; they do not meet a
// half-written file under the target name. The order matters: mode, data, sync and close all come
// before the rename, so a failure in any of them leaves the old file as it was.
std::expected<void, FileError> writeAtomic(const QString& path, const QByteArray& bytes,
                                           std::optional<mode_t> mode) {
  const QByteArray given = QFile::encodeName(path);
  if (given.isEmpty() || given.endsWith('/')) {
    return std::unexpected(writeError(given.isEmpty() ? ENOENT : EISDIR, path));
  }
  // A rename over a link would put a plain file in its place and cut the link's target off.
  const auto resolved = resolveNative(given);
  if (!resolved) return std::unexpected(writeError(resolved.error(), path));
  const QByteArray& target = *resolved;
  // The link's own target may end in a slash even though the given path did not, so the check is
  // repeated.
  if (target.endsWith('/')) return std::unexpected(writeError(EISDIR, path));
  const QByteArray folder = parentOf(target);
  // Long names would push the temporary name past NAME_MAX.
  const QByteArray base = target.mid(target.lastIndexOf('/') + 1).left(200);

  // An asked-for mode comes first, then the permissions of the file being replaced, and a new file
  // gets 0666 less the umask.
  std::optional<mode_t> finalMode = mode;
  if (!finalMode) {
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
      // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
      finalMode = st.st_mode & 07777;
    }
  }

  QByteArray temp;
  int fdNumber = -1;
  for (int attempt = 0; attempt < 100 && fdNumber < 0; ++attempt) {
    // The temporary lies in the target's own folder because rename() cannot cross file systems.
    temp = folder + "/." + base + ".tmp-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    fdNumber = openRetrying(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            finalMode.value_or(0666));
    // Only a name that is already taken is worth another random one; any other error would come
    // back on each try.
    if (fdNumber < 0 && errno != EEXIST) break;
  }
  // errno still belongs to the last open, as nothing has been called since.
  if (fdNumber < 0) return std::unexpected(writeError(errno, path));
  Fd fd(fdNumber);

  // Takes the error by value, so errno is read before the clean-up calls can change it. The
  // descriptor is closed here only if the explicit close below has not been reached.
  auto fail = [&](int error) {
    if (fd.valid()) fd.close();
    ::unlink(temp.constData());
    return std::unexpected(writeError(error, path));
  };

  // The creation mode is reduced by the umask; an asked-for mode applies exactly.
  if (finalMode && ::fchmod(fd.get(), *finalMode) != 0) return fail(errno);
  if (const int error = writeAll(fd.get(), bytes)) return fail(error);
  // The data has to reach the disk before the rename, or a crash could leave the new name on an
  // empty or partial file.
  if (const int error = fsyncRetrying(fd.get())) return fail(error);
  // Some file systems, NFS among them, report a failed write only on close, so this is checked
  // while the old file is still in place.
  if (const int error = fd.close()) return fail(error);
  if (::rename(temp.constData(), target.constData()) != 0) return fail(errno);
  syncFolder(folder);
  return {};
}

// Writes straight into the new file, so others can see it partly filled, unlike with
// writeAtomic(). In return an existing name is refused by the kernel in one step, with no gap
// between check and creation.
std::expected<void, FileError> createExclusive(const QString& path, const QByteArray& bytes,
                                               std::optional<mode_t> mode) {
  const QByteArray target = QFile::encodeName(path);
  if (target.isEmpty()) return std::unexpected(writeError(ENOENT, path));
  // With O_EXCL a link at the end of the path also counts as existing, even if it leads nowhere.
  Fd fd(openRetrying(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     mode.value_or(0666)));
  // Returns before `fail` can be used, so a file that was already there is not unlinked.
  if (!fd.valid()) return std::unexpected(writeError(errno, path));

  auto fail = [&](int error) {
    if (fd.valid()) fd.close();
    ::unlink(target.constData());
    return std::unexpected(writeError(error, path));
  };
  if (mode && ::fchmod(fd.get(), *mode) != 0) return fail(errno);
  if (const int error = writeAll(fd.get(), bytes)) return fail(error);
  if (const int error = fsyncRetrying(fd.get())) return fail(error);
  if (const int error = fd.close()) return fail(error);
  syncFolder(parentOf(target));
  return {};
}

// Creates the missing folders from the top down. `mode` applies to the folders created here, while
// those that exist keep theirs. If a later one fails, the ones already made stay.
std::expected<void, FileError> makeDirectories(const QString& path, std::optional<mode_t> mode) {
  const QByteArray native = QFile::encodeName(path);
  if (native.isEmpty()) return std::unexpected(writeError(ENOENT, path));

  // A relative path starts from an empty prefix, so "a/b" makes "a" and then "a/b".
  QByteArray prefix = native.startsWith('/') ? QByteArray("/") : QByteArray();
  for (const QByteArray& component : native.split('/')) {
    // Leading, doubled and trailing slashes split into empty components.
    if (component.isEmpty()) continue;
    prefix += component;
    if (::mkdir(prefix.constData(), mode.value_or(0777)) == 0) {
      // mkdir() reduces the mode by the umask, so an asked-for mode has to be set again to apply
      // exactly.
      if (mode && ::chmod(prefix.constData(), *mode) != 0) {
        return std::unexpected(writeError(errno, QFile::decodeName(prefix)));
      }
    } else {
      // EEXIST is the common case; other errors (EACCES, EROFS) may also hide an existing
      // folder. Only a folder, or a link to one, lets us go on.
      const int error = errno;
      struct stat st {};
      // If mkdir() said EEXIST and stat() fails as well, as with a link that leads nowhere, the
      // errno of stat() tells more. Otherwise the one from mkdir() is the real reason.
      if (::stat(prefix.constData(), &st) != 0) {
        return std::unexpected(
            writeError(error == EEXIST ? errno : error, QFile::decodeName(prefix)));
      }
      if (!S_ISDIR(st.st_mode)) {
        return std::unexpected(
            makeError(FileError::Kind::notADirectory, ENOTDIR, QFile::decodeName(prefix)));
      }
    }
    prefix += '/';
  }
  return {};
}

// Takes access away from group and others: 0755 & 077 is 055, so the folder is changed, while 0700
// gives 0 and is left alone. A missing folder counts as success, because there is nothing to
// close.
std::expected<void, FileError> closeFolderToOthers(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  if (::stat(native.constData(), &st) != 0) {
    if (errno == ENOENT) return {};
    return std::unexpected(writeError(errno, path));
  }
  if (!S_ISDIR(st.st_mode)) {
    return std::unexpected(makeError(FileError::Kind::notADirectory, ENOTDIR, path));
  }
  // Someone else's folder (a shared mount, root's) is not ours to change.
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) == 0) return {};
  if (::chmod(native.constData(), kPrivateFolderMode) != 0) {
    return std::unexpected(writeError(errno, path));
  }
  return {};
}

// Returns the entries sorted by name. One that cannot be examined is left out and does not fail
// the listing, but an error from readdir() discards everything collected so far.
std::expected<std::vector<DirEntry>, FileError> listDirectory(const QString& path,
                                                              bool skipHidden) {
  const QByteArray native = QFile::encodeName(path);
  DIR* dir = ::opendir(native.constData());
  if (dir == nullptr) {
    const int error = errno;
    if (error == ENOTDIR) {
      return std::unexpected(makeError(FileError::Kind::notADirectory, error, path));
    }
    return std::unexpected(readError(error, path));
  }
  const int dirFd = ::dirfd(dir);
  // Avoids a doubled slash: "/" and "f" give "/f".
  const QString prefix = path.endsWith(u'/') ? path : path + u'/';

  std::vector<DirEntry> entries;
  for (;;) {
    // readdir() returns null both at the end and on an error, and only errno tells them apart, so
    // it must be cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      const int error = errno;
      if (error != 0) {
        ::closedir(dir);
        return std::unexpected(readError(error, path));
      }
      break;
    }
    const char* rawName = entry->d_name;
    if (std::strcmp(rawName, ".") == 0 || std::strcmp(rawName, "..") == 0) continue;
    if (skipHidden && rawName[0] == '.') continue;

    struct stat st {};
    // Follows links first, so a link to a folder is listed as a folder. A link that leads nowhere
    // fails that call and is described by its own data from the second.
    if (::fstatat(dirFd, rawName, &st, 0) != 0 &&
        ::fstatat(dirFd, rawName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // vanished since readdir
    }
    DirEntry item;
    item.name = QFile::decodeName(rawName);
    item.path = prefix + item.name;
    item.isDirectory = S_ISDIR(st.st_mode);
    item.modified = toDateTime(st.st_mtim);
    item.size = static_cast<qint64>(st.st_size);
    entries.push_back(std::move(item));
  }
  ::closedir(dir);
  // readdir() gives no useful order. Names compare by code unit, so "B" comes before "a".
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

// Renames the file in its own folder to its old name plus ".unreadable-" and a time stamp, and
// returns the new path. The content is kept.
std::expected<QString, FileError> setAsideUnreadable(const QString& path, const QDateTime& when) {
  // A fixed locale keeps the stamp's digits the same whatever language the user has set.
  const QString stamp = QLocale(QStringLiteral("en_US_POSIX"))
                            .toString(when.toLocalTime(), QStringLiteral("yyyyMMdd-HHmmss"));
  const QString base = path + QStringLiteral(".unreadable-") + stamp;
  QString target = base;
  // If the name is taken, as with two calls in the same second, "-2", "-3" and so on are tried,
  // because rename() would replace an existing file.
  for (int n = 2; QFileInfo::exists(target); ++n) target = base + u'-' + QString::number(n);
  if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) !=
      0) {
    // Nothing was there to move. The empty string lets the caller tell this from a file that was
    // set aside.
    if (errno == ENOENT) return QString();
    return std::unexpected(makeError(FileError::Kind::writeFailed, errno, path, {}));
  }
  return target;
}

}  // namespace orvane::files
