#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>

#include "platform/media/media_service.h"
#include "speech/import/audio_import_failure.h"

namespace orvane {

// The length in seconds of the media file at `path`. A file without a finite, positive
// duration, and one that holds no media this computer can read (empty or damaged), fails with
// AudioImportError::unreadable and the file's name; a file that cannot be opened at all fails
// with the media library's error.
QCoro::Task<std::expected<double, AudioImportFailure>> mediaDuration(platform::MediaService& media,
                                                                     QString path);

}  // namespace orvane
