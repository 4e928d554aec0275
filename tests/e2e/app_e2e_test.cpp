// The application binary driven from outside, as a person or a script would run it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/app_harness.h"
#include "e2e/latency_marks.h"
#include "support/on_device_spanish.h"
#include "support/qt_printing.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane::test {
namespace {

// Generous for the sanitised build on a busy machine.
constexpr int kBenchTimeoutMs = 120000;

class ApplicationEndToEnd : public TempDirTest {
 protected:
  // Why a server of the harness did not come up; the test asserts on it and returns.
  testing::AssertionResult startHarness(AppHarness::Options options = {}) {
    auto started = AppHarness::start(path(), options);
    if (!started) return testing::AssertionFailure() << started.error().toStdString();
    harness = std::move(*started);
    return testing::AssertionSuccess();
  }

  void TearDown() override {
    std::vector<QProcess*> all{app.get(), second.get()};
    for (const auto& process : launches) all.push_back(process.get());
    for (auto* process : all) {
      if (process != nullptr && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
  }

  // Polls the X server until `ready` holds or `timeoutMs` passes.
  template <class Ready>
  static bool poll(Ready ready, int timeoutMs) {
    return pollUntil(ready, timeoutMs, [] { QThread::msleep(100); });
  }

  // The launch runs, shows its window and takes its termination signals.
  bool runsWithItsWindow(QProcess& process) const {
    return process.state() == QProcess::Running && harness->largestAppWindow().has_value() &&
           catchesSignal(process.processId(), SIGTERM);
  }

  std::unique_ptr<AppHarness> harness;
  std::unique_ptr<QProcess> app;
  std::unique_ptr<QProcess> second;
  std::vector<std::unique_ptr<QProcess>> launches;
};

// The road of one caption line through the trace, in the order the marks were written.
struct CaptionRoad {
  QString lineId;
  LatencyMark received;
  LatencyMark presented;
  LatencyMark applied;
  LatencyMark shown;
};

// A translation applied to a presented caption, whether or not a caption board shows it (the
// prompter shows it while the panel is folded).
bool hasAppliedTranslation(const QList<LatencyMark>& marks) {
  bool presented = false;
  for (const LatencyMark& mark : marks) {
    if (mark.stage == QLatin1String("caption.present")) presented = true;
    if (presented && mark.stage == QLatin1String("translation.apply")) return true;
  }
  return false;
}

// The last translation that reached the board, traced back: the apply just before it, the line's
// presentation just before that apply and the speech just before that presentation.
std::optional<CaptionRoad> lastCaptionRoad(const QList<LatencyMark>& marks) {
  const auto before = [&](qsizetype from, const char* stage, const QString& id) -> qsizetype {
    for (qsizetype i = from - 1; i >= 0; --i) {
      if (marks[i].stage == QLatin1String(stage) && (id.isNull() || marks[i].id == id)) return i;
    }
    return -1;
  };
  for (qsizetype end = marks.size() - 1; end >= 0; --end) {
    if (marks[end].stage != QLatin1String("board.translation")) continue;
    const QString id = marks[end].id;
    const qsizetype applied = before(end, "translation.apply", QString());
    if (applied < 0) continue;
    const qsizetype present = before(applied, "caption.present", id);
    if (present < 0) continue;
    const qsizetype received = before(present, "speech.received", QString());
    if (received < 0) continue;
    qsizetype shown = applied + 1;
    while (marks[shown].stage != QLatin1String("board.translation") || marks[shown].id != id) {
      ++shown;
    }
    return CaptionRoad{.lineId = id,
                       .received = marks[received],
                       .presented = marks[present],
                       .applied = marks[applied],
                       .shown = marks[shown]};
  }
  return std::nullopt;
}

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Speech played into the sound server becomes a caption on the expanded panel, is translated to
// Spanish on the device, and is saved when the application is ended.
TEST_F(ApplicationEndToEnd, SpeechIsCaptionedTranslatedShownAndSavedOnTermination) {
  const mode_t previousUmask = ::umask(022);
  ASSERT_TRUE(startHarness());
  harness->cloud().script("GET", "/v1/app/latest",
                          {ScriptedReply::json(200, R"({"latest":"0.0.1","min":"0.0.1",)"
                                                    R"("url":"https://example.com/orvane.deb"})")});
  const auto speech = renderSpeech(path(), QStringLiteral("i like green apples"),
                                   QStringLiteral("en-us+klatt"), 16000);
  ASSERT_TRUE(speech) << speech.error().toStdString();

  // The interview trace switch starts the session by itself.
  app = harness->launch(
      {QStringLiteral("ORVANE_LATENCY_TRACE=1"), QStringLiteral("ORVANE_INTERVIEW_TRACE=1")});
  // Both streams are read as they come, so that the application never waits on a full pipe.
  QByteArray out;
  QByteArray err;
  const auto read = [&] {
    app->waitForReadyRead(50);
    out += app->readAllStandardOutput();
    err += app->readAllStandardError();
  };
  const auto isRecording = [&] {
    read();
    const auto outputs =
        harness->sound().pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
    return outputs && outputs->contains(QLatin1String("Source Output #"));
  };
  ASSERT_TRUE(poll(isRecording, kSessionTimeoutMs))
      << "no recording started: " << err.right(4000).toStdString();
  // The recogniser hears from its first buffer on: speech played before it would be lost.
  ASSERT_TRUE(poll(
      [&] {
        read();
        return out.contains("\"speech.audio\"");
      },
      kSessionTimeoutMs))
      << "the recogniser heard no audio: " << err.right(4000).toStdString();

  std::unique_ptr<QProcess> player =
      harness->sound().play(withRoomNoise(speech->samples, speech->sampleRate), speech->sampleRate);
  ASSERT_TRUE(player);
  ASSERT_TRUE(poll(
      [&] {
        read();
        return player->waitForFinished(50) || player->state() == QProcess::NotRunning;
      },
      kWindowTimeoutMs));
  // The last sentence comes with the recogniser's timed flush; then the translation settles and
  // the trace falls quiet, but for the capture's steady audio marks.
  const auto captionMarks = [&] {
    qsizetype count = 0;
    for (const LatencyMark& mark : latencyMarks(out)) {
      if (mark.stage != QLatin1String("speech.audio")) ++count;
    }
    return count;
  };
  QElapsedTimer clock;
  clock.start();
  QElapsedTimer quiet;
  quiet.start();
  qsizetype seen = captionMarks();
  while (clock.elapsed() < kCaptionTimeoutMs) {
    read();
    if (const qsizetype now = captionMarks(); now != seen) {
      seen = now;
      quiet.restart();
    }
    if (lastCaptionRoad(latencyMarks(out)) && quiet.elapsed() > 3000) break;
  }
  // The expanded panel with the caption and its translation, as the screen shows it.
  const QString shots = QStringLiteral(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(shots));
  const QString shot = shots + QStringLiteral("/e2e-notch-panel.png");
  const auto grabbed = harness->runTool(QStringLiteral("import"),
                                        {QStringLiteral("-window"), QStringLiteral("root"), shot});
  EXPECT_TRUE(grabbed.has_value()) << grabbed.error().toStdString();

  const std::optional<CaptionRoad> road = lastCaptionRoad(latencyMarks(out));
  ASSERT_TRUE(road.has_value()) << out.toStdString() << err.right(4000).toStdString();
  EXPECT_LT(road->received.uptime, road->presented.uptime);
  EXPECT_LE(road->presented.uptime, road->applied.uptime);
  EXPECT_LE(road->applied.uptime, road->shown.uptime);
  const auto ms = [](const LatencyMark& from, const LatencyMark& to) {
    return QString::number((to.uptime - from.uptime) * 1000, 'f', 1).toStdString();
  };
  std::cout << "caption road of " << road->lineId.toStdString()
            << ": speech.received -> caption.present " << ms(road->received, road->presented)
            << " ms, caption.present -> translation.apply " << ms(road->presented, road->applied)
            << " ms, translation.apply -> board.translation " << ms(road->applied, road->shown)
            << " ms, in all " << ms(road->received, road->shown) << " ms" << std::endl;

  ::kill(static_cast<pid_t>(app->processId()), SIGTERM);
  ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
  ::umask(previousUmask);
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  err += app->readAllStandardError();
  EXPECT_EQ(app->exitCode(), 0) << err.right(4000).toStdString();

  const QDir folder(harness->dataHome() + QStringLiteral("/Orvane/Transcripts"));
  const QStringList originals =
      folder.entryList({QStringLiteral("*_original.txt")}, QDir::Files, QDir::Name);
  const QStringList translations =
      folder.entryList({QStringLiteral("*_translation.txt")}, QDir::Files, QDir::Name);
  ASSERT_EQ(originals.size(), 1) << folder.entryList(QDir::Files).join(u' ').toStdString();
  ASSERT_EQ(translations.size(), 1) << folder.entryList(QDir::Files).join(u' ').toStdString();
  const QString source = readText(folder.filePath(originals.first()));
  const QString translated = readText(folder.filePath(translations.first()));
  std::cout << "saved: " << source.trimmed().toStdString() << " => "
            << translated.trimmed().toStdString() << std::endl;
  // Whatever words the recogniser made of the speech, the session heard one caption line and
  // revised it as the sentence went on.
  const QList<PresentedCaption> captions = presentedCaptions(latencyMarks(out));
  ASSERT_EQ(captions.size(), 1) << captionMarksText(out);
  EXPECT_EQ(road->lineId, captions.first().lineId) << "the translation shown is of that line";
  EXPECT_GE(captions.first().presentations, 2) << "presented once, never revised";
  // The transcript is that line once, as last presented: not its revisions one after another.
  const QString line = source.trimmed();
  EXPECT_FALSE(line.isEmpty());
  EXPECT_FALSE(line.contains(u'\n')) << source.toStdString();
  EXPECT_EQ(traceCharacters(line), captions.first().characters) << source.toStdString() << "\n"
                                                                << captionMarksText(out);
  // Its translation is the on-device pair's Spanish of that line.
  const auto spanish = onDeviceSpanish(line);
  ASSERT_TRUE(spanish) << spanish.error().toStdString();
  EXPECT_EQ(translated.trimmed(), *spanish) << "of " << line.toStdString();

  const auto checks = harness->cloud().requests("/v1/app/latest");
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks.front().method, "GET");

  // The launch ran under the usual umask 022: still nothing it keeps is open to other accounts.
  const auto modeOf = [](const QString& file) {
    struct stat st {};
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
  };
  const QString settingsFolder = QFileInfo(harness->settingsFile()).path();
  EXPECT_EQ(modeOf(settingsFolder), 0700u) << "made open by the harness, closed at the launch";
  const QString dataFolder = harness->dataHome() + QStringLiteral("/Orvane");
  EXPECT_EQ(modeOf(dataFolder), 0700u);
  int checked = 0;
  QDirIterator entries(dataFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString entry = entries.next();
    EXPECT_EQ(modeOf(entry), entries.fileInfo().isDir() ? 0700u : 0600u) << entry.toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 3) << "the transcripts and their folder";
}

// The prompter in the stored form: a session started with Ctrl+Return on the shell, the prompter
// shown with Ctrl+Shift+A before anything was said, then the speech captioned and translated into
// its transcript. The grabs are for a person to look at.
class PrompterEndToEnd : public ApplicationEndToEnd {
 protected:
  void run(const char* form, const char* emptyShot, const char* shot) {
    ASSERT_TRUE(startHarness(
        {.settings = {{QStringLiteral("orvane.answerDisplay.mode"), QString::fromLatin1(form)}}}));
    const auto speech = renderSpeech(path(), QStringLiteral("my name is john"),
                                     QStringLiteral("en-us+klatt"), 16000);
    ASSERT_TRUE(speech) << speech.error().toStdString();
    app = harness->launch({QStringLiteral("ORVANE_LATENCY_TRACE=1")});
    QByteArray out;
    QByteArray err;
    const auto read = [&] {
      app->waitForReadyRead(50);
      out += app->readAllStandardOutput();
      err += app->readAllStandardError();
    };
    std::optional<QString> shellId;
    ASSERT_TRUE(poll(
        [&] {
          read();
          shellId = harness->openShellId();
          return shellId.has_value();
        },
        kWindowTimeoutMs))
        << "the shell never opened: " << err.right(4000).toStdString();
    const auto key = [&](const char* keys) {
      const auto pressed = harness->pressKeys(*shellId, QLatin1String(keys), kWindowTimeoutMs);
      ASSERT_TRUE(pressed.has_value()) << pressed.error().toStdString();
    };
    const auto isRecording = [&] {
      read();
      const auto outputs =
          harness->sound().pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
      return outputs && outputs->contains(QLatin1String("Source Output #"));
    };
    EXPECT_FALSE(isRecording()) << "nothing records before Ctrl+Return";
    // A start shows the answers in the stored form by itself.
    const qsizetype before = harness->appWindows().size();
    ASSERT_NO_FATAL_FAILURE(key("ctrl+Return"));
    ASSERT_TRUE(poll(isRecording, kSessionTimeoutMs))
        << "Ctrl+Return started no recording: " << err.right(4000).toStdString();
    ASSERT_TRUE(poll(
        [&] {
          read();
          return harness->appWindows().size() > before;
        },
        kWindowTimeoutMs))
        << "the start showed no prompter";
    // The recogniser hears from its first buffer on: speech played before it would be lost.
    ASSERT_TRUE(poll(
        [&] {
          read();
          return out.contains("\"speech.audio\"");
        },
        kSessionTimeoutMs))
        << "the recogniser heard no audio: " << err.right(4000).toStdString();
    const QString shots = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(shots));
    const auto grab = [&](const char* name) {
      const auto grabbed = harness->runTool(
          QStringLiteral("import"),
          {QStringLiteral("-window"), QStringLiteral("root"), shots + u'/' + QLatin1String(name)});
      EXPECT_TRUE(grabbed.has_value()) << grabbed.error().toStdString();
    };
    grab(emptyShot);

    std::unique_ptr<QProcess> player = harness->sound().play(
        withRoomNoise(speech->samples, speech->sampleRate), speech->sampleRate);
    ASSERT_TRUE(player);
    ASSERT_TRUE(poll(
        [&] {
          read();
          return player->waitForFinished(50) || player->state() == QProcess::NotRunning;
        },
        kWindowTimeoutMs));
    // The translation settles, then the trace falls quiet but for the capture's audio marks.
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    qsizetype seen = 0;
    while (clock.elapsed() < kCaptionTimeoutMs) {
      read();
      qsizetype marks = 0;
      for (const LatencyMark& mark : latencyMarks(out)) {
        if (mark.stage != QLatin1String("speech.audio")) ++marks;
      }
      if (marks != seen) {
        seen = marks;
        quiet.restart();
      }
      if (hasAppliedTranslation(latencyMarks(out)) && quiet.elapsed() > 3000) break;
    }
    ASSERT_TRUE(hasAppliedTranslation(latencyMarks(out)))
        << "no translated caption: " << err.right(4000).toStdString();
    grab(shot);

    ::kill(static_cast<pid_t>(app->processId()), SIGTERM);
    ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
    err += app->readAllStandardError();
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->exitCode(), 0) << err.right(4000).toStdString();
    const QDir folder(harness->dataHome() + QStringLiteral("/Orvane/Transcripts"));
    const QStringList originals =
        folder.entryList({QStringLiteral("*_original.txt")}, QDir::Files, QDir::Name);
    const QStringList translations =
        folder.entryList({QStringLiteral("*_translation.txt")}, QDir::Files, QDir::Name);
    ASSERT_EQ(originals.size(), 1);
    ASSERT_EQ(translations.size(), 1);
    // Whatever words the recogniser made of the speech, the saved translation is the on-device
    // pair's Spanish of the saved transcript.
    const QString heard = readText(folder.filePath(originals.first())).trimmed();
    const QString translated = readText(folder.filePath(translations.first())).trimmed();
    EXPECT_FALSE(heard.isEmpty());
    const auto spanish = onDeviceSpanish(heard);
    ASSERT_TRUE(spanish) << spanish.error().toStdString();
    EXPECT_EQ(translated, *spanish) << "of " << heard.toStdString();
  }
};

TEST_F(PrompterEndToEnd, TheWindowShowsTheLiveTranscript) {
  run("window", "e2e-prompter-empty.png", "e2e-prompter-transcript.png");
}

TEST_F(PrompterEndToEnd, TheCaptionBarShowsTheLiveTranscript) {
  run("captionBar", "e2e-caption-bar-empty.png", "e2e-caption-bar-transcript.png");
}

TEST_F(ApplicationEndToEnd, TheBenchPrintsItsTwentyOneFiguresAndEnds) {
  ASSERT_TRUE(startHarness());
  app = harness->launch({QStringLiteral("ORVANE_UI_BENCH=1")});
  const QByteArray out = readUntilFinished(*app, kBenchTimeoutMs);
  ASSERT_EQ(app->state(), QProcess::NotRunning) << out.toStdString();
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app->exitCode(), 0) << app->readAllStandardError().toStdString();

  QStringList names;
  QList<double> values;
  QStringList lines;
  static const QRegularExpression line(QStringLiteral("^ORVANE_UIBENCH (\\w+)=(-?\\d+\\.\\d)$"));
  for (const QByteArray& raw : out.split('\n')) {
    if (!raw.startsWith("ORVANE_UIBENCH ")) continue;
    lines.append(QString::fromUtf8(raw));
  }
  ASSERT_FALSE(lines.isEmpty()) << out.toStdString();
  EXPECT_EQ(lines.last(), QStringLiteral("ORVANE_UIBENCH done=1"));
  lines.removeLast();
  for (const QString& text : lines) {
    const auto match = line.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    names.append(match.captured(1));
    values.append(match.captured(2).toDouble());
  }
  QStringList expected = {
      QStringLiteral("launch_didFinish_start"), QStringLiteral("launch_install_done"),
      QStringLiteral("launch_first_runloop_turn"), QStringLiteral("expand_first")};
  for (int i = 0; i < 5; ++i) expected.append(QStringLiteral("expand_warm_%1").arg(i));
  expected.append(QStringLiteral("settings_first"));
  for (int i = 0; i < 5; ++i) expected.append(QStringLiteral("settings_warm_%1").arg(i));
  for (const char* pass : {"first", "warm"}) {
    for (const char* place : {"window", "captionBar", "notch"}) {
      expected.append(QStringLiteral("mode_%1_%2").arg(QLatin1String(pass), QLatin1String(place)));
    }
  }
  EXPECT_EQ(names, expected);
  ASSERT_EQ(values.size(), 21);
  EXPECT_GT(values[0], 0);
  EXPECT_LE(values[0], values[1]);
  EXPECT_LE(values[1], values[2]);
  for (const double value : values) EXPECT_GE(value, 0);
  EXPECT_TRUE(harness->cloud().requests().empty()) << "no update check, no account refresh";
  // The figures for the record.
  std::cout << lines.join(u'\n').toStdString() << std::endl;
}

TEST_F(ApplicationEndToEnd, ASecondLaunchExpandsTheShellOfTheFirstAndEnds) {
  ASSERT_TRUE(startHarness({.autoExpand = false}));
  app = harness->launch();
  std::optional<QSize> collapsed;
  ASSERT_TRUE(poll(
      [&] {
        collapsed = harness->largestAppWindow();
        return collapsed.has_value();
      },
      kWindowTimeoutMs))
      << "the shell never showed";
  // The first launch has settled when its shell reads the same for a while (its prewarmed
  // settings window stays unmapped).
  QElapsedTimer unchanged;
  unchanged.start();
  ASSERT_TRUE(poll(
      [&] {
        const std::optional<QSize> now = harness->largestAppWindow();
        if (now != collapsed) {
          collapsed = now;
          unchanged.restart();
        }
        return collapsed.has_value() && unchanged.elapsed() >= 1000;
      },
      kWindowTimeoutMs))
      << "the shell did not come to rest";

  second = harness->launch();
  ASSERT_TRUE(second->waitForFinished(kWindowTimeoutMs));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();

  std::optional<QSize> expanded;
  EXPECT_TRUE(poll(
      [&] {
        expanded = harness->largestAppWindow();
        return expanded && expanded->width() > collapsed->width() &&
               expanded->height() > collapsed->height();
      },
      kWindowTimeoutMs))
      << "collapsed " << collapsed->width() << "x" << collapsed->height() << ", now "
      << (expanded ? expanded->width() : 0) << "x" << (expanded ? expanded->height() : 0);
  EXPECT_EQ(app->state(), QProcess::Running) << "the first one goes on";

  // SIGTERM ends it through will-terminate.
  ::kill(static_cast<pid_t>(app->processId()), SIGTERM);
  ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app->exitCode(), 0) << app->readAllStandardError().right(4000).toStdString();
}

TEST_F(ApplicationEndToEnd, OfLaunchesCloseTogetherOneRunsAndTheOthersHandOverAndEnd) {
  ASSERT_TRUE(startHarness({.autoExpand = false}));
  // A double click on a launcher and a desktop autostart: launches microseconds apart.
  constexpr int kLaunches = 4;
  for (int i = 0; i < kLaunches; ++i) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(harness->environment());
    process->setWorkingDirectory(harness->home());
    process->start(AppHarness::binary(), {});
    launches.push_back(std::move(process));
  }
  const auto running = [&] {
    return std::count_if(launches.begin(), launches.end(),
                         [](const auto& p) { return p->state() != QProcess::NotRunning; });
  };
  // What each launch came to, for a failure's message.
  const auto outcomes = [&] {
    std::string text;
    for (auto& process : launches) {
      text += process->state() == QProcess::NotRunning
                  ? "ended " + std::to_string(process->exitCode()) + ": "
                  : std::string("running: ");
      text += process->readAllStandardError().right(600).toStdString() + "\n";
    }
    return text;
  };
  ASSERT_TRUE(poll(
      [&] {
        for (auto& process : launches) process->waitForFinished(0);
        return running() <= 1;
      },
      kWindowTimeoutMs))
      << running() << " copies run\n"
      << outcomes();
  ASSERT_EQ(running(), 1) << outcomes();
  ASSERT_TRUE(poll([&] { return harness->largestAppWindow().has_value(); }, kWindowTimeoutMs))
      << "the copy that runs shows nothing\n"
      << outcomes();
  // The survivor goes on; the others handed over and ended well.
  QProcess* survivor = nullptr;
  for (auto& process : launches) {
    if (process->state() != QProcess::NotRunning) {
      survivor = process.get();
      continue;
    }
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
  }
  ASSERT_NE(survivor, nullptr) << "no copy runs";

