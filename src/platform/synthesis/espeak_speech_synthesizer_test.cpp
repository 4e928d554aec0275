/*
 * Drives the espeak-ng synthesizer through its public calls and judges it by the ids that come
 * back through an Events delegate. A test speaks, runs the Qt event loop in waitFor() until enough
 * utterances have ended, then compares the recorded lists, whose order is the order of the
 * callbacks. The EspeakTest cases share one synthesizer; the cases that need another process state
 * or no library at all stay outside that fixture.
 */
#include "platform/synthesis/espeak_speech_synthesizer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdlib>
#include <vector>

#include "support/log_capture.h"
#include "support/without_library.h"

namespace orvane::platform {
namespace {

using namespace std::chrono_literals;

struct Events : SpeechSynthesizerDelegate {
  std::vector<UtteranceId> words;
  std::vector<UtteranceId> finished;
  std::vector<UtteranceId> cancelled;

  void willSpeakWord(UtteranceId id, qsizetype) override { words.push_back(id); }
  void didFinish(UtteranceId id) override { finished.push_back(id); }
  void didCancel(UtteranceId id) override { cancelled.push_back(id); }
  // Counts both kinds of end, so a wait on it also returns when an utterance is cancelled instead
  // of finished, and the list comparison then shows which it was.
  size_t ended() const { return finished.size() + cancelled.size(); }
};

// The worker reports through the Qt event loop.
bool waitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(30s);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return done();
}

// One synthesizer for the whole suite: espeak-ng keeps global state. Speech is synthesised
// without playback, so no sound server is needed.
class EspeakTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    synthesizer = new EspeakSpeechSynthesizer({.playAudio = false, .dataPath = {}});
  }
  static void TearDownTestSuite() {
    delete synthesizer;
    synthesizer = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(synthesizer->isAvailable());
    synthesizer->setDelegate(&events);
  }
  void TearDown() override {
    synthesizer->stopSpeaking(SpeechBoundary::immediate);
    waitFor([] { return true; });
    // events dies with this test while the synthesizer lives on, so the pointer to it must not
    // stay behind.
    synthesizer->setDelegate(nullptr);
  }

  static inline EspeakSpeechSynthesizer* synthesizer = nullptr;
  Events events;
};

TEST_F(EspeakTest, AnUtteranceIsSpokenWordByWordAndReportsItsEnd) {
  synthesizer->speak({.id = 7,
                      .text = QStringLiteral("Good morning, how are you today?"),
                      .voiceLanguage = synthesizer->voiceLanguage(QStringLiteral("en-US")),
                      .volume = 1.0f,
                      .rate = kDefaultSpeechRate});
  ASSERT_TRUE(waitFor([&] { return events.ended() == 1; }));
  EXPECT_EQ(events.finished, std::vector<UtteranceId>{7});
  // The sentence has six words; five are enough, so one may pass without an event of its own.
  EXPECT_GE(events.words.size(), 5u);
  EXPECT_TRUE(std::all_of(events.words.begin(), events.words.end(),
                          [](UtteranceId id) { return id == 7; }));
}

TEST_F(EspeakTest, UtterancesEndInOrder) {
  // Handed over without waiting in between, so the synthesizer has to keep the order itself. Three
  // ends are awaited, so finding all three ids in finished also rules out a cancellation.
  for (UtteranceId id : {1, 2, 3}) {
    synthesizer->speak({.id = id,
                        .text = QStringLiteral("One two."),
                        .voiceLanguage = {},
                        .volume = 0.5f,
                        .rate = 0.62f});
  }
  ASSERT_TRUE(waitFor([&] { return events.ended() == 3; }));
  EXPECT_EQ(events.finished, (std::vector<UtteranceId>{1, 2, 3}));
}

TEST_F(EspeakTest, StoppingCancelsTheQueueAndLaterUtterancesAreSpoken) {
  QString longText;
  // Six words forty times make 240, to keep utterance 10 under way until the stop arrives.
  for (int i = 0; i < 40; ++i) longText += QStringLiteral("This sentence goes on and on. ");
  synthesizer->speak({.id = 10, .text = longText, .voiceLanguage = {}, .volume = 1, .rate = 0.5f});
  synthesizer->speak({.id = 11, .text = longText, .voiceLanguage = {}, .volume = 1, .rate = 0.5f});
  // The first word event shows that 10 has begun, so the stop meets one utterance in progress and
  // one waiting.
  ASSERT_TRUE(waitFor([&] { return !events.words.empty(); }));
  synthesizer->stopSpeaking(SpeechBoundary::word);
  // Given before the cancellations are awaited: 12 must not be swept away with 10 and 11.
  synthesizer->speak(
      {.id = 12, .text = QStringLiteral("After."), .voiceLanguage = {}, .volume = 1, .rate = 0.5f});
  ASSERT_TRUE(waitFor([&] { return events.ended() == 3; }));
  std::vector<UtteranceId> cancelled = events.cancelled;
  // Sorted because the test leaves open which of the two is reported cancelled first.
  std::sort(cancelled.begin(), cancelled.end());
  EXPECT_EQ(cancelled, (std::vector<UtteranceId>{10, 11}));
  EXPECT_EQ(events.finished, std::vector<UtteranceId>{12});
}

