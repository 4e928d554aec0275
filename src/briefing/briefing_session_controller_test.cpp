/*
 * Checks the controller's form, intake, checkpoints, continuation of records and live hints with
 * virtual time, in-memory settings and a store in a temporary directory. A test feeds caption
 * lines; when the controller asks for a live update, the request lands in a list at once and its
 * reply is held until the scheduler runs. Replies must therefore be queued before the scheduler is
 * run. Controllers made within one test share the settings, the store, the request list and the
 * reply queue, so a second one sees what the first one saved.
 */
#include "briefing/briefing_session_controller.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimeZone>
#include <deque>
#include <random>

#include "briefing/briefing_merger.h"
#include "briefing/briefing_store.h"
#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The wall time at the start of each test. Expected start and end times of segments are written as
// offsets from it.
const QDateTime kNow(QDate(2025, 3, 6), QTime(1, 2, 3), QTimeZone::utc());
const QString kFormKey = QString::fromLatin1(BriefingSessionController::kFormKey);
const QString kEnabledKey = QString::fromLatin1(BriefingSessionController::kEnabledKey);

// The caller gives the id, so that a test can hand in the same line again with longer text. Lines
// are final unless told otherwise, because final text is what counts towards an automatic update.
CaptionLine line(const QUuid& id, const QString& text, Speaker speaker, bool isFinal = true) {
  CaptionLine result;
  result.id = id;
  result.sourceText = text;
  result.speaker = speaker;
  result.isFinal = isFinal;
  return result;
}

// The id is new each time; the replies and the local matches refer to a question by its position
// in the list instead.
PreparedQuestion question(const QString& text) { return {QUuid::createUuid(), text}; }

// Requests are answered when the test runs the scheduler, with the replies queued by then; until
// then a request is held.
class ControllerTest : public test::TempDirTest {
 protected:
  // The pool and the store are built on the scheduler, which is why it is declared before them.
  ControllerTest()
      : defaults_(UserDefaults::inMemory()),
        pool_(scheduler_),
        store_(path(u"Briefings"_qs), scheduler_) {
    scheduler_.setWallNow(kNow);
  }

  // Calling it again after the first controller is gone stands for a relaunch: the new controller
  // reads the same settings and store.
  std::unique_ptr<BriefingSessionController> make() {
    return std::make_unique<BriefingSessionController>(
        store_, BriefingService(call(), *defaults_, [this] { return scheduler_.wallNow(); }),
        *defaults_, scheduler_, [](const QString& company) {
          return BriefingPersona{.profile = {}, .glossary = u"glossary of "_qs + company};
        });
  }

  BriefingService::Call call() {
    return [this](AIRequest request, double,
                  CancellationToken) -> QCoro::Task<std::expected<QString, AssistFailure>> {
      // Recorded before the first suspension, so sent_ grows in the same call that starts the
      // update. The tests can check its size right after an ingest, with no scheduler run in
      // between.
      sent_.push_back(std::move(request));
      // The reply is picked when the pool runs this work, not when the request is made. With
      // nothing queued the answer is an empty text, which holds no JSON.
      auto work = [this]() -> std::expected<QString, AssistFailure> {
        if (replies_.empty()) return QString();
        auto reply = std::move(replies_.front());
        replies_.pop_front();
        return reply;
      };
      co_return co_await runInBackground(pool_, work);
    };
  }

  void answer(const QString& reply) {
    // Queued before the scheduler runs, since the held request would otherwise take the empty
    // text.
    replies_.push_back(reply);
    scheduler_.runPending();
  }

  // A request still held ends with the test, so its coroutine does not outlive it.
  void TearDown() override { scheduler_.runPending(); }

  // Moves timers and wall time together: a talk ended after advanceMinutes(5) has an end 300
  // seconds after its start.
  void advanceMinutes(int minutes) { scheduler_.advance(std::chrono::minutes(minutes)); }

  ManualScheduler scheduler_;
  std::unique_ptr<UserDefaults> defaults_;
  BackgroundPool pool_;
  BriefingStore store_;
  std::vector<AIRequest> sent_;
  std::deque<std::expected<QString, AssistFailure>> replies_;
};

// A readable state with three points, question 0 covered and question 1 asked.
const QString kStateReply =
    u8("```json\n{\"points\": [\"一\", \"二\", \"三\"], \"answered\": [{\"i\": 0, \"quote\": "
       "\"AI\"}], "
       "\"asked\": [1], \"suggestions\": []}\n```");

