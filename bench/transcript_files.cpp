// The transcript files of a live session: one checkpoint save of a session of 20, 600 and 5,000
// caption lines (its text built from the lines, its pair of files written atomically), and one
// listing of a transcripts folder of 200 and 2,000 files (previews read, pairs formed, sorted).
// Both grow with what they handle by design: a save rewrites the whole transcript, a listing
// reads every file's preview.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "foundation/files.h"
#include "session/transcript_files.h"

namespace {

using namespace orvane;
namespace tf = orvane::transcript_files;

QList<CaptionLine> sessionLines(int count) {
  QList<CaptionLine> lines;
  lines.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QString source = QStringLiteral(
                               "The team reviewed the quarterly results on day %1 and "
                               "agreed on the next steps for the release.")
                               .arg(i);
    const QString translation = QStringLiteral(
                                    "El equipo revisó los resultados trimestrales el "
                                    "día %1 y acordó los próximos pasos.")
                                    .arg(i);
    lines.append({.id = QUuid::createUuid(),
                  .sourceText = source,
                  .sourceDisplayText = source,
                  .translatedText = translation,
                  .translatedDisplayText = translation,
                  .translatedSourceText = source,
                  .createdAt = QDateTime::currentDateTimeUtc(),
                  .isFinal = true,
                  .revision = 2,
                  .speakerLabel = std::nullopt,
                  .speaker = Speaker::unknown});
  }
  return lines;
}

// What a checkpoint does with the lines: both texts, the pair of files for a fixed name.
void BM_CheckpointSave(benchmark::State& state) {
  const QList<CaptionLine> lines = sessionLines(int(state.range(0)));
  QTemporaryDir folder;
  const QString transcripts = folder.path() + QStringLiteral("/Transcripts");
  qint64 bytes = 0;
  for (auto _ : state) {
    const QString source = tf::sourceTextFromLines(lines);
    const QString translation =
        tf::translationTextFromLines(lines, QStringLiteral("Translating..."));
    const QList<TranscriptFile> set =
        tf::fileSet(SavedTranscriptContentMode::originalAndTranslation, source, translation,
                    QStringLiteral("2025-03-07_14-05_The-team-reviewed.txt"));
    if (!tf::writeFileSet(transcripts, set)) state.SkipWithError("write failed");
    bytes = source.toUtf8().size() + translation.toUtf8().size();
  }
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_CheckpointSave)->Arg(20)->Arg(600)->Arg(5000)->Unit(benchmark::kMillisecond);

// A folder of transcripts as sessions leave it: half pairs, half single files, each a few
// kilobytes so that the 4096-byte preview is cut.
void BM_Listing(benchmark::State& state) {
  QTemporaryDir folder;
  const QString transcripts = folder.path() + QStringLiteral("/Transcripts");
  QDir().mkpath(transcripts);
  const QByteArray text = QByteArray("The team reviewed the quarterly results. ").repeated(150);
  const int count = int(state.range(0));
  for (int i = 0; i < count; i += 2) {
    const QString stem = QStringLiteral("%1/2025-03-07_14-%2_Session-%3")
                             .arg(transcripts)
                             .arg(i % 60, 2, 10, QLatin1Char('0'))
                             .arg(i);
    if ((i / 2) % 2 == 0) {
      (void)files::writeAtomic(stem + QStringLiteral("_original.txt"), text);
      (void)files::writeAtomic(stem + QStringLiteral("_translation.txt"), text);
    } else {
      (void)files::writeAtomic(stem + QStringLiteral(".txt"), text);
      (void)files::writeAtomic(stem + QStringLiteral("b.txt"), text);
    }
  }
  qsizetype entries = 0;
  for (auto _ : state) {
    const auto listed = tf::listSavedTranscripts(transcripts);
    if (!listed) state.SkipWithError("listing failed");
    entries = listed ? listed->size() : 0;
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = double(entries);
}
BENCHMARK(BM_Listing)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
