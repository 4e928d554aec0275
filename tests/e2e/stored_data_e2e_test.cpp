// What the application binary keeps of a session when things go wrong: a data folder it cannot
// write (a private mount namespace makes it read-only) and a SIGKILL in the middle of a talk.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <iostream>

#include "e2e/app_harness.h"
#include "e2e/briefing_settings.h"
#include "e2e/latency_marks.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane::test {
namespace {

// A checkpoint comes 30 s after the capture began; the sanitised build may be slow to write.
constexpr int kCheckpointTimeoutMs = 75000;

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The texts of a briefing record's segment, a paragraph each.
QStringList segmentLines(const QJsonObject& segment) {
  return segment.value("text").toString().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
}

class StoredDataEndToEnd : public TempDirTest {
 protected:
  void TearDown() override {
    if (app && app->state() != QProcess::NotRunning) {
      app->kill();
      app->waitForFinished(5000);
    }
  }

  // Why a server of the harness did not come up; the test asserts on it and returns.
  testing::AssertionResult startHarness(AppHarness::Options options = {}) {
    auto started = AppHarness::start(path(), std::move(options));
    if (!started) return testing::AssertionFailure() << started.error().toStdString();
    harness = std::move(*started);
    return testing::AssertionSuccess();
  }

  template <class Ready>
  bool poll(Ready ready, int timeoutMs) {
    return pollUntil(ready, timeoutMs, [this] { read(); });
  }

  void read() {
    if (!app) return;
    app->waitForReadyRead(50);
    out += app->readAllStandardOutput();
    err += app->readAllStandardError();
  }

  bool isRecording() {
    read();
    const auto outputs =
        harness->sound().pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
    return outputs && outputs->contains(QLatin1String("Source Output #"));
  }

  // The running application's session, started by `startKeys` on its shell (none: it starts by
  // itself), hears `sentence` and presents its caption. Fails the test on the way.
  void speakUntilCaptioned(const QString& sentence, const char* startKeys) {
    const auto speech = renderSpeech(path(), sentence, QStringLiteral("en-us+klatt"), 16000);
    ASSERT_TRUE(speech) << speech.error().toStdString();
    if (startKeys != nullptr) {
      std::optional<QString> shellId;
      ASSERT_TRUE(poll(
          [&] {
            shellId = harness->openShellId();
            return shellId.has_value();
          },
          kWindowTimeoutMs))
          << "the shell never opened: " << err.right(4000).toStdString();
      const auto pressed = harness->pressKeys(*shellId, QLatin1String(startKeys), kWindowTimeoutMs);
      ASSERT_TRUE(pressed.has_value()) << pressed.error().toStdString();
    }
    ASSERT_TRUE(poll([&] { return isRecording(); }, kSessionTimeoutMs))
        << "no recording started: " << err.right(4000).toStdString();
    // The recogniser hears from its first buffer on: speech played before it would be lost.
    ASSERT_TRUE(poll(
        [&] {
          read();
          return out.contains("\"speech.audio\"");
        },
        kSessionTimeoutMs))
        << "the recogniser heard no audio: " << err.right(4000).toStdString();
    std::unique_ptr<QProcess> player = harness->sound().play(
        withRoomNoise(speech->samples, speech->sampleRate), speech->sampleRate);
    ASSERT_TRUE(player);
    ASSERT_TRUE(
        poll([&] { return player->waitForFinished(50) || player->state() == QProcess::NotRunning; },
             kWindowTimeoutMs));
    waitForStillCaptions(
        out, [this] { read(); }, kCaptionTimeoutMs);
    ASSERT_TRUE(out.contains("\"caption.present\""))
        << "no caption presented: " << err.right(4000).toStdString();
  }

  // Every file under the private home whose path contains `part`.
  QStringList filesWith(const QString& part) const {
    QStringList found;
    QDirIterator files(harness->home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      if (file.contains(part)) found.append(file);
    }
    return found;
  }

