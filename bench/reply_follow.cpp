// The reply assistant following a long interview: one re-read after the newest caption line was
// revised (copy and compare of the lines, the intake with its recording, question tracking).
// Sessions of 100, 1,000 and 5,000 lines show whether the cost grows with the session.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "interview/assist_profile_store.h"
#include "interview/interview_bank.h"
#include "interview/reply_assist_store.h"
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

void BM_ReplyFollowReread(benchmark::State& state) {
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
  for (int i = 0; i < count; ++i) lines.append(captionLine(i, i + 1 < count));
  session.setLines(lines);
  scheduler.runPending();

  int revision = 0;
  for (auto _ : state) {
    lines.last().sourceText =
        QString::fromUtf8("御社の事業について少しお話しします。改訂%1").arg(++revision);
    lines.last().revision = revision;
    session.setLines(lines);
    scheduler.runPending();
  }
  benchmark::DoNotOptimize(store.recordedLines().size());
  state.SetLabel(std::to_string(count) + " lines");
}

BENCHMARK(BM_ReplyFollowReread)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane
