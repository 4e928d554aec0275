/*
 * Checks the engine choice, the shared coordinator and the recogniser language filter against a
 * fake speech service. Asynchronous starts and stops are driven to their end through a manual
 * scheduler. The fake records the calls it receives, and the tests compare those records to show
 * what was asked, how often and in which order.
 */
#include "speech/live_speech_transcriber_factory.h"

#include <gtest/gtest.h>

#include "speech/analyzer_speech_transcriber.h"
#include "speech/recognizer_speech_transcriber.h"
#include "support/fake_speech_service.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

const LanguageOption kEnglish{"en-US", "English", QLocale("en_US")};
const LanguageOption kJapanese{"ja-JP", "Japanese", QLocale("ja_JP")};
const LanguageOption kKorean{"ko-KR", "Korean", QLocale("ko_KR")};
const LanguageOption kGerman{"de-DE", "German", QLocale("de_DE")};

class LiveSpeechTranscriberFactoryTest : public test::ManualSchedulerTest {
 protected:
  // Declared before the factory, which keeps a reference to it: members are destroyed in reverse
  // order, so the factory goes first.
  test::FakeSpeechService service;
  LiveSpeechTranscriberFactory factory{service, scheduler};
};

TEST_F(LiveSpeechTranscriberFactoryTest, WithoutALiveTranscriberTheRequestEngineServes) {
  service.transcriberAvailable = false;
  EXPECT_FALSE(usesAnalyzerEngine(service));
  const auto transcriber = factory.makeLiveSpeechTranscriber();
  const auto legacy = std::dynamic_pointer_cast<RecognizerSpeechTranscriber>(transcriber);
  ASSERT_NE(legacy, nullptr);
  // No runner exists before start, and generation 0 shows that neither a start nor a stop has run.
  EXPECT_EQ(legacy->runnerCount(), 0u);
  EXPECT_EQ(legacy->generation(), 0u);
  EXPECT_FALSE(legacy->isPaused());
}

TEST_F(LiveSpeechTranscriberFactoryTest, AnalyzerTranscribersShareOneCoordinator) {
  EXPECT_TRUE(usesAnalyzerEngine(service));
  auto first =
      std::dynamic_pointer_cast<AnalyzerSpeechTranscriber>(factory.makeLiveSpeechTranscriber());
  auto second =
      std::dynamic_pointer_cast<AnalyzerSpeechTranscriber>(factory.makeLiveSpeechTranscriber());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(factory.reservationCoordinator(), factory.reservationCoordinator());

  // Both reserve English through the one book: the service is asked once.
  ASSERT_TRUE(test::runUntilDone(first->start({kEnglish}, false), scheduler).value());
  ASSERT_TRUE(test::runUntilDone(second->start({kEnglish}, false), scheduler).value());
  EXPECT_EQ(service.reserveCalls, QStringList{"en-US"});
  // Each transcriber holds a reservation id of its own under the one locale, hence 2.
  EXPECT_EQ(factory.reservationCoordinator()
                ->ownersByLocaleIdentifier()
                .value("en-US")
                .reservationIds.size(),
            2);
  EXPECT_TRUE(test::runUntilDone(first->stopAndWait(), scheduler));
  EXPECT_TRUE(test::runUntilDone(second->stopAndWait(), scheduler));
  // Two stops lead to a single release of the locale.
  EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
  first.reset();  // their own teardowns run on the scheduler
  second.reset();
  scheduler.runPending();
}

TEST_F(LiveSpeechTranscriberFactoryTest, TheLegacyFilterKeepsAtMostTwoAvailableLanguages) {
  // With Korean added, German is the one language here that the fake cannot serve. The second case
  // therefore skips it and still fills both places.
  service.installed << "ko-KR";
  struct Case {
    QList<LanguageOption> input;
    QList<LanguageOption> expected;
  };
  const Case cases[] = {
      {{kEnglish, kJapanese, kKorean}, {kEnglish, kJapanese}},
      {{kGerman, kKorean, kEnglish}, {kKorean, kEnglish}},
      {{kGerman}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(availableRecognizerLanguages(service, c.input), c.expected);
  }
  // Korean stays installed but is now unavailable, so it takes up none of the two places.
  service.unavailableRecognizers = {"ko-KR"};
  EXPECT_EQ(availableRecognizerLanguages(service, {kKorean, kJapanese}),
            QList<LanguageOption>{kJapanese});
  // Nothing is asked beyond the second kept language.
  service.recognizersMade.clear();
  // The record was cleared first because the cases above made recognisers too. Korean's absence
  // from it shows that the loop ended before asking.
  availableRecognizerLanguages(service, {kEnglish, kJapanese, kKorean});
  EXPECT_EQ(service.recognizersMade, QStringList({"en-US", "ja-JP"}));
}

}  // namespace
}  // namespace orvane