  void killHard() {
    ::kill(static_cast<pid_t>(app->processId()), SIGKILL);
    ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
    EXPECT_EQ(app->exitStatus(), QProcess::CrashExit);
  }

  void endBy(int signal) {
    ::kill(static_cast<pid_t>(app->processId()), signal);
    const bool ended = app->waitForFinished(kWindowTimeoutMs);
    err += app->readAllStandardError();
    out += app->readAllStandardOutput();
    ASSERT_TRUE(ended) << "signal " << signal
                       << " did not end it: " << err.right(4000).toStdString();
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->exitCode(), 0) << err.right(4000).toStdString();
  }

  QString grabScreen(const QString& name) const {
    const QString shots = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    const QString shot = shots + u'/' + name + QStringLiteral(".png");
    const auto grabbed = harness->runTool(
        QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    EXPECT_TRUE(grabbed.has_value()) << grabbed.error().toStdString();
    return shot;
  }

  std::unique_ptr<AppHarness> harness;
  std::unique_ptr<QProcess> app;
  QByteArray out;
  QByteArray err;
};

// The data folder is read-only for the whole run: SIGTERM writes the transcript to the cache
// instead of dropping it, and the next start says where it is, once.
TEST_F(StoredDataEndToEnd,
       SigtermWithAReadOnlyDataFolderKeepsTheTranscriptAndTheNextStartSaysWhere) {
  ASSERT_TRUE(startHarness());
  const QString dataFolder = harness->dataHome() + QStringLiteral("/Orvane");
  auto launched = harness->launchWithReadOnlyFolders(
      {dataFolder},
      {QStringLiteral("ORVANE_LATENCY_TRACE=1"), QStringLiteral("ORVANE_INTERVIEW_TRACE=1")});
  if (!launched) GTEST_SKIP() << launched.error().toStdString();
  app = std::move(*launched);
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("i like green apples"), nullptr));

  endBy(SIGTERM);
  EXPECT_TRUE(err.contains("Not saved in the data folder, kept in"))
      << err.right(4000).toStdString();
  EXPECT_TRUE(QDir(dataFolder + QStringLiteral("/Transcripts")).isEmpty());
  const QString kept = harness->home() + QStringLiteral("/.cache/Orvane/Unsaved Transcripts");
  const QStringList originals =
      QDir(kept).entryList({QStringLiteral("*_original.txt")}, QDir::Files);
  ASSERT_EQ(originals.size(), 1)
      << QDir(kept).entryList(QDir::AllEntries | QDir::Hidden).join(u' ').toStdString();
  const QString text = readText(kept + u'/' + originals.first());
  std::cout << "kept: " << text.trimmed().toStdString() << std::endl;
  // What the session heard, whatever words the recogniser made of the speech.
  EXPECT_TRUE(arePresentedCaptions(transcriptLines(text), presentedCaptions(latencyMarks(out))));

  // The next start, with a folder it can write, says where the transcript is.
  out.clear();
  err.clear();
  app = harness->launch();
  ASSERT_TRUE(poll([&] { return err.contains("Notice: "); }, kWindowTimeoutMs))
      << err.right(4000).toStdString();
  EXPECT_TRUE(err.contains(kept.toUtf8())) << err.right(4000).toStdString();
  ASSERT_TRUE(poll([&] { return harness->largestAppWindowId().has_value(); }, kWindowTimeoutMs));
  harness->waitForStillScreen();
  grabScreen(QStringLiteral("e2e-transcript-kept-notice"));
  endBy(SIGTERM);
  EXPECT_TRUE(QFile::exists(kept + u'/' + originals.first())) << "the transcript stays there";

  // Said once: the start after it is quiet.
  err.clear();
  app = harness->launch();
  ASSERT_TRUE(poll([&] { return harness->largestAppWindowId().has_value(); }, kWindowTimeoutMs));
  // The notice is told while the launch finishes, before the event loop's first turn hears the
  // signal: the whole start is in what it wrote.
  endBy(SIGTERM);
  EXPECT_FALSE(err.contains("Notice: ")) << err.right(4000).toStdString();
}