TEST_F(ControllerTest, TheFormAndSwitchPersistAndAnEqualWriteStillSaves) {
  {
    auto controller = make();
    EXPECT_FALSE(controller->isEnabled());
    QSignalSpy company(controller.get(), &BriefingSessionController::companyChanged);
    controller->setEnabled(true);
    controller->setCompany(u"ACME"_qs);
    controller->setPosition(u"Engineer"_qs);
    controller->setCompanyUrl(u"https://acme.example"_qs);
    controller->setQuestions({question(u8("研修制度"))});
    EXPECT_EQ(defaults_->boolValue(kEnabledKey), true);
    // Overwriting the stored form behind the controller's back makes the next save visible.
    // Setting the same company again must replace these bytes but send no second signal, so the
    // count stays at 1.
    defaults_->set(kFormKey, QByteArray("stale"));
    controller->setCompany(u"ACME"_qs);
    EXPECT_EQ(company.count(), 1);
    const auto form = QJsonDocument::fromJson(*defaults_->dataValue(kFormKey)).object();
    // QJsonObject returns its keys sorted, hence this order. The switch is not among them, as it
    // is kept under its own key.
    EXPECT_EQ(form.keys(),
              (QStringList{u"company"_qs, u"companyURL"_qs, u"position"_qs, u"questions"_qs}));
    EXPECT_EQ(form.value(u"company"_qs).toString(), u"ACME"_qs);
  }
  auto again = make();
  EXPECT_TRUE(again->isEnabled());
  EXPECT_EQ(again->company(), u"ACME"_qs);
  EXPECT_EQ(again->position(), u"Engineer"_qs);
  EXPECT_EQ(again->companyUrl(), u"https://acme.example"_qs);
  ASSERT_EQ(again->questions().size(), 1);
  EXPECT_EQ(again->questions()[0].text, u8("研修制度"));
}

TEST_F(ControllerTest, AFormWithoutQuestionsOrUnreadableIsIgnored) {
  // A missing key, text that is no JSON, and a company of the wrong type. In the first and last
  // case the position "P" is well formed and is still dropped: the form is read whole or not at
  // all.
  for (const char* stored : {R"({"company":"ACME","position":"P","companyURL":"u"})", "not json",
                             R"({"company":1,"position":"P","companyURL":"u","questions":[]})"}) {
    defaults_->set(kFormKey, QByteArray(stored));
    auto controller = make();
    EXPECT_TRUE(controller->company().isEmpty()) << stored;
    EXPECT_TRUE(controller->position().isEmpty()) << stored;
    EXPECT_TRUE(controller->questions().isEmpty()) << stored;
    // Reading must not write: a form that cannot be read stays in the settings as it was.
    EXPECT_EQ(defaults_->dataValue(kFormKey), QByteArray(stored));
  }
}

TEST_F(ControllerTest, QuestionsHotwordsAndCompany) {
  auto controller = make();
  controller->setCompany(u8("  株式会社ACME \n"));
  controller->setPosition(u8(" 技術職 "));
  EXPECT_TRUE(controller->hasCompany());
  // The company is trimmed before the words are made, while the position goes in with its spaces.
  EXPECT_EQ(controller->recognitionHotwords(),
            BriefingMerger::recognitionHotwordList(u8("株式会社ACME"), u8(" 技術職 "), 40));
  controller->setCompany(QString(50, u'x') + u" "_qs + QString(50, u'y'));
  EXPECT_LE(controller->recognitionHotwords().size(), 40);
  controller->setCompany(u" \t\n"_qs);
  EXPECT_FALSE(controller->hasCompany());
  // Blank here means spaces and tabs only, so the question made of a line feed is kept and two of
  // the three remain. The company check is wider: a line feed is trimmed there as well.
  controller->setQuestions({question(u" \t "_qs), question(u"\n"_qs), question(u"Q"_qs)});
  const auto kept = controller->nonEmptyQuestions();
  ASSERT_EQ(kept.size(), 2);
  EXPECT_EQ(kept[0].text, u"\n"_qs);
  EXPECT_EQ(kept[1].text, u"Q"_qs);
}

// Storing needs both a company and some text. The first half has text but a blank company, the
// second a company but a blank line; either way the capture still ends normally.
TEST_F(ControllerTest, ACompanyOfSpacesOrNoTextStoresNothing) {
  auto controller = make();
  controller->setCompany(u"   "_qs);
  controller->beginCapture();
  controller->ingest({line(QUuid::createUuid(), u"a"_qs, Speaker::other),
                      line(QUuid::createUuid(), u"b"_qs, Speaker::me),
                      line(QUuid::createUuid(), u"c"_qs, Speaker::unknown)},
                     true);
  controller->endCapture();
  EXPECT_FALSE(controller->lastRecordId());
  EXPECT_TRUE(store_.records().isEmpty());

  controller->setCompany(u"ACME"_qs);
  controller->beginCapture();
  controller->ingest({line(QUuid::createUuid(), u" \n "_qs, Speaker::other)}, true);
  controller->endCapture();
  EXPECT_FALSE(controller->lastRecordId());
  EXPECT_TRUE(store_.records().isEmpty());
  EXPECT_FALSE(controller->isCapturing());
}

