// The persona editor on 20, 200 and 2,000 personas, each with a 50-entry glossary: one search
// keystroke (filter, group and every row's enabled state) and one form evaluation (compose the
// draft, compare it once). An evaluation must not grow with the list.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "foundation/scheduler.h"
#include "interview/persona/assist_profile_store.h"
#include "ui/interview/assist_profile_editor_state.h"
#include "ui/interview/persona_list_entries.h"

namespace {

using namespace orvane;

AssistProfileLibrary library(int count) {
  static const QStringList firstTags{QStringLiteral("営業"), QStringLiteral("IT・DX"),
                                     QStringLiteral("事務・運営"), QStringLiteral("総合職")};
  AssistProfileLibrary result;
  for (int i = 0; i < count; ++i) {
    AssistProfile profile = AssistProfile::blank(QStringLiteral("Persona %1").arg(i));
    profile.identity = QStringLiteral("東京の大学で経営学を専攻、%1 年の経験").arg(i % 7);
    profile.persona = QStringLiteral("行動力・中日双語 — 言葉の壁を越えて物事を前に進める人");
    profile.tags = {firstTags[i % firstTags.size()], QStringLiteral("日语"),
                    QStringLiteral("tag%1").arg(i % 13)};
    profile.strengths = {QStringLiteral("ゼミ長として 20 人をまとめた"),
                         QStringLiteral("中国語ネイティブ")};
    profile.guardrails = {QStringLiteral("不要夸大日语水平"), QStringLiteral("不要编造经历")};
    for (int g = 0; g < 50; ++g) {
      profile.asrGlossary.append(
          {QStringLiteral("用語%1").arg(g),
           {QStringLiteral("ようご%1").arg(g), QStringLiteral("要語%1").arg(g)}});
    }
    result.profiles.append(profile);
  }
  result.selectedID = result.profiles[count / 2].id;
  result.defaultID = result.profiles[1].id;
  return result;
}

void searchKeystroke(benchmark::State& state) {
  const AssistProfileLibrary personas = library(static_cast<int>(state.range(0)));
  // Typing "営業 東" one character at a time, the edits unsaved.
  const QStringList queries{QStringLiteral("営"), QStringLiteral("営業"), QStringLiteral("営業 "),
                            QStringLiteral("営業 東")};
  qsizetype i = 0;
  for (auto _ : state) {
    const auto entries = personaListEntries(personas, queries[i++ % queries.size()], true);
    benchmark::DoNotOptimize(entries.size());
  }
}

void formEvaluation(benchmark::State& state) {
  QTemporaryDir folder;
  const ManualScheduler scheduler;
  AssistProfileLibrary personas = library(static_cast<int>(state.range(0)));
  {
    // The store reads its library from the file, as at launch.
    auto written =
        AssistProfileStore::writeLibrary(personas, folder.filePath(QStringLiteral("p.json")));
    if (!written) state.SkipWithError("could not write the persona file");
  }
  AssistProfileStore store(folder.filePath(QStringLiteral("p.json")), scheduler);
  AssistProfileEditorState editor(store);
  editor.editDraft([](AssistProfileDraft& draft) {
    draft.tagsText += QStringLiteral("、新しいタグ");
    draft.glossaryText += QStringLiteral("\n追加 = ついか");
  });
  for (auto _ : state) {
    const auto evaluation = editor.evaluate();
    benchmark::DoNotOptimize(evaluation.hasUnsavedChanges);
  }
}

}  // namespace

BENCHMARK(searchKeystroke)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(formEvaluation)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
