/*
 * Checks the service against real files made on the spot: the tests write WAV audio with known
 * tones, or deliberately bad bytes, into a temporary folder, run the blocking calls and look at
 * durations, levels, error codes and what is left on disk. Levels are compared as root mean
 * square, so the thresholds follow from the amplitudes of the generated tones. Exported audio is
 * read back through decodeSpeechAudioNow(), so a wrong level there can come from either direction.
 * One asynchronous test drives the coroutines through a manual scheduler.
 */
#include "platform/media/ffmpeg_media_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <numbers>
#include <vector>

#include "support/manual_scheduler_fixture.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

using Code = MediaError::Code;

// A 16-bit PCM WAV file with `channels` interleaved channels.
QByteArray wavBytes(const std::vector<float>& samples, int rate, int channels) {
  QByteArray bytes;
  // RIFF numbers are little-endian whatever the host's byte order, hence the explicit conversion.
  const auto put16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    bytes.append(b, 2);
  };
  const auto put32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    bytes.append(b, 4);
  };
  // Two bytes per sample; `samples` already counts those of every channel, so the channel count
  // does not enter here.
  const auto dataSize = static_cast<quint32>(samples.size() * 2);
  bytes.append("RIFF");
  // The size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and 8 for
  // the data chunk's header make 36.
  put32(36 + dataSize);
  bytes.append("WAVEfmt ");
  put32(16);
  put16(1);
  put16(static_cast<quint16>(channels));
  put32(static_cast<quint32>(rate));
  // Bytes per second, then bytes per sample frame: 44100 Hz stereo gives 176400 and 4.
  put32(static_cast<quint32>(rate * channels * 2));
  put16(static_cast<quint16>(channels * 2));
  put16(16);
  bytes.append("data");
  put32(dataSize);
  const qsizetype header = bytes.size();
  // The payload starts as silence, so the loop writes just the nonzero samples and steps over the
  // rest.
  bytes.append(QByteArray(dataSize, '\0'));
  // Taken after the last append, which may move the array's storage.
  char* out = bytes.data() + header;
  for (const float sample : samples) {
    if (sample != 0.0f) {
      // Without the clamp a sample beyond full scale would not fit 16 bits; 0.5 becomes 16384.
      qToLittleEndian(static_cast<qint16>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)),
                      out);
    }
    out += 2;
  }
  return bytes;
}

// Mono silence of `seconds` with 1 kHz tones over the given [start, end) stretches.
std::vector<float> tonesInSilence(double seconds, int rate,
                                  const std::vector<std::pair<double, double>>& tones) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate), 0.0f);
  for (const auto& [start, end] : tones) {
    // At 8000 Hz the stretch {300, 301} covers the indexes 2400000 to 2407999; a stretch that runs
    // past the end is cut off there.
    for (auto i = static_cast<std::size_t>(start * rate);
         i < static_cast<std::size_t>(end * rate) && i < samples.size(); ++i) {
      // An amplitude of 0.5 gives a root mean square of about 0.35, well above the 0.2 that the
      // tests ask of a tone.
      samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * i / rate));
    }
  }
  return samples;
}

// Root mean square of [from, to) seconds of 16 kHz audio, full scale 1.
double rms(const DecodedAudio& audio, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * DecodedAudio::kSampleRate);
  const auto end =
      std::min(audio.samples.size(), static_cast<std::size_t>(to * DecodedAudio::kSampleRate));
  // An empty window counts as silence, which also avoids a division by zero. A tone check
  // therefore fails on audio that is too short, while a silence check passes.
  if (end <= begin) return 0;
  double sum = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const double s = audio.samples[i] / 32768.0;
    sum += s * s;
  }
  return std::sqrt(sum / static_cast<double>(end - begin));
}

class FfmpegMediaServiceTest : public test::TempDirTest {
 protected:
  QString writeWav(const QString& name, const std::vector<float>& samples, int rate,
                   int channels = 1) {
    writeFile(name, wavBytes(samples, rate, channels));
    return path(name);
  }

