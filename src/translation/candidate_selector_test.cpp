/*
 * Checks the selector from its pure helpers up to the real request. The helpers are tested at
 * their limits, and the context also against a slower reference on random lines. The race runs on
 * a manual scheduler with a fake service, so the delays are virtual and exact. The last group puts
 * the real request function behind the same selector and scripts the server's replies, which shows
 * how each failure ends up as an outcome.
 */
#include "translation/candidate_selector.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <random>

#include "cloud/saved_session_files.h"
#include "foundation/shared_flight.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "support/cloud_client_fixture.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using Outcome = CandidateSelection::Outcome;
using Reply = std::expected<CandidateSelectionResult, CloudFailure>;
using test::ScriptedReply;

// --- Candidates -------------------------------------------------------------------------------

TEST(SelectionCandidates, TheTrimmedTextComesFirst) {
  EXPECT_EQ(CandidateSelector::selectionCandidates(QStringLiteral("  今日は \n"),
                                                   {QStringLiteral("京は")}),
            (QStringList{"今日は", "京は"}));
  EXPECT_TRUE(
      CandidateSelector::selectionCandidates(QStringLiteral(" \n\t "), {QStringLiteral("a")})
          .isEmpty());
  // One character over the limit drops the text and its alternatives with it; the next check shows
  // that exactly 300 still passes.
  EXPECT_TRUE(
      CandidateSelector::selectionCandidates(QString(301, u'あ'), {QStringLiteral("a")}).isEmpty());
  EXPECT_EQ(CandidateSelector::selectionCandidates(QString(300, u'あ'), {}).size(), 1);
}

TEST(SelectionCandidates, UnusableAlternativesAreLeftOut) {
  // Four alternatives fall out in turn: a repeat once trimmed, a null string, a blank one and one
  // of 301 characters. "Text" differs by case and stays, but only once.
  const QStringList candidates = CandidateSelector::selectionCandidates(
      QStringLiteral("text"), {QStringLiteral(" text "), QString(), QStringLiteral("   "),
                               QString(301, u'x'), QStringLiteral("Text"), QStringLiteral("Text")});
  EXPECT_EQ(candidates, (QStringList{"text", "Text"}));
}

TEST(SelectionCandidates, AtMostFiveCandidates) {
  QStringList alternatives;
  for (int i = 1; i <= 7; ++i) alternatives.append(QStringLiteral("alt %1").arg(i));
  // A repeat near the front must not use up a place: "alt 4" still gets in as the fifth candidate.
  alternatives.insert(1, QStringLiteral("text"));
  EXPECT_EQ(CandidateSelector::selectionCandidates(QStringLiteral("text"), alternatives),
            (QStringList{"text", "alt 1", "alt 2", "alt 3", "alt 4"}));
}

// --- Context ----------------------------------------------------------------------------------

// The selection's context as first described: one character off the oldest line at a time.
QStringList referenceContext(const QStringList& lines) {
  QStringList collected;
  qsizetype total = 0;
  // The bound at zero matters for lists shorter than six, where the start would be negative.
  const QStringList last = lines.mid(std::max<qsizetype>(0, lines.size() - 6));
  for (auto it = last.crbegin(); it != last.crend(); ++it) {
    QString line = it->trimmed();
    if (line.isEmpty()) continue;
    // Tells the outer loop that the line was used up, since a break in the inner loop leaves only
    // that one.
    bool emptied = false;
    // Recounts the rest after each character. That makes the cut easy to trust but quadratic, so
    // this is used on short lines only.
    while (total + text::utf8Count(line) > 1000) {
      line = text::graphemeMid(line, 1);
      if (line.isEmpty()) {
        emptied = true;
        break;
      }
    }
    if (emptied) break;
    collected.append(line);
    total += text::utf8Count(line);
    if (total >= 1000) break;
  }
  std::reverse(collected.begin(), collected.end());
  return collected;
}

TEST(SelectionContext, OnlyTheLastSixLinesCount) {
  QStringList lines;
  for (int i = 1; i <= 7; ++i) lines.append(QStringLiteral(" line %1 ").arg(i));
  lines.insert(5, QStringLiteral("   "));
  EXPECT_EQ(CandidateSelector::selectionContext(lines),
            (QStringList{"line 3", "line 4", "line 5", "line 6", "line 7"}));
}

TEST(SelectionContext, ALongNewestLineKeepsItsLast1000Bytes) {
  QString newest;
  // The letters vary so that keeping the wrong end of the line would show. The 1000 bytes kept use
  // up the whole budget, so neither older line appears.
  for (int i = 0; i < 1500; ++i) newest.append(QChar(u'a' + i % 26));
  const QStringList context =
      CandidateSelector::selectionContext({QStringLiteral("older"), QStringLiteral("old"), newest});
  EXPECT_EQ(context, QStringList{newest.right(1000)});
}

