// The own-voice channel beside the computer's audio and the two-speaker transcript.

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// Drives the store with caption lines, own-voice results and the echo switch, and checks the
// two-speaker transcript that comes out. Own speech enters through the callback the store installs
// on its channel, so a test has to start the session before it speaks. The small tests fix single
// rules, such as order, echo, revisions, notices and switches. The two random ones compare the
// transcript built by following changes with one rebuilt in full, while a watch checks that the
// announced index covers what changed.
class TranslationSessionStoreDualTest : public TranslationSessionStoreLifecycleTest {
 protected:
  TranslationSessionStore& startInBriefing() {
    TranslationSessionStore& s = makeReadyStore();
    // Set before the start, because the store asks for the mode when it decides whether to open
    // the own-voice channel.
    s.briefingModeProvider = [] { return true; };
    s.startSession();
    settle();
    EXPECT_TRUE(s.isRunning()) << s.statusMessage().toStdString();
    return s;
  }

  // Each call makes a new id, so a test that wants to change a line must alter the object it got
  // and set it again.
  CaptionLine line(const QString& text, QDateTime createdAt, bool isFinal = false) {
    return {.id = QUuid::createUuid(),
            .sourceText = text,
            .sourceDisplayText = text,
            .translatedText = QStringLiteral("Translating..."),
            .translatedDisplayText = QStringLiteral("Translating..."),
            .translatedSourceText = QString(),
            .createdAt = createdAt,
            .isFinal = isFinal,
            .revision = 1,
            .speakerLabel = std::nullopt,
            .speaker = Speaker::unknown};
  }

  // Calls the callback directly, as the channel would. The same id revises an utterance and a new
  // id adds one.
  void speak(TranslationSessionStore& s, const QUuid& id, const QString& text, bool isFinal) {
    s.ownVoice().onRecognized(id, text, isFinal, scheduler.wallNow());
  }

  // Holds the store to its word that dualLines before the lowest announced index are unchanged.
  class DualChangeWatch {
   public:
    explicit DualChangeWatch(TranslationSessionStore& s) : store_(s), seen_(s.dualLines()) {
      QObject::connect(&s, &TranslationSessionStore::dualLinesChangedFrom, &context_,
                       [this](qsizetype index) {
                         // Several changes may come between two checks; the lowest index covers
                         // them all.
                         from_ = std::min(from_, index);
                         announced_ = true;
                       });
      QObject::connect(&s, &TranslationSessionStore::dualLinesChanged, &context_, [this] {
        // Each general signal needs an index signal before it. Clearing the flag afterwards stops
        // one index from vouching for two changes.
        if (!announced_) unannounced_ += 1;
        announced_ = false;
      });
    }

    ::testing::AssertionResult keptBeforeTheAnnouncedIndex() const {
      const QList<CaptionLine>& now = store_.dualLines();
      if (unannounced_ > 0) return ::testing::AssertionFailure() << "a change without its index";
      // With index 7 announced and lists of 10 and 9 lines, the first 7 must be equal. With
      // nothing announced the index is the largest value, so the whole common length is compared.
      const qsizetype kept = std::min({from_, now.size(), seen_.size()});
      if (now.first(kept) != seen_.first(kept)) {
        return ::testing::AssertionFailure() << "a line before index " << from_ << " changed";
      }
      // Catches what the prefix cannot show: a list grown from 5 to 6 lines without a signal still
      // agrees in its first 5.
      if (from_ >= std::max(now.size(), seen_.size()) && now != seen_) {
        return ::testing::AssertionFailure() << "a change that was not announced";
      }
      return ::testing::AssertionSuccess();
    }
    qsizetype from() const { return from_; }
    // Takes the present transcript as the new base. The count of unannounced changes is kept, so
    // one of them fails every later check too.
    void restart() {
      seen_ = store_.dualLines();
      from_ = std::numeric_limits<qsizetype>::max();
    }

   private:
    TranslationSessionStore& store_;
    QObject context_;
    QList<CaptionLine> seen_;
    qsizetype from_ = std::numeric_limits<qsizetype>::max();
    bool announced_ = false;
    int unannounced_ = 0;
  };

  // Joins label and text, so one comparison covers speaker, wording and order.
  static QStringList labelled(const QList<CaptionLine>& lines) {
    QStringList out;
    for (const CaptionLine& l : lines)
      out << l.speakerLabel.value_or(QString()) + ":" + l.sourceText;
    return out;
  }
};