TEST_F(ControllerTest, LabelsGrowingLinesAndALaterBlank) {
  auto controller = make();
  controller->setCompany(u" ACME "_qs);
  controller->setPosition(u" Engineer "_qs);
  const QUuid first = QUuid::createUuid();
  const QUuid second = QUuid::createUuid();
  const QUuid third = QUuid::createUuid();
  // No beginCapture() here: an ingest with isRunning true starts the capture by itself.
  controller->ingest({line(first, u8("はじ"), Speaker::other, false)}, true);
  EXPECT_TRUE(controller->isCapturing());
  // The first line comes back under its id with more text, which replaces the earlier text instead
  // of adding to it.
  controller->ingest(
      {line(first, u8("はじめまして"), Speaker::other), line(second, u8(" 質問です "), Speaker::me),
       line(third, u8("よろしく"), Speaker::unknown)},
      true);
  // Two rules at once: a blank text does not erase what the line already had, and lines missing
  // from the list stay in the talk. The segment below therefore still holds all three.
  controller->ingest({line(first, u8("  "), Speaker::other)}, true);
  advanceMinutes(5);
  // A line arriving after the stop but before the end is still taken in.
  controller->ingest({line(QUuid::createUuid(), u8("最後"), Speaker::other)}, false);
  controller->endCapture();
  ASSERT_TRUE(controller->lastRecordId());
  const auto record = *store_.record(*controller->lastRecordId());
  EXPECT_EQ(record.company, u"ACME"_qs);
  EXPECT_EQ(record.position, u"Engineer"_qs);
  ASSERT_EQ(record.segments.size(), 1);
  // The other side and the user get a label, an unknown speaker gets none. Each text is trimmed,
  // so " 質問です " loses its spaces, and a blank line separates the entries.
  EXPECT_EQ(record.segments[0].text,
            u8("【对方】はじめまして\n\n【我】質問です\n\nよろしく\n\n【对方】最後"));
  EXPECT_EQ(record.segments[0].source, u"live"_qs);
  // The segment starts with the first ingest, not with the first final line, and ends when
  // endCapture() is called.
  EXPECT_EQ(record.segments[0].startedAt, kNow);
  EXPECT_EQ(record.segments[0].endedAt, kNow.addSecs(300));
}

// A segment is the speech itself: a failed translation's notice beside a line never enters it.
TEST_F(ControllerTest, ASegmentNeverHoldsAFailedTranslation) {
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  const QString notice = u8("Can't read the account saved on this computer.");
  CaptionLine failed = line(QUuid::createUuid(), u8("説明を始めます"), Speaker::other);
  failed.translatedText = notice;
  failed.translatedDisplayText = notice;
  failed.translationState = CaptionLine::TranslationState::notice;
  // The second line's translation succeeded and must not be stored either: the segment is built
  // from the source text alone.
  CaptionLine translated = line(QUuid::createUuid(), u8("質問です"), Speaker::me);
  translated.translatedText = u8("我有问题");
  controller->ingest({failed, translated}, true);
  controller->endCapture();
  ASSERT_TRUE(controller->lastRecordId());
  const auto record = *store_.record(*controller->lastRecordId());
  ASSERT_EQ(record.segments.size(), 1);
  EXPECT_EQ(record.segments[0].text, u8("【对方】説明を始めます\n\n【我】質問です"));
  EXPECT_FALSE(record.segments[0].text.contains(notice));
}

