// One scripted interview through the reply assistant with its default AI calls: the real model
// router against the loopback fake cloud, which streams every answer. Virtual time drives the
// store; waits for the network pump events.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/latency_trace.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/cloud_router_test_fixture.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/interview_trace.h"
#include "interview/reply/reply_assist_store.h"
#include "model/answer_template.h"
#include "model/data_layout.h"
#include "support/event_pump.h"
#include "support/fake_reading_service.h"
#include "support/fake_reply_session.h"
#include "support/log_capture.h"
#include "support/qt_printing.h"
#include "support/stdout_capture.h"

namespace orvane {

// A phase reads as its kind and message in a failure.
static void PrintTo(const ReplyPhase& phase, std::ostream* os) {
  static const char* const kinds[] = {"idle", "thinking", "ready", "failed"};
  *os << kinds[int(phase.kind())];
  if (!phase.message().isEmpty()) *os << " (" << phase.message().toStdString() << ')';
}

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
// Compared as UTF-8, so that a difference reads as text.
std::string str(const QString& text) { return text.toStdString(); }

// Local time is Japan's and the locale American English while a test runs.
class FixedZoneAndLocale {
 public:
  FixedZoneAndLocale() : hadZone_(qEnvironmentVariableIsSet("TZ")), oldZone_(qgetenv("TZ")) {
    qputenv("TZ", "JST-9");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  ~FixedZoneAndLocale() {
    if (hadZone_) {
      qputenv("TZ", oldZone_);
    } else {
      qunsetenv("TZ");
    }
    QLocale::setDefault(oldLocale_);
  }
  FixedZoneAndLocale(const FixedZoneAndLocale&) = delete;
  FixedZoneAndLocale& operator=(const FixedZoneAndLocale&) = delete;

 private:
  bool hadZone_;
  QByteArray oldZone_;
  QLocale oldLocale_;
};

// The interview and latency traces written while alive, split into their lines.
class TraceCapture {
 public:
  TraceCapture() {
    latency_trace::setEnabledForTesting(true);
    interview_trace::setEnabledForTesting(true);
  }
  ~TraceCapture() { finish(); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  // Ends the capture. The interview lines without their prefix and clock; the latency marks as
  // "stage id".
  void finish() {
    if (finished_) return;
    finished_ = true;
    const QByteArray out = capture_.finish();
    latency_trace::setEnabledForTesting(false);
    interview_trace::setEnabledForTesting(false);
    for (const QByteArray& raw : out.split('\n')) {
      const QString text = QString::fromUtf8(raw);
      if (!raw.startsWith("ORVANE_")) {
        // The test's own failures, written while standard output was captured.
        std::fwrite(raw.constData(), 1, size_t(raw.size()), stdout);
        std::fputc('\n', stdout);
      } else if (text.startsWith(QStringLiteral("ORVANE_INTERVIEW "))) {
        interview.append(text.section(u' ', 2));
      } else if (text.startsWith(QStringLiteral("ORVANE_LATENCY "))) {
        const QJsonObject mark =
            QJsonDocument::fromJson(raw.mid(int(qstrlen("ORVANE_LATENCY ")))).object();
        latency.append(
            (mark.value("stage").toString() + u' ' + mark.value("id").toString()).trimmed());
      }
    }
  }

  QStringList interview;
  QStringList latency;

 private:
  test::StdoutCapture capture_;
  bool finished_ = false;
};

// Every AI request goes to "v1/ai/stream"; the replies are scripted per task and used up in
// order. A task without a script left gets a plain short text.
class TaskReplies {
 public:
  void add(const QString& task, test::ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    replies_[task].append(std::move(reply));
  }

  // The task of the body; the meeting jobs by their prompts, whatever carries them.
  static QString kindOf(const test::RecordedRequest& request) {
    const QString body = QString::fromUtf8(request.body);
    if (body.contains(u8("本次会议逐字记录"))) return u8("minutes");
    if (body.contains(u8("从会议纪要里提取待办事项"))) return u8("todos");
    if (body.contains(u8("你在维护一个项目档案"))) return u8("archive");
    return request.jsonBody().value("task").toString();
  }

  test::ScriptedReply next(const test::RecordedRequest& request) {
    const QString task = kindOf(request);
    std::lock_guard lock(mutex_);
    QList<test::ScriptedReply>& queue = replies_[task];
    if (queue.isEmpty()) return stream({u8("（メモ）")});
    return queue.takeFirst();
  }

  // The reply streamed as these text pieces, then the end of the stream.
  static test::ScriptedReply stream(const QStringList& pieces, bool closed = true) {
    return test::ScriptedReply::eventStream(events(pieces, closed));
  }
  static QList<QByteArray> events(const QStringList& pieces, bool closed) {
    QList<QByteArray> events;
    for (const QString& piece : pieces) {
      const QJsonObject delta{{QStringLiteral("delta"), piece}};
      events.append("data: " + QJsonDocument(delta).toJson(QJsonDocument::Compact) + "\n\n");
    }
    if (closed) events.append("data: {\"done\":true}\n\n");
    return events;
  }
  // Streams `first`, then holds the stream open until the stalls are released, then sends
  // `late` (without closing the stream when `closed` is false).
  static test::ScriptedReply held(const QStringList& first, const QStringList& late, bool closed) {
    test::ScriptedReply reply = stream(first, false);
    reply.stallAfterPieces = true;
    reply.piecesAfterStall = events(late, closed);
    return reply;
  }

