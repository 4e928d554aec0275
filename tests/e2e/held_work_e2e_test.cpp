// What the application binary keeps of a session the data folder refused, beyond the data folder:
// copies written the moment a save fails, in folders that outlive the log-out, said on screen,
// and told again at the next start. Read-only folders come from a private mount namespace of an
// unprivileged user namespace (`launchWithReadOnlyFolders`), so these tests need no root. What a
// copy holds is compared with the captions the latency trace presented, never with the words
// played: a busy machine may starve the sound server, and the recogniser then hears other words.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <iostream>

#include "e2e/app_harness.h"
#include "e2e/latency_marks.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane::test {
namespace {

// From a stop to the copy of what the data folder refused.
constexpr int kKeptTimeoutMs = 60000;

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class HeldWorkEndToEnd : public TempDirTest {
 protected:
  void TearDown() override {
    if (app && app->state() != QProcess::NotRunning) {
      app->kill();
      app->waitForFinished(5000);
    }
  }

  testing::AssertionResult startHarness(AppHarness::Options options = {}) {
    auto started = AppHarness::start(path(), std::move(options));
    if (!started) return testing::AssertionFailure() << started.error().toStdString();
    harness = std::move(*started);
    return testing::AssertionSuccess();
  }

  QString dataFolder() const { return harness->dataHome() + QStringLiteral("/Orvane"); }
  QString cacheFallback() const {
    return harness->home() + QStringLiteral("/.cache/Orvane/Unsaved Transcripts");
  }
  QString stateHome() const { return harness->home() + QStringLiteral("/.local/state"); }
  QString stateFallback() const {
    return stateHome() + QStringLiteral("/Orvane/Unsaved Transcripts");
  }
  QString homeFallback() const {
    return harness->home() + QStringLiteral("/Orvane Unsaved Transcripts");
  }
  // The state folder is named, so that the runner's own does not leak in. A `live` launch
  // starts an interview by itself and traces its captions.
  QStringList environment(bool live) const {
    QStringList extra{QStringLiteral("XDG_STATE_HOME=") + stateHome()};
    if (live) {
      extra.append(QStringLiteral("ORVANE_LATENCY_TRACE=1"));
      extra.append(QStringLiteral("ORVANE_INTERVIEW_TRACE=1"));
    }
    return extra;
  }

  // Starts the application in a user and mount namespace of its own in which each of `folders`
  // is read-only; why it cannot, when this machine allows no such namespaces.
  std::expected<void, QString> launchWithReadOnlyFolders(const QStringList& folders) {
    auto launched = harness->launchWithReadOnlyFolders(folders, environment(true));
    if (!launched) return std::unexpected(launched.error());
    app = std::move(*launched);
    return {};
  }

  // Whether the file at `path` holds the captions the trace presented so far, one a line.
  testing::AssertionResult holdsTheCaptions(const QString& path) const {
    return arePresentedCaptions(transcriptLines(readText(path)),
                                presentedCaptions(latencyMarks(out)));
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

  std::string tail() const { return err.right(4000).toStdString(); }

  // What the application said on screen, as its log repeats it: one line per notice.
  std::string notices() const {
    QStringList said;
    for (const QByteArray& line : err.split('\n')) {
      if (line.contains("Notice: ")) said.append(QString::fromUtf8(line));
    }
    return said.join(u'\n').toStdString();
  }

  bool isRecording() {
    read();
    const auto outputs =
        harness->sound().pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
    return outputs && outputs->contains(QLatin1String("Source Output #"));
  }

  // Ctrl+Return, the application-wide start and stop, on the open shell or else the largest
  // window of the application.
  void toggleSession() {
    std::optional<QString> window;
    ASSERT_TRUE(poll(
        [&] {
          window = harness->openShellId();
          if (!window) window = harness->largestAppWindowId();
          return window.has_value();
        },
        kWindowTimeoutMs))
        << "no window of the application: " << tail();
    const auto pressed =
        harness->pressKeys(*window, QStringLiteral("ctrl+Return"), kWindowTimeoutMs);
    ASSERT_TRUE(pressed.has_value()) << pressed.error().toStdString();
  }

  void stopSession() {
    ASSERT_NO_FATAL_FAILURE(toggleSession());
    ASSERT_TRUE(poll([&] { return !isRecording(); }, kSessionTimeoutMs))
        << "the session did not stop: " << tail();
  }

  // The running session hears `sentence` and presents its caption.
  void speakUntilCaptioned(const QString& sentence) {
    const auto speech = renderSpeech(path(), sentence, QStringLiteral("en-us+klatt"), 16000);
    ASSERT_TRUE(speech) << speech.error().toStdString();
    ASSERT_TRUE(poll([&] { return isRecording(); }, kSessionTimeoutMs))
        << "no recording started: " << tail();
    // The recogniser hears from its first buffer on: speech played before it would be lost.
    ASSERT_TRUE(poll(
        [&] {
          read();
          return out.contains("\"speech.audio\"");
        },
        kSessionTimeoutMs))
        << "the recogniser heard no audio: " << tail();
    std::unique_ptr<QProcess> player = harness->sound().play(
        withRoomNoise(speech->samples, speech->sampleRate), speech->sampleRate);
    ASSERT_TRUE(player);
    ASSERT_TRUE(
        poll([&] { return player->waitForFinished(50) || player->state() == QProcess::NotRunning; },
             kWindowTimeoutMs));
    waitForStillCaptions(
        out, [this] { read(); }, kCaptionTimeoutMs);
    ASSERT_TRUE(out.contains("\"caption.present\"")) << "no caption presented: " << tail();
  }

  void killHard() {
    ::kill(static_cast<pid_t>(app->processId()), SIGKILL);
    ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
  }

  void endBy(int signal) {
    ::kill(static_cast<pid_t>(app->processId()), signal);
    const bool ended = app->waitForFinished(kWindowTimeoutMs);
    err += app->readAllStandardError();
    out += app->readAllStandardOutput();
    ASSERT_TRUE(ended) << "signal " << signal << " did not end it: " << tail();
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->exitCode(), 0) << tail();
  }

  // The next start, on folders it can write, starting nothing: it says where the copies are.
  void relaunchAndExpectToBeTold(const QString& folder, const QString& shot) {
    out.clear();
    err.clear();
    app = harness->launch(environment(false));
    ASSERT_TRUE(poll([&] { return err.contains("Notice: ") && err.contains(folder.toUtf8()); },
                     kWindowTimeoutMs))
        << tail();
    // The launch hook opens the shell, where the notice shows.
    ASSERT_TRUE(poll([&] { return harness->openShellId().has_value(); }, kWindowTimeoutMs));
    harness->waitForStillScreen();
    grabScreen(shot);
    std::cout << "said at the next start:\n" << notices() << std::endl;
    endBy(SIGTERM);
  }

  // Every file below `folder` whose path contains `part`.
  static QStringList filesBelow(const QString& folder, const QString& part = {}) {
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      if (file.contains(part)) found.append(file);
    }
    found.sort();
    return found;
  }

