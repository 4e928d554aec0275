/*
 * Runs BriefingService without a network: the fixture hands it a call that records the outgoing
 * request and time-out and answers from a scripted queue. A test pushes replies, waits for the
 * coroutine and then checks both what was sent and what was read from the reply. The limits are
 * checked with inputs just above or well above them, so that the kept part shows which end was
 * cut. The settings live in memory and the clock is fixed, which makes dates and defaults
 * predictable.
 */
#include "briefing/briefing_service.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QJsonDocument>
#include <QTimeZone>

#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "platform/net/transport_error.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The fixed "today" lies weeks after the talk's start, so a meeting date taken from the wrong
// source fails in whatever time zone the tests run.
const QDateTime kNow(QDate(2025, 4, 1), QTime(3, 0), QTimeZone::utc());
const QDateTime kStart(QDate(2025, 3, 5), QTime(5, 0), QTimeZone::utc());

struct Sent {
  AIRequest request;
  double timeout = 0;
};

// Records every request and answers with the next scripted reply at once.
class ServiceTest : public ::testing::Test {
 protected:
  // The service is built from `*defaults_`, so `defaults_` has to be declared before `service_`.
  // The lambda reaches `sent_` and `replies_`, which are constructed later; that works because it
  // runs at the first request, not during construction.
  ServiceTest()
      : defaults_(UserDefaults::inMemory()),
        service_(
            [this](AIRequest request, double timeout,
                   CancellationToken) -> QCoro::Task<std::expected<QString, AssistFailure>> {
              sent_.push_back({std::move(request), timeout});
              // With nothing scripted the call succeeds with an empty text, since front() on an
              // empty vector is undefined. The reply is copied here, before the erase below
              // destroys the element.
              auto reply = replies_.empty() ? std::expected<QString, AssistFailure>(QString())
                                            : replies_.front();
              if (!replies_.empty()) replies_.erase(replies_.begin());
              co_return reply;
            },
            *defaults_, [] { return kNow; }) {}

  static BriefingRecord record(const QString& transcript = u8("本日はありがとうございます。")) {
    BriefingRecord r;
    r.id = QUuid::createUuid();
    r.company = u8("ACME株式会社");
    r.position = u8("エンジニア");
    r.companyUrl = u" https://acme.example/ "_qs;
    for (int i = 0; i < 3; ++i)
      r.preparedQuestions.append({QUuid::createUuid(), u8("質問") + QString::number(i)});
    // An empty transcript gives a record without segments, which is how a test reaches the
    // fallback to today's date. White space alone still makes a segment.
    if (!transcript.isEmpty()) {
      r.segments.append({QUuid::createUuid(), kStart, kStart.addSecs(600), transcript, u"live"_qs});
    }
    return r;
  }

  static BriefingPersona persona() {
    BriefingPersona p;
    p.profile.identity = u8("留学生");
    // The surrounding spaces are there to show that the background is trimmed before it is joined.
    p.profile.background = u8("  情報工学専攻  ");
    p.glossary = u8("ACME → アクメ");
    return p;
  }

  std::unique_ptr<UserDefaults> defaults_;
  BriefingService service_;
  std::vector<Sent> sent_;
  std::vector<std::expected<QString, AssistFailure>> replies_;
};

TEST_F(ServiceTest, ElideKeepsTheLimitAndCutsBeyondIt) {
  const QString exact = QString(60000, u'あ');
  EXPECT_EQ(BriefingService::elide(u"  \n"_qs + exact + u"\n "_qs, 60000), exact);
  // One character over the limit: 24000 + 1 + 36000 = 60001. The head keeps 40 % of 60000 and the
  // tail 60 %, so exactly the middle character gives way to the marker.
  const QString longer = QString(24000, u'前') + u'中' + QString(36000, u'後');
  const QString elided = BriefingService::elide(longer, 60000);
  EXPECT_EQ(elided, QString(24000, u'前') + u8("\n……（中间省略）……\n") + QString(36000, u'後'));
  // Characters, not code units: a surrogate pair counts once and is never split.
  const QString emoji = QString::fromUtf8("😀");
  // Eleven emoji are 22 code units. With a limit of 10 characters the head keeps 4 and the tail 6;
  // counting code units would keep 2 and 3.
  EXPECT_EQ(BriefingService::elide(emoji.repeated(11), 10),
            emoji.repeated(4) + u8("\n……（中间省略）……\n") + emoji.repeated(6));
}