TEST(SelectionContext, TheOldestLineThatDoesNotFitKeepsItsEnd) {
  const QString newest(400, u'n');
  const QString older = QString(300, u'あ');  // 900 bytes
  const QStringList context = CandidateSelector::selectionContext({older, newest});
  // 600 bytes are left: the last 200 of the 3-byte characters.
  EXPECT_EQ(context, (QStringList{QString(200, u'あ'), newest}));
  // 999 bytes used leave no room for a whole 3-byte character: that line and older ones stop.
  EXPECT_EQ(CandidateSelector::selectionContext(
                {QStringLiteral("first"), QStringLiteral("あ"), QString(999, u'x')}),
            QStringList{QString(999, u'x')});
}

TEST(SelectionContext, CutsWhereTheCharacterByCharacterReadingCuts) {
  // Grapheme clusters of several scalars, four-byte emoji and plain letters, at random lengths.
  const QStringList pieces{
      QStringLiteral("a"),       QStringLiteral("é"),
      QStringLiteral("e\u0301"), QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"),
      QStringLiteral("漢"),      QStringLiteral(" ")};
  // A fixed seed, and plain remainders in place of a distribution, give the same lines in each
  // run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    QStringList lines;
    // One to eight lines, to fall on both sides of the window of six.
    const int count = 1 + int(random() % 8);
    for (int l = 0; l < count; ++l) {
      QString line;
      // Up to 449 pieces of one to eight bytes: some lines exceed the budget alone, while short
      // ones share it with others.
      const int length = int(random() % 450);
      // The spaces may land at either end, where trimming removes them, or at a cut, where neither
      // version trims again.
      for (int c = 0; c < length; ++c) line += pieces[random() % pieces.size()];
      lines.append(line);
    }
    // Stops at the first round that differs, and names it.
    ASSERT_EQ(CandidateSelector::selectionContext(lines), referenceContext(lines))
        << "round " << round;
  }
}

TEST(SelectionContext, AVeryLongLineIsCutInOnePass) {
  // Trimming one character at a time with a recount would take minutes here.
  const QString huge(200000, u'x');
  // 199000 characters are dropped here.
  EXPECT_EQ(CandidateSelector::selectionContext({huge}), QStringList{QString(1000, u'x')});
}

// --- The race ---------------------------------------------------------------------------------

// A service that answers after `delay` of virtual time, unless withdrawn first.
struct FakeService {
  // What one call received; the number of entries is the number of calls.
  struct Seen {
    QStringList candidates;
    QStringList context;
    QString language;
  };

  ManualScheduler& scheduler;
  Duration delay{};
  Reply reply = CandidateSelectionResult{0, 0.5, false};
  std::vector<Seen> seen;
  // The counters are shared with the running coroutines, which may still raise them after a call
  // has returned.
  std::shared_ptr<int> ended = std::make_shared<int>(0);
  std::shared_ptr<int> withdrawn = std::make_shared<int>(0);

  CandidateSelector::Transport transport() {
    // Captures the fake itself, so the fake has to outlive each selector that uses this transport.
    return [this](const QStringList& candidates, const QStringList& context,
                  const QString& language, const CancellationToken& cancellation) {
      seen.push_back({candidates, context, language});
      return serve(&scheduler, delay, reply, cancellation, ended, withdrawn);
    };
  }

  // Static and by value: the coroutine refers to neither the fake nor the caller's arguments while
  // it waits.
  static QCoro::Task<Reply> serve(ManualScheduler* scheduler, Duration delay, Reply reply,
                                  CancellationToken cancellation, std::shared_ptr<int> ended,
                                  std::shared_ptr<int> withdrawn) {
    // A race like the selector's own: the timer or the withdrawal settles the flight, and the wait
    // below ends either way.
    auto answer = std::make_shared<SharedFlight<Reply>>();
    TimerHandle timer = scheduler->after(delay, [answer, reply] { answer->finish(reply); });
    // The registration is a local, so it lives until this coroutine ends. A cancel after the
    // answer therefore finds nothing to call, and the withdrawn count stays at 0.
    CancellationRegistration registration = cancellation.onCancel([answer, withdrawn] {
      ++*withdrawn;
      answer->finish(std::unexpected(CloudFailure(
          platform::TransportError{platform::TransportError::Kind::cancelled, QString()})));
    });
    Reply result = co_await answer->wait();
    // Counts both endings, answered and withdrawn.
    ++*ended;
    co_return result;
  }
};

// Runs selections on virtual time against the fake service.
class SelectCandidateTest : public test::ManualSchedulerTest {
 protected:
  // Leaves the time limit at its default of 1.2 s, which the timing tests rely on.
  CandidateSelector selector(bool enabled = true) {
    CandidateSelector s;
    s.isEnabled = [enabled] { return enabled; };
    s.transport = service.transport();
    s.scheduler = &scheduler;
    return s;
  }