// The caption bar on a read-only data folder: once the checkpoint failed, its strip says "Not
// saved" in the amber of the window's and the board's badge. A start from the shell shows the
// bar and folds the shell, so that the bar is the application's largest window.
TEST_F(StoredDataEndToEnd, TheCaptionBarSaysNotSavedOnAReadOnlyDataFolder) {
  ASSERT_TRUE(startHarness(
      {.settings = {{QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("captionBar")}}}));
  const QString dataFolder = harness->dataHome() + QStringLiteral("/Orvane");
  auto launched =
      harness->launchWithReadOnlyFolders({dataFolder}, {QStringLiteral("ORVANE_LATENCY_TRACE=1")});
  if (!launched) GTEST_SKIP() << launched.error().toStdString();
  app = std::move(*launched);
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("my name is john"), "ctrl+Return"));
  ASSERT_TRUE(poll([&] { return err.contains("Notice: Couldn't save the meeting record"); },
                   kCheckpointTimeoutMs))
      << err.right(4000).toStdString();

  // The badge's symbol and text are drawn in the warning amber, which nothing else in the bar's
  // strip uses while the session runs.
  const auto bar = [&]() -> std::optional<QRect> {
    std::optional<QRect> largest;
    for (const QRect& window : harness->appWindows()) {
      if (!largest || window.width() * window.height() > largest->width() * largest->height()) {
        largest = window;
      }
    }
    return largest;
  };
  const auto amberIn = [](const QImage& shot, const QRect& area) {
    int count = 0;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      for (int x = inside.left(); x <= inside.right(); ++x) {
        const QColor pixel = shot.pixelColor(x, y);
        if (std::abs(pixel.red() - 0xE8) < 12 && std::abs(pixel.green() - 0xB0) < 12 &&
            std::abs(pixel.blue() - 0x4A) < 12) {
          ++count;
        }
      }
    }
    return count;
  };
  QString shot;
  std::optional<QRect> shown;
  ASSERT_TRUE(poll(
      [&] {
        shown = bar();
        if (!shown) return false;
        harness->waitForStillScreen();
        shot = grabScreen(QStringLiteral("e2e-caption-bar-not-saved"));
        return amberIn(QImage(shot), QRect(shown->topLeft(), QSize(shown->width(), 40))) >= 20;
      },
      kCheckpointTimeoutMs))
      << "no amber badge in the strip of the caption bar at " << (shown ? shown->x() : -1) << ","
      << (shown ? shown->y() : -1) << " " << (shown ? shown->width() : -1) << "x"
      << (shown ? shown->height() : -1) << ": " << shot.toStdString();
  std::cout << "caption bar at " << shown->x() << "," << shown->y() << " " << shown->width() << "x"
            << shown->height() << std::endl;
  endBy(SIGTERM);
}

