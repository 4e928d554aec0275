// The reply assistant following a long interview: one re-read after the newest caption line was
// revised (the changed line, the intake with its recording, question tracking). Sessions of 100
// to 20,000 lines show whether the cost grows with the session: with the earlier turns closed
// (their lines consumed, a current turn of three lines), the same with the two-speaker transcript
// on, with every line in one open turn, and on a session that tells only of whole changes (the
// whole list read each time).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "support/fake_reading_service.h"
#include "support/fake_reply_session.h"

namespace orvane {
namespace {

CaptionLine captionLine(int index, bool isFinal) {
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = QString::fromUtf8("御社の事業について少しお話しします。その%1").arg(index);
  line.translatedText = QString::fromUtf8("我来谈谈贵公司的业务 %1").arg(index);
  line.isFinal = isFinal;
  line.speaker = Speaker::other;
  return line;
}

enum class Shape { closedTurns, openTurn, wholeList, dualTranscript };

void followReread(benchmark::State& state, Shape shape) {
  const int count = int(state.range(0));
  QTemporaryDir folder;
  const env::ScopedOverride noBankFolder(InterviewBank::kFolderEnvironmentVariable, std::nullopt);
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), folder.path());
  AssistProfileStore profiles(folder.filePath(QStringLiteral("assist-profiles.json")), scheduler);
  test::FakeReadingService readings;
  BackgroundPool pool(scheduler);
  test::FakeReplySession session;
  session.setReportsLineChanges(shape != Shape::wholeList);
  ReplyAssistStore store({.scheduler = scheduler,
                          .defaults = *defaults,
                          .profiles = profiles,
                          .readings = readings,
                          .router = nullptr,
                          .briefing = nullptr,
                          .missedQuestions = nullptr,
                          .aiPool = &pool,
                          .loadPool = &pool,
                          .meetingsFolder = folder.filePath(QStringLiteral("meetings"))});
  store.followSession(&session);
  session.setRunning(true);
  QList<CaptionLine> lines;
  const bool closed = shape == Shape::closedTurns || shape == Shape::dualTranscript;
  const int current = closed ? 3 : 0;
  for (int i = 0; i < count - current; ++i) lines.append(captionLine(i, true));
  session.setLines(lines);
  scheduler.runPending();
  if (closed) {
    // The quiet interval ends the turn: every line so far is consumed.
    scheduler.advance(secondsToDuration(ReplyAssistStore::kTurnEndDelay));
    for (int i = count - current; i < count; ++i) {
      session.appendLine(captionLine(i, i + 1 < count));
      scheduler.runPending();
    }
  } else {
    lines.last().isFinal = false;
    session.setLines(lines);
    scheduler.runPending();
  }

  // The two-speaker lines: the session's lines, every other one the user's.
  QList<CaptionLine> dualLines;
  if (shape == Shape::dualTranscript) {
    for (qsizetype i = 0; i < count; ++i) {
      CaptionLine line = session.lineAt(i);
      if (i % 2 == 1) line.speaker = Speaker::me;
      dualLines.append(line);
    }
    session.setDualTranscript(true);
    session.setDualLines(dualLines);
    scheduler.runPending();
  }

  int revision = 0;
  CaptionLine newest = session.lineAt(count - 1);
  for (auto _ : state) {
    newest.sourceText =
        QString::fromUtf8("御社の事業について少しお話しします。改訂%1").arg(++revision);
    newest.revision = revision;
    if (shape == Shape::wholeList) {
      lines.last() = newest;
      session.setLines(lines);
    } else {
      session.replaceLine(count - 1, newest);
    }
    if (shape == Shape::dualTranscript) {
      dualLines.last().sourceText = newest.sourceText;
      session.replaceDualLine(count - 1, dualLines.last());
    }
    scheduler.runPending();
  }
  benchmark::DoNotOptimize(store.recordedLines().size());
  state.SetLabel(std::to_string(count) + " lines");
}

void BM_ReplyFollowClosedTurns(benchmark::State& state) { followReread(state, Shape::closedTurns); }
void BM_ReplyFollowOpenTurn(benchmark::State& state) { followReread(state, Shape::openTurn); }
void BM_ReplyFollowWholeList(benchmark::State& state) { followReread(state, Shape::wholeList); }
void BM_ReplyFollowDualTranscript(benchmark::State& state) {
  followReread(state, Shape::dualTranscript);
}

BENCHMARK(BM_ReplyFollowClosedTurns)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplyFollowOpenTurn)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplyFollowDualTranscript)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplyFollowWholeList)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane
