// A recording imported for real: an M4A file made by our own export from espeak-ng speech,
// its duration read and its chunks cut by FFmpeg, and each chunk transcribed by pocketsphinx.
// The audio goes through AAC twice (the recording, then the chunk), which leaves the last word
// of the sentence a close call for the recogniser: the checks hold to the sentence's shape.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "foundation/env.h"
#include "foundation/regex.h"
#include "platform/media/ffmpeg_media_service.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "speech/import/audio_chunk.h"
#include "speech/import/audio_chunk_transcriber.h"
#include "speech/import/media_duration.h"
#include "support/event_pump.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

constexpr double kRecordingSeconds = 312;
constexpr const char* kSentence = "my name is john";
constexpr double kPause = 1.5;

// A mono 16-bit PCM WAV file.
QByteArray wavBytes(const test::SpokenAudio& audio) {
  QByteArray bytes(44 + static_cast<qsizetype>(audio.samples.size()) * 2, '\0');
  char* at = bytes.data();
  const auto rate = static_cast<quint32>(audio.sampleRate);
  const auto dataSize = static_cast<quint32>(audio.samples.size() * 2);
  std::memcpy(at, "RIFF", 4);
  qToLittleEndian<quint32>(36 + dataSize, at + 4);
  std::memcpy(at + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, at + 16);
  qToLittleEndian<quint16>(1, at + 20);
  qToLittleEndian<quint16>(1, at + 22);
  qToLittleEndian<quint32>(rate, at + 24);
  qToLittleEndian<quint32>(rate * 2, at + 28);
  qToLittleEndian<quint16>(2, at + 32);
  qToLittleEndian<quint16>(16, at + 34);
  std::memcpy(at + 36, "data", 4);
  qToLittleEndian<quint32>(dataSize, at + 40);
  char* out = at + 44;
  for (const float sample : audio.samples) {
    if (sample != 0.0f) {
      qToLittleEndian(static_cast<qint16>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f), out);
    }
    out += 2;
  }
  return bytes;
}

class AudioImportPocketsphinxTest : public test::TempDirTest {
 protected:
  // The recording, made once: the sentence at the start, silence, and near the end the sentence
  // twice with a pause between, in an M4A file whose name begins with "-" and holds a space.
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir();
    const auto spoken = test::renderSpeech(folder_->path(), kSentence, "en-us+klatt");
    if (!spoken) {
      failure_ = spoken.error();
      return;
    }
    test::SpokenAudio recording{spoken->sampleRate, {}};
    recording.samples.assign(static_cast<std::size_t>(kRecordingSeconds * spoken->sampleRate),
                             0.0f);
    const auto place = [&](double at) {
      std::copy(spoken->samples.begin(), spoken->samples.end(),
                recording.samples.begin() + static_cast<std::ptrdiff_t>(at * spoken->sampleRate));
    };
    const double spokenSeconds = static_cast<double>(spoken->samples.size()) / spoken->sampleRate;
    place(0.5);
    place(kRecordingSeconds - 3 - 2 * spokenSeconds - kPause);
    place(kRecordingSeconds - 3 - spokenSeconds);
    const QString wav = QDir(folder_->path()).filePath("recording.wav");
    QFile file(wav);
    if (!file.open(QIODevice::WriteOnly) || file.write(wavBytes(recording)) < 0) {
      failure_ = "cannot write " + wav;
      return;
    }
    file.close();
    recording_ = QDir(folder_->path()).filePath("-information session.m4a");
    const auto exported = platform::FfmpegMediaService::exportAudioNow(
        wav, 0, kRecordingSeconds, recording_, CancellationToken());
    if (!exported) failure_ = exported.error().detail;
  }

  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(failure_.isEmpty()) << failure_.toStdString(); }

  // Runs the Qt events that the recogniser's and the pool's threads send, and the scheduler's
  // posted work, until `task` is done. The timer only keeps a broken run from hanging.
  template <class T>
  std::optional<T> await(QCoro::Task<T>& task) {
    if (!test::pumpEventsUntil([&task] { return task.isReady(); }, std::chrono::minutes(2),
                               &scheduler)) {
      return std::nullopt;
    }
    std::optional<T> result;
    auto take = [&]() -> QCoro::Task<void> { result.emplace(co_await task); };
    take();
    return result;
  }

  QStringList importFolders() const {
    return QDir(path("tmp")).entryList({"orvane-import-*"}, QDir::Dirs | QDir::Hidden);
  }

  std::expected<QString, AudioImportFailure> transcribe(AudioChunk chunk, bool wholeFile,
                                                        const QString& locale = "en-US") {
    auto task = transcriber.transcribeAudioChunk(recording_, locale, chunk, wholeFile, token);
    auto text = await(task);
    if (!text) return std::unexpected(AudioImportFailure::cancelled());
    return *text;
  }

  static inline QTemporaryDir* folder_ = nullptr;
  static inline QString recording_;
  static inline QString failure_;

  ManualScheduler scheduler;
  platform::PocketsphinxSpeechService speech;
  platform::FfmpegMediaService media;
  AudioChunkTranscriber transcriber{{.speech = speech, .media = media, .scheduler = scheduler}};
  CancellationToken token;
  env::ScopedOverride tmpdir{"TMPDIR", path("tmp")};
};