  // Stays uncancelled unless a test calls cancel().
  CancellationToken token;
};

TEST_F(FfmpegMediaServiceTest, ExportsAStretchThatBeginsWhereTheChunkBegins) {
  // Twenty minutes; a tone marks the first and the last second of the chunk (300 s, 300 s).
  const QString source =
      writeWav("-briefing 20 min.wav", tonesInSilence(1200, 8000, {{300, 301}, {599, 600}}), 8000);
  auto duration = FfmpegMediaService::durationNow(source);
  ASSERT_TRUE(duration) << duration.error().detail.toStdString();
  EXPECT_NEAR(*duration, 1200, 0.01);

  const QString chunk = path("chunk.m4a");
  // The chunk covers [300, 600) of the source, so its tones should lie at 0 to 1 s and 299 to 300
  // s. A cut that is off by a second would push one tone out of its window and fail the level
  // checks below.
  auto exported = FfmpegMediaService::exportAudioNow(source, 300, 300, chunk, token);
  ASSERT_TRUE(exported) << exported.error().detail.toStdString();
  duration = FfmpegMediaService::durationNow(chunk);
  ASSERT_TRUE(duration) << duration.error().detail.toStdString();
  EXPECT_NEAR(*duration, 300, 0.1);

  auto audio = FfmpegMediaService::decodeSpeechAudioNow(chunk, token);
  ASSERT_TRUE(audio) << audio.error().detail.toStdString();
  EXPECT_NEAR(audio->durationSeconds(), 300, 0.05);
  // The windows stay 0.05 s inside the tones and 0.2 s away from them in the silence, so blurring
  // by the lossy codec at the edges does not count.
  EXPECT_GT(rms(*audio, 0.05, 0.95), 0.2) << "the chunk begins with the tone at 5:00";
  EXPECT_LT(rms(*audio, 1.2, 298.8), 0.01);
  EXPECT_GT(rms(*audio, 299.05, 299.95), 0.2) << "and ends with the tone at 9:59";
}

TEST_F(FfmpegMediaServiceTest, DecodesStereoAtAnyRateToSixteenKilohertzMono) {
  std::vector<float> stereo;
  const int rate = 44100;
  // Both channels carry the same sine, so mixing them to mono keeps the level: 0.6 / sqrt(2) is
  // about 0.42.
  for (int i = 0; i < rate * 2; ++i) {
    stereo.push_back(0.6f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / rate)));
    stereo.push_back(0.6f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / rate)));
  }
  const QString source = writeWav("stereo.wav", stereo, rate, 2);
  auto audio = FfmpegMediaService::decodeSpeechAudioNow(source, token);
  ASSERT_TRUE(audio) << audio.error().detail.toStdString();
  // Two seconds at 16 kHz are 32000 samples; the 40 allowed either way are 2.5 ms.
  EXPECT_NEAR(static_cast<double>(audio->samples.size()), 2.0 * 16000, 40);
  EXPECT_NEAR(rms(*audio, 0.1, 1.9), 0.6 / std::sqrt(2.0), 0.05);

  // Through AAC in MPEG-4, the stereo audio comes back alike.
  const QString m4a = path("stereo.m4a");
  ASSERT_TRUE(FfmpegMediaService::exportAudioNow(source, 0, 2, m4a, token));
  audio = FfmpegMediaService::decodeSpeechAudioNow(m4a, token);
  ASSERT_TRUE(audio) << audio.error().detail.toStdString();
  EXPECT_NEAR(audio->durationSeconds(), 2.0, 0.03);
  EXPECT_NEAR(rms(*audio, 0.1, 1.9), 0.6 / std::sqrt(2.0), 0.05);
}