  // Once the survivor has ended, the next launch runs on the socket and lock it left behind.
  ::kill(static_cast<pid_t>(survivor->processId()), SIGKILL);
  ASSERT_TRUE(survivor->waitForFinished(kWindowTimeoutMs));
  app = harness->launch();
  ASSERT_TRUE(poll([&] { return runsWithItsWindow(*app); }, kWindowTimeoutMs))
      << "the launch after a kill did not run: " << app->readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(app->processId()), SIGTERM);
  ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app->exitCode(), 0) << app->readAllStandardError().toStdString();
  // After an orderly end as well.
  second = harness->launch();
  EXPECT_TRUE(poll([&] { return runsWithItsWindow(*second); }, kWindowTimeoutMs))
      << "the launch after an orderly end did not run: "
      << second->readAllStandardError().toStdString();
}

// A log-out may come at any moment after a launch: a SIGTERM as soon as the application takes
// it, while the rest of it is still starting, ends the run in order.
TEST_F(ApplicationEndToEnd, ASigtermWhileItStartsEndsItInOrder) {
  ASSERT_TRUE(startHarness({.autoExpand = false}));
  app = harness->launch();
  ASSERT_TRUE(pollUntil(
      [&] {
        return app->state() == QProcess::NotRunning || catchesSignal(app->processId(), SIGTERM);
      },
      kWindowTimeoutMs,
      // Finely: the point is to send it early.
      [] { QThread::msleep(5); }))
      << "the launch never took SIGTERM";
  ASSERT_EQ(app->state(), QProcess::Running) << app->readAllStandardError().toStdString();
  const bool windowShown = harness->largestAppWindow().has_value();
  ::kill(static_cast<pid_t>(app->processId()), SIGTERM);
  ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app->exitCode(), 0) << app->readAllStandardError().right(4000).toStdString();
  // For the record: taken right after the instance lock, it comes long before the first window.
  std::cout << "SIGTERM sent " << (windowShown ? "after" : "before") << " the first window"
            << std::endl;
  // It ended as it would after a full start: the next launch runs.
  second = harness->launch();
  EXPECT_TRUE(poll([&] { return runsWithItsWindow(*second); }, kWindowTimeoutMs))
      << second->readAllStandardError().toStdString();
}

