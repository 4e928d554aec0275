/*
 * Owns one descriptor together with the AVIOContext that works on it, both released by the
 * destructor. Objects come only from the two factories, and the context must not be used after its
 * FileIo is gone.
 */
#pragma once

extern "C" {
#include <libavformat/avio.h>
}

#include <QString>
#include <cstdint>
#include <expected>
#include <memory>

#include "platform/media/media_error.h"

namespace orvane::platform::ffmpeg {

// A file descriptor as FFmpeg's I/O.
class FileIo {
 public:
  // The context keeps a raw pointer to this object, so the object must stay at one address.
  FileIo(const FileIo&) = delete;
  FileIo& operator=(const FileIo&) = delete;
  ~FileIo();

  static std::expected<std::unique_ptr<FileIo>, MediaError> openForReading(const QString& path);

  // Only a file that this call creates.
  static std::expected<std::unique_ptr<FileIo>, MediaError> createForWriting(const QString& path);

  AVIOContext* context() const { return context_; }

  bool close();

 private:
  explicit FileIo(int fd);

  static MediaError systemError(MediaError::Code code, const QString& path);

  bool allocate(bool writable);

  static int read(void* opaque, std::uint8_t* buffer, int size);
  static int write(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

  int fd_ = -1;
  AVIOContext* context_ = nullptr;
};

}  // namespace orvane::platform::ffmpeg