// With "Save Transcript Files" off the meeting record is the only copy of an interview. On a
// read-only data folder its failed checkpoint is said while listening; a hang-up (the terminal
// closed) ends the application as SIGTERM does and writes the record to the fallback folder; the
// next start says where.
TEST_F(StoredDataEndToEnd, AHangUpKeepsTheOnlyCopyOfAnInterviewThatTheDataFolderRefused) {
  QJsonObject settings{{QStringLiteral("isTranscriptPersistenceEnabled"), false}};
  ASSERT_TRUE(startHarness({.settings = settings}));
  const QString dataFolder = harness->dataHome() + QStringLiteral("/Orvane");
  auto launched = harness->launchWithReadOnlyFolders(
      {dataFolder},
      {QStringLiteral("ORVANE_LATENCY_TRACE=1"), QStringLiteral("ORVANE_INTERVIEW_TRACE=1")});
  if (!launched) GTEST_SKIP() << launched.error().toStdString();
  app = std::move(*launched);
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("my name is john"), nullptr));
  // The record's checkpoint fails while the session listens, and the user is told.
  ASSERT_TRUE(poll([&] { return err.contains("Notice: Couldn't save the meeting record"); },
                   kCheckpointTimeoutMs))
      << err.right(4000).toStdString();
  grabScreen(QStringLiteral("e2e-meeting-record-not-saved"));

  endBy(SIGHUP);
  EXPECT_TRUE(err.contains("Not saved in the data folder, kept in"))
      << err.right(4000).toStdString();
  const QString kept = harness->home() + QStringLiteral("/.cache/Orvane/Unsaved Transcripts");
  const QStringList records =
      QDir(kept).entryList({QString::fromUtf8("*会议记录*.md")}, QDir::Files);
  ASSERT_EQ(records.size(), 1)
      << QDir(kept).entryList(QDir::AllEntries | QDir::Hidden).join(u' ').toStdString();
  const QString text = readText(kept + u'/' + records.first());
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("# 会议记录 "))) << text.toStdString();
  EXPECT_TRUE(arePresentedCaptions(meetingRecordLines(text), presentedCaptions(latencyMarks(out))));
  for (const QString& file : filesWith(QString::fromUtf8("会议记录"))) {
    EXPECT_TRUE(file.startsWith(kept)) << "the data folder took a record: " << file.toStdString();
  }

  out.clear();
  err.clear();
  app = harness->launch();
  ASSERT_TRUE(poll([&] { return err.contains("Notice: "); }, kWindowTimeoutMs))
      << err.right(4000).toStdString();
  EXPECT_TRUE(err.contains(kept.toUtf8())) << err.right(4000).toStdString();
  endBy(SIGTERM);
}

// A briefing on a read-only data folder: the failed write of its record is said while it
// listens, and SIGINT keeps the record, as the store would have written it, in the fallback
// folder.
TEST_F(StoredDataEndToEnd, AnInterruptKeepsTheBriefingRecordThatTheDataFolderRefused) {
  QJsonObject settings = briefingSettings(QStringLiteral("Acme"));
  settings.insert(QStringLiteral("isTranscriptPersistenceEnabled"), false);
  ASSERT_TRUE(startHarness({.settings = settings}));
  const QString dataFolder = harness->dataHome() + QStringLiteral("/Orvane");
  auto launched =
      harness->launchWithReadOnlyFolders({dataFolder}, {QStringLiteral("ORVANE_LATENCY_TRACE=1")});
  if (!launched) GTEST_SKIP() << launched.error().toStdString();
  app = std::move(*launched);
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("my name is john"), "ctrl+Return"));
  ASSERT_TRUE(poll([&] { return err.contains("Notice: Could not save the briefing record"); },
                   kCheckpointTimeoutMs))
      << err.right(4000).toStdString();

  endBy(SIGINT);
  const QString kept = harness->home() + QStringLiteral("/.cache/Orvane/Unsaved Transcripts");
  const QStringList records = QDir(kept).entryList({QStringLiteral("*.json")}, QDir::Files);
  ASSERT_EQ(records.size(), 1)
      << QDir(kept).entryList(QDir::AllEntries | QDir::Hidden).join(u' ').toStdString();
  QJsonParseError parsed{};
  const QJsonObject record =
      QJsonDocument::fromJson(readText(kept + u'/' + records.first()).toUtf8(), &parsed).object();
  ASSERT_EQ(parsed.error, QJsonParseError::NoError);
  EXPECT_EQ(record.value("company").toString(), QStringLiteral("Acme"));
  const QJsonArray segments = record.value("segments").toArray();
  ASSERT_EQ(segments.size(), 1);
  EXPECT_TRUE(arePresentedCaptions(segmentLines(segments[0].toObject()),
                                   presentedCaptions(latencyMarks(out))));
}