TEST_F(TranslationSessionStoreDualTest, BriefingModeMergesTheOwnVoiceWithTheOtherParty) {
  TranslationSessionStore& s = startInBriefing();
  ASSERT_TRUE(s.hasDualTranscript());
  EXPECT_TRUE(s.ownVoice().isRunning());
  EXPECT_EQ(s.ownVoiceNotice(), std::nullopt);

  CaptionLine first = line(QStringLiteral("How was the launch?"), scheduler.wallNow());
  s.setLines({first});
  // The pauses give the three entries distinct times, and the expected order follows them.
  scheduler.advance(3s);
  speak(s, QUuid::createUuid(), QStringLiteral("It went very well"), true);
  scheduler.advance(3s);
  CaptionLine second = line(QStringLiteral("Great to hear"), scheduler.wallNow());
  s.setLines({first, second});

  EXPECT_EQ(labelled(s.dualLines()), (QStringList{QStringLiteral("对方:How was the launch?"),
                                                  QStringLiteral("我:It went very well"),
                                                  QStringLiteral("对方:Great to hear")}));
  EXPECT_EQ(s.dualUtterances().size(), 3);
  EXPECT_EQ(s.dualLines()[0].speaker, Speaker::other);
  EXPECT_EQ(s.dualLines()[1].speaker, Speaker::me);

  // A translation reaching a line shows in the two-speaker transcript too.
  second.translatedText = QStringLiteral("Qué bien");
  // The source text is the same, so the merger gets nothing new and the changed line itself has to
  // be carried over.
  second.revision = 2;
  s.setLines({first, second});
  EXPECT_EQ(s.dualLines()[2].translatedText, "Qué bien");

  // The transcript stays after the stop until the next start.
  s.stopIfActive();
  settle();
  // The transcript is cleared when a channel starts, not when the session stops.
  EXPECT_TRUE(s.hasDualTranscript());
  EXPECT_EQ(s.dualLines().size(), 3);
}

TEST_F(TranslationSessionStoreDualTest, AnEchoIsDroppedWhileDroppingIsOnAndShownAtOnceWhenOff) {
  TranslationSessionStore& s = startInBriefing();
  const CaptionLine theirs =
      line(QStringLiteral("the quarterly numbers look strong"), scheduler.wallNow());
  s.setLines({theirs});
  scheduler.advance(5s);  // within the 8 s echo window
  speak(s, QUuid::createUuid(), QStringLiteral("the quarterly numbers look strong"), true);
  EXPECT_EQ(labelled(s.dualLines()),
            QStringList{QStringLiteral("对方:the quarterly numbers look strong")});

  // Nothing new is said here. The utterance comes back because the merger still holds it, and the
  // switch alone has to rebuild the transcript.
  s.setDropsEchoFromOwnVoice(false);
  EXPECT_EQ(s.dualLines().size(), 2);
  EXPECT_EQ(s.dualLines()[1].speaker, Speaker::me);

  s.setDropsEchoFromOwnVoice(true);
  EXPECT_EQ(s.dualLines().size(), 1);
}

TEST_F(TranslationSessionStoreDualTest, AnOwnUtteranceCountsItsCharactersAndJumpsWhenFinal) {
  TranslationSessionStore& s = startInBriefing();
  const QUuid id = QUuid::createUuid();
  speak(s, id, QStringLiteral("twelve chars"), false);
  ASSERT_EQ(s.dualLines().size(), 1);
  // The text has twelve characters with its space, and a partial result adds nothing to that.
  EXPECT_EQ(s.dualLines()[0].revision, 12);
  EXPECT_FALSE(s.dualLines()[0].isFinal);
  speak(s, id, QStringLiteral("twelve chars"), true);
  // The same id replaces the partial line, so there is still one line.
  ASSERT_EQ(s.dualLines().size(), 1);
  EXPECT_EQ(s.dualLines()[0].revision, 100012);
  EXPECT_TRUE(s.dualLines()[0].isFinal);
  EXPECT_EQ(s.dualLines()[0].translatedText, "");
}