// One recognised sentence, as "my name is john" comes back.
bool isSentence(const QString& text, int times) {
  QString pattern = QStringLiteral("my name is [a-z]+");
  for (int i = 1; i < times; ++i) pattern += QStringLiteral(" my name is [a-z]+");
  const auto regex = Regex::compile(pattern);
  return regex && regex->matchesWhole(text);
}

TEST_F(AudioImportPocketsphinxTest, TwoChunksAreTranscribedAndJoinedAndACancelLeavesNoFolder) {
  auto probing = mediaDuration(media, recording_);
  const auto duration = await(probing);
  ASSERT_TRUE(duration && *duration)
      << (duration ? duration->error().localizedDescription().toStdString() : "");
  EXPECT_NEAR(**duration, kRecordingSeconds, 0.1);
  const std::vector<AudioChunk> plan =
      AudioChunk::plan(**duration, AudioChunk::kImportChunkLength, AudioChunk::kImportMinimumTail);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0], (AudioChunk{0, 300}));
  EXPECT_NEAR(plan[1].duration, kRecordingSeconds - 300, 0.1);

  // What the import page does with the chunks: trim each text, keep the non-empty ones, join
  // them line by line.
  QStringList kept;
  const auto first = transcribe(plan[0], false);
  ASSERT_TRUE(first) << first.error().localizedDescription().toStdString();
  kept.push_back(first->trimmed());
  EXPECT_TRUE(importFolders().isEmpty());

  // Cancelled after the first chunk, while the second is being exported.
  CancellationToken cancelled;
  auto stopped = transcriber.transcribeAudioChunk(recording_, "en-US", plan[1], false, cancelled);
  EXPECT_EQ(importFolders().size(), 1);
  cancelled.cancel();
  const auto stoppedText = await(stopped);
  ASSERT_TRUE(stoppedText);
  ASSERT_FALSE(*stoppedText);
  EXPECT_TRUE(stoppedText->error().isCancelled())
      << stoppedText->error().localizedDescription().toStdString();
  EXPECT_EQ(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());

  const auto second = transcribe(plan[1], false);
  ASSERT_TRUE(second) << second.error().localizedDescription().toStdString();
  kept.push_back(second->trimmed());
  EXPECT_TRUE(importFolders().isEmpty());

  // The first chunk heard the sentence once; the second its two utterances, joined by a space.
  RecordProperty("texts", kept.join(" | ").toStdString());
  ASSERT_EQ(kept.join("\n").split("\n").size(), 2) << kept.join("|").toStdString();
  EXPECT_TRUE(isSentence(kept[0], 1)) << kept[0].toStdString();
  EXPECT_TRUE(isSentence(kept[1], 2)) << kept[1].toStdString();
}

TEST_F(AudioImportPocketsphinxTest, JapaneseCannotBeRecognisedOnThisComputer) {
  const auto text = transcribe({0, 300}, false, "ja-JP");
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(AudioImportError::unsupportedLanguage("ja-JP")));
  EXPECT_FALSE(QDir(path("tmp")).exists()) << "nothing was exported";
  const struct {
    const char* tag;
    const char* text;
  } languages[] = {
      {"en-US", "Speech recognition on this computer does not support ja-JP."},
      {"ko-KR", "이 컴퓨터의 음성 인식은 ja-JP을(를) 지원하지 않습니다."},
      {"ja-JP", "このコンピュータの音声認識は ja-JP に対応していません。"},
      {"zh-CN", "这台电脑的语音识别不支持 ja-JP。"},
      {"zh-TW", "這台電腦的語音辨識不支援 ja-JP。"},
  };
  for (const auto& language : languages) {
    const test::UiLanguage ui(language.tag);
    EXPECT_EQ(text.error().localizedDescription(), QString::fromUtf8(language.text))
        << language.tag;
  }
}

}  // namespace
}  // namespace orvane