TEST_F(ApplicationEndToEnd, WithoutARuntimeFolderNothingInTheSharedTemporaryFolderIsTrusted) {
  ASSERT_TRUE(startHarness({.autoExpand = false}));
  const QString shared = path(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkpath(shared));
  ::chmod(QFile::encodeName(shared).constData(), 01777);
  const QString uid = QString::number(::geteuid());
  // Someone listened first on the name the launches used to talk to, and made the folder name
  // they use now, open to all.
  QLocalServer squatter;
  ASSERT_TRUE(squatter.listen(shared + QStringLiteral("/orvane-") + uid + QStringLiteral(".sock")));
  ASSERT_TRUE(QDir().mkpath(shared + QStringLiteral("/orvane-") + uid));
  ::chmod(QFile::encodeName(shared + QStringLiteral("/orvane-") + uid).constData(), 0777);

  const QStringList environment{QStringLiteral("XDG_RUNTIME_DIR="),
                                QStringLiteral("TMPDIR=") + shared};
  app = harness->launch(environment);
  ASSERT_TRUE(poll([&] { return harness->largestAppWindow().has_value(); }, kWindowTimeoutMs))
      << "the launch handed over to a stranger: " << app->readAllStandardError().toStdString();
  EXPECT_EQ(app->state(), QProcess::Running);
  QCoreApplication::processEvents();
  EXPECT_FALSE(squatter.hasPendingConnections());
  EXPECT_TRUE(
      QFileInfo::exists(harness->home() + QStringLiteral("/.cache/Orvane/runtime/orvane.sock")));
  // Its own later launches still find it.
  second = harness->launch(environment);
  ASSERT_TRUE(second->waitForFinished(kWindowTimeoutMs));
  EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
  EXPECT_EQ(app->state(), QProcess::Running);
  EXPECT_FALSE(squatter.hasPendingConnections());
}

