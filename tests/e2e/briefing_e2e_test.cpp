// Briefing mode in the application binary: a talk captured while the mode is on is stored as a
// briefing record when the application is ended, and a second run soon after continues it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUuid>
#include <iostream>

#include "e2e/app_harness.h"
#include "e2e/briefing_settings.h"
#include "e2e/latency_marks.h"
#include "support/spoken_audio.h"
#include "support/temp_dir.h"

namespace orvane::test {
namespace {

class BriefingEndToEnd : public TempDirTest {
 protected:
  void TearDown() override {
    if (app && app->state() != QProcess::NotRunning) {
      app->kill();
      app->waitForFinished(5000);
    }
  }

  template <class Ready>
  static bool poll(Ready ready, int timeoutMs) {
    return pollUntil(ready, timeoutMs, [] { QThread::msleep(100); });
  }

  // Every briefing record file under the private home.
  QStringList recordFiles() const {
    QStringList found;
    QDirIterator files(harness->home(), {QStringLiteral("*.json")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      if (file.contains(QLatin1String("/Briefings/records/"))) found.append(file);
    }
    return found;
  }

  // One run as a person makes it: launch, Ctrl+Return on the expanded panel, the sentence
  // played, its caption presented, then `quitSignal`. Fails the test on the way when a step fails.
  void captureOnce(const std::vector<float>& samples, int sampleRate, int quitSignal) {
    app = harness->launch({QStringLiteral("ORVANE_LATENCY_TRACE=1")});
    out.clear();
    err.clear();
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
    const auto isRecording = [&] {
      read();
      const auto outputs =
          harness->sound().pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
      return outputs && outputs->contains(QLatin1String("Source Output #"));
    };
    const auto pressed =
        harness->pressKeys(*shellId, QStringLiteral("ctrl+Return"), kWindowTimeoutMs);
    ASSERT_TRUE(pressed.has_value()) << pressed.error().toStdString();
    ASSERT_TRUE(poll(isRecording, kSessionTimeoutMs))
        << "Ctrl+Return started no recording: " << err.right(4000).toStdString();
    // The recogniser hears from its first buffer on: speech played before it would be lost.
    ASSERT_TRUE(poll(
        [&] {
          read();
          return out.contains("\"speech.audio\"");
        },
        kSessionTimeoutMs))
        << "the recogniser heard no audio: " << err.right(4000).toStdString();

    std::unique_ptr<QProcess> player =
        harness->sound().play(withRoomNoise(samples, sampleRate), sampleRate);
    ASSERT_TRUE(player);
    ASSERT_TRUE(poll(
        [&] {
          read();
          return player->waitForFinished(50) || player->state() == QProcess::NotRunning;
        },
        kWindowTimeoutMs));
    // The caption is presented; then the recogniser's flush makes it final and the trace quiets.
    waitForStillCaptions(out, read, kCaptionTimeoutMs);
    ASSERT_TRUE(out.contains("\"caption.present\""))
        << "no caption presented: " << err.right(4000).toStdString() << "\nmarks: " << [&] {
             QByteArray marks;
             for (const QByteArray& line : out.split('\n')) {
               if (!line.contains("\"speech.audio\"")) marks += line + '\n';
             }
             return marks.right(3000).toStdString();
           }();

    ::kill(static_cast<pid_t>(app->processId()), quitSignal);
    ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
    err += app->readAllStandardError();
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->exitCode(), 0) << err.right(4000).toStdString();
  }

  static QJsonObject readRecord(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(in.readAll()).object();
  }

  std::unique_ptr<AppHarness> harness;
  std::unique_ptr<QProcess> app;
  QByteArray out;
  QByteArray err;
};

// Ended by a signal while it listens, the application stops the session first, and the talk
// reaches the briefing record; a second run within half an hour adds to the same record.
TEST_F(BriefingEndToEnd, ATalkEndedBySignalIsStoredAndASecondRunContinuesIt) {
  auto started = AppHarness::start(path(), {.settings = briefingSettings(QStringLiteral("ACME"))});
  ASSERT_TRUE(started) << started.error().toStdString();
  harness = std::move(*started);
  const auto speech =
      renderSpeech(path(), QStringLiteral("my name is john"), QStringLiteral("en-us+klatt"), 16000);
  ASSERT_TRUE(speech) << speech.error().toStdString();

  ASSERT_NO_FATAL_FAILURE(captureOnce(speech->samples, speech->sampleRate, SIGTERM));
  QStringList files = recordFiles();
  ASSERT_EQ(files.size(), 1) << out.right(4000).toStdString() << err.right(4000).toStdString();
  const QString file = files.first();
  const QFileInfo info(file);
  const QUuid id = QUuid::fromString(info.completeBaseName());
  ASSERT_FALSE(id.isNull()) << file.toStdString();
  EXPECT_EQ(info.completeBaseName(), info.completeBaseName().toUpper());
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(info.absolutePath()).constData(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the records are the user's alone";

  QJsonObject record = readRecord(file);
  EXPECT_EQ(record.value("company").toString(), QStringLiteral("ACME"));
  EXPECT_EQ(record.value("position").toString(), QStringLiteral("Engineer"));
  EXPECT_EQ(record.value("companyURL").toString(), QStringLiteral("https://acme.example"));
  EXPECT_EQ(record.value("preparedQuestions").toArray().size(), 2);
  QJsonArray segments = record.value("segments").toArray();
  ASSERT_EQ(segments.size(), 1) << QJsonDocument(record).toJson().toStdString();
  EXPECT_EQ(segments[0].toObject().value("source").toString(), QStringLiteral("live"));
  const QString firstText = segments[0].toObject().value("text").toString();
  // The talk as the session heard it, whatever words the recogniser made of the speech: each
  // caption line once, a paragraph each.
  EXPECT_TRUE(arePresentedCaptions(firstText.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts),
                                   presentedCaptions(latencyMarks(out))));

  // Ended by SIGINT this time, as Ctrl+C in a terminal does.
  ASSERT_NO_FATAL_FAILURE(captureOnce(speech->samples, speech->sampleRate, SIGINT));
  files = recordFiles();
  ASSERT_EQ(files, QStringList{file}) << "the second run continues the same record";
  record = readRecord(file);
  segments = record.value("segments").toArray();
  ASSERT_EQ(segments.size(), 2) << QJsonDocument(record).toJson().toStdString();
  EXPECT_EQ(segments[0].toObject().value("text").toString(), firstText) << "kept as it was";
  EXPECT_EQ(segments[1].toObject().value("source").toString(), QStringLiteral("live"));
  EXPECT_TRUE(arePresentedCaptions(segments[1].toObject().value("text").toString().split(
                                       QStringLiteral("\n\n"), Qt::SkipEmptyParts),
                                   presentedCaptions(latencyMarks(out))))
      << QJsonDocument(record).toJson().toStdString();
  std::cout << "stored segments: " << firstText.toStdString() << " | "
            << segments[1].toObject().value("text").toString().toStdString() << std::endl;
}

}  // namespace
}  // namespace orvane::test
