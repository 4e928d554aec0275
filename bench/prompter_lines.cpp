// The prompter's caption rows and the heard question's translation as a session grows: both look
// only at the newest lines, so the time per call stays flat from 1,000 to 100,000 lines.

#include <benchmark/benchmark.h>

#include <QList>
#include <QUuid>

#include "foundation/scheduler.h"
#include "model/caption_line.h"
#include "model/caption_reading_clock.h"
#include "translation/cloud_sentence_translator.h"
#include "ui/prompter/prompter_line.h"
#include "ui/prompter/prompter_text.h"

namespace orvane {
namespace {

// Builds finished lines with distinct texts and fresh ids, the speaker alternating from `other` at
// index 0. With the even counts used here, the newest line (index 999 of 1,000) belongs to `me`.
QList<CaptionLine> session(qsizetype count) {
  QList<CaptionLine> lines;
  lines.reserve(count);
  for (qsizetype i = 0; i < count; ++i) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = QStringLiteral("Could you tell me about line %1? It went well.").arg(i);
    line.sourceDisplayText = line.sourceText;
    line.translatedText = QStringLiteral("¿Podría hablarme de la línea %1? Salió bien.").arg(i);
    line.translatedDisplayText = line.translatedText;
    line.isFinal = true;
    line.speaker = i % 2 == 0 ? Speaker::other : Speaker::me;
    lines.append(line);
  }
  return lines;
}

// The newest line grows by a word between calls, as a live caption does.
void revise(QList<CaptionLine>& lines, qint64 step) {
  // Needs at least two lines, because the new text is taken from the line before. Starting from
  // that line instead of appending to the old text keeps the length constant however many
  // iterations run: step 1 ends in " No.", step 2 in " Sí.".
  CaptionLine& newest = lines.last();
  newest.revision += 1;
  newest.translatedDisplayText = lines.at(lines.size() - 2).translatedDisplayText +
                                 (step % 2 == 0 ? QStringLiteral(" Sí.") : QStringLiteral(" No."));
}

void segmented(benchmark::State& state, int count) {
  QList<CaptionLine> lines = session(state.range(0));
  ManualScheduler scheduler;
  CloudSentenceTranslator translator(scheduler);
  // Clock and translator outlive the iterations, so anything they keep from one call is there for
  // the next. The scheduler is not advanced inside the loop.
  CaptionReadingClock clock;
  qint64 step = 0;
  for (auto _ : state) {
    revise(lines, ++step);
    benchmark::DoNotOptimize(PrompterText::segmentedPrompterLines(
        lines, count, true, scheduler.now(), &clock, translator));
  }
}

void BM_SegmentedLinesFive(benchmark::State& state) { segmented(state, 5); }
void BM_SegmentedLinesTwo(benchmark::State& state) { segmented(state, 2); }

void BM_QuestionTranslation(benchmark::State& state) {
  QList<CaptionLine> lines = session(state.range(0));
  const qsizetype n = lines.size();
  const QString question = lines.at(n - 3).sourceText.mid(20) + lines.at(n - 2).sourceText +
                           lines.at(n - 1).sourceText.left(12);
  qint64 step = 0;
  for (auto _ : state) {
    revise(lines, ++step);
    const QString translation = PrompterText::questionTranslation(question, lines, lines, true);
    if (translation.isEmpty()) state.SkipWithError("the question was not found");
    benchmark::DoNotOptimize(translation);
  }
}

BENCHMARK(BM_SegmentedLinesFive)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SegmentedLinesTwo)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_QuestionTranslation)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace orvane
