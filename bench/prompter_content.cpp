// The prompter's content view, offscreen, in the window form and the caption bar's card form, on a
// live store of 1,000, 10,000 and 100,000 lines whose newest line is revised ten times a second:
// the time per revision and the module widgets built again other than the transcript's newest
// row. The content reads only the newest lines and changes its widgets in place, so both stay
// flat as the session grows.

#include <benchmark/benchmark.h>

#include <QSignalBlocker>

#include "store_on_fakes.h"
#include "support/fake_desktop_appearance.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"
#include "widget_benchmarks.h"

namespace {

using namespace orvane;

// `mode` none: no view, the store's own listeners alone, as the baseline the view adds to.
void revise(benchmark::State& benchState, std::optional<AnswerDisplayMode> shown) {
  const AnswerDisplayMode mode = shown.value_or(AnswerDisplayMode::captionBar);
  const auto count = static_cast<int>(benchState.range(0));
  QList<CaptionLine> lines = bench::numberedSessionLines(count);
  bench::StoreOnFakes fakes;
  TranslationSessionStore store(fakes.dependencies());
  fakes.scheduler.runPending();
  store.setLines(lines);
  store.setIsRunning(true);
  test::FakeDesktopAppearance appearance(true);
  // An assistant that heard one question and shows one answer.
  test::ScriptedReplyAssistant assistant;
  assistant.heard = QStringLiteral("What did you do at your previous job?");
  assistant.shown = QStringLiteral("I led the logistics team that cut shipping time by a third.");
  PrompterEnvironment environment;
  double need = 0;
  environment.barNeedSink = [&need](double height) { need = height; };
  PrompterContentView view(mode, PrompterLayout::defaults(mode),
                           PrompterSource::makeLive(&store, &assistant), environment,
                           fakes.scheduler, &appearance);
  if (!shown) QObject::disconnect(&store, nullptr, &view, nullptr);
  view.resize(mode == AnswerDisplayMode::window ? 640 : 900,
              mode == AnswerDisplayMode::window ? 560 : 220);
  view.show();
  fakes.scheduler.advance(std::chrono::seconds(1));
  const QUuid live = lines.last().id;
  const int buildsBefore = view.moduleBuilds();
  const auto olderRows = [&] {
    return view.transcript() != nullptr ? view.transcript()->olderRowBuilds() : 0;
  };
  const int rowsBefore = olderRows();
  int revisions = 0;
  for (auto _ : benchState) {
    // The store's own list replacement is not the view's work.
    benchState.PauseTiming();
    CaptionLine& last = lines.last();
    last.sourceText += (revisions % 7 == 0) ? QStringLiteral(" and") : QStringLiteral(" so");
    last.sourceDisplayText = last.sourceText;
    last.translatedText = last.translatedDisplayText = last.sourceText;
    ++last.revision;
    {
      const QSignalBlocker quiet(store);
      store.setLines(lines);
    }
    benchState.ResumeTiming();
    emit store.captionLineReplaced(live, lines.size() - 1);
    // The store's own timers (throttles, checkpoints) run outside the measured time.
    benchState.PauseTiming();
    fakes.scheduler.advance(std::chrono::milliseconds(100));
    benchState.ResumeTiming();
    ++revisions;
  }
  benchState.counters["module_builds"] = view.moduleBuilds() - buildsBefore;
  benchState.counters["older_rows_built"] = olderRows() - rowsBefore;
  benchState.counters["card"] = view.card() != nullptr ? 1 : 0;
  benchmark::DoNotOptimize(need);
}

void BM_PrompterContentWindow(benchmark::State& state) { revise(state, AnswerDisplayMode::window); }
void BM_PrompterContentCaptionBar(benchmark::State& state) {
  revise(state, AnswerDisplayMode::captionBar);
}
void BM_StoreListenersAlone(benchmark::State& state) { revise(state, std::nullopt); }
BENCHMARK(BM_StoreListenersAlone)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(300);
BENCHMARK(BM_PrompterContentWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(300);
BENCHMARK(BM_PrompterContentCaptionBar)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(300);

}  // namespace

int main(int argc, char** argv) { return orvane::bench::runWidgetBenchmarks(argc, argv); }
