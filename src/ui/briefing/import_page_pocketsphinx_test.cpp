// The import page's run on the real back-ends: FFmpeg reads a WAV file of espeak-ng speech,
// pocketsphinx transcribes it, a text file is read as it is, and the save writes one record.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "briefing/briefing_store.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "platform/media/ffmpeg_media_service.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "speech/import/audio_chunk_transcriber.h"
#include "speech/import/media_duration.h"
#include "support/event_pump.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "ui/briefing/import_page.h"

namespace orvane {
namespace {

// A mono 16-bit PCM WAV file.
QByteArray wavBytes(const test::SpokenAudio& audio) {
  // The header takes 44 bytes: 12 for the RIFF part, 24 for the format chunk and 8 for the data
  // chunk's tag and size. Each sample adds two bytes, so 1000 samples give a file of 2044 bytes.
  QByteArray bytes(44 + static_cast<qsizetype>(audio.samples.size()) * 2, '\0');
  char* at = bytes.data();
  const auto rate = static_cast<quint32>(audio.sampleRate);
  const auto dataSize = static_cast<quint32>(audio.samples.size() * 2);
  std::memcpy(at, "RIFF", 4);
  // The RIFF size leaves out its own tag and size field, eight bytes, so of the 44 header bytes 36
  // count beside the samples.
  qToLittleEndian<quint32>(36 + dataSize, at + 4);
  // Two four-byte tags in one copy; the trailing space belongs to the second tag.
  std::memcpy(at + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, at + 16);
  qToLittleEndian<quint16>(1, at + 20);
  qToLittleEndian<quint16>(1, at + 22);
  qToLittleEndian<quint32>(rate, at + 24);
  // Bytes per second: one channel of two bytes a sample, so 16000 samples a second give 32000. The
  // block size below is 2 for the same reason.
  qToLittleEndian<quint32>(rate * 2, at + 28);
  qToLittleEndian<quint16>(2, at + 32);
  qToLittleEndian<quint16>(16, at + 34);
  std::memcpy(at + 36, "data", 4);
  qToLittleEndian<quint32>(dataSize, at + 40);
  char* out = at + 44;
  for (const float sample : audio.samples) {
    // Clamped before scaling, since a sample beyond full scale would not fit 16 bits and
    // converting it would be undefined. Full scale maps to 32767 and -32767, so -32768 never
    // occurs.
    qToLittleEndian(static_cast<qint16>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f), out);
    out += 2;
  }
  return bytes;
}

// Joins the page's services to the real recogniser and media reader. Each test gets freshly
// written input files and a store in its temporary folder, with a scheduler moved by hand.
class ImportPagePocketsphinxTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    const auto spoken = test::renderSpeech(path(), QStringLiteral("my name is john"),
                                           QStringLiteral("en-us+klatt"));
    ASSERT_TRUE(spoken) << spoken.error().toStdString();
    const test::SpokenAudio audio{spoken->sampleRate,
                                  test::withRoomNoise(spoken->samples, spoken->sampleRate)};
    wav_ = path(QStringLiteral("talk.wav"));
    QFile file(wav_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wavBytes(audio));
    // Closed here so that the bytes are flushed before a test reads the file; the text file below
    // is flushed when its QFile goes out of scope.
    file.close();
    note_ = path(QStringLiteral("note.txt"));
    QFile text(note_);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QStringLiteral("株式会社トヨタの会社説明会のメモです。").toUtf8());
  }

  // The tests call setFiles themselves, so no chooser is needed. Without a list of locales the
  // page starts at ja-JP, on which the Japanese test relies. The lambdas use the fixture's
  // members, which outlive each test's page.
  ImportPageModel::Services services() {
    return {.chooser = nullptr,
            .duration = [this](QString file) { return mediaDuration(media_, std::move(file)); },
            .transcribe =
                [this](QString file, QString locale, AudioChunk chunk, bool whole,
                       CancellationToken token) {
                  return transcriber_.transcribeAudioChunk(std::move(file), std::move(locale),
                                                           chunk, whole, std::move(token));
                },
            .pool = &BackgroundPool::general(),
            .recognisedLocales = {}};
  }

  // Runs the recogniser's, the pool's and the scheduler's work while `busy` holds. The pool
  // resumes its callers through the event loop, so waiting for events never spins.
  template <class Busy>
  void runWhile(Busy busy) {
    test::pumpEventsUntil([&busy] { return !busy(); }, std::chrono::minutes(2), &scheduler_);
  }

  // The fatal check leaves only this helper; the test body goes on after it.
  void finish(ImportPageModel& page) {
    runWhile([&page] { return page.isRunning(); });
    ASSERT_FALSE(page.isRunning());
  }

  test::UiLanguage language_{"en-US"};
  // Declared before the speech and media services, so the variable is set before they are built
  // and restored after they are gone. It only names the folder; each test creates it.
  env::ScopedOverride tmpdir_{"TMPDIR", path(QStringLiteral("tmp"))};
  // Declared before the transcriber and the store, which are built with it and must be destroyed
  // first.
  ManualScheduler scheduler_;
  platform::PocketsphinxSpeechService speech_;
  platform::FfmpegMediaService media_;
  AudioChunkTranscriber transcriber_{{.speech = speech_, .media = media_, .scheduler = scheduler_}};
  BriefingStore store_{path(QStringLiteral("Briefings")), scheduler_};
  QString wav_;
  QString note_;
};