  // Drives the task on the manual scheduler until it is done. One that never ends gives the text
  // "<stuck>", which no test expects, so it fails the comparison instead of hanging.
  CandidateSelection select(const CandidateSelector& s, const QString& text,
                            const QStringList& alternatives) {
    auto task =
        s.selectCandidate(text, alternatives, {QStringLiteral("before")}, QStringLiteral("ja-JP"));
    return test::runUntilDone(task, scheduler)
        .value_or(CandidateSelection{"<stuck>", Outcome::failed});
  }

  FakeService service{.scheduler = scheduler, .delay = {}, .seen = {}};
  const QStringList three{QStringLiteral("機会"), QStringLiteral("機械")};
};

TEST_F(SelectCandidateTest, SwitchedOffAsksNothing) {
  // The spaces around the text show that the original comes back as passed in, not trimmed.
  EXPECT_EQ(select(selector(false), QStringLiteral(" 機関 "), three),
            (CandidateSelection{" 機関 ", Outcome::disabled}));
  EXPECT_TRUE(service.seen.empty());
}

TEST_F(SelectCandidateTest, OneUsableCandidateAsksNothing) {
  // Blank text ends the selection although both alternatives are usable: candidates exist only
  // beside a usable original.
  EXPECT_EQ(select(selector(), QStringLiteral("   "), three),
            (CandidateSelection{"   ", Outcome::singleCandidate}));
  // The two alternatives are a repeat once trimmed and a null string, so one candidate is left.
  EXPECT_EQ(select(selector(), QStringLiteral("機関"), {QStringLiteral(" 機関"), QString()}),
            (CandidateSelection{"機関", Outcome::singleCandidate}));
  EXPECT_TRUE(service.seen.empty());
}

TEST_F(SelectCandidateTest, TheServiceChoosesAnotherCandidate) {
  // Index 2 of the original and two alternatives is the second alternative. The candidates were
  // trimmed before they were sent, as the recorded call shows.
  service.reply = CandidateSelectionResult{2, 0.8, false};
  EXPECT_EQ(select(selector(), QStringLiteral(" 機関 "), three),
            (CandidateSelection{"機械", Outcome::selected}));
  ASSERT_EQ(service.seen.size(), 1u);
  EXPECT_EQ(service.seen[0].candidates, (QStringList{"機関", "機会", "機械"}));
  EXPECT_EQ(service.seen[0].context, QStringList{"before"});
  EXPECT_EQ(service.seen[0].language, "ja-JP");
}

TEST_F(SelectCandidateTest, EveryOtherReplyKeepsTheOriginal) {
  // In turn: the original itself, a valid index overruled by the fallback flag, an index equal to
  // the count of three, and a negative one.
  for (const Reply& reply : {Reply(CandidateSelectionResult{0, 0.9, false}),
                             Reply(CandidateSelectionResult{2, 0.9, true}),
                             Reply(CandidateSelectionResult{3, 0.9, false}),
                             Reply(CandidateSelectionResult{-1, 0.9, false})}) {
    service.reply = reply;
    EXPECT_EQ(select(selector(), QStringLiteral(" 機関"), three),
              (CandidateSelection{" 機関", Outcome::original}));
  }
  // A failure with the token not yet cancelled is reported as failed, not as timed out.
  service.reply = std::unexpected(CloudFailure(CloudError::invalidResponse()));
  EXPECT_EQ(select(selector(), QStringLiteral(" 機関"), three),
            (CandidateSelection{" 機関", Outcome::failed}));
}

