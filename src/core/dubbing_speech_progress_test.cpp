/*
 * Plays successive versions of a translation to DubbingSpeechProgress and checks what it releases
 * for speech each time. Time comes from a manual scheduler that moves only through wait(), so the
 * 900 ms hold and the 45 s key lifetime are tested exactly at their limits. The versions within a
 * test build on one another: each call may move the base text and the remembered keys that the
 * next one is compared with, so the order of calls matters.
 */
#include "core/dubbing_speech_progress.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;
using std::chrono::seconds;

class DubbingSpeechProgressTest : public testing::Test {
 protected:
  // Declared before `progress`, which keeps a pointer to it, so it is built first and destroyed
  // last.
  ManualScheduler scheduler;
  DubbingSpeechProgress progress{scheduler};
  const QString en = u"en-US"_s;

  std::optional<QString> streaming(const QString& text) {
    return progress.unspokenText(text, en, false);
  }
  // `final` is special in C++ only in certain declarations, so it can name a function.
  std::optional<QString> final(const QString& text) {
    return progress.unspokenText(text, en, true);
  }
  void wait(Duration d) { scheduler.advance(d); }
};

// --- the cases the design lists ---

TEST_F(DubbingSpeechProgressTest, UnterminatedStreamingTextWaitsFinalSpeaks) {
  EXPECT_EQ(streaming(u"Hello there"_s), std::nullopt);
  // A final text skips both the wait for a terminator and the hold.
  EXPECT_EQ(final(u"Hello there"_s), u"Hello there"_s);
}

TEST_F(DubbingSpeechProgressTest, CompleteSentenceSpokenAfterHold) {
  EXPECT_EQ(streaming(u"Hello. How"_s), std::nullopt);
  wait(milliseconds(1000));
  // "How are" is unterminated and stays back, while the finished sentence before it is released.
  EXPECT_EQ(streaming(u"Hello. How are"_s), u"Hello."_s);
}

TEST_F(DubbingSpeechProgressTest, CompleteSentenceHeldBeforeHoldEnds) {
  EXPECT_EQ(streaming(u"Hello. How"_s), std::nullopt);
  wait(milliseconds(500));
  EXPECT_EQ(streaming(u"Hello. How are"_s), std::nullopt);
  wait(milliseconds(400));  // 0.9 s after it was first seen
  // 500 + 400 ms is exactly the hold, and the limit itself already releases.
  EXPECT_EQ(streaming(u"Hello. How are"_s), u"Hello."_s);
}

TEST_F(DubbingSpeechProgressTest, RepeatedSentenceNotSpokenTwice) {
  EXPECT_EQ(final(u"Hello."_s), u"Hello."_s);
  // The delta is the second "Hello.", whose key is known.
  EXPECT_EQ(final(u"Hello. Hello."_s), std::nullopt);
}

TEST_F(DubbingSpeechProgressTest, KeysExpireAfter45Seconds) {
  EXPECT_EQ(final(u"Hello."_s), u"Hello."_s);
  wait(seconds(44));
  EXPECT_EQ(final(u"Hello. Hello."_s), std::nullopt);

  // A fresh object is needed: the call at 44 s remembered the sentence again in `progress`, which
  // renewed its lifetime there.
  DubbingSpeechProgress later{scheduler};
  EXPECT_EQ(later.unspokenText(u"Hello."_s, en, true), u"Hello."_s);
  wait(seconds(45));
  // At exactly 45 s the key is gone, so the added sentence counts as new.
  EXPECT_EQ(later.unspokenText(u"Hello. Hello."_s, en, true), u"Hello."_s);
}

TEST_F(DubbingSpeechProgressTest, TrailingWordsOfSpokenSentenceNotSpoken) {
  EXPECT_EQ(final(u"Could you say it again?"_s), u"Could you say it again?"_s);
  // "again" is the last word of the sentence just spoken.
  EXPECT_EQ(final(u"Could you say it again? Again."_s), std::nullopt);
}

