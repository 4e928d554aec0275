/*
 * Serves durations and audio from tables keyed by path, and cuts exports out of that audio. Each
 * call is logged before any check, so failed and cancelled calls show up too. An export adds its
 * cut to the audio table, so its destination can be decoded or exported from in turn, but it adds
 * no duration.
 */
#include "fake_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace orvane::test {

namespace {

platform::MediaError unknownFile(const QString& path) {
  return platform::MediaError{platform::MediaError::Code::unreadable,
                              path + QStringLiteral(": No such file or directory")};
}

}  // namespace

platform::DecodedAudio FakeMediaService::silence(double seconds) {
  platform::DecodedAudio audio;
  // The product is cut down to whole samples: 0.5 s at 16 kHz gives 8000 zeros.
  audio.samples.assign(static_cast<std::size_t>(seconds * platform::DecodedAudio::kSampleRate), 0);
  return audio;
}

QCoro::Task<std::expected<double, platform::MediaError>> FakeMediaService::duration(QString path) {
  durationQueries.push_back(path);
  if (!durations.contains(path)) co_return std::unexpected(unknownFile(path));
  co_return durations.value(path);
}

QCoro::Task<std::expected<platform::DecodedAudio, platform::MediaError>>
FakeMediaService::decodeSpeechAudio(QString path, CancellationToken cancellation) {
  decoded.push_back(path);
  if (cancellation.isCancelled()) {
    co_return std::unexpected(
        platform::MediaError{platform::MediaError::Code::cancelled, QStringLiteral("cancelled")});
  }
  if (decodeFailure) co_return std::unexpected(*decodeFailure);
  if (!audio.contains(path)) co_return std::unexpected(unknownFile(path));
  co_return audio.value(path);
}

QCoro::Task<std::expected<void, platform::MediaError>> FakeMediaService::exportAudio(
    QString source, double start, double duration, QString destination,
    CancellationToken cancellation) {
  // Logged before the wait, so a test can see an export that is still held; the folder is checked
  // at this moment, not when the file is written.
  exports.push_back({.source = source,
                     .start = start,
                     .duration = duration,
                     .destination = destination,
                     .destinationFolderExisted = QFileInfo(destination).dir().exists()});
  if (holdExports) {
    // The local copy keeps the hold alive if the test resets holdExports during the wait.
    const std::shared_ptr<FakeHold> hold = holdExports;
    co_await FakeHold::wait(hold);
  }
  if (cancellation.isCancelled()) {
    co_return std::unexpected(
        platform::MediaError{platform::MediaError::Code::cancelled, QStringLiteral("cancelled")});
  }
  if (exportFailure) co_return std::unexpected(*exportFailure);
  if (!audio.contains(source)) co_return std::unexpected(unknownFile(source));
  QFile file(destination);
  // NewOnly makes the open fail when the destination already exists, so an export never overwrites
  // a file.
  if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly) || file.write("m4a") != 3) {
    co_return std::unexpected(platform::MediaError{platform::MediaError::Code::writeFailed,
                                                   destination + QStringLiteral(": not written")});
  }
  // value() returns a copy, and binding a reference to its member keeps that copy alive to the end
  // of the coroutine.
  const std::vector<std::int16_t>& samples = audio.value(source).samples;
  const auto rate = static_cast<double>(platform::DecodedAudio::kSampleRate);
  // Both ends are held to the source's length. From 2.5 s of audio (40000 samples), start 1 and
  // duration 2 give 16000 to 40000, a cut of 1.5 s; a start past the end gives an empty cut.
  const auto from = std::min(samples.size(), static_cast<std::size_t>(std::llround(start * rate)));
  const auto to =
      std::min(samples.size(), static_cast<std::size_t>(std::llround((start + duration) * rate)));
  platform::DecodedAudio cut;
  cut.samples.assign(samples.begin() + static_cast<std::ptrdiff_t>(from),
                     samples.begin() + static_cast<std::ptrdiff_t>(std::max(from, to)));
  audio.insert(destination, std::move(cut));
  co_return {};
}

}  // namespace orvane::test