TEST_F(TranslationSessionStoreDualTest, AChannelThatCannotStartGivesTheNoticeAndPlainCaptions) {
  // Set before the start, so that opening the microphone for the own voice fails.
  audio.sessionError = platform::AudioCaptureError{
      .code = platform::AudioCaptureError::Code::deviceNotFound, .detail = QStringLiteral("busy")};
  // The helper also expects the session to run, so this shows that a failed own-voice channel does
  // not stop the captions.
  TranslationSessionStore& s = startInBriefing();
  EXPECT_FALSE(s.hasDualTranscript());
  ASSERT_TRUE(s.ownVoiceNotice());
  EXPECT_TRUE(s.ownVoiceNotice()->startsWith(QStringLiteral("Couldn't open the microphone (")))
      << s.ownVoiceNotice()->toStdString();
  s.setLines({line(QStringLiteral("hello"), scheduler.wallNow())});
  // Without a dual transcript the new line stays out of dualLines.
  EXPECT_TRUE(s.dualLines().isEmpty());
}

TEST_F(TranslationSessionStoreDualTest, AFailureWhileRunningKeepsTheTranscriptAndIsToldInChinese) {
  // Chosen before the failure, because the notice is stored as finished text at the moment it is
  // made.
  UiLanguage traditional{"zh-TW"};
  TranslationSessionStore& s = startInBriefing();
  speak(s, QUuid::createUuid(), QStringLiteral("我先说"), true);
  // The failure is handed to the installed callback, which sets the notice and leaves the
  // transcript and its flag alone.
  s.ownVoice().onFailure(OwnVoiceChannelError(
      TranscriberError(LiveSpeechTranscriberError::audioInputConversionFailed())));
  ASSERT_TRUE(s.ownVoiceNotice());
  EXPECT_TRUE(s.ownVoiceNotice()->startsWith(QStringLiteral("麥克風")))
      << s.ownVoiceNotice()->toStdString();
  EXPECT_TRUE(s.hasDualTranscript());
  EXPECT_EQ(s.dualLines().size(), 1);
}

// One row of the table: the caption source, the mode, the switch of each mode and whether the
// channel is expected to start.
struct SwitchCase {
  const char* name;
  AudioInputSource source;
  bool briefing;
  bool briefingSwitch;
  bool interviewSwitch;
  bool starts;
};

class OwnVoiceSwitchTest : public TranslationSessionStoreDualTest,
                           public testing::WithParamInterface<SwitchCase> {};

// Sets the mode and both switches before the start, since they are read there. The answer of
// recordsOwnVoice, the transcript flag and the running channel must agree. No notice is expected
// even where the channel stays off, because that is a choice and not a failure.
TEST_P(OwnVoiceSwitchTest, TheChannelStartsOnlyForTheComputersAudioWithTheModesSwitchOn) {
  const SwitchCase& c = GetParam();
  TranslationSessionStore& s = makeReadyStore(c.source);
  s.briefingModeProvider = [&c] { return c.briefing; };
  s.setBriefingRecordsOwnVoice(c.briefingSwitch);
  s.setInterviewRecordsOwnVoice(c.interviewSwitch);
  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  EXPECT_EQ(s.recordsOwnVoice(), c.starts);
  EXPECT_EQ(s.hasDualTranscript(), c.starts);
  EXPECT_EQ(s.ownVoice().isRunning(), c.starts);
  EXPECT_EQ(s.ownVoiceNotice(), std::nullopt);
}

// Where a mode's switch decides, the other mode's switch is set the opposite way, so reading the
// wrong one fails: the row with the briefing switch off has the interview switch on and still
// expects no start. The microphone row turns everything on to show that the source alone rules it
// out.
INSTANTIATE_TEST_SUITE_P(
    Switches, OwnVoiceSwitchTest,
    testing::Values(
        SwitchCase{"BriefingDefaults", AudioInputSource::systemAudio, true, true, false, true},
        SwitchCase{"InterviewDefaults", AudioInputSource::systemAudio, false, true, false, false},
        SwitchCase{"InterviewSwitchOn", AudioInputSource::systemAudio, false, false, true, true},
        SwitchCase{"BriefingSwitchOff", AudioInputSource::systemAudio, true, false, true, false},
        SwitchCase{"MicrophoneSource", AudioInputSource::microphone, true, true, true, false}),
    [](const auto& named) { return std::string(named.param.name); });

