/*
 * Drives the store through cloud answers, rewrites, deepenings and the interview memory, with
 * scripts standing in for the network. Two schedulers split the work: started calls wait on
 * callScheduler, and what they send back waits on the main scheduler, so a test can step in
 * between. A test sets a script before the calls run, then reads cloudCalls or bankCalls for what
 * was sent and the store for what is shown. Where timing or logging matters, TraceCapture gathers
 * the marks and lines printed meanwhile.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include "foundation/latency_trace.h"
#include "interview/reply/interview_trace.h"
#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/text/ui_text_reply.h"
#include "support/qt_printing.h"
#include "support/stdout_capture.h"

namespace orvane {
namespace {

using test::u8;
using Kind = InterviewRewriteRequest::Kind;

ReplyOption option(const QString& ja, const QString& zh = {}) {
  ReplyOption made;
  made.ja = ja;
  made.zh = zh;
  return made;
}

// The latency marks and interview trace lines written while alive.
class TraceCapture {
 public:
  // The stage and id are lifted out for lookup, while fields keeps the whole JSON object for
  // values such as elapsed_ms.
  struct Mark {
    QString stage;
    QString id;
    QJsonObject fields;
  };

  TraceCapture() {
    latency_trace::setEnabledForTesting(true);
    interview_trace::setEnabledForTesting(true);
    capture_ = std::make_unique<test::StdoutCapture>();
  }
  // Both traces are switched off again so that later tests in the same process don't print them.
  ~TraceCapture() {
    finish();
    latency_trace::setEnabledForTesting(false);
    interview_trace::setEnabledForTesting(false);
  }

  // Nothing can be read from marks or lines until this has run. Dropping capture_ at the end makes
  // a second call return at once, so the destructor does no harm after a test has finished the
  // capture itself.
  void finish() {
    if (!capture_) return;
    // Output with neither prefix is ignored. The latency prefix is 15 characters with its space.
    // An interview line loses 30: 17 for the prefix and its space, then 13 for the clock time and
    // its space.
    for (const QByteArray& raw : capture_->finish().split('\n')) {
      if (raw.startsWith("ORVANE_LATENCY ")) {
        const QJsonObject object = QJsonDocument::fromJson(raw.mid(15)).object();
        marks.append({object.value(QStringLiteral("stage")).toString(),
                      object.value(QStringLiteral("id")).toString(), object});
      } else if (raw.startsWith("ORVANE_INTERVIEW ")) {
        // "ORVANE_INTERVIEW HH:mm:ss.zzz message"
        lines.append(QString::fromUtf8(raw.mid(17 + 13)));
      }
    }
    capture_.reset();
  }

  // Marks come back in the order they were printed, so tests can address the first, second and
  // third start by index.
  QList<Mark> stage(const char* name) const {
    QList<Mark> found;
    for (const Mark& mark : marks) {
      if (mark.stage == QLatin1String(name)) found.append(mark);
    }
    return found;
  }

  QList<Mark> marks;
  QStringList lines;

 private:
  std::unique_ptr<test::StdoutCapture> capture_;
};

class FakeBriefing : public DisabledBriefingCapture {
 public:
  // Gives the same background for whichever company is asked about. The limit is recorded but not
  // applied, so a test can check the value the store passed.
  QString companyBackground(const QString& company, int limit) const override {
    asked.append({company, limit});
    return background;
  }
  QStringList targetTraits(const QString& company) const override {
    return company == u8("A社") ? QStringList{u8("粘り強い人")} : QStringList{};
  }
  QString background;
  // Mutable because the recording happens inside a const override.
  mutable QList<std::pair<QString, int>> asked;
};

class ReplyAssistCloudTest : public test::ReplyAssistStoreTest {
 protected:
  // Runs before a test opens its store, so the AI calls are held in heldCalls until the test
  // releases them.
  ReplyAssistCloudTest() { aiPool = &heldCalls; }
  // The store has to go first: this class's members, the call pool and its scheduler among them,
  // are destroyed before the base class that holds the store.
  ~ReplyAssistCloudTest() override { store.reset(); }

  // The store with its bank loaded (the load runs on the scheduler).
  ReplyAssistStore& open() {
    test::ReplyAssistStoreTest::open();
    scheduler.runPending();
    return *store;
  }

  // The AI calls started so far run, then what they sent back reaches the main thread.
  void runCalls() {
    callScheduler.runPending();
    scheduler.runPending();
  }

  // The text of `rewrite` at each change.
  QStringList& watchRewrites() {
    QObject::connect(store.get(), &ReplyAssistStore::rewriteChanged, [this] {
      // A missing rewrite is recorded as a word of its own, so a rewrite that vanished for a
      // moment would show up in the compared list.
      seenRewrites.append(store->rewrite() ? store->rewrite()->ja : u8("(none)"));
    });
    return seenRewrites;
  }
  // Each entry is a copy of the whole list at that change, ids included, so a test can follow one
  // option from partial to partial.
  QList<QList<ReplyOption>>& watchOptions() {
    QObject::connect(store.get(), &ReplyAssistStore::optionsChanged,
                     [this] { seenOptions.append(store->options()); });
    return seenOptions;
  }

  // A社's entry with that question, else the general bank's.
  InterviewEntry bankEntry(const char* question) const {
    std::optional<InterviewEntry> found;
    for (const InterviewEntry& entry : store->interviewBank().entries()) {
      if (entry.question != u8(question)) continue;
      // The first match is kept until one from A社 turns up and replaces it, so the order of the
      // entries doesn't decide between the two sources.
      if (!found || entry.source == u8("A社")) found = entry;
    }
    // A missing question marks the test as failed, but an empty entry is still returned so the
    // caller can go on.
    if (!found) ADD_FAILURE() << question;
    return found.value_or(InterviewEntry{});
  }

  // A card with A社's motivation entry, its rewrite `text` finished.
  void cardWithRewrite(const char* text) {
    store->chooseBankEntry(bankEntry("志望動機を教えてください"));
    // The script stays in place after this helper returns, so a test that wants another outcome
    // for its next rewrite must set its own.
    rewriteScript = [text](const BankCall&) -> std::expected<ReplyOption, QString> {
      return option(u8(text));
    };
    store->regenerateAnswer();
    runCalls();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(store->rewritePhase(), ReplyPhase::ready());
  }

  // Declared before heldCalls, which is built on it and is therefore also destroyed before it.
  ManualScheduler callScheduler;
  BackgroundPool heldCalls{callScheduler};
  QStringList seenRewrites;
  QList<QList<ReplyOption>> seenOptions;
};

// --- the question text ---

TEST_F(ReplyAssistCloudTest, QuestionTextKeepsTheLast14LinesWithTheirMarks) {
  // The defaults describe a finished line with no speaker and an empty translation, so each row
  // below names just what it changes.
  auto make = [](const char* source, bool isFinal = true, const char* translation = "",
                 std::optional<QString> label = std::nullopt,
                 CaptionLine::TranslationState state = CaptionLine::TranslationState::translated) {
    CaptionLine caption = line(u8(source), isFinal);
    caption.translatedText = u8(translation);
    caption.speakerLabel = label;
    caption.translationState = state;
    return caption;
  };
  using State = CaptionLine::TranslationState;
  QList<CaptionLine> fifteen;
  QStringList expected;
  for (int i = 1; i <= 15; ++i) {
    fifteen.append(make(QByteArray::number(i).constData()));
    // The first of the fifteen lines is left out of the expected text, which runs from 2 to 15 and
    // so has 14 lines.
    if (i > 1) expected.append(QString::number(i));
  }
  struct Row {
    QList<CaptionLine> lines;
    QString text;
  };
  // The rows pin the format: blank lines vanish and text is trimmed, a speaker goes in front in
  // brackets, an unfinished line gets a mark at its end, and a real translation follows on an
  // indented line of its own. A blank translation adds no such line.
  const Row rows[] = {
      {fifteen, expected.join(u'\n')},
      {{make(" \n "), make(" あ ")}, u8("あ")},
      {{make("途中", false)}, u8("途中（未说完）")},
      {{make("質問", true, " 问题 ")}, u8("質問\n  → 问题")},
      {{make("質問", true, " ")}, u8("質問")},
      // A failure notice or the placeholder in the translation's place is no translation.
      {{make("質問", true, "Could not connect to the server.", std::nullopt, State::notice)},
       u8("質問")},
      {{make("質問", false, "Translating...", std::nullopt, State::pending)}, u8("質問（未说完）")},
      {{make("質問", false, "问题", u8("面试官"))}, u8("[面试官] 質問（未说完）\n  → 问题")},
      {{make("  "), make("")}, QString()},
      {{}, QString()},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReplyAssistStore::cloudQuestionText(row.lines), row.text);
  }
}

// --- cloud answers ---

TEST_F(ReplyAssistCloudTest, NoCaptionTextFailsAndSendsNothing) {
  ReplyAssistStore& s = open();
  // One line is only spaces and the other is null, and both count as no text. The panel opens all
  // the same, so the failure can be seen.
  s.requestCloudAnswer({line(u8("  ")), line(QString())});
  EXPECT_EQ(s.phase(), ReplyPhase::failed(UIText::noCaptionTextYet()));
  EXPECT_TRUE(s.isPanelVisible());
  runCalls();
  EXPECT_TRUE(cloudCalls.isEmpty());
}

TEST_F(ReplyAssistCloudTest, InterviewRequestHearsTheNewestTextAndCarriesTheCompany) {
  FakeBriefing fake;
  fake.background = u8("説明会：チームは少人数");
  briefing = &fake;
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  // The last line is empty, so the newest text is the unfinished one before it. That line becomes
  // the heard question without its mark, while the text sent holds both spoken lines, with the
  // mark on the second.
  const QList<CaptionLine> lines{line(u8("前置きです。")), line(u8("弊社を選んだ理由は？"), false),
                                 line(QString())};
  s.requestCloudAnswer(lines);
  EXPECT_EQ(s.phase(), ReplyPhase::thinking());
  EXPECT_EQ(s.answeredLine(), u8("弊社を選んだ理由は？"));
  EXPECT_EQ(s.lastAnsweredFingerprint(), ReplyAssistStore::lineFingerprint(lines));
  runCalls();
  ASSERT_EQ(cloudCalls.size(), 1);
  const CloudCall& call = cloudCalls[0];
  EXPECT_EQ(call.text, u8("前置きです。\n弊社を選んだ理由は？（未说完）"));
  EXPECT_EQ(call.kind, MeetingKind::interview);
  ASSERT_TRUE(call.request.has_value());
  EXPECT_EQ(call.request->kind, Kind::answer);
  EXPECT_EQ(call.request->heard, u8("弊社を選んだ理由は？")) << "no heard text: the newest line";
  EXPECT_FALSE(call.request->entry.has_value());
  EXPECT_FALSE(call.request->currentAnswer.has_value());
  EXPECT_EQ(call.request->company, u8("A社"));
  // The background is appended to the bank's own notes under a heading, so neither replaces the
  // other.
  EXPECT_EQ(call.request->companyNotes,
            s.interviewBank().companyNotes() +
                u8("\n\n# 说明会纪要与专属面试稿\n説明会：チームは少人数"));
  EXPECT_TRUE(call.request->companyNotes.contains(u8("本社は東京")));
  EXPECT_EQ(call.request->targetTraits, QStringList{u8("粘り強い人")});
  ASSERT_FALSE(fake.asked.isEmpty());
  EXPECT_EQ(fake.asked.last(), std::make_pair(u8("A社"), 2400));
  // This test sets no reply script, and the fixture's call then fails with this text.
  EXPECT_EQ(s.phase(), ReplyPhase::failed(u8("offline")));
}

TEST_F(ReplyAssistCloudTest, CompanyNotesWithoutCompanyOrBackgroundAreTheBanksAlone) {
  FakeBriefing fake;
  briefing = &fake;
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  // With an empty background the heading is left out too, so the notes equal the bank's exactly.
  EXPECT_EQ(s.companyNotesForAnswers(), s.interviewBank().companyNotes()) << "empty background";
  fake.background = u8("資料");
  // Now there is a background but no company to ask it for, so it must not leak into the notes,
  // and no target traits are sent either.
  s.setInterviewCompany(std::nullopt);
  EXPECT_EQ(s.companyNotesForAnswers(), s.interviewBank().companyNotes());
  EXPECT_TRUE(s.makeRewriteRequest(Kind::answer, u8("問"), std::nullopt).targetTraits.isEmpty());
}

TEST_F(ReplyAssistCloudTest, ReplyModeWithoutProjectsSendsClientAndNoRequest) {
  ReplyAssistStore& s = open();
  s.setMode(AssistMode::reply);
  s.requestCloudAnswer({line(u8("お見積もりはいつ頃いただけますか"))});
  runCalls();
  ASSERT_EQ(cloudCalls.size(), 1);
  EXPECT_EQ(cloudCalls[0].kind, MeetingKind::client);
  EXPECT_FALSE(cloudCalls[0].project.has_value());
  // The rewrite request belongs to interview answers. In reply mode the call goes out with the
  // caption text alone.
  EXPECT_FALSE(cloudCalls[0].request.has_value());
}

TEST_F(ReplyAssistCloudTest, PartialsMergeByPositionAndTheFirstTextIsMarkedOnce) {
  ReplyAssistStore& s = open();
  QList<QList<ReplyOption>>& seen = watchOptions();
  // The answer grows from one option to two and ends with three, so the list changes three times
  // and each step has a new position to fill.
  replyScript = [](const CloudCall& call) -> std::expected<QList<ReplyOption>, QString> {
    call.partial({option(u8("一"))});
    call.partial({option(u8("一二")), option(u8("別"))});
    return QList<ReplyOption>{option(u8("一二三")), option(u8("別案")), option(u8("第三"))};
  };
  TraceCapture trace;
  s.requestCloudAnswer({line(u8("質問です？"))});
  // Half a second passes while the call is still held, so the first text is marked at 500 ms.
  advance(0.5);
  runCalls();
  trace.finish();

  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[1][0].id, seen[0][0].id) << "a grown option keeps its place on screen";
  ASSERT_EQ(seen[2].size(), 3);
  EXPECT_EQ(seen[2][0].id, seen[0][0].id);
  EXPECT_EQ(seen[2][1].id, seen[1][1].id);
  // The third position was not in the partials, so it gets an id of its own.
  EXPECT_NE(seen[2][2].id, seen[2][1].id);
  EXPECT_EQ(seen[2][2].ja, u8("第三"));
  EXPECT_EQ(s.options(), seen[2]);
  EXPECT_EQ(s.phase(), ReplyPhase::ready());
  EXPECT_EQ(s.answeredAt(), scheduler.wallNow());

  const auto first = trace.stage("answer.first_text");
  // Two partials arrived, but only the first of them counts as first text.
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(first[0].id, u8("directions"));
  EXPECT_EQ(first[0].fields.value(QStringLiteral("elapsed_ms")).toDouble(), 500);
  ASSERT_EQ(trace.stage("answer.done").size(), 1);
  EXPECT_EQ(trace.stage("answer.done")[0].id, u8("directions"));

  // Options of the earlier answer are still on screen: no first text this time.
  TraceCapture again;
  s.requestCloudAnswer({line(u8("次の質問です？"))});
  runCalls();
  again.finish();
  EXPECT_TRUE(again.stage("answer.first_text").isEmpty());
  EXPECT_EQ(again.stage("answer.done").size(), 1);
}

TEST_F(ReplyAssistCloudTest, ASecondRequestDropsTheFirstsLateReplies) {
  ReplyAssistStore& s = open();
  // The reply repeats the text it was asked with, so the option on screen tells which request it
  // came from.
  replyScript = [](const CloudCall& call) -> std::expected<QList<ReplyOption>, QString> {
    return QList<ReplyOption>{option(call.text + u8("への答え"))};
  };
  s.requestCloudAnswer({line(u8("最初の質問？"))});
  callScheduler.runPending();  // the first call is done; its reply is on its way
  s.requestCloudAnswer({line(u8("二番目の質問？"))});
  scheduler.runPending();
  // The first reply has now reached the main thread and been dropped. The store goes on thinking,
  // because the second call is still held.
  EXPECT_TRUE(s.options().isEmpty());
  EXPECT_EQ(s.phase(), ReplyPhase::thinking());
  // The recorded call keeps its partial callback, which lets the test send a piece long after the
  // call returned.
  cloudCalls[0].partial({option(u8("遅れた途中"))});
  scheduler.runPending();
  EXPECT_TRUE(s.options().isEmpty()) << "the first request's token is stale";

  runCalls();
  ASSERT_EQ(s.options().size(), 1);
  EXPECT_EQ(s.options()[0].ja, u8("二番目の質問？への答え"));
  EXPECT_EQ(s.phase(), ReplyPhase::ready());
  // This one belongs to the current request, yet its final reply is already in. Taking it would
  // overwrite a finished answer with an older piece.
  cloudCalls[1].partial({option(u8("終わった後の途中"))});
  scheduler.runPending();
  EXPECT_EQ(s.options()[0].ja, u8("二番目の質問？への答え")) << "after the reply nothing streams";
}

TEST_F(ReplyAssistCloudTest, AFailureAfterPartialsKeepsThem) {
  ReplyAssistStore& s = open();
  replyScript = [](const CloudCall& call) -> std::expected<QList<ReplyOption>, QString> {
    call.partial({option(u8("途中まで"))});
    return std::unexpected(u8("network down"));
  };
  s.requestCloudAnswer({line(u8("質問？"))});
  runCalls();
  EXPECT_EQ(s.phase(), ReplyPhase::failed(u8("network down")));
  ASSERT_EQ(s.options().size(), 1);
  EXPECT_EQ(s.options()[0].ja, u8("途中まで"));
  // Text is on screen, but the answer never finished, so no answer time is set.
  EXPECT_FALSE(s.answeredAt().has_value());
}

TEST_F(ReplyAssistCloudTest, ShownAnswerTextFallsBackFromRewriteToOptionToBankAnswer) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  EXPECT_TRUE(s.shownAnswerText().isEmpty()) << "nothing on the card";
  s.chooseBankEntry(bankEntry("志望動機を教えてください"));
  const QString brief = u8("A社の技術で人の役に立ちたいからです。");
  EXPECT_EQ(s.shownAnswerText(), brief);
  rewriteScript = [](const BankCall&) -> std::expected<ReplyOption, QString> {
    // The rewrite succeeds but carries only Chinese. It exists, and still must not hide the
    // Japanese bank answer.
    return option(QString(), u8("只有中文"));
  };
  s.regenerateAnswer();
  runCalls();
  ASSERT_TRUE(s.rewrite().has_value());
  EXPECT_EQ(s.shownAnswerText(), brief) << "a rewrite without Japanese shows the bank answer";

  // Without a hit: the first option, unless its Japanese is empty.
  s.reshowHistoryItem(AnsweredQuestion{.id = QUuid::createUuid(),
                                       .heard = u8("雑談？"),
                                       .question = std::nullopt,
                                       .answer = u8("天気の話"),
                                       .translation = {}});
  EXPECT_EQ(s.shownAnswerText(), u8("天気の話"));
  // This item has neither a bank question nor an answer, so there is nothing left to fall back to.
  // The bank entry chosen earlier must not shine through.
  s.reshowHistoryItem(AnsweredQuestion{.id = QUuid::createUuid(),
                                       .heard = u8("雑談？"),
                                       .question = std::nullopt,
                                       .answer = {},
                                       .translation = {}});
  EXPECT_TRUE(s.shownAnswerText().isEmpty());
}

TEST_F(ReplyAssistCloudTest, RewriteRequestTakesTheHitsFollowUpOnlyForItsOwnEntry) {
  ReplyAssistStore& s = openFollowing();
  say(line(u8("志望動機を教えてください。")));
  advance(14);
  // The line names no topic of its own. The store takes it as a follow-up, keeps the entry that
  // was hit and sends a deepening that names the question before it.
  say(line(u8("その時、具体的に何をしましたか？")));
  runCalls();
  ASSERT_EQ(bankCalls.size(), 2);
  const InterviewRewriteRequest& followUp = bankCalls[1].request;
  EXPECT_EQ(followUp.kind, Kind::deepen);
  ASSERT_TRUE(followUp.followUp.has_value());
  EXPECT_EQ(followUp.followUp->previousQuestion, u8("志望動機を教えてください"));
  EXPECT_EQ(followUp.entry, s.interviewHit()->entry);
  EXPECT_EQ(followUp.profile, profiles.library().selectedProfile());
  EXPECT_FALSE(followUp.speculative);

  // The hit on the card still holds its follow-up here. A request for another entry, or for none,
  // must not carry it, or the question would be tied to one it has nothing to do with.
  const InterviewEntry other = bankEntry("あなたの強みは何ですか");
  EXPECT_FALSE(s.makeRewriteRequest(Kind::answer, u8("問"), other).followUp.has_value());
  EXPECT_FALSE(s.makeRewriteRequest(Kind::answer, u8("問"), std::nullopt).followUp.has_value());
  EXPECT_FALSE(s.makeRewriteRequest(Kind::answer, u8("問"), s.interviewHit()->entry)
                   .currentAnswer.has_value())
      << "only a deepening carries the answer on screen";
}

TEST_F(ReplyAssistCloudTest, RecentContextIsTheNewestFourOldestFirst) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  // Each question shown this way takes the card from the one before it. At the end 問6 is on the
  // card, and the history holds the five before it.
  auto reshow = [&](const char* heard, const char* answer) {
    s.reshowHistoryItem(AnsweredQuestion{.id = QUuid::createUuid(),
                                         .heard = u8(heard),
                                         .question = std::nullopt,
                                         .answer = u8(answer),
                                         .translation = {}});
  };
  reshow("問1", "答一");
  // The reading in brackets is dropped in the context, which expects 働きます.
  reshow("問2", "働き(はたらき)ます");
  reshow("問3", "");
  replyScript = [](const CloudCall&) -> std::expected<QList<ReplyOption>, QString> {
    // An option with no Japanese counts as no answer, so 問3 is listed as unanswered although the
    // call succeeded.
    return QList<ReplyOption>{option(QString(), u8("只有中文"))};
  };
  s.requestCloudAnswer({line(u8("問3"))});
  runCalls();
  reshow("問4", "答四");
  // Choosing an entry keeps the heard question 問4 on the card. Its context line then names the
  // bank question and gives the bank's answer in place of 答四.
  s.chooseBankEntry(bankEntry("志望動機を教えてください"));
  reshow("問5", "答五");
  reshow("問6", "");
  // Five are kept but four are passed on, so 問1 falls out of the context.
  ASSERT_EQ(s.interviewHistory().size(), 5);

  EXPECT_EQ(
      s.recentContext(),
      QStringList({u8("面试官：問2\n我的回答：働きます"), u8("面试官：問3\n我的回答：（未作答）"),
                   u8("面试官：問4（题库：志望動機を教えてください）\n我的回答："
                      "A社の技術で人の役に立ちたいからです。"),
                   u8("面试官：問5\n我的回答：答五")}));
  s.reset();
  EXPECT_TRUE(s.recentContext().isEmpty());
}

TEST_F(ReplyAssistCloudTest, InterviewerOpeningIsSentFromThirtyCharactersAndCutAt1500) {
  ReplyAssistStore& s = openFollowing();
  // One character short of the thirty needed, so the opening is tracked but the request leaves it
  // empty.
  say(line(QString(29, u'あ')));
  advance(2);
  EXPECT_EQ(s.memoryTracker().opening.raw.size(), 29);
  EXPECT_EQ(s.makeRewriteRequest(Kind::answer, u8("問"), std::nullopt).interviewerOpening,
            QString());
  // With the 29 characters before it and a line break between them this makes 1501, one more than
  // may be sent.
  say(line(QString(1471, u'い')));
  advance(2);
  ASSERT_EQ(s.memoryTracker().opening.raw.size(), 1501);
  const QString opening =
      s.makeRewriteRequest(Kind::answer, u8("問"), std::nullopt).interviewerOpening;
  EXPECT_EQ(opening.size(), 1500);
  // The middle is cut out. The mark takes 10 of the 1500 characters, and the other 1490 are split
  // 40 to 60: 596 from the start (29, the line break and 566) and 894 from the end.
  EXPECT_EQ(opening, QString(29, u'あ') + u'\n' + QString(566, u'い') + u8("\n……（中略）……\n") +
                         QString(894, u'い'));
}

// --- rewrites ---

TEST_F(ReplyAssistCloudTest, RewriteWritesItsMarksAndTraceLines) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  s.chooseBankEntry(bankEntry("志望動機を教えてください"));
  rewriteScript = [](const BankCall& call) -> std::expected<ReplyOption, QString> {
    call.partial(option(u8("書き")));
    call.partial(option(u8("書き直")));
    return option(u8("書き直し"));
  };
  TraceCapture trace;
  s.regenerateAnswer();
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::thinking());
  // The wait shows up twice below: as 1.5s in the trace line and as 1500 in the first text mark.
  advance(1.5);
  runCalls();
  // The deepening fails without a partial, so it adds a start and a failure line but neither a
  // first text nor a done mark.
  rewriteScript = [](const BankCall&) -> std::expected<ReplyOption, QString> {
    return std::unexpected(u8("timeout"));
  };
  s.deepenAnswer();
  runCalls();
  // There is no entry here, so the trace names the heard text in place of a bank question.
  InterviewRewriteRequest speculative = s.makeRewriteRequest(Kind::answer, u8("問だけ"), {});
  speculative.speculative = true;
  // The calls are not run after this, so the speculative rewrite leaves only its start behind.
  s.startRewrite(speculative);
  trace.finish();

  EXPECT_EQ(trace.lines,
            QStringList({u8("rewrite start (answer) 志望動機を教えてください"),
                         u8("rewrite done 1.5s 志望動機を教えてください → 書き直し"),
                         u8("rewrite start (deepen) 志望動機を教えてください"),
                         u8("rewrite failed: timeout"), u8("rewrite start (answer) 問だけ")}));
  const auto starts = trace.stage("answer.request_start");
  ASSERT_EQ(starts.size(), 3);
  EXPECT_EQ(starts[0].id, u8("rewrite"));
  EXPECT_EQ(starts[0].fields.value(QStringLiteral("speculative")).toDouble(), 0);
  EXPECT_EQ(starts[0].fields.value(QStringLiteral("elapsed_ms")).toDouble(), 0);
  EXPECT_EQ(starts[1].id, u8("deepen"));
  EXPECT_EQ(starts[2].fields.value(QStringLiteral("speculative")).toDouble(), 1);
  const auto first = trace.stage("answer.first_text");
  ASSERT_EQ(first.size(), 1) << "one first text per rewrite";
  EXPECT_EQ(first[0].id, u8("rewrite"));
  EXPECT_EQ(first[0].fields.value(QStringLiteral("elapsed_ms")).toDouble(), 1500);
  ASSERT_EQ(trace.stage("answer.done").size(), 1);
  EXPECT_EQ(trace.stage("answer.done")[0].id, u8("rewrite"));
}

TEST_F(ReplyAssistCloudTest, DeepeningIsRefusedWhileARewriteRuns) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  // The card is empty, so there is nothing to deepen and the phase stays idle.
  s.deepenAnswer();
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::idle()) << "no question on the card";
  s.chooseBankEntry(bankEntry("志望動機を教えてください"));
  s.regenerateAnswer();
  // The rewrite just started is still held. The refused deepening isn't queued for later either: a
  // single call goes out, and it is the answer.
  s.deepenAnswer();
  runCalls();
  ASSERT_EQ(bankCalls.size(), 1);
  EXPECT_EQ(bankCalls[0].kind, Kind::answer);
  EXPECT_FALSE(s.isDeepeningInFlight());
}

TEST_F(ReplyAssistCloudTest, DeepeningKeepsTheOldRewriteUntilItStreamsAndRestoresItOnFailure) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  cardWithRewrite("元の答え");
  QStringList& seen = watchRewrites();
  // The deepening sends one piece and then fails, so the old answer has been overwritten by the
  // time it must come back.
  rewriteScript = [](const BankCall& call) -> std::expected<ReplyOption, QString> {
    call.partial(option(u8("深掘り途中")));
    return std::unexpected(u8("timeout"));
  };
  s.deepenAnswer();
  // The call hasn't run yet. Until its first piece arrives the finished answer stays readable,
  // though the phase already says thinking.
  EXPECT_EQ(s.rewrite()->ja, u8("元の答え"));
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::thinking());
  EXPECT_TRUE(s.isDeepeningInFlight());
  EXPECT_FALSE(s.canShowNewCard()) << "a deepening holds the card";
  // Time moves on so that the moment the deepening ends differs from the moment the card appeared,
  // which the last check needs.
  advance(5);
  runCalls();
  ASSERT_EQ(bankCalls.size(), 2);
  EXPECT_EQ(bankCalls[1].kind, Kind::deepen);
  EXPECT_EQ(bankCalls[1].request.currentAnswer, u8("元の答え"));
  // The list shows the piece and then the old answer put back, with no empty state between them.
  EXPECT_EQ(seen, QStringList({u8("深掘り途中"), u8("元の答え")}));
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::failed(u8("timeout")));
  EXPECT_FALSE(s.isDeepeningInFlight());
  EXPECT_EQ(s.cardShownAt(), scheduler.now()) << "the hold restarts when the deepening ends";
}

TEST_F(ReplyAssistCloudTest, TwoPartAnswersAreSplitInPartialsAndTheFinalReply) {
  ReplyAssistStore& s = open();
  QStringList& seen = watchRewrites();
  // Three sentences in a row, two on the motivation and one on the strength. Splitting turns the
  // space before 私の強みは, where the second part begins, into a line break and leaves the other space
  // alone.
  const QString joined =
      u8("貴社の事業に惹かれました。 経験を生かせます。 私の強みは粘り強さです。");
  const QString split =
      u8("貴社の事業に惹かれました。 経験を生かせます。\n私の強みは粘り強さです。");
  rewriteScript = [joined](const BankCall& call) -> std::expected<ReplyOption, QString> {
    call.partial(option(joined, u8("中文")));
    return option(joined + u8("以上です。"));
  };
  InterviewRewriteRequest request =
      s.makeRewriteRequest(Kind::answer, u8("志望動機と強みは？"), {});
  // The parts are set by hand, in the order asked. The second one, 強み, shows up in the last
  // sentence.
  request.compoundParts = {u8("志望動機"), u8("強み")};
  s.startRewrite(request);
  runCalls();
  EXPECT_EQ(seen, QStringList({split, split + u8("以上です。")}));
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::ready());

  // The same text with a single part must keep its spaces, as there is no second answer to set
  // apart.
  request.compoundParts = {u8("強み")};
  seen.clear();
  s.startRewrite(request);
  runCalls();
  EXPECT_EQ(s.rewrite()->ja, joined + u8("以上です。")) << "only a pair of parts splits";
}

TEST_F(ReplyAssistCloudTest, ASecondRewriteDropsTheFirstsPartialAndFirstText) {
  ReplyAssistStore& s = open();
  QStringList& seen = watchRewrites();
  rewriteScript = [](const BankCall& call) -> std::expected<ReplyOption, QString> {
    call.partial(option(call.heard));
    return option(call.heard + u8("完"));
  };
  TraceCapture trace;
  s.startRewrite(s.makeRewriteRequest(Kind::answer, u8("一"), {}));
  s.startRewrite(s.makeRewriteRequest(Kind::answer, u8("二"), {}));
  // Both calls run, the first included, but its piece and its reply are dropped on the main
  // thread. That is why neither 一 nor 一完 is in the list below.
  runCalls();
  bankCalls[0].partial(option(u8("遅れた一")));
  scheduler.runPending();
  trace.finish();
  EXPECT_EQ(seen, QStringList({u8("二"), u8("二完")}));
  // The dropped rewrite must not leave marks either, or the timing would count an answer that was
  // never shown.
  EXPECT_EQ(trace.stage("answer.first_text").size(), 1);
  EXPECT_EQ(trace.stage("answer.done").size(), 1);
}

TEST_F(ReplyAssistCloudTest, CanRegenerateFollowsTheCard) {
  seedCompany(u8("A社"));
  // The card goes through its states one by one. With a bank hit the state of the rewrite decides;
  // without one it depends on the options on screen and the phase of the answer.
  ReplyAssistStore& s = open();
  EXPECT_FALSE(s.canRegenerateAnswer()) << "no question";

  s.chooseBankEntry(bankEntry("志望動機を教えてください"));
  EXPECT_TRUE(s.canRegenerateAnswer()) << "hit, no rewrite yet";
  rewriteScript = [](const BankCall&) -> std::expected<ReplyOption, QString> {
    return std::unexpected(u8("offline"));
  };
  s.regenerateAnswer();
  EXPECT_FALSE(s.canRegenerateAnswer()) << "hit, rewrite running";
  runCalls();
  EXPECT_TRUE(s.canRegenerateAnswer()) << "hit, rewrite failed";
  // Chooses the entry again and replaces the failing script, so this rewrite finishes.
  cardWithRewrite("できた");
  EXPECT_FALSE(s.canRegenerateAnswer()) << "hit, rewrite ready";

  s.reshowHistoryItem(AnsweredQuestion{.id = QUuid::createUuid(),
                                       .heard = u8("雑談？"),
                                       .question = std::nullopt,
                                       .answer = u8("天気の話"),
                                       .translation = {}});
  EXPECT_FALSE(s.canRegenerateAnswer()) << "no hit, options on screen";
  s.reshowHistoryItem(AnsweredQuestion{.id = QUuid::createUuid(),
                                       .heard = u8("雑談？"),
                                       .question = std::nullopt,
                                       .answer = {},
                                       .translation = {}});
  EXPECT_TRUE(s.canRegenerateAnswer()) << "no hit, nothing on screen";
  s.regenerateAnswer();  // the card kept no caption lines
  EXPECT_EQ(s.phase(), ReplyPhase::failed(UIText::noCaptionTextYet()));
  EXPECT_TRUE(s.canRegenerateAnswer()) << "no hit, failed";
}

TEST_F(ReplyAssistCloudTest, RegeneratingAnUnmatchedQuestionAsksWithItsLines) {
  ReplyAssistStore& s = openFollowing();
  // The question matches no bank entry, so the store has already asked the cloud by itself before
  // anything is regenerated.
  const QString question = u8("昨日の天気はどうでしたか？");
  say(line(question));
  ASSERT_EQ(s.interviewHeard(), question);
  ASSERT_FALSE(s.interviewHit().has_value());
  runCalls();
  ASSERT_EQ(cloudCalls.size(), 1);
  EXPECT_EQ(s.phase(), ReplyPhase::failed(u8("offline")));
  replyScript = [](const CloudCall&) -> std::expected<QList<ReplyOption>, QString> {
    return QList<ReplyOption>{option(u8("晴れでした"))};
  };
  // No lines are passed in. The card kept the ones it was heard with, so the second call carries
  // the same text as the first.
  s.regenerateAnswer();
  runCalls();
  ASSERT_EQ(cloudCalls.size(), 2);
  EXPECT_EQ(cloudCalls[1].text, question);
  EXPECT_EQ(cloudCalls[1].request->heard, question);
  EXPECT_EQ(s.shownAnswerText(), u8("晴れでした"));
  EXPECT_FALSE(s.canRegenerateAnswer());
}

TEST_F(ReplyAssistCloudTest, StoppingWhileADeepeningStreamsRestoresTheAnswerBeforeIt) {
  ReplyAssistStore& s = openFollowing();
  cardWithRewrite("元の答え");
  rewriteScript = [](const BankCall& call) -> std::expected<ReplyOption, QString> {
    call.partial(option(u8("深掘り途中")));
    return option(u8("深掘り完成"));
  };
  s.deepenAnswer();
  ASSERT_TRUE(s.isDeepeningInFlight());
  // The deepening call is still held at this point. Running only the main scheduler lets the store
  // handle the stop before that call sends anything.
  session.setRunning(false);
  scheduler.runPending();
  EXPECT_EQ(s.rewrite()->ja, u8("元の答え"));
  // The restored answer was a finished one, so the phase returns to ready rather than idle.
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::ready());
  EXPECT_FALSE(s.isDeepeningInFlight());
  // Only now does the held call run, sending both a piece and a full reply to a store that has
  // given up on it.
  runCalls();
  EXPECT_EQ(s.rewrite()->ja, u8("元の答え")) << "the cut-off deepening's replies are dropped";
}

TEST_F(ReplyAssistCloudTest, StoppingWhileAFirstRewriteStreamsLeavesTheBankAnswer) {
  ReplyAssistStore& s = openFollowing();
  rewriteScript = [](const BankCall&) -> std::expected<ReplyOption, QString> {
    return option(u8("遅れた答え"));
  };
  // Hearing the question is enough to start the rewrite, with no press of a button.
  say(line(u8("志望動機を教えてください。")));
  ASSERT_TRUE(s.interviewHit().has_value());
  ASSERT_EQ(s.rewritePhase(), ReplyPhase::thinking());
  session.setRunning(false);
  scheduler.runPending();
  EXPECT_FALSE(s.rewrite().has_value());
  // There was no earlier rewrite to restore, so the phase goes back to idle and the card is left
  // with its bank entry.
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::idle());
  runCalls();
  EXPECT_FALSE(s.rewrite().has_value());
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::idle());
}

// --- interview memory ---

TEST_F(ReplyAssistCloudTest, AMemoryRefreshOfAnOlderInterviewChangesNothing) {
  ReplyAssistStore& s = openFollowing();
  int calls = 0;
  s.setMemoryCall([&calls](const AIRequest& request) -> std::expected<QString, QString> {
    ++calls;
    EXPECT_EQ(request.task, AIRequest::Task::notes);
    // The spaces on both sides are there to be trimmed; the stored memory below has none.
    return u8("  面接の記憶  ");
  });
  // At 211 characters the turn is long enough to start a refresh once the two seconds below have
  // passed.
  const QString longTurn = QString(210, u'話') + u8("。");
  say(line(longTurn));
  advance(2);
  ASSERT_TRUE(s.memoryTracker().isUpdating);
  // Resets while the refresh is held. The call itself still runs, as the count shows, but its
  // result belongs to an interview that is over.
  s.reset();
  runCalls();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s.memoryTracker().memory.isEmpty());
  EXPECT_FALSE(s.memoryTracker().isUpdating) << "the fresh tracker is free for the next one";

  say(line(QString(220, u'語') + u8("。")));
  advance(2);
  ASSERT_TRUE(s.memoryTracker().isUpdating);
  runCalls();
  EXPECT_EQ(s.memoryTracker().memory, u8("面接の記憶"));
  // The dropped result isn't counted, so the first refresh of the new interview is number one.
  EXPECT_EQ(s.memoryTracker().updatesApplied, 1);
  EXPECT_TRUE(s.memoryTracker().pending.isEmpty());
}

}  // namespace
}  // namespace orvane