// A crash keeps the talk up to the last checkpoint; the end completes the same segment.
TEST_F(ControllerTest, CheckpointsStoreTheTalkWhileItRunsAndTheEndCompletesIt) {
  auto controller = make();
  controller->setCompany(u"Acme"_qs);
  const QUuid first = QUuid::createUuid();
  controller->ingest({line(first, u8("はじめまして"), Speaker::other)}, true);
  // One second short of kCheckpointInterval nothing is stored yet; the next second brings the
  // first checkpoint.
  scheduler_.advance(std::chrono::seconds(29));
  EXPECT_TRUE(store_.records().isEmpty());
  scheduler_.advance(std::chrono::seconds(1));
  ASSERT_EQ(store_.records().size(), 1);
  EXPECT_FALSE(controller->lastRecordId()) << "the hints keep their record while it runs";
  {
    // What a relaunch after a kill would find.
    const BriefingStore reread(path(u"Briefings"_qs), scheduler_);
    ASSERT_EQ(reread.records().size(), 1);
    EXPECT_EQ(reread.records()[0].company, u"Acme"_qs);
    ASSERT_EQ(reread.records()[0].segments.size(), 1);
    EXPECT_EQ(reread.records()[0].segments[0].text, u8("【对方】はじめまして"));
    // A checkpoint gives the segment the time of its own run as the end, so an interrupted talk
    // still has a usable range.
    EXPECT_EQ(reread.records()[0].segments[0].endedAt, kNow.addSecs(30));
  }

  // The same first line plus a new one; the checkpoint at 60 seconds writes the longer text into
  // the segment it already stored.
  controller->ingest({line(first, u8("はじめまして"), Speaker::other),
                      line(QUuid::createUuid(), u8("よろしく"), Speaker::me)},
                     true);
  scheduler_.advance(std::chrono::seconds(30));
  ASSERT_EQ(store_.records().size(), 1);
  ASSERT_EQ(store_.records()[0].segments.size(), 1) << "a later checkpoint replaces the first";
  EXPECT_EQ(store_.records()[0].segments[0].text, u8("【对方】はじめまして\n\n【我】よろしく"));

  scheduler_.advance(std::chrono::seconds(5));
  controller->endCapture();
  ASSERT_TRUE(controller->lastRecordId());
  // Read again from the directory, so this checks what was written to disk and not the first
  // store's memory.
  const BriefingStore reread(path(u"Briefings"_qs), scheduler_);
  ASSERT_EQ(reread.records().size(), 1);
  EXPECT_EQ(reread.records()[0].id, *controller->lastRecordId());
  ASSERT_EQ(reread.records()[0].segments.size(), 1);
  // 30 + 30 + 5 seconds: the end time moves from the last checkpoint to the real end.
  EXPECT_EQ(reread.records()[0].segments[0].endedAt, kNow.addSecs(65));

  // No capture, no checkpoint; a new capture is a segment of its own.
  scheduler_.advance(std::chrono::minutes(2));
  // Two minutes are short enough to continue the record, so the new talk joins it as a second
  // segment. The count is checked after the checkpoint and again after the end, because the end
  // must complete that segment and not add a third.
  controller->ingest({line(QUuid::createUuid(), u8("続き"), Speaker::other)}, true);
  scheduler_.advance(std::chrono::seconds(30));
  ASSERT_EQ(store_.records().size(), 1);
  EXPECT_EQ(store_.records()[0].segments.size(), 2);
  controller->endCapture();
  EXPECT_EQ(store_.records()[0].segments.size(), 2);
}

TEST_F(ControllerTest, ARecordRemovedDuringTheTalkIsStoredAgainAtTheEnd) {
  auto controller = make();
  controller->setCompany(u"Acme"_qs);
  controller->ingest({line(QUuid::createUuid(), u8("はじめまして"), Speaker::other)}, true);
  scheduler_.advance(std::chrono::seconds(30));
  ASSERT_EQ(store_.records().size(), 1);
  // The controller still remembers the record its checkpoint went into. When that record is gone,
  // the end must store the segment anew instead of losing the talk.
  store_.deleteRecord(store_.records()[0].id);
  controller->endCapture();
  ASSERT_EQ(store_.records().size(), 1);
  EXPECT_EQ(store_.records()[0].segments[0].text, u8("【对方】はじめまして"));
}

TEST_F(ControllerTest, IngestWhileNotRunningChangesNothing) {
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  QSignalSpy capturing(controller.get(), &BriefingSessionController::isCapturingChanged);
  // The text would turn on Q&A time if it were taken in, so the checks below show that an idle
  // controller ignores lines when the session is not running.
  controller->ingest({line(QUuid::createUuid(), u8("何か質問はありますか"), Speaker::other)},
                     false);
  EXPECT_FALSE(controller->isCapturing());
  EXPECT_FALSE(controller->isQATime());
  EXPECT_EQ(capturing.count(), 0);
  EXPECT_TRUE(controller->currentTranscript().isEmpty());
}

TEST_F(ControllerTest, APauseOfTenMinutesContinuesAndOfThirtyOneStartsFresh) {
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  controller->setQuestions({question(u8("研修制度"))});
  controller->beginCapture();
  // One line serves both hints: it contains the prepared question's text and ends in a cue for
  // questions.
  controller->ingest(
      {line(QUuid::createUuid(), u8("研修制度があります。何か質問"), Speaker::other)}, true);
  EXPECT_TRUE(controller->isQATime());
  EXPECT_EQ(controller->localAnswered().size(), 1);
  controller->endCapture();
  const auto firstRecord = controller->lastRecordId();
  ASSERT_TRUE(firstRecord);

  advanceMinutes(10);
  controller->beginCapture();
  // The record and its hints are back as soon as the capture begins, before a line has arrived.
  EXPECT_EQ(controller->lastRecordId(), firstRecord);
  EXPECT_TRUE(controller->isQATime());
  EXPECT_EQ(controller->localAnswered().size(), 1);
  controller->ingest({line(QUuid::createUuid(), u8("続きです"), Speaker::other)}, true);
  controller->endCapture();
  EXPECT_EQ(controller->lastRecordId(), firstRecord);
  EXPECT_EQ(store_.record(*firstRecord)->segments.size(), 2);

  advanceMinutes(31);
  // The spy sees two changes: the fresh start clears the id, and the end sets that of the new
  // record.
  QSignalSpy recordId(controller.get(), &BriefingSessionController::lastRecordIdChanged);
  controller->beginCapture();
  EXPECT_FALSE(controller->lastRecordId());
  EXPECT_FALSE(controller->isQATime());
  EXPECT_TRUE(controller->localAnswered().isEmpty());
  controller->ingest({line(QUuid::createUuid(), u8("別の回です"), Speaker::other)}, true);
  controller->endCapture();
  ASSERT_TRUE(controller->lastRecordId());
  EXPECT_NE(controller->lastRecordId(), firstRecord);
  EXPECT_EQ(recordId.count(), 2);
  EXPECT_EQ(store_.records().size(), 2);
}