// The rebuild that follows changes gives exactly what a rebuild from scratch gives.
TEST_F(TranslationSessionStoreDualTest, FollowingChangesGivesWhatTheFullRebuildGives) {
  TranslationSessionStore& s = startInBriefing();
  // A fixed seed repeats the same steps at each run, so the step number in a failure leads back to
  // the same state.
  QRandomGenerator random(20251216);
  const QStringList words{QStringLiteral("numbers"), QStringLiteral("launch"),
                          QStringLiteral("strong"),  QStringLiteral("quarter"),
                          QStringLiteral("team"),    QStringLiteral("the"),
                          QStringLiteral("review"),  QStringLiteral("plan")};
  const auto phrase = [&] {
    QStringList picked;
    const int count = 1 + int(random.bounded(5));
    for (int i = 0; i < count; ++i) picked << words[int(random.bounded(words.size()))];
    return picked.join(QLatin1Char(' '));
  };
  QList<CaptionLine> lines;
  QList<QUuid> mine;
  DualChangeWatch watch(s);
  int partialChanges = 0;
  for (int step = 0; step < 600; ++step) {
    // Up to four seconds pass per step, so repeated words fall both inside and outside the echo
    // window.
    scheduler.advance(std::chrono::milliseconds(random.bounded(4000)));
    const int action = int(random.bounded(10));
    // Of ten values, 0 to 2 append a line, 3 and 4 lengthen one, 5 translates one, 6 to 8 speak
    // and 9 flips the echo switch. An empty list forces an append, because the other branches pick
    // from existing lines.
    if (action < 3 || lines.isEmpty()) {
      lines.append(line(phrase(), scheduler.wallNow()));
    } else if (action < 5) {
      // A recent line grows; sometimes one older than the ingested window.
      const qsizetype at =
          random.bounded(4) == 0
              ? random.bounded(lines.size())
              : lines.size() - 1 - random.bounded(std::min<qsizetype>(lines.size(), 5));
      lines[at].sourceText += QLatin1Char(' ') + phrase();
      lines[at].revision += 1;
    } else if (action < 6) {
      const qsizetype at = random.bounded(lines.size());
      lines[at].translatedText = phrase();
      lines[at].isFinal = true;
    } else if (action < 9) {
      // One time in three a new utterance begins; otherwise an earlier one is revised, even one
      // that was already final.
      if (mine.isEmpty() || random.bounded(3) == 0) mine.append(QUuid::createUuid());
      const QUuid id = mine[random.bounded(mine.size())];
      const bool blank = random.bounded(12) == 0;
      // Often the other party's words again: an echo.
      const QString text = blank                    ? QString()
                           : random.bounded(2) == 0 ? lines.last().sourceText
                                                    : phrase();
      speak(s, id, text, random.bounded(2) == 0);
      // Own speech and the switch skip the comparison, so their effects are still pending when the
      // next line change is checked.
      continue;
    } else {
      s.setDropsEchoFromOwnVoice(!s.dropsEchoFromOwnVoice());
      continue;
    }
    s.setLines(lines);
    ASSERT_TRUE(watch.keptBeforeTheAnnouncedIndex()) << "step " << step;
    // Counts the changes announced past the start. Without this a store that announced index 0
    // each time would pass the watch.
    if (watch.from() > 0 && watch.from() < s.dualLines().size()) partialChanges += 1;
    // Kept before the full rebuild, which replaces both lists in the store.
    const QList<CaptionLine> followed = s.dualLines();
    const QList<Utterance> followedUtterances = s.dualUtterances();
    s.rebuildDualTranscriptFully();
    ASSERT_EQ(followedUtterances, s.dualUtterances()) << "step " << step;
    ASSERT_EQ(followed, s.dualLines()) << "step " << step;
    // The base is taken after the full rebuild, so its own signals do not count for the next step.
    watch.restart();
  }
  // Makes sure the run went well beyond the window of lines given to the merger.
  EXPECT_GT(s.dualLines().size(), 100);
  EXPECT_GT(partialChanges, 50) << "most changes announce an index past the start";
}