 private:
  std::mutex mutex_;
  std::map<QString, QList<test::ScriptedReply>> replies_;
};

// The meeting jobs ask the own cloud without a request body, which it does not serve yet; this
// stands in for a service that does, answering each job by its system prompt. A held job blocks
// its thread until released.
class MeetingService {
 public:
  struct Request {
    QString system;
    QString user;
    double timeout = 0;
  };

  static QString kindOf(const QString& system) {
    if (system == ReplyAssistStore::todoPrompt()) return u8("todos");
    if (system == ReplyAssistStore::archivePrompt()) return u8("archive");
    return u8("minutes");
  }

  ReplyAssistStore::MeetingCall call() {
    return [this](const QString& system, const QString& user,
                  double timeout) -> std::expected<QString, QString> {
      const QString kind = kindOf(system);
      std::unique_lock lock(mutex_);
      requests_[kind].append({system, user, timeout});
      if (held_.contains(kind)) {
        held_.remove(kind);
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
      }
      QList<QString>& queue = replies_[kind];
      const QString reply = queue.isEmpty() ? u8("（メモ）") : queue.takeFirst();
      test::wakeMainThread();
      return reply;
    };
  }

  void add(const QString& kind, const QString& reply) {
    std::lock_guard lock(mutex_);
    replies_[kind].append(reply);
  }
  // The next job of `kind` waits until release().
  void holdNext(const QString& kind) {
    std::lock_guard lock(mutex_);
    held_.insert(kind);
    released_ = false;
  }
  bool isHolding(const QString& kind) {
    std::lock_guard lock(mutex_);
    return !held_.contains(kind) && !released_ && requests_[kind].size() > 0;
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  QList<Request> requests(const QString& kind) {
    std::lock_guard lock(mutex_);
    return requests_[kind];
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<QString, QList<QString>> replies_;
  std::map<QString, QList<Request>> requests_;
  QSet<QString> held_;
  bool released_ = true;
};

class ReplyAssistInterviewTest : public test::CloudRouterTest {
 protected:
  static constexpr const char* kCompanyBank =
      "# A社 题库\n\n## 公司速查卡\n\n- 本社は東京\n- 主力は物流システム\n\n"
      "## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n> A社の技術で人の役に立ちたいからです。\n\n"
      "**Q2. あなたの強みは何ですか**\n> 粘り強さです。\n\n"
      "**Q3. 学生時代に力を入れたことは何ですか**\n> 物流のデータ分析に取り組みました。\n\n";
  static constexpr const char* kProject = "A社選考";

  void SetUp() override {
    test::CloudRouterTest::SetUp();
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), path(u8("data")));
    defaults->set(QString::fromLatin1(ReplyAssistStore::kInterviewCompanyKey), u8("A社"));
    defaults->set(QString::fromLatin1(ReplyAssistStore::kCurrentProjectKey), u8(kProject));
    defaults->set(QString::fromLatin1(kAnswerTemplateKey), toRaw(AnswerTemplate::firstHR));
    writeFile(u8("data/InterviewBank/题库/A社.md"), QByteArray(kCompanyBank));
    writeProject(MeetingProject{u8(kProject), MeetingKind::interview});
    writeProject(MeetingProject{u8("B社商談"), MeetingKind::client});

    AssistProfile persona = AssistProfile::jobInterviewPreset();
    persona.name = u8("A社用");
    persona.identity = u8("東京の大学院生");
    persona.asrGlossary = {{u8("A社"), {u8("エーシャ")}}, {u8("物流"), {u8("ぶつりゅ")}}};
    profiles.addProfile(persona);
    profiles.bindCompany(u8("A社"), profiles.library().profiles.last().id);

    // The request is recorded by now: a wait for it may look again.
    // The server's threads may outlive the fixture's members: they hold the script themselves.
    server.respond("POST", "/v1/ai/stream",
                   [script = replies](const test::RecordedRequest& request) {
                     test::wakeMainThread();
                     return script->next(request);
                   });
  }

  void TearDown() override {
    // Held streams end so that the calls waiting on them return before the store goes.
    server.releaseStalls();
    meetings->release();
    if (store) store->followSession(nullptr);
    store.reset();
    aiPool.reset();
    test::CloudRouterTest::TearDown();
  }

  // Made outside the application; the later one is listed first.
  void writeProject(const MeetingProject& project) {
    writeFile(u8("meetings/") + project.name + u8("/") +
                  QString::fromLatin1(MeetingProject::kDescriptionFileName),
              QJsonDocument(project.toJson()).toJson());
    const QDateTime stamp = kMeetingStart.addDays(-30 + int(++projectsWritten));
    const timespec times[2] = {{stamp.toSecsSinceEpoch(), 0}, {stamp.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path(u8("meetings/") + project.name)), times, 0),
        0);
  }

  // The store in A社's interview, following a running session, its data loaded.
  ReplyAssistStore& start() {
    aiPool = std::make_unique<BackgroundPool>(aiThreads);
    store = std::make_unique<ReplyAssistStore>(
        ReplyAssistStore::Dependencies{.scheduler = scheduler,
                                       .defaults = *defaults,
                                       .profiles = profiles,
                                       .readings = readings,
                                       .router = router.get(),
                                       .missedQuestions = &missed,
                                       .aiPool = aiPool.get(),
                                       .loadPool = &pool,
                                       .meetingsFolder = path(u8("meetings"))});
    scheduler.runPending();
    store->followSession(&session);
    session.setRunning(true);
    scheduler.runPending();
    return *store;
  }