TEST_F(ControllerTest, QATimeOnlyFromTheOtherPartysLastFourLines) {
  struct Case {
    const char* name;
    QList<std::pair<const char*, Speaker>> lines;
    bool expected;
  };
  // The user's own lines take no place among the last four. In "fifth last", leaving out c puts
  // 逆質問 behind a, b, d and e, so it is too old; in "fourth last" it is followed by b, d and e and
  // still counts. The third case shows that a cue may be split over two lines.
  const QList<Case> cases = {
      {"other", {{"何か質問", Speaker::other}}, true},
      {"unknown", {{"何か質問", Speaker::unknown}}, true},
      {"me", {{"何か質問", Speaker::me}}, false},
      {"across two lines", {{"何か", Speaker::other}, {"質問は", Speaker::other}}, true},
      {"fifth last",
       {{"逆質問", Speaker::other},
        {"a", Speaker::other},
        {"b", Speaker::other},
        {"c", Speaker::me},
        {"d", Speaker::other},
        {"e", Speaker::other}},
       false},
      {"fourth last",
       {{"逆質問", Speaker::other},
        {"b", Speaker::other},
        {"c", Speaker::me},
        {"d", Speaker::other},
        {"e", Speaker::other}},
       true},
  };
  for (const auto& test : cases) {
    // A new controller for each case, as Q&A time once detected would otherwise carry over to the
    // next.
    auto controller = make();
    controller->beginCapture();
    QList<CaptionLine> lines;
    for (const auto& [text, speaker] : test.lines) {
      lines.append(line(QUuid::createUuid(), u8(text), speaker));
    }
    controller->ingest(lines, true);
    EXPECT_EQ(controller->isQATime(), test.expected) << test.name;
  }
}

TEST_F(ControllerTest, NotedPointsFromSentencesUntilTheAIGivesPoints) {
  // Four sentences make one point, rounded down, with kMaxNotedPoints as the cap: 10 / 4 gives 2,
  // 59 / 4 gives 14, 60 / 4 gives 15, and 80 / 4 would be 20 but stays at 15.
  for (const auto& [sentences, expected] : {std::pair{10, 2}, {59, 14}, {60, 15}, {80, 15}}) {
    auto controller = make();
    controller->beginCapture();
    QList<CaptionLine> lines;
    for (int i = 0; i < sentences; ++i) {
      // The texts have no full stop, so each line counts as one sentence by its end. They are not
      // final either: the estimate uses unfinished lines too.
      lines.append(line(QUuid::createUuid(), u8("説明の文です") + QString::number(i),
                        Speaker::unknown, false));
    }
    controller->ingest(lines, true);
    EXPECT_EQ(controller->notedPointsCount(), expected) << sentences;
  }
}