// A kill during a briefing leaves the record as the last checkpoint wrote it, whole.
TEST_F(StoredDataEndToEnd, AKillDuringABriefingKeepsTheRecordOfTheLastCheckpoint) {
  ASSERT_TRUE(startHarness({.settings = briefingSettings(QStringLiteral("Acme"))}));
  app = harness->launch({QStringLiteral("ORVANE_LATENCY_TRACE=1")});
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("my name is john"), "ctrl+Return"));
  // A checkpoint holds the talk as the session heard it.
  const auto checkpointed = [&] {
    for (const QString& file : filesWith(QStringLiteral("/Briefings/records/"))) {
      const QJsonArray segments =
          QJsonDocument::fromJson(readText(file).toUtf8()).object().value("segments").toArray();
      if (segments.size() == 1 && arePresentedCaptions(segmentLines(segments[0].toObject()),
                                                       presentedCaptions(latencyMarks(out)))) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(poll(checkpointed, kCheckpointTimeoutMs))
      << "no checkpoint of the talk: " << err.right(4000).toStdString();
  ASSERT_NO_FATAL_FAILURE(killHard());

  const QStringList records = filesWith(QStringLiteral("/Briefings/records/"));
  ASSERT_EQ(records.size(), 1) << records.join(u' ').toStdString();
  QJsonParseError parsed{};
  const QJsonObject record =
      QJsonDocument::fromJson(readText(records.first()).toUtf8(), &parsed).object();
  ASSERT_EQ(parsed.error, QJsonParseError::NoError) << "the file is whole";
  EXPECT_EQ(record.value("company").toString(), QStringLiteral("Acme"));
  const QJsonArray segments = record.value("segments").toArray();
  ASSERT_EQ(segments.size(), 1);
  EXPECT_TRUE(arePresentedCaptions(segmentLines(segments[0].toObject()),
                                   presentedCaptions(latencyMarks(out))));

  // The relaunch reads it: nothing is set aside, and the record stays as it was.
  const QString before = readText(records.first());
  out.clear();
  err.clear();
  app = harness->launch();
  ASSERT_TRUE(poll([&] { return harness->largestAppWindowId().has_value(); }, kWindowTimeoutMs));
  endBy(SIGTERM);
  EXPECT_EQ(filesWith(QStringLiteral("/Briefings/records/")), records);
  EXPECT_EQ(readText(records.first()), before);
}

// A kill during an interview leaves its meeting record as the last checkpoint wrote it.
TEST_F(StoredDataEndToEnd, AKillDuringAnInterviewKeepsTheMeetingRecordOfTheLastCheckpoint) {
  ASSERT_TRUE(startHarness());
  app = harness->launch(
      {QStringLiteral("ORVANE_LATENCY_TRACE=1"), QStringLiteral("ORVANE_INTERVIEW_TRACE=1")});
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("my name is john"), nullptr));
  const QString recordName = QString::fromUtf8("会议记录.md");
  // A checkpoint holds the talk as the session heard it.
  const auto checkpointed = [&] {
    for (const QString& file : filesWith(recordName)) {
      if (arePresentedCaptions(meetingRecordLines(readText(file)),
                               presentedCaptions(latencyMarks(out)))) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(poll(checkpointed, kCheckpointTimeoutMs))
      << "no checkpoint of the meeting record: " << err.right(4000).toStdString();
  ASSERT_NO_FATAL_FAILURE(killHard());
  const QStringList records = filesWith(recordName);
  ASSERT_EQ(records.size(), 1) << records.join(u' ').toStdString();
  const QString text = readText(records.first());
  std::cout << "record after the kill: " << records.first().toStdString() << "\n"
            << text.toStdString() << std::endl;
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("# 会议记录 "))) << text.toStdString();
  EXPECT_TRUE(arePresentedCaptions(meetingRecordLines(text), presentedCaptions(latencyMarks(out))));
}

}  // namespace
}  // namespace orvane::test