TEST_F(SelectCandidateTest, ASlowServiceTimesOutAndIsWithdrawn) {
  // 0.3 s beyond the limit, so the timer wins although the scripted reply would select.
  service.delay = std::chrono::milliseconds(1500);
  service.reply = CandidateSelectionResult{1, 0.9, false};
  // The selector is a temporary and gone before the task is driven; the selection goes on with its
  // own copy.
  auto task =
      selector().selectCandidate(QStringLiteral("機関"), three, {}, QStringLiteral("ja-JP"));
  const auto selection = test::runUntilDone(task, scheduler);
  EXPECT_EQ(selection, (CandidateSelection{"機関", Outcome::timedOut}));
  // The clock stops at 1.2 s, not 1.5 s: the withdrawal ends the service at once, without waiting
  // for its reply.
  EXPECT_DOUBLE_EQ(elapsedSeconds(), 1.2);
  EXPECT_EQ(*service.withdrawn, 1);
  EXPECT_EQ(*service.ended, 1) << "the loser has ended when the selection returns";
  // Covers both timers, the selector's and the service's own, which had 0.3 s to go.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SelectCandidateTest, AServiceInTimeWinsAndTheTimerIsWithdrawn) {
  // 0.1 s inside the limit.
  service.delay = std::chrono::milliseconds(1100);
  service.reply = CandidateSelectionResult{1, 0.9, false};
  EXPECT_EQ(select(selector(), QStringLiteral("機関"), three),
            (CandidateSelection{"機会", Outcome::selected}));
  EXPECT_DOUBLE_EQ(elapsedSeconds(), 1.1);
  // The token is cancelled after a win as well, but the service has ended by then and hears
  // nothing of it.
  EXPECT_EQ(*service.withdrawn, 0);
  // The time limit would still be pending here if the winner had not cancelled it.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(CandidateSelectorStandard, EnabledUnlessSwitchedOff) {
  auto defaults = UserDefaults::inMemory();
  ManualScheduler scheduler;
  // The selector refers to these defaults, so the changes below reach it without building it
  // again.
  const CandidateSelector selector = CandidateSelector::standard(*defaults, scheduler);
  EXPECT_TRUE(selector.isEnabled());
  defaults->set(QString::fromLatin1(CandidateSelector::kEnabledKey), QStringLiteral("no"));
  EXPECT_TRUE(selector.isEnabled()) << "a value that is not a Boolean counts as on";
  defaults->set(QString::fromLatin1(CandidateSelector::kEnabledKey), false);
  EXPECT_FALSE(selector.isEnabled());
  EXPECT_EQ(selector.timeout, std::chrono::milliseconds(1200));
}

// --- The request ------------------------------------------------------------------------------

class CandidateSelectionRequestTest : public test::CloudClientTest {
 protected:
  // Puts the real request behind a selector with the switch on, so only the network side is
  // scripted. The transport holds its own copy of the client.
  CandidateSelection selectThrough(const QStringList& alternatives) {
    const CloudClient bound = client();
    CandidateSelector selector;
    selector.isEnabled = [] { return true; };
    selector.transport = [bound](const QStringList& candidates, const QStringList& context,
                                 const QString& language, const CancellationToken& cancellation) {
      return requestCandidateSelection(bound, candidates, context, language, cancellation);
    };
    selector.scheduler = &scheduler;
    return run(selector.selectCandidate(QStringLiteral("機関"), alternatives,
                                        {QStringLiteral("前の行")}, QStringLiteral("ja-JP")));
  }

  void saveSession() {
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(client().sessionFiles().write({QStringLiteral("tok"), SessionKind::device}));
  }

  const QStringList alternatives{QStringLiteral("機会"), QStringLiteral("機械")};
};

// Follows one selection through the real request: the saved token becomes the bearer header, the
// trimmed candidates go out with the original first, and the reply's index 2 comes back as the
// third of them.
TEST_F(CandidateSelectionRequestTest, TheChosenIndexSelectsThatCandidate) {
  saveSession();
  server.script("POST", "/v1/jev/select",
                {ScriptedReply::json(200, R"({"index":2,"probability":0.71,"fallback":false})")});

  EXPECT_EQ(selectThrough(alternatives), (CandidateSelection{"機械", Outcome::selected}));

  const auto sent = server.requests("/v1/jev/select");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok");
  EXPECT_EQ(sent[0].header("Accept"), "application/json");
  EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
  EXPECT_EQ(sent[0].jsonBody(), (QJsonObject{{"candidates", QJsonArray{"機関", "機会", "機械"}},
                                             {"context", QJsonArray{"前の行"}},
                                             {"language", "ja-JP"}}));
}

TEST_F(CandidateSelectionRequestTest, FailedRequestsLeaveTheOriginal) {
  saveSession();
  // Two replies fail by status. The other two have status 200 but do not decode: one lacks the
  // probability, the other has its index as a string. The selector reports all four alike.
  for (const ScriptedReply& reply :
       {ScriptedReply::json(401, R"({"error":"invalid_token"})"), ScriptedReply::json(500, "{}"),
        ScriptedReply::json(200, R"({"index":2,"fallback":false})"),
        ScriptedReply::json(200, R"({"index":"2","probability":1,"fallback":false})")}) {
    server.script("POST", "/v1/jev/select", {reply});
    EXPECT_EQ(selectThrough(alternatives), (CandidateSelection{"機関", Outcome::failed}))
        << reply.status << " " << reply.body.toStdString();
  }
  // One request for each of the four replies. Even the 401 leads to no new session, as the next
  // check shows.
  EXPECT_EQ(server.requests("/v1/jev/select").size(), 4u) << "never renewed or retried";
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
}

TEST_F(CandidateSelectionRequestTest, WithoutASavedSessionNothingIsSent) {
  // The request ends at the missing session, before anything is built, and the selector turns that
  // into an ordinary failure.
  EXPECT_EQ(selectThrough(alternatives), (CandidateSelection{"機関", Outcome::failed}));
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace orvane
