#pragma once

#include <QString>
#include <expected>

#include "foundation/files.h"

namespace orvane {

// A new folder "orvane-import-<UUID>" in the temporary folder, for the audio of one chunk:
// created exclusively and for the user alone (0700), removed with everything in it when the
// object goes, whatever the reason. Move-only.
class TemporaryChunkFolder {
 public:
  static constexpr const char* kNamePrefix = "orvane-import-";
  static constexpr const char* kChunkFileName = "chunk.m4a";

  // In app_paths::tempFolder(), which is created first when missing.
  static std::expected<TemporaryChunkFolder, files::FileError> create();

  TemporaryChunkFolder(TemporaryChunkFolder&& other) noexcept;
  TemporaryChunkFolder& operator=(TemporaryChunkFolder&& other) noexcept;
  TemporaryChunkFolder(const TemporaryChunkFolder&) = delete;
  TemporaryChunkFolder& operator=(const TemporaryChunkFolder&) = delete;
  ~TemporaryChunkFolder();

  const QString& path() const { return path_; }
  // The file that receives the chunk's audio.
  QString chunkFile() const;

  // Removes the folder now; failures are ignored.
  void remove();

 private:
  explicit TemporaryChunkFolder(QString path) : path_(std::move(path)) {}

  QString path_;
};

}  // namespace orvane