TEST_F(ServiceTest, BriefingContextLimits) {
  struct Case {
    const char* url;
    std::optional<QString> expected;
  };
  // The address is trimmed and sent as typed when it starts with https in any letter case. Plain
  // http, a missing scheme and an empty text leave the field unset, not empty.
  const Case cases[] = {
      {"  HTTPS://Acme.example/Path \n", u"HTTPS://Acme.example/Path"_qs},
      {"http://acme.example", std::nullopt},
      {"acme.example", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = record();
    r.companyUrl = u8(c.url);
    AIRequest request;
    service_.fillBriefingContext(request, r);
    EXPECT_EQ(request.companyUrl, c.expected) << c.url;
  }
  auto r = record({});
  r.company = QString(81, u'社');
  r.companyUrl = u"https://"_qs + QString(400, u'a');
  r.preparedQuestions.clear();
  // Of the 15 questions number 0 is empty and dropped before the count is limited. The 12 that
  // remain are therefore numbers 1 to 12, and the last one reads "12"; limiting first would end at
  // "11".
  for (int i = 0; i < 15; ++i)
    r.preparedQuestions.append({QUuid::createUuid(), QString::number(i)});
  r.preparedQuestions[0].text = QString();
  r.preparedQuestions[1].text = u"   "_qs;
  r.preparedQuestions[2].text = QString(201, u'問');
  AIRequest request;
  service_.fillBriefingContext(request, r);
  EXPECT_EQ(request.company, QString(80, u'社'));
  EXPECT_EQ(request.companyUrl->size(), 300);
  ASSERT_TRUE(request.preparedQuestions);
  ASSERT_EQ(request.preparedQuestions->size(), 12);
  EXPECT_EQ(request.preparedQuestions->at(0), u"   "_qs)
      << "an empty question is dropped, spaces kept";
  EXPECT_EQ(request.preparedQuestions->at(1), QString(200, u'問'));
  EXPECT_EQ(request.preparedQuestions->last(), u"12"_qs);
  // Both sides convert to local time, so the expectation follows the time zone of the machine.
  EXPECT_EQ(request.meetingDate, kNow.toLocalTime().toString(u"yyyy-MM-dd"_qs))
      << "no segments: today";
}

TEST_F(ServiceTest, MinutesRequestAndReply) {
  // White space is refused before the call is made, which the empty `sent_` proves.
  auto empty = record(u"  \n "_qs);
  const auto none =
      QCoro::waitFor(service_.generateMinutes(empty, BriefingTier::standard, persona(), {}));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), BriefingError::emptyTranscript());
  EXPECT_TRUE(sent_.empty());

  // The reply wraps its JSON in a code fence and leaves the company empty; the summary must still
  // be read, and the record's company and position fill the gaps.
  replies_.push_back(u8("```json\n{\"summary\": \"要約\", \"company\": \"\"}\n```"));
  const auto minutes = QCoro::waitFor(
      service_.generateMinutes(record(), BriefingTier::standard, persona(), u8("会社の背景")));
  ASSERT_TRUE(minutes) << minutes.error().localizedDescription().toStdString();
  EXPECT_EQ(minutes->summary, u8("要約"));
  EXPECT_EQ(minutes->company, u8("ACME株式会社"));
  EXPECT_EQ(minutes->position, u8("エンジニア"));
  ASSERT_EQ(sent_.size(), 1u);
  const AIRequest& request = sent_[0].request;
  EXPECT_EQ(request.task, AIRequest::Task::briefingMinutes);
  EXPECT_EQ(sent_[0].timeout, 150);
  EXPECT_EQ(request.briefingTranscript, u8("本日はありがとうございます。"));
  EXPECT_EQ(request.glossary, u8("ACME → アクメ"));
  EXPECT_EQ(request.meetingDate, kStart.toLocalTime().toString(u"yyyy-MM-dd"_qs));
  ASSERT_TRUE(request.profile);
  // The trimmed persona background and the extra one are joined by a blank line. The language and
  // level below are the defaults, as no setting was written.
  EXPECT_EQ(request.profile->background, u8("情報工学専攻\n\n会社の背景"));
  EXPECT_EQ(request.profile->gistLanguage, u8("简体中文"));
  EXPECT_EQ(request.profile->jlpt, u"N2"_qs);
  EXPECT_FALSE(request.newTranscript);
  EXPECT_FALSE(request.drafts);

  // An empty object is a readable reply, unlike text without JSON.
  replies_.push_back(u"{}"_qs);
  ASSERT_TRUE(
      QCoro::waitFor(service_.generateMinutes(record(), BriefingTier::deep, persona(), {})));
  EXPECT_EQ(sent_[1].request.task, AIRequest::Task::briefingDeep);
  EXPECT_EQ(sent_[1].timeout, 240);
  // The separator stays even when the extra background is empty. The opposite case, an empty
  // persona background, gets no separator, as TheSettingsSteerTheProfile checks.
  EXPECT_EQ(sent_[1].request.profile->background, u8("情報工学専攻\n\n"));
}

