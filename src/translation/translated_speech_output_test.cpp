/*
 * Checks the speech output against a synthesizer that records what it is given and lets a test
 * decide when an utterance ends. The tests look at two sides: the utterances handed over, with
 * their rate, volume and voice language, and the keys that the output still counts as queued. Both
 * are needed, because a dropped utterance leaves the key set at once while its cancellation may
 * arrive later.
 */
#include "translation/translated_speech_output.h"

#include <gtest/gtest.h>

#include "support/recording_synthesizer.h"

namespace orvane {
namespace {

using platform::kDefaultSpeechRate;
using platform::SpeechBoundary;

// The synthesizer is declared before the output and so destroyed after it; the output's destructor
// still calls it to remove itself as delegate.
class SpeechOutputTest : public ::testing::Test {
 protected:
  test::RecordingSynthesizer synthesizer;
  TranslatedSpeechOutput output{synthesizer};
  LanguageOption english = LanguageOption::english();
};

TEST(SpeechKey, IgnoresCaseAccentsPunctuationAndSpacing) {
  const LanguageOption en = LanguageOption::english();
  EXPECT_EQ(TranslatedSpeechOutput::speechKey(QStringLiteral("  Café, au LAIT!\n"), en),
            QStringLiteral("cafe au lait"));
  // The hyphen is not kept in the key but still separates the words, so this matches the spelling
  // with a space.
  EXPECT_EQ(TranslatedSpeechOutput::speechKey(QStringLiteral("cafe au-lait"), en),
            QStringLiteral("cafe au lait"));
  // The comma between the words becomes a space. The full stop at the end leaves nothing, since a
  // pending space is written only when another kept character follows.
  EXPECT_EQ(TranslatedSpeechOutput::speechKey(QStringLiteral("今日は、晴れ。"), en),
            QStringLiteral("今日は 晴れ"));
  EXPECT_EQ(TranslatedSpeechOutput::speechKey(QStringLiteral("Room 42"), en),
            QStringLiteral("room 42"));
}

TEST_F(SpeechOutputTest, TheSameTextIsSpokenOnceWhileQueued) {
  output.speak(QStringLiteral("See you tomorrow."), english);
  // Differs from the first text only in a capital and the full stop, so both have the same key.
  output.speak(QStringLiteral("see you tomorrow"), english);
  EXPECT_EQ(synthesizer.spoken.size(), 1u);
  synthesizer.finishCurrent();
  EXPECT_TRUE(output.queuedSpeechKeys().isEmpty());
  // The same text is accepted again, because a key blocks repeats only until its utterance ends.
  output.speak(QStringLiteral("see you tomorrow"), english);
  EXPECT_EQ(synthesizer.spoken.size(), 2u);
}

TEST_F(SpeechOutputTest, BlankTextIsIgnored) {
  // Trimming leaves an empty text, which returns before an id is used or a key is stored.
  output.speak(QStringLiteral(" \n\t "), english);
  EXPECT_TRUE(synthesizer.spoken.empty());
  EXPECT_TRUE(output.queuedSpeechKeys().isEmpty());
}

TEST_F(SpeechOutputTest, TheRateRisesWithTheQueueUpToPointTwelve) {
  const QStringList texts = {"one", "two", "three", "four"};
  for (const QString& text : texts) output.speak(text, english);
  ASSERT_EQ(synthesizer.spoken.size(), 4u);
  // The texts find 0, 1, 2 and 3 utterances waiting. The last step would be 0.15 and is cut to
  // 0.12.
  const float offsets[] = {0.0f, 0.05f, 0.10f, 0.12f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(synthesizer.spoken[i].rate, kDefaultSpeechRate + offsets[i]) << i;
    EXPECT_EQ(synthesizer.spoken[i].voiceLanguage, QStringLiteral("en-US"));
  }
}

TEST_F(SpeechOutputTest, AFifthTextWithFourQueuedStopsAtAWordAndResetsTheRate) {
  // Four texts are still accepted without a stop: the fourth finds three waiting, and three is not
  // more than the maximum backlog.
  for (const char* text : {"one", "two", "three", "four"})
    output.speak(QString::fromUtf8(text), english);
  output.speak(QStringLiteral("five"), english);

  ASSERT_EQ(synthesizer.stops, (std::vector<SpeechBoundary>{SpeechBoundary::word}));
  ASSERT_EQ(synthesizer.spoken.size(), 5u);
  // The waiting count goes back to 0 with the cleared queue, so "five" does not inherit the raised
  // rate.
  EXPECT_FLOAT_EQ(synthesizer.spoken[4].rate, kDefaultSpeechRate);
  EXPECT_EQ(output.queuedSpeechKeys(), QSet<QString>{QStringLiteral("five")});
  // The waiting ones were dropped; the current one stops when its next word starts.
  EXPECT_EQ(synthesizer.cancelled,
            (std::vector<platform::UtteranceId>{synthesizer.spoken[1].id, synthesizer.spoken[2].id,
                                                synthesizer.spoken[3].id}));
  EXPECT_TRUE(synthesizer.stopAtWordPending());
  synthesizer.reachNextWord();
  // The first utterance is reported as cancelled only now, when "five" is already queued under
  // another id.
  EXPECT_EQ(synthesizer.cancelled.back(), synthesizer.spoken[0].id);
  // Late endings of dropped utterances never touch the new queue.
  EXPECT_EQ(output.queuedSpeechKeys(), QSet<QString>{QStringLiteral("five")});
  synthesizer.finishCurrent();
  EXPECT_TRUE(output.queuedSpeechKeys().isEmpty());
}

TEST_F(SpeechOutputTest, TheSecondOfTwoQuickTextsIsFaster) {
  output.speak(QStringLiteral("first"), english);
  output.speak(QStringLiteral("second"), english);
  EXPECT_FLOAT_EQ(synthesizer.spoken[1].rate, kDefaultSpeechRate + 0.05f);
}

TEST_F(SpeechOutputTest, VolumeIsClampedAndAppliesToLaterUtterances) {
  // Values outside the range are brought to the nearest limit: 1.5 becomes 1 and -0.2 becomes 0.
  output.setSpeechVolume(1.5);
  EXPECT_FLOAT_EQ(output.speechVolume(), 1.0f);
  output.setSpeechVolume(-0.2);
  EXPECT_FLOAT_EQ(output.speechVolume(), 0.0f);
  output.setSpeechVolume(0.4);
  // The volume is copied into the utterance when it is queued, so it has to be set before this
  // call.
  output.speak(QStringLiteral("quiet"), english);
  EXPECT_FLOAT_EQ(synthesizer.spoken[0].volume, 0.4f);
}

TEST_F(SpeechOutputTest, StopSilencesAtOnceAndTheNextTextIsAtTheDefaultRate) {
  output.speak(QStringLiteral("one"), english);
  output.speak(QStringLiteral("two"), english);
  output.stop();
  // An explicit stop does not wait for the next word, unlike the stop for a backlog.
  EXPECT_EQ(synthesizer.stops, (std::vector<SpeechBoundary>{SpeechBoundary::immediate}));
  EXPECT_TRUE(synthesizer.queue().empty());
  EXPECT_TRUE(output.queuedSpeechKeys().isEmpty());
  output.speak(QStringLiteral("three"), english);
  // "three" finds nothing waiting; had "one" and "two" still counted, its rate would be 0.10
  // higher.
  EXPECT_FLOAT_EQ(synthesizer.spoken.back().rate, kDefaultSpeechRate);
}

// The key is remembered when queued: a voice whose language differs from the caption's still
// lets its ending clear the key.
TEST_F(SpeechOutputTest, AnEndedUtteranceAlwaysClearsItsOwnKey) {
  const LanguageOption german = LanguageOption::all().last();
  output.speak(QStringLiteral("Straße"), german);
  // Without a matching voice the utterance is still handed over, with no voice language set, and
  // its key is queued as usual.
  EXPECT_EQ(synthesizer.spoken[0].voiceLanguage, std::nullopt);  // no German voice here
  synthesizer.finishCurrent();
  EXPECT_TRUE(output.queuedSpeechKeys().isEmpty());
  // Reaches the synthesizer only because the ending removed the key by utterance id; a key left
  // behind would make this a repeat.
  output.speak(QStringLiteral("Straße"), german);
  EXPECT_EQ(synthesizer.spoken.size(), 2u);
}

}  // namespace
}  // namespace orvane