  static QStringList keptFiles(const QString& folder, const QString& pattern) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files, QDir::Name)) {
      found.append(folder + u'/' + name);
    }
    return found;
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

// The data folder is read-only: a stop's transcript is copied to the cache folder at once and
// that is said on screen, so a SIGKILL afterwards loses nothing, and the next start says where.
TEST_F(HeldWorkEndToEnd, AKillAfterARefusedStopLosesNothingAndTheNextStartSaysWhere) {
  ASSERT_TRUE(startHarness());
  const auto launched = launchWithReadOnlyFolders({dataFolder()});
  if (!launched)
    GTEST_SKIP() << "no read-only folder without root: " << launched.error().toStdString();
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("i like green apples")));
  ASSERT_NO_FATAL_FAILURE(stopSession());

  const QString kept = cacheFallback();
  ASSERT_TRUE(poll(
      [&] {
        const QStringList originals = keptFiles(kept, QStringLiteral("*_original.txt"));
        return originals.size() == 1 && holdsTheCaptions(originals.first());
      },
      kKeptTimeoutMs))
      << "no copy after the stop: " << filesBelow(harness->home()).join(u' ').toStdString() << "\n"
      << tail();
  ASSERT_TRUE(
      poll([&] { return err.contains("A copy is kept in " + kept.toUtf8()); }, kKeptTimeoutMs))
      << tail();
  std::cout << "said while running:\n" << notices() << std::endl;
  harness->waitForStillScreen();
  grabScreen(QStringLiteral("e2e-held-work-kept-while-running"));

  ASSERT_NO_FATAL_FAILURE(killHard());
  const QStringList originals = keptFiles(kept, QStringLiteral("*_original.txt"));
  ASSERT_EQ(originals.size(), 1);
  EXPECT_TRUE(holdsTheCaptions(originals.first()));
  EXPECT_EQ(keptFiles(kept, QStringLiteral("*_translation.txt")).size(), 1)
      << "the translation beside its transcript";
  EXPECT_TRUE(QFile::exists(kept + QStringLiteral("/.untold")));
  ASSERT_NO_FATAL_FAILURE(
      relaunchAndExpectToBeTold(kept, QStringLiteral("e2e-held-work-told-after-kill")));
}