TEST_F(FfmpegMediaServiceTest, NamesAreNeverReadAsOptionsOrUrls) {
  const std::vector<float> samples = tonesInSilence(1, 16000, {{0, 1}});
  // FFmpeg knows pipe:, concat: and file: as protocols, and a command line would take a leading
  // dash as an option. Here each name has to lead to the file that bears it.
  for (const QString name : {"-i input.wav", "pipe:0 talk.wav", "concat:a.wav|b.wav",
                             "file:talk.wav", "talk;rm -rf x.wav", "日本語 の 説明会.wav"}) {
    const QString source = writeWav(name, samples, 16000);
    const auto duration = FfmpegMediaService::durationNow(source);
    ASSERT_TRUE(duration) << name.toStdString() << ": " << duration.error().detail.toStdString();
    EXPECT_NEAR(*duration, 1, 0.01) << name.toStdString();
    // completeBaseName() drops only the last suffix, so the odd characters carry over to the
    // destination: "-i input.wav" is exported to "-out -i input.m4a".
    const QString destination = path("-out " + QFileInfo(name).completeBaseName() + ".m4a");
    ASSERT_TRUE(FfmpegMediaService::exportAudioNow(source, 0, 1, destination, token))
        << name.toStdString();
    EXPECT_TRUE(QFileInfo(destination).isFile()) << name.toStdString();
  }
}

// One unusable file and the error code that all three operations have to report for it.
struct BadFile {
  const char* name;
  QByteArray bytes;
  Code code;
};

TEST_F(FfmpegMediaServiceTest, FilesWithoutReadableMediaFailClearly) {
  // The truncated header needs its explicit length of 12, as it begins with a zero byte that would
  // end a C string. Its literal is split after \x18 because the f of ftyp is a hex digit and would
  // join the escape.
  const BadFile files[] = {
      {"empty.m4a", QByteArray(), Code::invalidData},
      {"notes.mp3", QByteArray("these are plain notes, not audio\n").repeated(50),
       Code::invalidData},
      {"truncated.m4a",
       QByteArray("\0\0\0\x18"
                  "ftypM4A ",
                  12),
       Code::invalidData},
      // Lists of other files and playlists are not opened: they would read elsewhere.
      {"list.mp3", QByteArray("ffconcat version 1.0\nfile '/etc/passwd'\n"), Code::invalidData},
      {"playlist.mp3",
       QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nhttp://127.0.0.1:9/a.ts\n"
                  "#EXT-X-ENDLIST\n"),
       Code::invalidData},
  };
  for (const BadFile& file : files) {
    writeFile(file.name, file.bytes);
    const auto duration = FfmpegMediaService::durationNow(path(file.name));
    ASSERT_FALSE(duration) << file.name;
    EXPECT_EQ(duration.error().code, file.code) << file.name;
    const auto decoded = FfmpegMediaService::decodeSpeechAudioNow(path(file.name), token);
    ASSERT_FALSE(decoded) << file.name;
    EXPECT_EQ(decoded.error().code, file.code) << file.name;
    // The destination must not even be created, which holds because an export opens its source
    // before it makes the writer.
    const QString destination = path(QString::fromUtf8(file.name) + ".out.m4a");
    const auto exported =
        FfmpegMediaService::exportAudioNow(path(file.name), 0, 1, destination, token);
    ASSERT_FALSE(exported) << file.name;
    EXPECT_EQ(exported.error().code, file.code) << file.name;
    EXPECT_FALSE(QFileInfo::exists(destination)) << file.name;
  }
}

TEST_F(FfmpegMediaServiceTest, FilesThatCannotBeOpenedAreUnreadable) {
  ASSERT_TRUE(QDir(path()).mkpath("folder.wav"));
  const QString fifo = path("pipe.wav");
  // Opening a pipe for reading normally waits for a writer, and none comes here. A reader that
  // blocked on it would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& name : {path("missing.wav"), path("folder.wav"), fifo}) {
    const auto duration = FfmpegMediaService::durationNow(name);
    ASSERT_FALSE(duration) << name.toStdString();
    EXPECT_EQ(duration.error().code, Code::unreadable) << name.toStdString();
    EXPECT_TRUE(duration.error().detail.contains(name)) << duration.error().detail.toStdString();
  }
}

