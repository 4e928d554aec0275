/*
 * Turns text into float samples by running espeak-ng, and sox when a rate is asked for, as child
 * processes that write WAV files into the caller's folder. renderSpeech chains these steps and
 * hands the last file to readWav, which walks its chunks. Failures come back as a message in the
 * std::expected, so the first one ends the chain. withRoomNoise stands apart: the caller applies
 * it to the samples.
 */
#include "spoken_audio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <random>

namespace orvane::test {

namespace {

std::expected<void, QString> run(const QString& program, const QStringList& arguments) {
  const QString executable = QStandardPaths::findExecutable(program);
  if (executable.isEmpty()) {
    return std::unexpected(program + QStringLiteral(" is not installed (scripts/install-deps)"));
  }
  QProcess process;
  process.start(executable, arguments);
  // The wait has no time limit. It also gives false when the process could not start, so that case
  // ends up here too, with nothing read from standard error.
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return std::unexpected(program + QStringLiteral(" failed: ") +
                           QString::fromLocal8Bit(process.readAllStandardError()));
  }
  return {};
}

}  // namespace

std::vector<float> withRoomNoise(const std::vector<float>& speech, double sampleRate) {
  // At 16000 Hz this is 5333 samples on either side, the fraction being cut off.
  const auto margin = static_cast<std::size_t>(sampleRate / 3);
  std::vector<float> played(margin, 0.0f);
  played.insert(played.end(), speech.begin(), speech.end());
  played.resize(played.size() + margin, 0.0f);
  // The fixed seed gives the same noise on each run, so a test result can be repeated.
  std::minstd_rand noise(7);
  std::uniform_real_distribution<float> floor(-0.002f, 0.002f);
  for (float& sample : played) sample += floor(noise);
  return played;
}

std::expected<SpokenAudio, QString> readWav(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::unexpected(QStringLiteral("cannot read ") + path);
  const QByteArray bytes = file.readAll();
  const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
  const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
  // The size test must come first: u16 and u32 read without checking bounds.
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
    return std::unexpected(path + QStringLiteral(" is not a WAV file"));
  }
  int channels = 0;
  int bits = 0;
  SpokenAudio audio;
  for (qsizetype at = 12; at + 8 <= bytes.size();) {
    const QByteArray id = bytes.mid(at, 4);
    // A chunk may claim more than the file holds. In a 100-byte file, a chunk at 36 claiming 1000
    // bytes is cut to 56.
    const qsizetype size = std::min<qsizetype>(u32(at + 4), bytes.size() - at - 8);
    const qsizetype body = at + 8;
    if (id == "fmt " && size >= 16) {
      if (u16(body) != 1) return std::unexpected(path + QStringLiteral(" is not PCM"));
      channels = u16(body + 2);
      audio.sampleRate = u32(body + 4);
      bits = u16(body + 14);
    } else if (id == "data") {
      // Only a fmt chunk seen earlier sets these, so data that comes first is refused and the
      // division below never meets zero channels.
      if (channels < 1 || bits != 16) {
        return std::unexpected(path + QStringLiteral(" is not 16-bit PCM"));
      }
      const qsizetype frames = size / (2 * channels);
      for (qsizetype i = 0; i < frames; ++i) {
        const auto sample = static_cast<qint16>(u16(body + i * 2 * channels));
        // -32768 becomes exactly -1, while 32767 stays just under 1.
        audio.samples.push_back(static_cast<float>(sample) / 32768.0f);
      }
      return audio;
    }
    // Chunks are padded to an even length: a body of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  return std::unexpected(path + QStringLiteral(" holds no audio"));
}

std::expected<SpokenAudio, QString> renderSpeech(const QString& folder, const QString& text,
                                                 const QString& voice, int sampleRate) {
  const QString spoken = QDir(folder).filePath(QStringLiteral("spoken.wav"));
  if (auto made = run(QStringLiteral("espeak-ng"),
                      {QStringLiteral("-v"), voice, QStringLiteral("-s"), QStringLiteral("140"),
                       QStringLiteral("-w"), spoken, text});
      !made) {
    return std::unexpected(made.error());
  }
  if (sampleRate <= 0) return readWav(spoken);
  const QString resampled = QDir(folder).filePath(QStringLiteral("resampled.wav"));
  if (auto made =
          run(QStringLiteral("sox"),
              {spoken, QStringLiteral("-r"), QString::number(sampleRate), QStringLiteral("-c"),
               QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
               QStringLiteral("-e"), QStringLiteral("signed-integer"), resampled});
      !made) {
    return std::unexpected(made.error());
  }
  return readWav(resampled);
}

}  // namespace orvane::test