// The tray item on a real XEmbed tray: trayer hosts it, xdotool clicks it. Every step waits for
// what the X server shows, never for a fixed time.
class TrayItemEndToEnd : public ApplicationEndToEnd {
 protected:
  static constexpr QSize kPopoverSize{360, 430};

  // The frame of a window on the root window, read with xwininfo.
  std::optional<QRect> frameOf(const QStringList& which) const {
    static const QRegularExpression geometry(
        QStringLiteral("Absolute upper-left X:\\s+(-?\\d+).*Absolute upper-left "
                       "Y:\\s+(-?\\d+).*Width:\\s+(\\d+).*Height:\\s+(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto info = harness->runTool(QStringLiteral("xwininfo"), which);
    if (!info) return std::nullopt;
    const auto match = geometry.match(*info);
    if (!match.hasMatch()) return std::nullopt;
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
  }

  // The icon: the application's small window inside the tray at the top of the screen.
  std::optional<QRect> icon() const {
    for (const QRect& frame : harness->appWindows()) {
      if (frame.width() <= 64 && frame.height() <= 64 && frame.top() < 64) return frame;
    }
    return std::nullopt;
  }

  // The shell's panel: the largest window of the application that is neither icon nor popover.
  std::optional<QSize> shell() const {
    std::optional<QSize> largest;
    for (const QRect& frame : harness->appWindows()) {
      if (frame.width() <= 64 || isPopover(frame.size())) continue;
      if (!largest || frame.width() * frame.height() > largest->width() * largest->height()) {
        largest = frame.size();
      }
    }
    return largest;
  }

  // The popover keeps its width and is as high as its content, up to its largest height.
  static bool isPopover(const QSize& size) {
    return size.width() == kPopoverSize.width() && size.height() > kPopoverSize.height() / 4 &&
           size.height() <= kPopoverSize.height();
  }

  bool popoverShown() const {
    for (const QRect& frame : harness->appWindows()) {
      if (isPopover(frame.size())) return true;
    }
    return false;
  }

  // The popover holds the keyboard focus, which keeps it open while other windows of ours let go.
  bool popoverFocused() const {
    const auto focus =
        harness->runTool(QStringLiteral("xdotool"),
                         {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowgeometry")});
    if (!focus) return false;
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(*focus);
    return size.hasMatch() && isPopover(QSize(size.captured(1).toInt(), size.captured(2).toInt()));
  }

  // The tray has laid the icon out: it lies inside trayer's window, which has grown to its width
  // and sits against the right edge of the screen.
  bool trayLaidOut(const QRect& item) const {
    const std::optional<QRect> root = frameOf({QStringLiteral("-root")});
    const auto trays = harness->runTool(QStringLiteral("xdotool"),
                                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--class"), QStringLiteral("trayer")});
    if (!root || !trays) return false;
    for (const QString& id : trays->split(u'\n', Qt::SkipEmptyParts)) {
      const std::optional<QRect> tray = frameOf({QStringLiteral("-id"), id.trimmed()});
      if (tray && tray->contains(item) && tray->right() == root->right()) return true;
    }
    return false;
  }

  testing::AssertionResult click(const QRect& item, const char* button) const {
    const auto clicked = harness->runTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(item.center().x()),
         QString::number(item.center().y()), QStringLiteral("click"), QLatin1String(button)});
    if (clicked) return testing::AssertionSuccess();
    return testing::AssertionFailure() << clicked.error().toStdString();
  }
};

TEST_F(TrayItemEndToEnd, TheTrayItemTogglesTheShellAndOpensThePopover) {
  ASSERT_TRUE(startHarness({.autoExpand = false}));
  // Installed by scripts/install-deps: a tray that does not come up is a failure.
  ASSERT_TRUE(harness->startTray()) << "trayer is not installed or did not start";
  app = harness->launch();

  std::optional<QRect> item;
  ASSERT_TRUE(poll(
      [&] {
        item = icon();
        return item && trayLaidOut(*item);
      },
      kWindowTimeoutMs))
      << "no tray icon laid out in the tray";
  std::optional<QSize> collapsed;
  ASSERT_TRUE(poll(
      [&] {
        collapsed = shell();
        return collapsed.has_value();
      },
      kWindowTimeoutMs))
      << "the shell never showed";
  const auto expanded = [&] {
    const std::optional<QSize> now = shell();
    return now && now->height() > collapsed->height();
  };
  const auto collapsedAgain = [&] {
    const std::optional<QSize> now = shell();
    return now && now->height() <= collapsed->height();
  };
  const auto focusedPopover = [&] { return popoverShown() && popoverFocused(); };

  ASSERT_TRUE(click(*item, "1"));
  ASSERT_TRUE(poll(expanded, kWindowTimeoutMs)) << "a left click did not expand the shell";

  // A right click while the shell is expanded: the click outside the panel collapses it, and the
  // popover opens and stays open once the panel has let go of the focus.
  ASSERT_TRUE(click(*item, "3"));
  ASSERT_TRUE(poll(focusedPopover, kWindowTimeoutMs))
      << "a right click on the expanded shell did not open the popover (shown " << popoverShown()
      << ", focused " << popoverFocused() << ", shell " << shell().value_or(QSize()).height()
      << " high): " << QString::fromUtf8(app->readAllStandardError()).right(4000).toStdString();
  EXPECT_TRUE(poll(collapsedAgain, kWindowTimeoutMs)) << "the shell did not collapse";
  EXPECT_TRUE(poll(focusedPopover, kWindowTimeoutMs)) << "the collapse closed the popover";
  ASSERT_TRUE(click(*item, "3"));
  EXPECT_TRUE(poll([&] { return !popoverShown(); }, kWindowTimeoutMs))
      << "a second right click did not close the popover";

  ASSERT_TRUE(click(*item, "1"));
  EXPECT_TRUE(poll(expanded, kWindowTimeoutMs)) << "a left click did not expand the shell";
  ASSERT_TRUE(click(*item, "1"));
  EXPECT_TRUE(poll(collapsedAgain, kWindowTimeoutMs))
      << "a second left click did not collapse the shell";

  // Straight after the collapse, while the panel gives up its focus.
  ASSERT_TRUE(click(*item, "3"));
  EXPECT_TRUE(poll(focusedPopover, kWindowTimeoutMs)) << "a right click did not open the popover";
}

}  // namespace
}  // namespace orvane::test