TEST_F(FfmpegMediaServiceTest, AnExportNeverReplacesAFile) {
  const QString source = writeWav("tone.wav", tonesInSilence(1, 16000, {{0, 1}}), 16000);
  writeFile("taken.m4a", "keep me");
  const auto exported = FfmpegMediaService::exportAudioNow(source, 0, 1, path("taken.m4a"), token);
  ASSERT_FALSE(exported);
  EXPECT_EQ(exported.error().code, Code::writeFailed);
  // The error alone does not prove that the old content survived, so it is read back.
  EXPECT_EQ(readFile("taken.m4a"), "keep me");

  // A missing parent folder is reported as a failed write, not created.
  const auto nowhere =
      FfmpegMediaService::exportAudioNow(source, 0, 1, path("no/such/folder/x.m4a"), token);
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().code, Code::writeFailed);
}

TEST_F(FfmpegMediaServiceTest, AStretchThatIsEmptyIsRefused) {
  const QString source = writeWav("tone.wav", tonesInSilence(1, 16000, {{0, 1}}), 16000);
  // The source is valid, so the stretch is the only cause of failure. Each pair breaks one part of
  // the range check; a NaN duration is caught because no ordered comparison with NaN is true.
  for (const auto& [start, duration] :
       std::vector<std::pair<double, double>>{{0, 0}, {-1, 1}, {NAN, 1}, {0, NAN}, {INFINITY, 1}}) {
    const auto exported =
        FfmpegMediaService::exportAudioNow(source, start, duration, path("x.m4a"), token);
    ASSERT_FALSE(exported) << start << " " << duration;
    EXPECT_EQ(exported.error().code, Code::invalidData);
    EXPECT_FALSE(QFileInfo::exists(path("x.m4a")));
  }
}

TEST_F(FfmpegMediaServiceTest, ACancelledExportLeavesNothing) {
  const QString source = writeWav("tone.wav", tonesInSilence(5, 16000, {{0, 5}}), 16000);
  // The token stays cancelled for both calls. decodeSpeechAudioNow() does not look at the token
  // itself, so its error has to come from MediaInput::decode().
  token.cancel();
  const auto exported = FfmpegMediaService::exportAudioNow(source, 0, 5, path("x.m4a"), token);
  ASSERT_FALSE(exported);
  EXPECT_EQ(exported.error().code, Code::cancelled);
  EXPECT_FALSE(QFileInfo::exists(path("x.m4a")));
  const auto decoded = FfmpegMediaService::decodeSpeechAudioNow(source, token);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().code, Code::cancelled);
}

class FfmpegMediaServiceAsyncTest : public FfmpegMediaServiceTest {
 protected:
  // The order of these members matters: each of the later two is built from the one before it, and
  // they are destroyed in reverse.
  ManualScheduler scheduler;
  BackgroundPool pool{scheduler};
  FfmpegMediaService service{pool};
};

TEST_F(FfmpegMediaServiceAsyncTest, EachCallRunsOnThePoolAndResumesTheCaller) {
  const QString source = writeWav("tone.wav", tonesInSilence(2, 22050, {{0, 2}}), 22050);
  auto duration = test::runUntilDone(service.duration(source), scheduler);
  // There are two layers to test: the outer result of runUntilDone() first, then the expected
  // inside it.
  ASSERT_TRUE(duration && *duration);
  EXPECT_NEAR(**duration, 2, 0.01);
  // The stretch is [0.5, 1.5) of a two-second source, so one second should come back.
  auto exported =
      test::runUntilDone(service.exportAudio(source, 0.5, 1, path("x.m4a"), token), scheduler);
  ASSERT_TRUE(exported && *exported);
  auto audio = test::runUntilDone(service.decodeSpeechAudio(path("x.m4a"), token), scheduler);
  ASSERT_TRUE(audio && *audio);
  EXPECT_NEAR((*audio)->durationSeconds(), 1, 0.03);
}

}  // namespace
}  // namespace orvane::platform