TEST_F(ServiceTest, TheSettingsSteerTheProfile) {
  defaults_->set(QString::fromLatin1(kJapaneseLevelKey), u"N4"_qs);
  defaults_->set(QString::fromLatin1(AIRequest::Profile::kGistLanguageKey), u"English"_qs);
  auto p = persona();
  p.profile.background = {};
  const auto profile = service_.requestProfile(p, u8("背景"));
  EXPECT_EQ(profile.jlpt, u"N4"_qs);
  EXPECT_EQ(profile.gistLanguage, u"English"_qs);
  EXPECT_EQ(profile.background, u8("背景"));
}

TEST_F(ServiceTest, LiveStateLimits) {
  QString points;
  // Twenty points exceed the display limit of 15. The record has three questions, so the valid
  // indexes are 0 to 2: -1 and 3 are dropped from `asked`, 3 from `answered`, and the third
  // suggestion is cut.
  for (int i = 0; i < 20; ++i)
    points += (i ? u","_qs : QString()) + u"\"p"_qs + QString::number(i) + u'"';
  replies_.push_back(u"{\"points\": ["_qs + points +
                     u"], \"asked\": [-1, 0, 2, 3], \"answered\": [{\"i\": 1, \"quote\": \"q\"}, "
                     u"{\"i\": 3, \"quote\": \"x\"}], \"suggestions\": [{\"ja\": \"a\"}, {\"ja\": "
                     u"\"b\"}, {\"ja\": \"c\"}]}"_qs);
  BriefingLiveState previous;
  // The previous state alone is longer than the 3000 characters allowed for it, so the request
  // must carry a shortened form.
  previous.points = {QString(4000, u'点')};
  // Of 8100 characters the last 8000 are sent: new speech counts more than old, so the cut falls
  // on the 100 at the front.
  const QString newText = QString(100, u'旧') + QString(8000, u'新');
  const auto state = QCoro::waitFor(service_.liveState(record(), previous, newText, persona()));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->points.size(), 15);
  EXPECT_EQ(state->asked, (QList<qint64>{0, 2}));
  ASSERT_EQ(state->answered.size(), 1);
  EXPECT_EQ(state->answered[0].i, 1);
  EXPECT_EQ(state->suggestions.size(), 2);
  const AIRequest& request = sent_.at(0).request;
  EXPECT_EQ(sent_[0].timeout, 40);
  EXPECT_EQ(request.task, AIRequest::Task::briefingLive);
  EXPECT_EQ(request.newTranscript, QString(8000, u'新'));
  EXPECT_EQ(text::graphemeCount(*request.briefingState), 3000);
  EXPECT_FALSE(request.profile);
  EXPECT_FALSE(request.briefingTranscript);

  replies_.push_back(u"no json"_qs);
  const auto bad = QCoro::waitFor(service_.liveState(record(), {}, u"x"_qs, persona()));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), BriefingError::badOutput(u8("实时要点")));
}

