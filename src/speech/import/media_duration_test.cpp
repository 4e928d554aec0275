/*
 * Runs mediaDuration to its end on a manually driven scheduler and compares the outcome. Most
 * tests use a fake media service whose answer is set per path, which covers odd durations and
 * chosen errors. The last one uses the FFmpeg service on real files without usable audio, to show
 * that it leads to the same import error.
 */
#include "speech/import/media_duration.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/media/ffmpeg_media_service.h"
#include "support/fake_media.h"
#include "support/manual_scheduler_fixture.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

using platform::MediaError;
using Result = std::expected<double, AudioImportFailure>;

class MediaDurationTest : public test::TempDirTest {
 protected:
  // When runUntilDone has no result to give, the outcome becomes a cancellation. No test here
  // expects one, so a call that never finishes shows up as a failed check.
  Result durationOf(platform::MediaService& media, const QString& path) {
    return test::runUntilDone(mediaDuration(media, path), scheduler)
        .value_or(std::unexpected(AudioImportFailure::cancelled()));
  }

  // Shared by durationOf and the background pool of the last test, so that running the coroutine
  // also drives what the pool posts to this scheduler.
  ManualScheduler scheduler;
  test::FakeMediaService fake;
};

TEST_F(MediaDurationTest, AFinitePositiveDurationIsTheAnswer) {
  fake.durations.insert("/r/talk.m4a", 312.5);
  const Result seconds = durationOf(fake, "/r/talk.m4a");
  ASSERT_TRUE(seconds);
  EXPECT_EQ(*seconds, 312.5);
}

// The zeros and -3.0 fail the "greater than 0" check, the infinities and NaN the isfinite check.
// The expected error holds "Talk 2.m4a" without its folder and with its space intact.
TEST_F(MediaDurationTest, NoUsableDurationMeansTheFileCannotBeRead) {
  for (const double duration :
       {0.0, -0.0, -3.0, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    fake.durations.insert("/r/Talk 2.m4a", duration);
    const Result seconds = durationOf(fake, "/r/Talk 2.m4a");
    ASSERT_FALSE(seconds) << duration;
    EXPECT_EQ(seconds.error(), AudioImportFailure(AudioImportError::unreadable("Talk 2.m4a")))
        << duration;
  }
}

// The two halves differ only in the error code: invalidData is replaced and its message "damaged"
// is lost, while unreadable comes through with its message.
TEST_F(MediaDurationTest, DamagedMediaIsUnreadableAndOtherFailuresPassUnchanged) {
  fake.durations.insert("/r/broken.mp3",
                        std::unexpected(MediaError{MediaError::Code::invalidData, "damaged"}));
  Result seconds = durationOf(fake, "/r/broken.mp3");
  ASSERT_FALSE(seconds);
  EXPECT_EQ(seconds.error(), AudioImportFailure(AudioImportError::unreadable("broken.mp3")));

  const MediaError denied{MediaError::Code::unreadable, "/r/locked.mp3: Permission denied"};
  fake.durations.insert("/r/locked.mp3", std::unexpected(denied));
  seconds = durationOf(fake, "/r/locked.mp3");
  ASSERT_FALSE(seconds);
  EXPECT_EQ(seconds.error(), AudioImportFailure(denied));
}

// The real media library on files that hold no audio.
TEST_F(MediaDurationTest, EmptyAndCorruptFilesGiveTheImportsOwnError) {
  // Declared before the media service that uses it, so it is destroyed after it.
  BackgroundPool pool(scheduler);
  platform::FfmpegMediaService media(pool);
  writeFile("-empty talk.m4a", QByteArray());
  writeFile("noise.mp3", QByteArray(4096, '\x5a'));
  // The length is given because the text contains zero bytes, where a QByteArray built without one
  // would end. The 16 bytes are four fields of 4, so the file stops right after the "fmt " chunk's
  // name.
  writeFile("cut.wav", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
  for (const char* name : {"-empty talk.m4a", "noise.mp3", "cut.wav"}) {
    const Result seconds = durationOf(media, path(name));
    ASSERT_FALSE(seconds) << name;
    EXPECT_EQ(seconds.error(), AudioImportFailure(AudioImportError::unreadable(name))) << name;
  }
}

}  // namespace
}  // namespace orvane
