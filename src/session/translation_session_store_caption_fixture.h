#pragma once

// A store whose session runs with its transcriber installed, and recognition results to feed it.

#include <QObject>
#include <vector>

#include "session/translation_session_store_test_fixture.h"

namespace orvane::test {

class CaptionRoadTest : public TranslationSessionStoreTest {
 protected:
  static constexpr std::uint64_t kGeneration = 4;

  // Running in pipeline generation 4, English to Japanese, the store's own transcriber started.
  // Translations are asked for but never come back within a test, so each line keeps the
  // revisions and texts the caption road itself gives it.
  TranslationSessionStore& makeRunningStore() {
    engine.replyDelay = [](const platform::MarkedText&) -> Duration {
      return std::chrono::hours(1);
    };
    // The microphone teardown of the stop runs on the scheduler too.
    captureSessionQueue = std::make_shared<BackgroundPool>(scheduler);
    TranslationSessionStore& s = makeStore();
    s.setSourceLanguage(language("en-US"));
    s.setTargetLanguage(language("ja-JP"));
    s.setPipelineLifecycle({.generation = kGeneration,
                            .phase = PipelineLifecyclePhase::running,
                            .startConfiguration = std::nullopt});
    s.setActiveCaptionerGeneration(kGeneration);
    s.setIsRunning(true);
    return s;
  }

  // Later segments are later audio: "apple:en-US:3" starts at 30 s. A finished segment's audio
  // marks everything before it as stale.
  static double segmentStart(const char* segment) {
    const QString id = QString::fromLatin1(segment);
    return 10.0 * id.section(QLatin1Char(':'), -1).toDouble();
  }

  // The translations still waiting on the engine end with the session and its late replies.
  void TearDown() override {
    if (store) {
      // The test's own observers are gone with its body.
      store->disconnect();
      store->stopIfActive();
      // The engine's late replies find the session stopped.
      scheduler.advance(std::chrono::hours(2));
    }
    TranslationSessionStoreTest::TearDown();
  }

  static RecognitionMetadata metadata(const char* segment, std::int64_t revision, bool isFinal,
                                      QStringList alternatives = {}) {
    return {.segmentId = QString::fromLatin1(segment),
            .revision = revision,
            .alternatives = std::move(alternatives),
            .isFinal = isFinal,
            .audioRange = platform::MediaTimeRange::fromSeconds(
                segmentStart(segment) + double(revision), 1.0),
            .sourceTextFingerprint = 0,
            .emittedAt = {},
            .emittedAtUptime = 0};
  }

  // What the transcriber reports, through the store's delegate, then the hop to the main thread.
  void recognize(const QString& text, const RecognitionMetadata& md,
                 LiveSpeechTranscriber* from = nullptr) {
    LiveSpeechTranscriber& sender = from ? *from : *store->transcriber();
    store->recognitionDelegate().lock()->didRecognize(sender, text, language("en-US"), 0.9, md);
    scheduler.runPending();
  }

  // The source text of every line write (append or replace), in order.
  void recordWrites() {
    const auto record = [this](const QUuid&, qsizetype index) {
      writes.push_back(store->lines().at(index).sourceText);
    };
    QObject::connect(store.get(), &TranslationSessionStore::captionLineAppended, record);
    QObject::connect(store.get(), &TranslationSessionStore::captionLineReplaced, record);
  }

  static QString repeated(qsizetype units, char letter = 'a') {
    return QString(units, QLatin1Char(letter));
  }

  std::vector<QString> writes;
};

}  // namespace orvane::test
