#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>

#include "foundation/cancellation.h"
#include "platform/media/media_service.h"
#include "speech/import/audio_chunk.h"
#include "speech/import/audio_import_failure.h"

namespace orvane {

// Writes the audio of `chunk` of `source` as an M4A (AAC) file at `destination`, which must not
// exist yet. A source without readable audio fails with AudioImportError::unreadable and the
// source's name; cancellation ends the export with a cancellation; other failures are the media
// library's.
QCoro::Task<std::expected<void, AudioImportFailure>> exportChunk(platform::MediaService& media,
                                                                 QString source, AudioChunk chunk,
                                                                 QString destination,
                                                                 CancellationToken cancellation);

}  // namespace orvane
