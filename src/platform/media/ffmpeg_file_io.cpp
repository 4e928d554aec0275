/*
 * Gives FFmpeg an AVIOContext over a plain file descriptor, so that the open flags and checks are
 * decided here. A factory opens the descriptor and hands it to a FileIo at once, so that each
 * later failure closes it; allocate() then builds the context with the object itself as the
 * callbacks' opaque pointer. From then on FFmpeg calls read, write and seek, which turn errno into
 * its own error codes.
 */
#include "platform/media/ffmpeg_file_io.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/media/ffmpeg_support.h"

namespace orvane::platform::ffmpeg {

namespace {

using Code = MediaError::Code;

constexpr int kIoBufferSize = 64 * 1024;

}  // namespace

FileIo::FileIo(int fd) : fd_(fd) {}

FileIo::~FileIo() {
  // FFmpeg may have replaced the buffer since allocate(), so the context's current one is freed;
  // avio_context_free() leaves it alone. Nothing is flushed here: a writer must call avio_flush()
  // first.
  if (context_ != nullptr) {
    api().av_freep(&context_->buffer);
    api().avio_context_free(&context_);
  }
  // close() leaves -1 behind, so a descriptor closed early is not closed again.
  if (fd_ >= 0) ::close(fd_);
}

std::expected<std::unique_ptr<FileIo>, MediaError> FileIo::openForReading(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // Not blocking, so that a named pipe cannot hang the open; regular files only.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(systemError(Code::unreadable, path));
  std::unique_ptr<FileIo> io(new FileIo(fd));
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::unexpected(systemError(Code::unreadable, path));
  if (!S_ISREG(status.st_mode)) {
    return std::unexpected(mediaError(Code::unreadable, path + QStringLiteral(": not a file")));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return std::unexpected(systemError(Code::unreadable, path));
  }
  if (!io->allocate(false)) {
    return std::unexpected(mediaError(Code::unreadable, QStringLiteral("out of memory")));
  }
  return io;
}

std::expected<std::unique_ptr<FileIo>, MediaError> FileIo::createForWriting(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // O_EXCL makes the open fail when the path already exists, so no existing file is overwritten.
  const int fd =
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return std::unexpected(systemError(Code::writeFailed, path));
  std::unique_ptr<FileIo> io(new FileIo(fd));
  if (!io->allocate(true)) {
    return std::unexpected(mediaError(Code::writeFailed, QStringLiteral("out of memory")));
  }
  return io;
}

bool FileIo::close() {
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

MediaError FileIo::systemError(Code code, const QString& path) {
  // This reads errno, so it must run straight after the failed call, before a clean-up can change
  // it.
  const QString system = QString::fromLocal8Bit(strerror(errno));
  return mediaError(code, path + QStringLiteral(": ") + system, system);
}

bool FileIo::allocate(bool writable) {
  auto* buffer = static_cast<unsigned char*>(api().av_malloc(kIoBufferSize));
  if (buffer == nullptr) return false;
  context_ = api().avio_alloc_context(buffer, kIoBufferSize, writable ? 1 : 0, this,
                                      writable ? nullptr : &FileIo::read,
                                      writable ? &FileIo::write : nullptr, &FileIo::seek);
  // The buffer passes to the context only on success; until then it has to be freed here.
  if (context_ == nullptr) {
    api().av_free(buffer);
    return false;
  }
  return true;
}

int FileIo::read(void* opaque, std::uint8_t* buffer, int size) {
  const int fd = static_cast<FileIo*>(opaque)->fd_;
  for (;;) {
    const ssize_t count = ::read(fd, buffer, static_cast<size_t>(size));
    if (count > 0) return static_cast<int>(count);
    // FFmpeg expects AVERROR_EOF at the end of the file, not a count of 0.
    if (count == 0) return AVERROR_EOF;
    if (errno != EINTR) return AVERROR(errno);
  }
}

int FileIo::write(void* opaque, std::uint8_t* buffer, int size) {
  const int fd = static_cast<FileIo*>(opaque)->fd_;
  // One call may take only part of the data: if 60 of 100 bytes go out, the next round offers 40
  // from buffer + 60.
  for (int done = 0; done < size;) {
    const ssize_t count = ::write(fd, buffer + done, static_cast<size_t>(size - done));
    if (count < 0) {
      if (errno == EINTR) continue;
      return AVERROR(errno);
    }
    done += static_cast<int>(count);
  }
  return size;
}

std::int64_t FileIo::seek(void* opaque, std::int64_t offset, int whence) {
  const int fd = static_cast<FileIo*>(opaque)->fd_;
  // FFmpeg asks for the file's size this way; the position must not move.
  if ((whence & AVSEEK_SIZE) != 0) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : AVERROR(errno);
  }
  // AVSEEK_FORCE is FFmpeg's own flag, which lseek() would reject as part of whence.
  const off_t position = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : static_cast<std::int64_t>(position);
}

}  // namespace orvane::platform::ffmpeg