TEST_F(DubbingSpeechProgressTest, ReWordedSentenceReleasesNothingAndIsTheNewBase) {
  EXPECT_EQ(final(u"I will send you the documents tomorrow morning."_s),
            u"I will send you the documents tomorrow morning."_s);
  wait(seconds(1));
  // Nearly all character pairs are shared, so the text is taken as a restatement and becomes the
  // base.
  EXPECT_EQ(final(u"I'll send you the documents tomorrow morning."_s), std::nullopt);
  wait(seconds(1));
  // The re-worded text is where speech now stands: only the new sentence follows.
  EXPECT_EQ(final(u"I'll send you the documents tomorrow morning. See you then."_s),
            u"See you then."_s);
}

TEST_F(DubbingSpeechProgressTest, PrimedTextIsNotRead) {
  progress.prime(u"Already on screen. Second line."_s, en);
  EXPECT_EQ(final(u"Already on screen. Second line."_s), std::nullopt);
  EXPECT_EQ(final(u"Already on screen. Second line. New."_s), u"New."_s);
}

TEST_F(DubbingSpeechProgressTest, PunctuationOnlyAdditionIsSilent) {
  EXPECT_EQ(final(u"Hello there."_s), u"Hello there."_s);
  // The addition has no letter or digit, so there is nothing to speak.
  EXPECT_EQ(final(u"Hello there.!!"_s), std::nullopt);
  EXPECT_EQ(final(u"Hello there.!! 🙂"_s), std::nullopt);
}

TEST_F(DubbingSpeechProgressTest, OldestOf161KeysIsDropped) {
  // 161 sentences of two ideographs each, no two sharing a character (so no key is similar).
  QStringList sentences;
  // Each sentence has a single character pair that no other has, so similarity is either 0 or 1.
  // The terminator ends each one without a space.
  for (int i = 0; i < 161; ++i) {
    sentences.append(QString(QChar(0x4E00 + 2 * i)) + QChar(0x4E01 + 2 * i) + u"。"_s);
  }
  const QString all = sentences.join(QString());
  // Remembers 161 keys in order, which pushes out that of sentences[0].
  progress.prime(all, u"zh-Hans"_s);
  // The second oldest key is still there. This call remembers the whole text again, 162 entries,
  // and sentences[0] falls out once more.
  EXPECT_EQ(progress.unspokenText(all + sentences[1], u"zh-Hans"_s, true), std::nullopt);
  EXPECT_EQ(progress.unspokenText(all + sentences[1] + sentences[0], u"zh-Hans"_s, true),
            sentences[0]);
}

TEST_F(DubbingSpeechProgressTest, ResetForgetsSpokenKeys) {
  EXPECT_EQ(final(u"Hello."_s), u"Hello."_s);
  progress.reset();
  // Without the reset the text would equal the base and give nothing.
  EXPECT_EQ(final(u"Hello."_s), u"Hello."_s);
}

TEST_F(DubbingSpeechProgressTest, BlankTextIsNothing) {
  EXPECT_EQ(final(u" \n "_s), std::nullopt);
  EXPECT_EQ(final(u""_s), std::nullopt);
}

// --- streaming translations on the scheduler's clock ---

TEST_F(DubbingSpeechProgressTest, StreamingThreeSentencesEachSpokenOnce) {
  QStringList spokenAll;
  const auto step = [&](int atMs, const QString& text, bool isFinal,
                        const std::optional<QString>& expected) {
    // `atMs` is counted from the scheduler's start, not from the step before, so the steps must be
    // listed in order of time.
    wait(milliseconds(atMs) - (scheduler.now() - ManualScheduler::kStartTime));
    const std::optional<QString> spoken = progress.unspokenText(text, en, isFinal);
    EXPECT_EQ(spoken, expected) << "at " << atMs << " ms: " << text.toStdString();
    if (spoken) spokenAll.append(*spoken);
  };
  step(0, u"Good morning."_s, false, std::nullopt);
  step(300, u"Good morning. How are"_s, false, std::nullopt);
  // The first sentence is 1000 ms old and is released; the second is complete for the first time
  // and begins its own hold.
  step(1000, u"Good morning. How are you?"_s, false, u"Good morning."_s);
  step(1500, u"Good morning. How are you? I am"_s, false, std::nullopt);
  step(2000, u"Good morning. How are you? I am fine."_s, false, u"How are you?"_s);
  // Only 500 ms into its hold, but a final text does not wait.
  step(2500, u"Good morning. How are you? I am fine."_s, true, u"I am fine."_s);
  step(3000, u"Good morning. How are you? I am fine."_s, true, std::nullopt);
  // The pieces together give the whole text, so no sentence was lost or repeated.
  EXPECT_EQ(spokenAll.join(u' '), u"Good morning. How are you? I am fine."_s);
}