  // A line of the other party (or of `speaker`) created `second` seconds after 10:00 JST.
  CaptionLine line(const char* text, int second, Speaker speaker = Speaker::other,
                   const char* translation = "") const {
    CaptionLine caption;
    caption.id = QUuid::createUuid();
    caption.sourceText = u8(text);
    caption.translatedText = u8(translation);
    caption.isFinal = true;
    caption.speaker = speaker;
    caption.createdAt = kMeetingStart.addSecs(second);
    return caption;
  }

  void say(const CaptionLine& caption) {
    QList<CaptionLine> lines = session.lines();
    lines.append(caption);
    session.setLines(lines);
    scheduler.runPending();
  }

  void advance(double seconds) { scheduler.advance(secondsToDuration(seconds)); }

  // Serves the router's main-thread work and the deliveries of the AI calls until `ready`.
  template <class Ready>
  bool pumpUntil(Ready ready) {
    return test::pumpEventsUntil(
        [&] {
          bridge->serveWhile([] { return false; }, scheduler);
          return ready();
        },
        std::chrono::seconds(20), &scheduler);
  }
  // Runs the main-thread work already queued, waiting for nothing.
  void drainEvents() {
    for (int round = 0; round < 10; ++round) {
      QCoreApplication::processEvents();
      scheduler.runPending();
    }
  }

  // Four lines of the interview at 10:00 JST, two of them translated; then the stop.
  void sayFourLinesAndStop() {
    say(line("志望動機を教えてください。", 0, Speaker::other, "请告诉我你的应聘动机。"));
    say(line("御社の物流システムに惹かれました。", 5, Speaker::me, "被贵公司的物流系统吸引了。"));
    say(line("ありがとうございます。", 20, Speaker::other));
    say(line("よろしくお願いします。", 25, Speaker::unknown));
    advance(ReplyAssistStore::kTurnEndDelay + 1);
    ASSERT_EQ(store->recordedLines().size(), 4);
    session.setRunning(false);
    scheduler.runPending();
  }

  // With one AI thread: once this delivers, every call dispatched before it has delivered.
  bool waitForEarlierCalls() {
    auto done = std::make_shared<bool>(false);
    aiPool->dispatch([] {}, [done] { *done = true; });
    return pumpUntil([done] { return *done; });
  }

  std::vector<test::RecordedRequest> requestsOf(const QString& task) const {
    std::vector<test::RecordedRequest> found;
    for (const test::RecordedRequest& request : server.requests("/v1/ai/stream")) {
      if (TaskReplies::kindOf(request) == task) found.push_back(request);
    }
    return found;
  }
  QJsonObject lastBodyOf(const QString& task) const {
    const auto found = requestsOf(task);
    return found.empty() ? QJsonObject() : found.back().jsonBody();
  }
  bool hasRequests(const QString& task, size_t count) const {
    return requestsOf(task).size() >= count;
  }

  static bool settled(const ReplyPhase& phase) {
    return phase.kind() == ReplyPhase::Kind::ready || phase.kind() == ReplyPhase::Kind::failed;
  }

  static QStringList texts(const QList<ReplyOption>& options) {
    QStringList out;
    for (const ReplyOption& option : options) out.append(option.ja);
    return out;
  }