// The data and cache folders are read-only (one full disk): a log-out's SIGTERM keeps the
// transcript in the state folder, not in the runtime folder that the log-out removes.
TEST_F(HeldWorkEndToEnd, AnEndingSignalKeepsTheTranscriptWhereTheLogOutLeavesIt) {
  ASSERT_TRUE(startHarness());
  const auto launched =
      launchWithReadOnlyFolders({dataFolder(), harness->home() + QStringLiteral("/.cache")});
  if (!launched)
    GTEST_SKIP() << "no read-only folder without root: " << launched.error().toStdString();
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("i like green apples")));

  endBy(SIGTERM);
  const QString kept = stateFallback();
  EXPECT_TRUE(err.contains("Not saved in the data folder, kept in " + kept.toUtf8())) << tail();
  const QStringList originals = keptFiles(kept, QStringLiteral("*_original.txt"));
  ASSERT_EQ(originals.size(), 1) << filesBelow(path()).join(u' ').toStdString();
  EXPECT_TRUE(holdsTheCaptions(originals.first()));
  EXPECT_EQ(filesBelow(path(QStringLiteral("run")), QStringLiteral("Unsaved")), QStringList{})
      << "nothing is counted as kept in the runtime folder";
  ASSERT_NO_FATAL_FAILURE(
      relaunchAndExpectToBeTold(kept, QStringLiteral("e2e-held-work-told-state-folder")));
}

// Data, cache, state and the home folder's fallback all read-only: no folder takes the stop's
// transcript, and the running application says that it is held in memory only, while the user
// can still save it elsewhere.
TEST_F(HeldWorkEndToEnd, WithNoFolderLeftTheRunningApplicationSaysItHoldsTheWorkInMemory) {
  ASSERT_TRUE(startHarness());
  const auto launched = launchWithReadOnlyFolders(
      {dataFolder(), harness->home() + QStringLiteral("/.cache"), stateHome(), homeFallback()});
  if (!launched)
    GTEST_SKIP() << "no read-only folder without root: " << launched.error().toStdString();
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("i like green apples")));
  ASSERT_NO_FATAL_FAILURE(stopSession());

  ASSERT_TRUE(poll([&] { return err.contains("it is held in memory only"); }, kKeptTimeoutMs))
      << tail();
  std::cout << "said while running:\n" << notices() << std::endl;
  harness->waitForStillScreen();
  grabScreen(QStringLiteral("e2e-held-work-memory-only"));

  endBy(SIGTERM);
  EXPECT_TRUE(err.contains("Lost, not saved anywhere")) << tail();
  EXPECT_EQ(filesBelow(path(QStringLiteral("run")), QStringLiteral("Unsaved")), QStringList{});
}

// With "Save Transcript Files" off, two interviews on a data folder that never took a record are
// two records, each with its own talk, in the fallback folder.
TEST_F(HeldWorkEndToEnd, TwoInterviewsOnAFolderThatNeverTookARecordStayTwoRecords) {
  QJsonObject settings{{QStringLiteral("isTranscriptPersistenceEnabled"), false}};
  ASSERT_TRUE(startHarness({.settings = settings}));
  const auto launched = launchWithReadOnlyFolders({dataFolder()});
  if (!launched)
    GTEST_SKIP() << "no read-only folder without root: " << launched.error().toStdString();
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("my name is john")));
  ASSERT_NO_FATAL_FAILURE(stopSession());
  const QList<PresentedCaption> firstCaptions = presentedCaptions(latencyMarks(out));
  out.clear();
  ASSERT_NO_FATAL_FAILURE(toggleSession());
  ASSERT_NO_FATAL_FAILURE(speakUntilCaptioned(QStringLiteral("i like green apples")));

  endBy(SIGTERM);
  const QStringList records = keptFiles(cacheFallback(), QString::fromUtf8("*会议记录*.md"));
  ASSERT_EQ(records.size(), 2) << filesBelow(path()).join(u' ').toStdString() << "\n" << tail();
  const QString first = readText(records[0]);
  const QString second = readText(records[1]);
  std::cout << records[0].toStdString() << ":\n"
            << first.toStdString() << records[1].toStdString() << ":\n"
            << second.toStdString() << std::endl;
  // Each record holds the captions of one interview, whatever words the recogniser made of them.
  const QList<PresentedCaption> secondCaptions = presentedCaptions(latencyMarks(out));
  const auto holds = [](const QString& record, const QList<PresentedCaption>& captions) {
    return arePresentedCaptions(meetingRecordLines(record), captions);
  };
  EXPECT_TRUE((holds(first, firstCaptions) && holds(second, secondCaptions)) ||
              (holds(first, secondCaptions) && holds(second, firstCaptions)))
      << "first interview: " << holds(first, firstCaptions).message() << "\n"
      << "second interview: " << holds(second, secondCaptions).message();
}

}  // namespace
}  // namespace orvane::test
