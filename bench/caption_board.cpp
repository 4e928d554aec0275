// The caption board's work for one revision of the newest line, in lists of 1,000, 10,000 and
// 100,000 lines shaped like the store's: the row keys and their diff, the viewport machine's
// reaction and the shown-text decision of the live column. The newest line is revised ten times
// a second for a minute of virtual time; the time per revision must not grow with the list, and
// "other_rebuilds" (rows rebuilt besides the live one) must stay 0; "scrolls" is the one
// coalesced scroll after the last revision.
//
// The second benchmark drives the real feed widget on the store of the test fakes: the store
// tells of the revised line as the caption road does, and the feed brings its rows in line;
// "other_rebuilds" counts rows the feed rebuilt besides the live one.

#include <benchmark/benchmark.h>

#include <QSignalBlocker>
#include <vector>

#include "foundation/scheduler.h"
#include "model/caption_line.h"
#include "platform/desktop/clipboard.h"
#include "store_on_fakes.h"
#include "support/fake_desktop_appearance.h"
#include "ui/notch/caption_board_view.h"
#include "ui/notch/caption_feed_rows.h"
#include "ui/notch/caption_feed_viewport.h"
#include "ui/notch/turn_transcript_model.h"
#include "widget_benchmarks.h"

namespace {

using namespace orvane;

class NullPort : public CaptionFeedScrollPort {
 public:
  bool isUserPositioned() const override { return false; }
  void scrollToBottom(Animation) override { ++scrolls; }
  void scrollToOffset(double) override { ++scrolls; }
  int scrolls = 0;
};

void BM_CaptionBoardRevision(benchmark::State& benchState) {
  const auto count = static_cast<int>(benchState.range(0));
  QList<CaptionLine> lines;
  lines.reserve(count);
  for (int i = 0; i < count; ++i) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = line.sourceDisplayText = QStringLiteral("line %1 of the session").arg(i);
    line.isFinal = i < count - 1;
    lines.push_back(line);
  }
  ManualScheduler scheduler;
  NullPort port;
  CaptionFeedViewportState viewportState;
  CaptionFeedViewport viewport(viewportState, port, scheduler);
  viewport.setDefersAutoScroll(true);
  TurnTranscriptModel column(scheduler, lines.last().id, TurnTranscriptModel::Column::source, {});
  column.setHoldsLiveRewrites(true);
  auto rows = captionFeedRowKeys(lines, true, true);
  auto latest = captionFeedLatestLineKey(lines);
  long otherRebuilds = 0;
  int revisions = 0;
  for (auto _ : benchState) {
    CaptionLine& live = lines.last();
    live.sourceText += (revisions % 7 == 0) ? QStringLiteral(" and") : QStringLiteral(" so");
    live.sourceDisplayText = live.sourceText;
    ++live.revision;
    auto nextRows = captionFeedRowKeys(lines, true, true);
    const auto diff = diffCaptionFeedRows(rows, nextRows);
    for (const auto& id : diff.built) {
      otherRebuilds += id == live.id ? 0 : 1;
    }
    rows = std::move(nextRows);
    const auto nextLatest = captionFeedLatestLineKey(lines);
    viewport.latestLineChanged(latest, nextLatest);
    latest = nextLatest;
    column.setText(live.sourceText, live.sourceDisplayText);
    scheduler.advance(std::chrono::milliseconds(100));
    // A minute of virtual time, then a fresh live line of the same list length.
    if (++revisions % 600 == 0) {
      live.sourceText = live.sourceDisplayText = QStringLiteral("again");
    }
  }
  scheduler.advance(std::chrono::seconds(1));  // the coalesced scroll after the last revision
  benchState.counters["other_rebuilds"] = static_cast<double>(otherRebuilds);
  benchState.counters["scrolls"] = port.scrolls;
}
BENCHMARK(BM_CaptionBoardRevision)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(600);

void BM_CaptionBoardFeedRevision(benchmark::State& benchState) {
  const auto count = static_cast<int>(benchState.range(0));
  QList<CaptionLine> lines = bench::numberedSessionLines(count);
  bench::StoreOnFakes fakes;
  TranslationSessionStore store(fakes.dependencies());
  fakes.scheduler.runPending();
  store.setLines(lines);
  store.setIsRunning(true);
  test::FakeDesktopAppearance appearance(true);
  RecordingClipboard clipboard;
  CaptionFeedViewportState viewportState;
  CaptionTranscriptFeed feed(store, viewportState, {fakes.scheduler, appearance, clipboard});
  feed.resize(800, 600);
  feed.show();
  fakes.scheduler.advance(std::chrono::seconds(1));
  const QUuid live = lines.last().id;
  const std::map<QUuid, int> before = feed.rebuildsById();
  int revisions = 0;
  for (auto _ : benchState) {
    // The store's own list replacement is not the board's work.
    benchState.PauseTiming();
    CaptionLine& last = lines.last();
    last.sourceText += (revisions % 7 == 0) ? QStringLiteral(" and") : QStringLiteral(" so");
    last.sourceDisplayText = last.sourceText;
    ++last.revision;
    {
      const QSignalBlocker quiet(store);
      store.setLines(lines);
    }
    benchState.ResumeTiming();
    emit store.captionLineReplaced(live, lines.size() - 1);
    fakes.scheduler.advance(std::chrono::milliseconds(100));
    ++revisions;
  }
  long otherRebuilds = 0;
  for (const auto& [id, rebuilds] : feed.rebuildsById()) {
    const auto found = before.find(id);
    const int earlier = found == before.end() ? 0 : found->second;
    otherRebuilds += id == live ? 0 : rebuilds - earlier;
  }
  benchState.counters["other_rebuilds"] = static_cast<double>(otherRebuilds);
  benchState.counters["live_rebuilds"] = feed.rebuildsById().at(live) - before.at(live);
}
BENCHMARK(BM_CaptionBoardFeedRevision)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(600);

}  // namespace

int main(int argc, char** argv) { return orvane::bench::runWidgetBenchmarks(argc, argv); }