  const QDateTime kMeetingStart{QDate(2026, 5, 6), QTime(10, 0, 0), QTimeZone("Asia/Tokyo")};
  FixedZoneAndLocale zoneAndLocale;
  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  env::ScopedOverride noMeetingsFolder{"ORVANE_MEETINGS_DIR", std::nullopt};
  std::shared_ptr<TaskReplies> replies = std::make_shared<TaskReplies>();
  std::shared_ptr<MeetingService> meetings = std::make_shared<MeetingService>();
  AssistProfileStore profiles{path(u8("data/assist-profiles.json")), scheduler};
  int projectsWritten = 0;
  MissedQuestionStore missed{path(u8("data/interview-missed.json")), scheduler};
  test::FakeReadingService readings;
  // The AI calls block real threads; their results come back through the event loop. With one
  // thread they run one after the other.
  int aiThreads = 4;
  std::unique_ptr<BackgroundPool> aiPool;
  test::FakeReplySession session;
  std::unique_ptr<ReplyAssistStore> store;
};

// Steps 1 to 4: a bank answer rewritten and deepened, an unmatched question answered with
// streamed options, and a newer question that drops the older answer's late text.
TEST_F(ReplyAssistInterviewTest, AnInterviewIsAnsweredFromTheBankAndFromTheCloud) {
  test::LogCapture logs;
  TraceCapture traces;
  ReplyAssistStore& s = start();
  ASSERT_TRUE(s.currentProject().has_value());
  EXPECT_EQ(s.currentProject()->name, u8(kProject));

  // 1. A bank question: the card shows A社's entry, the rewrite streams onto it.
  const QString rewritten =
      u8("A社の物流システムで多くの人の暮らしを支えたいと考え、志望しました。");
  const QString rewrittenZh = u8("想用A社的物流系统支撑更多人的生活，所以应聘。");
  replies->add(u8("rewrite"),
               TaskReplies::stream({u8("A社の物流システムで"),
                                    u8("多くの人の暮らしを支えたいと考え、志望しました。"),
                                    u8("\n中文："), rewrittenZh}));
  QStringList rewrites;
  QObject::connect(&s, &ReplyAssistStore::rewriteChanged, &s, [&] {
    if (s.rewrite()) rewrites.append(s.rewrite()->ja);
  });
  say(line("志望動機を教えてください。", 0));
  ASSERT_TRUE(s.interviewHit().has_value());
  EXPECT_EQ(s.interviewHit()->entry.source, u8("A社"));
  EXPECT_EQ(s.interviewHit()->entry.question, u8("志望動機を教えてください"));
  EXPECT_EQ(s.interviewHeard(), u8("志望動機を教えてください。"));
  ASSERT_TRUE(pumpUntil([&] { return settled(s.rewritePhase()); }));
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::ready()) << s.rewritePhase().message().toStdString();
  ASSERT_TRUE(s.rewrite().has_value());
  EXPECT_EQ(s.rewrite()->ja, rewritten);
  EXPECT_EQ(s.rewrite()->zh, rewrittenZh);
  EXPECT_EQ(s.rewrite()->provider, AssistProvider::orvaneCloud);
  ASSERT_GE(rewrites.size(), 2) << "the card grows with the stream";
  EXPECT_EQ(rewrites.first(), u8("A社の物流システムで"));
  EXPECT_EQ(rewrites.last(), rewritten);
  for (qsizetype i = 1; i < rewrites.size(); ++i) {
    EXPECT_TRUE(rewrites[i].startsWith(rewrites[i - 1])) << rewrites[i].toStdString();
  }

  ASSERT_EQ(requestsOf(u8("rewrite")).size(), 1u);
  const QJsonObject rewriteBody = lastBodyOf(u8("rewrite"));
  EXPECT_EQ(rewriteBody.value("heard").toString(), u8("志望動機を教えてください。"));
  EXPECT_EQ(rewriteBody.value("bank_question").toString(), u8("志望動機を教えてください"));
  EXPECT_EQ(rewriteBody.value("bank_answer").toString(),
            u8("A社の技術で人の役に立ちたいからです。"));
  EXPECT_EQ(rewriteBody.value("template").toString(), u8("first_hr"));
  EXPECT_TRUE(rewriteBody.value("company_notes").toString().contains(u8("本社は東京")));
  const QString glossary = rewriteBody.value("glossary").toString();
  EXPECT_TRUE(glossary.startsWith(u8("- A社（今回の応募先。"))) << glossary.toStdString();
  EXPECT_TRUE(glossary.contains(u8("- 物流（誤認識の例：ぶつりゅ）"))) << glossary.toStdString();
  const QJsonObject profile = rewriteBody.value("profile").toObject();
  EXPECT_EQ(profile.value("identity").toString(), u8("東京の大学院生"));
  EXPECT_FALSE(rewriteBody.contains("company")) << "the company travels in the glossary";
  EXPECT_EQ(rewriteBody.value("session").toString().size(), 36);

  // 2. A concrete follow-up after the hold deepens the rewritten answer.
  advance(ReplyAssistStore::kDefaultQuestionHold);
  const QString deepened =
      u8("A社の物流システムで、配送の遅れを三割減らした経験を生かしたいです。");
  replies->add(u8("deepen"),
               TaskReplies::stream({u8("A社の物流システムで、"),
                                    u8("配送の遅れを三割減らした経験を生かしたいです。"),
                                    u8("\n中文：想用减少三成配送延误的经验。")}));
  say(line("具体的には？", 14));
  ASSERT_TRUE(s.interviewHit().has_value());
  ASSERT_TRUE(s.interviewHit()->followUp.has_value());
  EXPECT_EQ(s.interviewHit()->followUp->kind, InterviewFollowUp::Kind::concrete);
  ASSERT_TRUE(pumpUntil([&] { return settled(s.rewritePhase()); }));
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::ready()) << s.rewritePhase().message().toStdString();
  ASSERT_EQ(requestsOf(u8("deepen")).size(), 1u);
  const QJsonObject deepenBody = lastBodyOf(u8("deepen"));
  EXPECT_EQ(deepenBody.value("current_answer").toString(), rewritten);
  EXPECT_EQ(deepenBody.value("bank_question").toString(),
            u8("（追问）上一题：志望動機を教えてください"));
  ASSERT_TRUE(s.rewrite().has_value());
  EXPECT_EQ(s.rewrite()->ja, deepened);
  ASSERT_FALSE(s.interviewHistory().isEmpty());
  EXPECT_EQ(s.interviewHistory().first().answer, rewritten) << "the first card was archived";