TEST_F(EspeakTest, VoicesMatchLanguageIds) {
  // The region may stay (en-US gives en-us) or go (es-ES gives es), and an unknown language gives
  // none rather than some default voice.
  EXPECT_EQ(synthesizer->voiceLanguage(QStringLiteral("en-US")), QStringLiteral("en-us"));
  EXPECT_EQ(synthesizer->voiceLanguage(QStringLiteral("es-ES")), QStringLiteral("es"));
  EXPECT_EQ(synthesizer->voiceLanguage(QStringLiteral("ja-JP")), QStringLiteral("ja"));
  EXPECT_EQ(synthesizer->voiceLanguage(QStringLiteral("zh-CN")), QStringLiteral("cmn"));
  EXPECT_EQ(synthesizer->voiceLanguage(QStringLiteral("zz-ZZ")), std::nullopt);
}

// Three synthesizers one after another, as three launches of the application in one process
// make them, each speaking and then going; exits 0 once the last has gone.
[[noreturn]] void speakWithSynthesizersInTurn() {
  // A teardown that never returns ends the process with SIGALRM rather than stalling the run.
  ::alarm(30);
  // The exit code tells step and synthesizer: 12 means the second was unavailable, 33 that the
  // third's utterance did not end by finishing.
  int status = 0;
  for (UtteranceId id : {1, 2, 3}) {
    // Declared outside the inner block so that it outlives the synthesizer, which is destroyed at
    // the block's end, before the next one is made.
    Events events;
    {
      EspeakSpeechSynthesizer synthesizer({.playAudio = false, .dataPath = {}});
      if (!synthesizer.isAvailable()) std::_Exit(10 + int(id));
      synthesizer.setDelegate(&events);
      synthesizer.speak({.id = id,
                         .text = QStringLiteral("Hello again."),
                         .voiceLanguage = synthesizer.voiceLanguage(QStringLiteral("en-US")),
                         .volume = 1.0f,
                         .rate = kDefaultSpeechRate});
      if (!waitFor([&] { return events.ended() == 1; })) std::_Exit(20 + int(id));
      if (events.finished != std::vector<UtteranceId>{id}) status = 30 + int(id);
      synthesizer.setDelegate(nullptr);
    }
  }
  std::_Exit(status);
}

TEST(EspeakSynthesizerDeathTest, ALaterSynthesizerSpeaksAndGoesAfterAnEarlierOneWent) {
  // A fresh process: espeak-ng's state is the process's, and the suite above holds one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(speakWithSynthesizersInTurn(), testing::ExitedWithCode(0), "");
}

TEST(EspeakRate, MapsTheSharedScaleToWordsPerMinute) {
  EXPECT_EQ(EspeakSpeechSynthesizer::wordsPerMinute(kDefaultSpeechRate), 175);
  // Lies on a straight line from 175 at 0.5 to 350 at 1: 0.12 / 0.5 = 0.24, and 175 + 0.24 * 175 =
  // 217. The lower half climbs less steeply, from 80 to 175.
  EXPECT_EQ(EspeakSpeechSynthesizer::wordsPerMinute(0.62f), 217);
  EXPECT_EQ(EspeakSpeechSynthesizer::wordsPerMinute(0.0f), 80);
  EXPECT_EQ(EspeakSpeechSynthesizer::wordsPerMinute(1.0f), 350);
}

TEST(EspeakWithoutLibrary, TheSynthesizerIsUnavailableAndCancelsEveryUtterance) {
  const std::optional<QString> folder = test::withoutLibraryFolder();
  // With no folder the test only runs itself again through the helper and passes on the result;
  // the checks below belong to the run that has a folder.
  if (!folder) {
    const auto run = test::runCurrentTestWithout(QStringLiteral("libespeak-ng.so.1"));
    EXPECT_TRUE(run.has_value()) << run.error().toStdString();
    return;
  }
  test::LogCapture log;
  EspeakSpeechSynthesizer synthesizer({.playAudio = false, .dataPath = {}});
  Events events;
  synthesizer.setDelegate(&events);
  EXPECT_FALSE(synthesizer.isAvailable());
  // The loader's words name the file it refused.
  EXPECT_EQ(log.messages(QStringLiteral("espeak-ng could not be opened: ") + *folder +
                         QStringLiteral("/libespeak-ng.so.1"))
                .size(),
            1)
      << log.messages().join(u'\n').toStdString();
  EXPECT_TRUE(synthesizer.voiceLanguages().isEmpty());
  EXPECT_EQ(synthesizer.voiceLanguage(QStringLiteral("en-US")), std::nullopt);
  synthesizer.speak({.id = 3,
                     .text = QStringLiteral("Nobody hears this."),
                     .voiceLanguage = {},
                     .volume = 1.0f,
                     .rate = kDefaultSpeechRate});
  ASSERT_TRUE(waitFor([&] { return events.ended() == 1; }));
  EXPECT_EQ(events.cancelled, std::vector<UtteranceId>{3});
  EXPECT_TRUE(events.words.empty());
  // events was declared after the synthesizer and so is destroyed before it; the pointer has to go
  // first.
  synthesizer.setDelegate(nullptr);
}

}  // namespace
}  // namespace orvane::platform