TEST_F(ControllerTest, AnUpdateNeedsThreeHundredFiftyFinalCharactersAndFortySeconds) {
  test::UiLanguage language("zh_CN");
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  controller->setQuestions({question(u8("研修制度")), question(u8("福利厚生"))});
  controller->beginCapture();
  const QUuid id = QUuid::createUuid();
  // An unknown speaker has no label, so the final text is exactly 349 characters long. The 500
  // unfinished ones do not count; one more final character in the same line starts the update.
  controller->ingest({line(id, QString(349, u'a'), Speaker::unknown),
                      line(QUuid::createUuid(), QString(500, u'b'), Speaker::unknown, false)},
                     true);
  EXPECT_TRUE(sent_.empty());
  controller->ingest({line(id, QString(350, u'a'), Speaker::unknown)}, true);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_TRUE(controller->liveUpdating());
  EXPECT_EQ(sent_[0].glossary, u"glossary of ACME"_qs);
  // One in flight at most.
  controller->ingest({line(QUuid::createUuid(), QString(400, u'c'), Speaker::unknown)}, true);
  controller->refreshLiveHints();
  EXPECT_EQ(sent_.size(), 1u);
  answer(kStateReply);
  EXPECT_FALSE(controller->liveUpdating());
  EXPECT_EQ(controller->liveState().points.size(), 3);
  // The AI's three points replace the estimate made from the number of sentences.
  EXPECT_EQ(controller->notedPointsCount(), 3);
  EXPECT_FALSE(controller->liveError());

  scheduler_.advance(std::chrono::seconds(30));
  // The text is long enough here, but only 30 of the 40 seconds have passed.
  controller->ingest({line(QUuid::createUuid(), QString(1000, u'd'), Speaker::unknown)}, true);
  EXPECT_EQ(sent_.size(), 1u);
  scheduler_.advance(std::chrono::seconds(10));
  // An empty list is enough to look at the conditions again. The 1000 characters were kept from
  // the earlier call, so no new line is needed.
  controller->ingest({}, true);
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(ControllerTest, AFailedUpdateKeepsTheStateAndWaitsFortySeconds) {
  test::UiLanguage language("zh_CN");
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  controller->beginCapture();
  controller->ingest({line(QUuid::createUuid(), QString(400, u'a'), Speaker::unknown)}, true);
  ASSERT_EQ(sent_.size(), 1u);
  answer(u"no json here"_qs);
  ASSERT_TRUE(controller->liveError());
  EXPECT_FALSE(controller->liveError()->isEmpty());
  EXPECT_FALSE(controller->liveUpdating());
  EXPECT_EQ(controller->liveState(), BriefingLiveState{});
  scheduler_.advance(std::chrono::seconds(39));
  // The last update counts for the 40 seconds even though it failed, so a broken service is not
  // asked again with each line.
  controller->ingest({line(QUuid::createUuid(), QString(10, u'b'), Speaker::unknown)}, true);
  EXPECT_EQ(sent_.size(), 1u);
  scheduler_.advance(std::chrono::seconds(1));
  controller->ingest({}, true);
  // Ten new characters alone would not reach 350. The failed update's 400 still count as unsent,
  // and together they make 410.
  ASSERT_EQ(sent_.size(), 2u);
  answer(kStateReply);
  EXPECT_FALSE(controller->liveError());
}

TEST_F(ControllerTest, EndingDuringAHeldUpdateDropsItsResult) {
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  controller->beginCapture();
  controller->ingest({line(QUuid::createUuid(), QString(400, u'a'), Speaker::unknown)}, true);
  ASSERT_EQ(sent_.size(), 1u);
  controller->endCapture();
  // Ending does not clear the flag at once; it stays set until the held call returns. A refresh in
  // between is therefore refused.
  EXPECT_TRUE(controller->liveUpdating());
  controller->refreshLiveHints();
  EXPECT_EQ(sent_.size(), 1u);
  answer(kStateReply);
  EXPECT_FALSE(controller->liveUpdating());
  // The reply was readable, but it belongs to an ended capture: it changes neither the state nor
  // the error.
  EXPECT_EQ(controller->liveState(), BriefingLiveState{});
  EXPECT_FALSE(controller->liveError());
  controller->refreshLiveHints();
  EXPECT_EQ(sent_.size(), 1u);  // the ended capture left no transcript
}

TEST_F(ControllerTest, AManualRefreshWithNothingNewResendsTheTailWithoutACompany) {
  auto controller = make();
  controller->beginCapture();
  controller->ingest({line(QUuid::createUuid(), QString(700, u'a'), Speaker::unknown, false)},
                     true);
  EXPECT_TRUE(sent_.empty());  // no company: no automatic update
  controller->refreshLiveHints();
  ASSERT_EQ(sent_.size(), 1u);
  // The first request has to be answered before the next refresh, as one in flight blocks another.
  answer(kStateReply);
  // The 700 characters have been sent and nothing has followed, so the request falls back to the
  // end of the talk, at most kRefreshFallbackCharacters (600).
  controller->refreshLiveHints();
  ASSERT_EQ(sent_.size(), 2u);
  answer(kStateReply);
  EXPECT_FALSE(controller->liveUpdating());
  controller->beginCapture();
  controller->ingest({line(QUuid::createUuid(), u"short"_qs, Speaker::unknown, false)}, true);
  controller->refreshLiveHints();
  EXPECT_EQ(sent_.size(), 3u);
}

TEST_F(ControllerTest, StatusesPreferTheAIsFirstQuoteAndCountAskedFromBothLayers) {
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  controller->setQuestions(
      {question(u8("研修制度")), question(u8("福利厚生")), question(u8("海外勤務"))});
  controller->beginCapture();
  // The other side's lines cover questions 0 and 1, and the user's own line asks question 2. The
  // 400 characters at the end are there to reach the minimum for an update.
  controller->ingest({line(QUuid::createUuid(), u8("研修制度は充実しています"), Speaker::other),
                      line(QUuid::createUuid(), u8("福利厚生は充実しています"), Speaker::other),
                      line(QUuid::createUuid(), u8("海外勤務はありますか"), Speaker::me),
                      line(QUuid::createUuid(), QString(400, u'x'), Speaker::unknown)},
                     true);
  EXPECT_EQ(controller->localAnswered().keys(), (QList<int>{0, 1}));
  EXPECT_EQ(controller->localAsked().keys(), (QList<int>{2}));
  ASSERT_EQ(sent_.size(), 1u);
  // Question 1 has two quotes, and index 7 lies outside the three questions and must be ignored.
  // The reply gives no quote for question 0, which leaves the local one in use.
  answer(
      u8("{\"points\": [], \"answered\": [{\"i\": 1, \"quote\": \"一番目\"}, "
         "{\"i\": 1, \"quote\": \"二番目\"}, {\"i\": 7, \"quote\": \"範囲外\"}], "
         "\"asked\": [0], \"suggestions\": []}"));
  const auto statuses = controller->questionStatuses();
  ASSERT_EQ(statuses.size(), 3);
  EXPECT_EQ(statuses[0].quote, u8("研修制度は充実しています"));
  EXPECT_TRUE(statuses[0].isAsked);
  // The AI's first quote wins over its second one and over the line found locally.
  EXPECT_EQ(statuses[1].quote, u8("一番目"));
  EXPECT_FALSE(statuses[1].isAsked);
  EXPECT_FALSE(statuses[2].quote);
  EXPECT_TRUE(statuses[2].isAsked);
  // Being asked does not make a question answered: question 2 was asked but has no quote, so it is
  // the one left over.
  EXPECT_EQ(controller->unansweredQuestions().size(), 1);
  EXPECT_EQ(controller->answeredQuestions().size(), 2);
}

TEST_F(ControllerTest, TheContinuedRecordsOtherPartyLinesCountForCoveredQuestions) {
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  controller->beginCapture();
  controller->ingest({line(QUuid::createUuid(), u8("研修制度は充実しています"), Speaker::other),
                      line(QUuid::createUuid(), u8("福利厚生は"), Speaker::me)},
                     true);
  controller->endCapture();
  advanceMinutes(5);
  // Set after the first talk was stored, so the questions can be found only by searching the
  // stored record again.
  controller->setQuestions({question(u8("研修制度")), question(u8("福利厚生"))});
  controller->beginCapture();
  // The user's 福利厚生は is missing from the stored part. The current capture has no lines yet and
  // adds no words.
  EXPECT_EQ(controller->answerMatchingText(), u8("【对方】研修制度は充実しています\n\n\n"));
  controller->ingest({}, true);
  EXPECT_EQ(controller->localAnswered().keys(), (QList<int>{0}));
}

// A talk as the reply assistant sees it: appends, revisions, speaker changes, and the insertions
// and removals of a two-speaker transcript. One controller takes the whole list each time, the
// other only the changed lines; they must agree after every step.
TEST_F(ControllerTest, TheChangedLinesIntakeEqualsTheWholeListIntake) {
  // Chosen to reach the edges of the hints: a cue that needs two lines, a blank text, fillers
  // without a match, and phrases that cover or ask some of the questions.
  const QStringList phrases = {u8("研修制度があります"),
                               u8("福利厚生は充実しています"),
                               u8("何か"),
                               u8("質問はありますか"),
                               u8("海外勤務はありますか"),
                               u8("本日はよろしくお願いします。"),
                               u8("弊社の事業についてご説明します"),
                               u8("えー"),
                               u8("  "),
                               u8("配属はどうなりますか？")};
  for (const unsigned seed : {1u, 2u, 3u}) {
    // Both controllers share the scheduler, the store and the request list, so each step must tell
    // their requests apart by the size of sent_.
    auto whole = make();
    auto flat = make();
    const QList<PreparedQuestion> questions = {question(u8("研修制度")), question(u8("福利厚生")),
                                               question(u8("海外勤務")), question(u8("配属先"))};
    for (auto* controller : {whole.get(), flat.get()}) {
      controller->setCompany(u"ACME"_qs);
      controller->setQuestions(questions);
      controller->beginCapture();
    }
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    QList<CaptionLine> lines;
    for (int step = 0; step < 300; ++step) {
      QList<qsizetype> changed;
      // An empty list can only grow. Otherwise two of the six actions append, and one each
      // revises, changes the speaker, inserts and removes.
      const int action = lines.isEmpty() ? 0 : pick(6);
      const Speaker speaker = std::array{Speaker::other, Speaker::me, Speaker::unknown}[pick(3)];
      if (action <= 1) {
        lines.append(
            line(QUuid::createUuid(), phrases[pick(int(phrases.size()))], speaker, pick(2) == 0));
        changed.append(lines.size() - 1);
      } else if (action == 2) {
        const int at = pick(int(lines.size()));
        CaptionLine revised = lines[at];
        revised.sourceText += phrases[pick(int(phrases.size()))] + QString(pick(40), u'x');
        // A final line may become unfinished again, so the running count of final characters has
        // to go down as well as up.
        revised.isFinal = pick(3) != 0;
        lines[at] = revised;
        changed.append(at);
      } else if (action == 3) {
        const int at = pick(int(lines.size()));
        // Only the label changes, but with it the line moves between the other side's text and the
        // user's own.
        lines[at].speaker = speaker;
        changed.append(at);
      } else if (action == 4) {
        const int at = pick(int(lines.size()) + 1);
        lines.insert(at, line(QUuid::createUuid(), phrases[pick(int(phrases.size()))], speaker));
        // The lines behind the new one shift without being reported: the indexes name changed
        // content, not changed places.
        changed.append(at);
      } else {
        // Nothing is reported for a removal, so the second controller gets an empty list of
        // changes in this step.
        lines.removeAt(pick(int(lines.size())));
      }
      const size_t before = sent_.size();
      whole->ingest(lines, true);
      const size_t afterWhole = sent_.size();
      flat->ingestChanged(lines, changed, true);
      // The first difference counts the second controller's requests and the second the first
      // one's. They must be equal in each step, not just in total.
      ASSERT_EQ(sent_.size() - afterWhole, afterWhole - before) << seed << " " << step;
      if (sent_.size() > afterWhole) {
        // The last request is the second controller's; the one at afterWhole - 1 is the first
        // controller's from the same step.
        EXPECT_EQ(sent_.back().newTranscript, sent_[afterWhole - 1].newTranscript);
      }
      ASSERT_EQ(flat->currentTranscript(), whole->currentTranscript()) << seed << " " << step;
      ASSERT_EQ(flat->questionStatuses(), whole->questionStatuses()) << seed << " " << step;
      ASSERT_EQ(flat->localAsked(), whole->localAsked()) << seed << " " << step;
      ASSERT_EQ(flat->notedPointsCount(), whole->notedPointsCount()) << seed << " " << step;
      ASSERT_EQ(flat->isQATime(), whole->isQATime()) << seed << " " << step;
      ASSERT_EQ(flat->liveUpdating(), whole->liveUpdating()) << seed << " " << step;
      // Both may hold a request while one reply is queued: the first takes it and the other gets
      // the empty text. Neither contains JSON, so both updates fail alike and the two stay
      // comparable.
      if (pick(4) == 0) answer(u"no json"_qs);
      // With 7 seconds a step the 40 second gap is over after six steps, so the 300 steps leave
      // room for many updates.
      scheduler_.advance(std::chrono::seconds(7));
    }
    // The script reached every hint.
    EXPECT_TRUE(whole->isQATime());
    EXPECT_FALSE(whole->localAnswered().isEmpty());
    EXPECT_FALSE(whole->localAsked().isEmpty());
    EXPECT_GT(sent_.size(), 2u);
    whole->endCapture();
    flat->endCapture();
    // Ends requests still held before both controllers are destroyed at the end of this pass.
    scheduler_.runPending();
    const auto record = store_.record(*whole->lastRecordId());
    ASSERT_TRUE(record);
    // Same company and no pause between the two ends, so both talks are segments of one record and
    // can be compared directly.
    ASSERT_EQ(record->segments.size(), 2);
    EXPECT_EQ(record->segments[0].text, record->segments[1].text);
    // No time passes before the next seed begins, so a record left here would be continued by its
    // captures and bring old text into the matching.
    for (const auto& id : store_.records()) store_.deleteRecord(id.id);
  }
}

TEST_F(ControllerTest, ARevisionAfterTwoThousandLinesReadsOnlyThatLine) {
  auto controller = make();
  controller->setCompany(u"ACME"_qs);
  controller->setQuestions({question(u8("研修制度")), question(u8("海外勤務"))});
  controller->beginCapture();
  QList<CaptionLine> lines;
  for (int i = 0; i < 2000; ++i) {
    lines.append(line(QUuid::createUuid(), u8("弊社の説明です。") + QString::number(i),
                      i % 3 == 0 ? Speaker::me : Speaker::other));
    // Passes just the new line's index. Reading the whole list on each of these calls would come
    // to 2,001,000 line reads.
    controller->ingestChanged(lines, {lines.size() - 1}, true);
  }
  const qint64 before = controller->linesRead();
  // 1000 % 3 is 1, so this line is the other side's and its new text can cover a question. It also
  // lies far from the end, where a search of the latest lines would miss it.
  lines[1000].sourceText += u8("研修制度もあります");
  controller->ingestChanged(lines, {1000}, true);
  // Measured from after the build-up: the revision costs one read, however long the talk is.
  EXPECT_EQ(controller->linesRead() - before, 1);
  EXPECT_EQ(controller->localAnswered().keys(), (QList<int>{0}));
}

}  // namespace
}  // namespace orvane