  // The user deepens once more; the service fails while an unmatched question waits.
  advance(ReplyAssistStore::kTurnEndDelay);
  test::ScriptedReply failing = test::ScriptedReply::json(500, R"({"error":"overloaded"})");
  failing.stallBeforeReply = true;
  replies->add(u8("deepen"), failing);
  s.deepenAnswer();
  EXPECT_EQ(s.rewritePhase(), ReplyPhase::thinking());
  EXPECT_EQ(s.rewrite()->ja, deepened) << "the answer stays until new text arrives";
  ASSERT_TRUE(server.waitForStall());
  const QString weather = u8("昨日の天気はどうでしたか？");
  say(line("昨日の天気はどうでしたか？", 30));
  ASSERT_TRUE(s.queuedQuestion().has_value());
  EXPECT_EQ(s.queuedQuestion()->heard, weather);
  advance(ReplyAssistStore::kDefaultQuestionHold + 1);
  EXPECT_TRUE(s.queuedQuestion().has_value()) << "a running deepening holds the card";
  server.releaseStalls();
  ASSERT_TRUE(pumpUntil([&] { return settled(s.rewritePhase()); }));
  EXPECT_EQ(s.rewritePhase().kind(), ReplyPhase::Kind::failed);
  EXPECT_FALSE(s.rewritePhase().message().isEmpty());
  ASSERT_TRUE(s.rewrite().has_value());
  EXPECT_EQ(s.rewrite()->ja, deepened) << "the failed deepening puts the earlier answer back";
  EXPECT_FALSE(s.isDeepeningInFlight());