TEST_F(ServiceTest, QuickAndDeepRewrite) {
  BriefingMinutes minutes;
  minutes.summary = u8("要約");
  minutes.idealPerson.notFit = {u8("受け身")};
  minutes.cards = {{u"t"_qs, u"b"_qs, u"g"_qs}};
  // The research and the cards are filled here so that the checks at the end can show them left
  // out of the minutes that are sent.
  minutes.research = BriefingMinutes::Research{.items = {}, .notFound = {u"x"_qs}};
  std::vector<AIRequest::Draft> sources;
  // Eight drafts of 1600 characters exceed both limits: six are sent, cut to 1500 characters. The
  // empty one at index 1 keeps its place and counts towards the six.
  for (int i = 0; i < 8; ++i)
    sources.push_back({u"k"_qs + QString::number(i), QString(1600, u'文')});
  sources[1].text = QString();
  const BriefingService::RewriteContext context{.companyNotes = u8("  メモ  "),
                                                .interviewMemory = QString(1600, u'憶')};
  const QString reply = u8("{\"items\": [{\"kind\": \"志望動機\", \"suggestion\": \"新しい案\"}]}");

  // The same input goes out once per effort, so `sent_[0]` is the quick request and `sent_[1]` the
  // deep one. They differ in time-out, effort and the company notes and memory, which go with the
  // deep request alone.
  for (const auto effort : {RewriteEffort::quick, RewriteEffort::deep}) {
    replies_.push_back(reply);
    const auto draft = QCoro::waitFor(service_.rewriteDraft(record(), minutes, u8("ACME"), sources,
                                                            persona(), {}, effort, context));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->company, u8("ACME"));
    EXPECT_EQ(draft->updatedAt, kNow);
    ASSERT_EQ(draft->items.size(), 1);
  }
  const AIRequest& quick = sent_.at(0).request;
  const AIRequest& deep = sent_.at(1).request;
  EXPECT_EQ(sent_[0].timeout, 120);
  EXPECT_EQ(sent_[1].timeout, 240);
  EXPECT_EQ(quick.effort, u"mid"_qs);
  EXPECT_EQ(deep.effort, u"max"_qs);
  EXPECT_FALSE(quick.companyNotes);
  EXPECT_FALSE(quick.interviewMemory);
  EXPECT_EQ(deep.companyNotes, u8("メモ"));
  EXPECT_EQ(deep.interviewMemory, QString(1500, u'憶'));
  EXPECT_EQ(quick.task, AIRequest::Task::briefingRewrite);
  EXPECT_EQ(quick.company, u8("ACME"));
  ASSERT_TRUE(quick.drafts);
  ASSERT_EQ(quick.drafts->size(), 6u);
  EXPECT_EQ(quick.drafts->at(0).text, QString(1500, u'文'));
  EXPECT_EQ(quick.drafts->at(1).text, QString());
  const QJsonObject sentMinutes = QJsonDocument::fromJson(quick.briefingMinutes->toUtf8()).object();
  EXPECT_EQ(sentMinutes.value(u"summary"_qs).toString(), u8("要約"));
  EXPECT_TRUE(sentMinutes.value(u"ideal_person"_qs).toObject().contains(u"not_fit"_qs));
  EXPECT_FALSE(sentMinutes.contains(u"research"_qs));
  EXPECT_TRUE(sentMinutes.value(u"cards"_qs).toArray().isEmpty());
}

TEST_F(ServiceTest, ANonJsonRewriteReplyUnderTraditionalChinese) {
  test::UiLanguage language("zh_TW");
  replies_.push_back(u"sorry"_qs);
  const auto draft = QCoro::waitFor(
      service_.rewriteDraft(record(), {}, u8("ACME"), {}, persona(), {}, RewriteEffort::quick, {}));
  ASSERT_FALSE(draft);
  // The error holds the Simplified label whatever the interface language is; the translation
  // appears in localizedDescription().
  EXPECT_EQ(draft.error(), BriefingError::badOutput(u8("改稿建议")));
  EXPECT_EQ(draft.error().localizedDescription(), u8("雲端返回的改稿建議格式無法識別。"));
  EXPECT_EQ(BriefingError::emptyTranscript().localizedDescription(),
            u8("這場說明會還沒有轉錄內容。"));
}

TEST_F(ServiceTest, CallFailuresPassThrough) {
  // A transport time-out has to stay recognisable as one after it is wrapped in a BriefingError,
  // and its message must not change on the way.
  const AssistFailure timeout(CloudFailure(
      platform::TransportError{.kind = platform::TransportError::Kind::timedOut, .detail = {}}));
  replies_.push_back(std::unexpected(timeout));
  const auto minutes =
      QCoro::waitFor(service_.generateMinutes(record(), BriefingTier::standard, persona(), {}));
  ASSERT_FALSE(minutes);
  EXPECT_TRUE(minutes.error().isTimeout());
  EXPECT_EQ(minutes.error().localizedDescription(), timeout.localizedDescription());
}

}  // namespace
}  // namespace orvane