TEST_F(ImportPagePocketsphinxTest, ARecordingAndATextBecomeOneRecordWithTwoImportedSegments) {
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tmp"))));
  ImportPageModel page(store_, services(), scheduler_);
  page.setFiles({wav_, note_});
  page.setLanguage(QStringLiteral("en-US"));
  page.startImport();
  finish(page);
  // On failure this prints the recording's own status as well as the page's message, since the
  // file that failed holds the actual cause.
  ASSERT_EQ(page.transcripts().size(), 2) << page.items()[0].status.message.toStdString()
                                          << page.message().value_or(QString()).toStdString();
  // One word of the sentence is enough, so a misheard word elsewhere does not fail the test.
  EXPECT_TRUE(page.transcripts()[0].text.contains(QLatin1String("name")))
      << page.transcripts()[0].text.toStdString();
  // The spoken sentence names no company, so this one can only have come from the text file.
  EXPECT_EQ(page.company(), QStringLiteral("株式会社トヨタ"));
  page.save();
  // The record is written on the pool.
  runWhile([&page] { return page.isSaving(); });
  ASSERT_FALSE(page.isSaving());
  EXPECT_TRUE(page.saved());
  ASSERT_EQ(store_.records().size(), 1);
  const BriefingRecord& record = store_.records()[0];
  EXPECT_EQ(record.company, QStringLiteral("株式会社トヨタ"));
  ASSERT_EQ(record.segments.size(), 2);
  EXPECT_EQ(record.segments[0].source, QStringLiteral("import:talk.wav"));
  EXPECT_EQ(record.segments[1].source, QStringLiteral("import:note.txt"));
  EXPECT_TRUE(QFile::exists(store_.recordUrl(record.id)));
}

// The language is left as the page starts it, ja-JP, so the refusal has to come back through the
// run as the file's status. As that was the only file, the run ends with nothing to import.
TEST_F(ImportPagePocketsphinxTest, JapaneseCannotBeRecognisedHere) {
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tmp"))));
  ImportPageModel page(store_, services(), scheduler_);
  page.setFiles({wav_});
  page.startImport();
  finish(page);
  ASSERT_EQ(page.items().size(), 1);
  EXPECT_EQ(page.items()[0].status,
            ImportItem::Status::failed(
                QStringLiteral("Speech recognition on this computer does not support ja-JP.")));
  EXPECT_EQ(page.message(), QStringLiteral("Nothing to import."));
}

}  // namespace
}  // namespace orvane