  // 3. The queued question gets a full hold from the failure, then the cloud's directions.
  const QString first = u8("晴れていて、散歩にちょうどいい天気でした。");
  const QStringList directions = {
      u8(R"([{"ja":"晴れていて、)"),
      u8(R"(散歩にちょうどいい天気でした。","zh":"天气晴朗，适合散步。","why":"如实回答"},)"),
      u8(R"({"ja":"少し寒かったですが、)"),
      u8(R"(気持ちのいい一日でした。","zh":"有点冷，但是很舒服的一天。"},)"),
      u8(R"({"ja":"雨でしたので、家で本を読みました。","zh":"下雨了，在家看书。"}])"),
  };
  replies->add(u8("directions"), TaskReplies::stream(directions));
  QList<QList<ReplyOption>> shown;
  QObject::connect(&s, &ReplyAssistStore::optionsChanged, &s, [&] { shown.append(s.options()); });
  advance(ReplyAssistStore::kDefaultQuestionHold - 0.5);
  EXPECT_TRUE(s.queuedQuestion().has_value());
  advance(0.5);
  EXPECT_FALSE(s.queuedQuestion().has_value());
  EXPECT_EQ(s.interviewHeard(), weather);
  EXPECT_FALSE(s.interviewHit().has_value());
  ASSERT_TRUE(pumpUntil([&] { return settled(s.phase()); }));
  EXPECT_EQ(s.phase(), ReplyPhase::ready()) << s.phase().message().toStdString();
  ASSERT_EQ(s.options().size(), 3);
  EXPECT_EQ(texts(s.options()),
            (QStringList{first, u8("少し寒かったですが、気持ちのいい一日でした。"),
                         u8("雨でしたので、家で本を読みました。")}));
  EXPECT_EQ(s.options()[0].zh, u8("天气晴朗，适合散步。"));
  EXPECT_EQ(s.options()[0].why, u8("如实回答"));
  ASSERT_GE(shown.size(), 2);
  const QList<ReplyOption>& firstShown = shown.first().isEmpty() ? shown[1] : shown.first();
  ASSERT_FALSE(firstShown.isEmpty());
  EXPECT_EQ(firstShown[0].ja, u8("晴れていて、")) << "the partial ja shows at once";
  EXPECT_TRUE(firstShown[0].zh.isEmpty());
  for (const QList<ReplyOption>& options : shown) {
    if (!options.isEmpty()) {
      EXPECT_EQ(options[0].id, s.options()[0].id) << "ids stay stable";
    }
  }
  const QJsonObject directionsBody = lastBodyOf(u8("directions"));
  EXPECT_EQ(directionsBody.value("heard").toString(), weather);
  EXPECT_FALSE(directionsBody.contains("template"));
  EXPECT_EQ(directionsBody.value("profile").toObject().value("identity").toString(),
            u8("東京の大学院生"));
  ASSERT_EQ(missed.items().size(), 1);
  EXPECT_EQ(missed.items().first().question, weather);

  // 4. A second unmatched question streams and is held open; a third waits out the hold and
  // replaces it: the older request is cancelled and its late text never shows.
  server.armStalls();
  const QString station = u8("駅から会社まで何分かかりましたか？");
  const QString lunch = u8("お昼ご飯は何を食べるのが好きですか？");
  replies->add(u8("directions"),
               TaskReplies::held(
                   {u8(R"([{"ja":"電車で二十分)")},
                   {u8(R"(ほどでした。","zh":"坐电车二十分钟左右。"},{"ja":"遅れた答え)")}, false));
  replies->add(u8("directions"),
               TaskReplies::held({u8(R"([{"ja":"お弁当が)")},
                                 {u8(R"(好きです。","zh":"喜欢便当。"}])")}, true));
  advance(ReplyAssistStore::kDefaultQuestionHold);
  say(line("駅から会社まで何分かかりましたか？", 60));
  EXPECT_EQ(str(s.interviewHeard().value_or(QString())), str(station));
  ASSERT_TRUE(pumpUntil([&] { return !s.options().isEmpty(); }));
  EXPECT_EQ(texts(s.options()), QStringList{u8("電車で二十分")});
  advance(ReplyAssistStore::kTurnEndDelay);
  say(line("お昼ご飯は何を食べるのが好きですか？", 63));
  ASSERT_TRUE(s.queuedQuestion().has_value());
  const qsizetype failuresBefore = logs.messages(u8("orvaneCloud failed")).size();
  advance(ReplyAssistStore::kDefaultQuestionHold - ReplyAssistStore::kTurnEndDelay);
  EXPECT_EQ(str(s.interviewHeard().value_or(QString())), str(lunch));
  EXPECT_TRUE(s.options().isEmpty()) << "the new card starts without the old options";
  EXPECT_EQ(s.phase(), ReplyPhase::thinking());
  ASSERT_TRUE(pumpUntil([&] { return hasRequests(u8("directions"), 3); }));
  EXPECT_EQ(lastBodyOf(u8("directions")).value("heard").toString(), lunch);
  server.releaseStalls();
  ASSERT_TRUE(pumpUntil([&] {
    return settled(s.phase()) && logs.messages(u8("orvaneCloud failed")).size() > failuresBefore;
  }));
  drainEvents();
  EXPECT_EQ(s.phase(), ReplyPhase::ready()) << s.phase().message().toStdString();
  EXPECT_EQ(texts(s.options()), QStringList{u8("お弁当が好きです。")});
  for (const QList<ReplyOption>& options : shown) {
    EXPECT_FALSE(texts(options).join(u' ').contains(u8("二十分ほど")))
        << "a late partial of the cancelled request showed";
  }
  ASSERT_EQ(missed.items().size(), 3);

  traces.finish();
  EXPECT_TRUE(traces.interview.contains(
      u8("hit heard=「志望動機を教えてください。」 → A社 / 志望動機を教えてください")))
      << traces.interview.join(u'\n').toStdString();
  EXPECT_TRUE(traces.interview.contains(u8("rewrite start (answer) 志望動機を教えてください")));
  EXPECT_TRUE(traces.interview.contains(u8("rewrite start (deepen) 志望動機を教えてください")));
  const auto done =
      std::find_if(traces.interview.cbegin(), traces.interview.cend(),
                   [](const QString& l) { return l.startsWith(u8("rewrite done ")); });
  ASSERT_NE(done, traces.interview.cend());
  EXPECT_TRUE(done->endsWith(u8("s 志望動機を教えてください → ") + rewritten))
      << done->toStdString();
  EXPECT_TRUE(std::any_of(traces.interview.cbegin(), traces.interview.cend(),
                          [](const QString& l) { return l.startsWith(u8("rewrite failed: ")); }));
  EXPECT_TRUE(
      traces.interview.contains(u8("no hit heard=「") + weather + u8("」 → 3 answer directions")));
  const QStringList expectedMarks = {u8("answer.decided final"), u8("answer.request_start rewrite"),
                                     u8("answer.first_text rewrite"), u8("answer.done rewrite")};
  qsizetype from = 0;
  for (const QString& mark : expectedMarks) {
    from = traces.latency.indexOf(mark, from);
    EXPECT_GE(from, 0) << mark.toStdString() << " in " << traces.latency.join(u'\n').toStdString();
  }
  EXPECT_TRUE(traces.latency.contains(u8("answer.first_text directions")));
  EXPECT_TRUE(traces.latency.contains(u8("answer.done directions")));
}

// A store released while its answer streams ends that call at once instead of holding its
// thread (and the quitting application) until the stream's time-out.
TEST_F(ReplyAssistInterviewTest, ReleasingTheStoreEndsTheCallUnderWay) {
  aiThreads = 1;
  ReplyAssistStore& s = start();
  replies->add(u8("rewrite"),
               TaskReplies::held({u8("御社の")}, {u8("技術に惹かれました。")}, true));
  say(line("志望動機を教えてください。", 0));
  ASSERT_TRUE(s.interviewHit().has_value());
  ASSERT_TRUE(server.waitForStall());
  store->followSession(nullptr);
  store.reset();
  EXPECT_TRUE(waitForEarlierCalls()) << "the AI thread still waits on the held stream";
}

// The time of day as the record writes it: this system's standard time with seconds, without
// the zone's name.
QString timeOfDay(int hour, int minute, int second) {
  const QLocale locale = QLocale::system();
  QString format = locale.timeFormat(QLocale::LongFormat).remove(u't').trimmed();
  if (!format.contains(u's')) format = locale.timeFormat(QLocale::ShortFormat);
  return locale.toString(QTime(hour, minute, second), format);
}

// Step 5: a stopped interview leaves its record in the project's folder, line by line.
TEST_F(ReplyAssistInterviewTest, AStoppedInterviewLeavesItsRecord) {
  aiThreads = 1;
  ReplyAssistStore& s = start();
  sayFourLinesAndStop();

  ASSERT_TRUE(s.savedRecordUrl().has_value());
  const QString folder = path(u8("meetings/") + u8(kProject));
  EXPECT_EQ(*s.savedRecordUrl(), folder + u8("/2026-05-06 1000 会议记录.md"));
  EXPECT_EQ(str(QString::fromUtf8(
                readFile(u8("meetings/") + u8(kProject) + u8("/2026-05-06 1000 会议记录.md")))),
            str(u8("# 会议记录 2026-05-06 1000\n\n") + timeOfDay(10, 0, 0) +
                u8("  【对方】志望動機を教えてください。\n          → 请告诉我你的应聘动机。\n") +
                timeOfDay(10, 0, 5) +
                u8("  【我】御社の物流システムに惹かれました。\n          → "
                   "被贵公司的物流系统吸引了。\n") +
                timeOfDay(10, 0, 20) + u8("  【对方】ありがとうございます。\n") +
                timeOfDay(10, 0, 25) + u8("  よろしくお願いします。\n")));

  EXPECT_EQ(s.meetingProject(), s.currentProject());
  EXPECT_EQ(s.minutesPhase(), ReplyPhase::thinking()) << "four lines get minutes";
  ASSERT_TRUE(waitForEarlierCalls());
  EXPECT_EQ(s.minutesPhase(),
            ReplyPhase::failed(
                AssistFailure(CloudFailure(CloudError::cloudUnsupported())).localizedDescription()))
      << "the own cloud does not serve minutes yet";
  EXPECT_TRUE(requestsOf(u8("minutes")).empty()) << "refused before anything is sent";
  EXPECT_EQ(s.todoPhase(), ReplyPhase::idle());

  session.setRunning(true);
  scheduler.runPending();
  EXPECT_TRUE(s.recordedLines().isEmpty()) << "a new capture starts a new record";
  EXPECT_FALSE(s.savedRecordUrl().has_value());
}

// Step 5, continued: the record's minutes beside it, the to-dos with the user's own ticked and
// the project's archive; the to-dos of a finished meeting do not reach the next one.
// The jobs go to a service standing in for one that serves them; the rest is the real store.
TEST_F(ReplyAssistInterviewTest, AStoppedInterviewGetsItsMinutesToDosAndArchive) {
  aiThreads = 1;
  ReplyAssistStore& s = start();
  s.setMeetingCall(meetings->call());
  ASSERT_EQ(s.projects().size(), 2);
  EXPECT_EQ(s.projects().first().name, u8("B社商談")) << "the newer folder before the archive";
  const QString minutes =
      u8("## 面试概要（公司、阶段、面试官）\nA社一面。\n"
         "## 下一步与待办（谁 / 做什么 / 期限）\n- 我：周五前发感谢信");
  const QString archive =
      u8("# A社選考\n类型：面试\n## 会议历程（每次会议一行：日期 — 要点，按"
         "时间顺序，保留旧的记录）\n- 2026-05-06 — 一面");
  meetings->add(u8("minutes"), minutes);
  meetings->add(u8("todos"),
                u8("待办如下：\n```json\n[{\"title\":\"发送感谢信\",\"owner\":\" 我\\n\","
                   "\"due\":\"2026-05-08\"},{\"title\":\"通知二面日程\","
                   "\"owner\":\"对方\",\"due\":\"未定\"}]\n```"));
  meetings->add(u8("archive"), archive);
  sayFourLinesAndStop();
  ASSERT_TRUE(s.savedRecordUrl().has_value());

  ASSERT_TRUE(pumpUntil([&] { return settled(s.minutesPhase()); }));
  ASSERT_EQ(s.minutesPhase(), ReplyPhase::ready()) << s.minutesPhase().message().toStdString();
  EXPECT_EQ(s.minutes(), minutes);
  EXPECT_EQ(QString::fromUtf8(
                readFile(u8("meetings/") + u8(kProject) + u8("/2026-05-06 1000 会议纪要.md"))),
            minutes);
  const auto minutesRequests = meetings->requests(u8("minutes"));
  ASSERT_EQ(minutesRequests.size(), 1);
  EXPECT_EQ(minutesRequests.front().system,
            ReplyAssistStore::minutesSystemPrompt(MeetingKind::interview));
  EXPECT_TRUE(minutesRequests.front().user.contains(u8("【对方】志望動機を教えてください。")));
  EXPECT_EQ(minutesRequests.front().timeout, ReplyAssistStore::kMinutesTimeout);

  ASSERT_TRUE(pumpUntil([&] {
    return settled(s.todoPhase()) && settled(s.dossierPhase()) && !s.projects().isEmpty() &&
           s.projects().first().name == u8(kProject);
  })) << s.todoPhase().message().toStdString()
      << s.dossierPhase().message().toStdString();
  EXPECT_EQ(s.todoPhase(), ReplyPhase::ready());
  ASSERT_EQ(s.todos().size(), 2);
  EXPECT_EQ(s.todos()[0].title, u8("发送感谢信"));
  EXPECT_TRUE(s.todos()[0].isSelected) << "the user's own to-do is ticked";
  EXPECT_FALSE(s.todos()[1].isSelected);
  EXPECT_EQ(s.dossierPhase(), ReplyPhase::ready());
  EXPECT_EQ(QString::fromUtf8(readFile(u8("meetings/") + u8(kProject) + u8("/项目档案.md"))),
            archive);
  ASSERT_EQ(meetings->requests(u8("archive")).size(), 1);
  EXPECT_TRUE(
      meetings->requests(u8("archive")).back().user.contains(u8("（第一次会议，还没有档案）")));
  EXPECT_TRUE(requestsOf(u8("minutes")).empty()) << "nothing of the meeting reached the cloud";

  // A second meeting whose to-do reply comes only after the next capture started.
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_TRUE(s.todos().isEmpty()) << "a new capture starts a new record";
  say(line("強みを教えてください。", 600));
  say(line("粘り強さです。", 605, Speaker::me));
  say(line("分かりました。", 610));
  advance(3);
  meetings->add(u8("todos"), u8(R"([{"title":"准备二面","owner":"我","due":"未定"}])"));
  meetings->holdNext(u8("todos"));
  session.setRunning(false);
  scheduler.runPending();
  ASSERT_TRUE(pumpUntil([&] { return meetings->isHolding(u8("todos")); }));
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_TRUE(s.recordedLines().isEmpty());
  meetings->release();
  ASSERT_TRUE(waitForEarlierCalls());
  EXPECT_TRUE(s.todos().isEmpty()) << "the finished meeting's to-dos reached the new capture";
  EXPECT_EQ(s.todoPhase(), ReplyPhase::idle());
}

// Step 6: the debrief of a stopped interview is saved as a report in the company's folder; a
// cancelled debrief keeps what was there.
TEST_F(ReplyAssistInterviewTest, TheDebriefIsSavedAndACancelKeepsTheEarlierOne) {
  aiThreads = 1;
  ReplyAssistStore& s = start();
  say(line("志望動機を教えてください。", 0, Speaker::other, "请告诉我你的应聘动机。"));
  say(line("御社の物流システムに惹かれました。", 5, Speaker::me));
  say(line("最後に質問はありますか？", 20));
  say(line("研修制度について伺えますか。", 25, Speaker::me));
  advance(3);
  session.setRunning(false);
  scheduler.runPending();
  ASSERT_TRUE(waitForEarlierCalls());
  ASSERT_EQ(s.debriefSourceLines().size(), 4);
  const QString meetings = path(u8("meetings"));

  // Cancelled before any debrief: back to idle, the late reply changes nothing.
  test::ScriptedReply held = TaskReplies::stream({u8(R"({"summary":"遅れた復盤"})")});
  held.stallBeforeReply = true;
  replies->add(u8("debrief"), held);
  s.generateDebrief(meetings);
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::thinking());
  ASSERT_TRUE(pumpUntil([&] { return hasRequests(u8("debrief"), 1); }));
  s.cancelDebrief();
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::idle());
  server.releaseStalls();
  ASSERT_TRUE(waitForEarlierCalls());
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::idle());
  EXPECT_FALSE(s.interviewDebrief().has_value());
  EXPECT_FALSE(s.savedDebriefUrl().has_value());

  const QJsonObject body = lastBodyOf(u8("debrief"));
  EXPECT_EQ(str(body.value("transcript").toString()),
            str(timeOfDay(10, 0, 0) +
                u8("  【对方】志望動機を教えてください。\n          → 请告诉我你的应聘动机。\n") +
                timeOfDay(10, 0, 5) + u8("  【我】御社の物流システムに惹かれました。\n") +
                timeOfDay(10, 0, 20) + u8("  【对方】最後に質問はありますか？\n") +
                timeOfDay(10, 0, 25) + u8("  【我】研修制度について伺えますか。")));
  EXPECT_EQ(body.value("profile").toObject().value("identity").toString(), u8("東京の大学院生"));

  // A debrief that arrives is saved at once.
  replies->add(
      u8("debrief"),
      TaskReplies::stream({u8(R"({"summary":"落ち着いて答えられた。","askedQuestions":)"),
                           u8(R"([{"heard":"志望動機を教えてください。","status":"matched",)"
                              R"("feedback":"具体例を足す"}],"missingDrafts":[],)"
                              R"("followUpActions":["お礼状を送る"]})")}));
  s.generateDebrief(meetings);
  ASSERT_TRUE(pumpUntil([&] { return settled(s.debriefPhase()); }));
  ASSERT_EQ(s.debriefPhase(), ReplyPhase::ready()) << s.debriefPhase().message().toStdString();
  ASSERT_TRUE(s.interviewDebrief().has_value());
  EXPECT_EQ(s.interviewDebrief()->summary, u8("落ち着いて答えられた。"));
  ASSERT_TRUE(s.savedDebriefUrl().has_value());
  const QFileInfo report(*s.savedDebriefUrl());
  EXPECT_EQ(report.absolutePath(), QDir(meetings).filePath(u8("A社")));
  EXPECT_TRUE(report.fileName().endsWith(u8(" 面试复盘.md"))) << report.fileName().toStdString();
  EXPECT_FALSE(s.debriefSaveError().has_value());
  QFile file(report.filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString markdown = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(markdown.startsWith(u8("# 面试复盘 — A社（"))) << markdown.toStdString();
  EXPECT_TRUE(markdown.contains(u8("落ち着いて答えられた。")));

  // Cancelled with a debrief on screen: it stays, ready.
  server.armStalls();
  replies->add(u8("debrief"), held);
  s.generateDebrief(meetings);
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::thinking());
  ASSERT_TRUE(pumpUntil([&] { return hasRequests(u8("debrief"), 3); }));
  s.cancelDebrief();
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::ready());
  server.releaseStalls();
  ASSERT_TRUE(waitForEarlierCalls());
  EXPECT_EQ(s.debriefPhase(), ReplyPhase::ready());
  ASSERT_TRUE(s.interviewDebrief().has_value());
  EXPECT_EQ(s.interviewDebrief()->summary, u8("落ち着いて答えられた。"));
  EXPECT_EQ(QDir(QDir(meetings).filePath(u8("A社"))).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace orvane