// Lines replaced and appended one at a time by recognition and by translations coming back,
// with own utterances and the echo switch between them: the followed transcript stays what the
// full rebuild gives, also after many changes in a row.
TEST_F(TranslationSessionStoreDualTest, FollowingLinesOneByOneGivesWhatTheFullRebuildGives) {
  TranslationSessionStore& s = startInBriefing();
  ASSERT_TRUE(s.hasDualTranscript());
  // The delay depends on the text length: 5 characters wait 235 ms and 20 wait 50 ms. A later
  // request can therefore come back first, and translations land between other changes.
  engine.replyDelay = [](const platform::MarkedText& text) -> Duration {
    return std::chrono::milliseconds(50 + 37 * (text.text.size() % 20));
  };
  QRandomGenerator random(20251217);
  const QStringList words{QStringLiteral("numbers"), QStringLiteral("launch"),
                          QStringLiteral("strong"),  QStringLiteral("quarter"),
                          QStringLiteral("team"),    QStringLiteral("the"),
                          QStringLiteral("review"),  QStringLiteral("plan")};
  const auto phrase = [&] {
    QStringList picked;
    const int count = 1 + int(random.bounded(4));
    for (int i = 0; i < count; ++i) picked << words[int(random.bounded(words.size()))];
    return picked.join(QLatin1Char(' '));
  };
  int segment = 0;
  std::int64_t revision = 0;
  QString heard;
  QList<QUuid> mine;
  int compared = 0;
  DualChangeWatch watch(s);
  for (int step = 0; step < 500; ++step) {
    // Up to a second and a half passes, enough for replies under way to arrive between two
    // actions.
    scheduler.advance(std::chrono::milliseconds(random.bounded(1500)));
    settle();
    const int action = int(random.bounded(10));
    if (action < 6) {
      // The transcriber's next result: the segment grows, sometimes ends.
      heard = heard.isEmpty() ? phrase() : heard + QLatin1Char(' ') + phrase();
      const bool isFinal = random.bounded(3) == 0;
      revision += 1;
      // The id is made from the segment number, so results with one number revise the same segment
      // until a final one moves on.
      const RecognitionMetadata metadata{.segmentId = QStringLiteral("apple:en-US:%1").arg(segment),
                                         .revision = revision,
                                         .alternatives = {},
                                         .isFinal = isFinal,
                                         .audioRange = platform::MediaTimeRange::fromSeconds(
                                             10.0 * segment + double(revision), 1.0),
                                         .sourceTextFingerprint = 0,
                                         .emittedAt = {},
                                         .emittedAtUptime = 0};
      s.recognitionDelegate().lock()->didRecognize(*s.transcriber(), heard, language("en-US"), 0.9,
                                                   metadata);
      // The next result starts a new segment with its revisions counted from the beginning.
      if (isFinal) {
        segment += 1;
        revision = 0;
        heard.clear();
      }
    } else if (action < 9) {
      // Speech is revised or added as in the test above, but here it mixes with lines that change
      // one at a time.
      if (mine.isEmpty() || random.bounded(3) == 0) mine.append(QUuid::createUuid());
      const QUuid id = mine[random.bounded(mine.size())];
      // Often the other party's words again: an echo.
      const QString text =
          random.bounded(2) == 0 && !s.lines().isEmpty() ? s.lines().last().sourceText : phrase();
      speak(s, id, text, random.bounded(2) == 0);
    } else if (random.bounded(4) == 0) {
      s.setDropsEchoFromOwnVoice(!s.dropsEchoFromOwnVoice());
    }
    // Work started by the action finishes before anything is compared.
    settle();
    // Compared now and then, so that followed changes pile up in between.
    if (random.bounded(6) != 0 && step != 499) continue;
    ASSERT_TRUE(watch.keptBeforeTheAnnouncedIndex()) << "step " << step;
    const QList<CaptionLine> followed = s.dualLines();
    const QList<Utterance> followedUtterances = s.dualUtterances();
    // This also resets the followed state, so each comparison covers just the changes since the
    // one before.
    s.rebuildDualTranscriptFully();
    ASSERT_EQ(followedUtterances, s.dualUtterances()) << "step " << step;
    ASSERT_EQ(followed, s.dualLines()) << "step " << step;
    watch.restart();
    compared += 1;
  }
  // These bounds keep the test from passing on a run that compared or produced too little.
  EXPECT_GT(compared, 50);
  EXPECT_GT(s.lines().size(), 50);
  // Other-party entries come from lines, so a longer transcript means that own utterances are in
  // it.
  EXPECT_GT(s.dualLines().size(), s.lines().size());
  // Translations came back into the lines, and into the transcript.
  EXPECT_TRUE(std::any_of(s.dualLines().cbegin(), s.dualLines().cend(), [](const CaptionLine& l) {
    // The placeholder does not count, since it stands in a line before any translation has come
    // back.
    return l.speaker == Speaker::other && !l.translatedText.isEmpty() &&
           l.translatedText != QStringLiteral("Translating...");
  }));
  // The translations still on their way end with the session.
  s.stopIfActive();
  // Far longer than the longest reply delay of 753 ms, so no delayed reply is left waiting when
  // the test ends.
  scheduler.advance(std::chrono::minutes(5));
  settle();
}

}  // namespace
}  // namespace orvane::test