// Two complete sentences of a streaming text must not take turns restarting each other's hold:
// both are spoken once they have stayed unchanged for 0.9 s.
TEST_F(DubbingSpeechProgressTest, TwoCompleteStreamingSentencesBothReleasedAfterHold) {
  EXPECT_EQ(streaming(u"First point. Second point. And"_s), std::nullopt);
  wait(milliseconds(500));
  EXPECT_EQ(streaming(u"First point. Second point. And then"_s), std::nullopt);
  wait(milliseconds(500));
  // Both were first seen at 0 and come out together, joined by a space.
  EXPECT_EQ(streaming(u"First point. Second point. And then some"_s),
            u"First point. Second point."_s);
  wait(milliseconds(500));
  // The unfinished third sentence has kept the base empty, so the two spoken ones appear in the
  // delta again and are stopped by their keys.
  EXPECT_EQ(streaming(u"First point. Second point. And then some"_s), std::nullopt);
}

// A sentence whose wording is still changing holds back the ones after it, so that speech keeps
// the order of the text.
TEST_F(DubbingSpeechProgressTest, LaterSentenceWaitsForEarlierOneThatChanged) {
  EXPECT_EQ(streaming(u"We start now. Bring your notes. Then"_s), std::nullopt);
  wait(milliseconds(600));
  // The changed sentence has a new key and starts its hold at 600, while "Bring your notes." keeps
  // its time of 0.
  EXPECT_EQ(streaming(u"We begin now. Bring your notes. Then"_s), std::nullopt);
  wait(milliseconds(400));  // "Bring your notes." is ripe, "We begin now." is not
  EXPECT_EQ(streaming(u"We begin now. Bring your notes. Then"_s), std::nullopt);
  wait(milliseconds(500));
  // At 1500 the changed sentence reaches 900 ms and frees the one behind it.
  EXPECT_EQ(streaming(u"We begin now. Bring your notes. Then"_s),
            u"We begin now. Bring your notes."_s);
}

// A re-wording inside an already spoken text must not read out the words after the point where
// the versions part ("doing?").
TEST_F(DubbingSpeechProgressTest, ReWordedMiddleSentenceReleasesNothing) {
  EXPECT_EQ(final(u"Good morning. How are you? I am fine."_s),
            u"Good morning. How are you? I am fine."_s);
  wait(seconds(1));
  // The delta goes back to the start of the changed sentence. "How are you doing?" shares 8 pairs
  // with "How are you?", out of 13 and 8, about 0.76 and above the threshold of 0.72.
  EXPECT_EQ(final(u"Good morning. How are you doing? I am fine."_s), std::nullopt);
  wait(seconds(1));
  // The base is still the first version, so the re-worded sentence is compared again and only
  // "Thanks." is new.
  EXPECT_EQ(final(u"Good morning. How are you doing? I am fine. Thanks."_s), u"Thanks."_s);
}

TEST_F(DubbingSpeechProgressTest, CaseAndAccentsDoNotMakeANewSentence) {
  EXPECT_EQ(final(u"Élan vital."_s), u"Élan vital."_s);
  // Case, accents and the final mark are gone from the key, so both sentences have the same one.
  EXPECT_EQ(final(u"Élan vital. elan VITAL!"_s), std::nullopt);
}

TEST_F(DubbingSpeechProgressTest, TurkishDotlessIFolds) {
  const QString tr = u"tr-TR"_s;
  EXPECT_EQ(progress.unspokenText(u"IŞIK yandı."_s, tr, true), u"IŞIK yandı."_s);
  EXPECT_EQ(progress.unspokenText(u"IŞIK yandı. ışık yandı."_s, tr, true), std::nullopt);
}

}  // namespace
}  // namespace orvane
