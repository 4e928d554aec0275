// The bank pager and the tabs while a rewrite streams token by token, over banks of 100, 1,000
// and 10,000 entries with company notes: the pager's per-token update finds the hit through the
// index built once per bank change, and the tabs rebuild nothing for a token, so the time per
// token stays flat as the bank grows. The bank change itself (index, sections, cheat sheet) is
// measured beside it.

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include "interview/bank/interview_entry.h"
#include "interview/bank/notch_company_cheat_sheet.h"
#include "ui/prompter/prompter_modules_rules.h"

namespace orvane {
namespace {

QList<InterviewEntry> bank(qsizetype count) {
  QList<InterviewEntry> entries;
  entries.reserve(count);
  for (qsizetype i = 0; i < count; ++i) {
    InterviewEntry entry;
    entry.id = i;
    entry.source = i % 3 == 0 ? QStringLiteral("通用") : QStringLiteral("A社");
    entry.section = i % 7 == 0 ? QStringLiteral("逆質問") : QStringLiteral("面试常见问题");
    entry.question = QStringLiteral("質問%1について教えてください").arg(i);
    entry.answer =
        QStringLiteral("答え%1です。具体的には、アルバイトで三年間シフトを担当しました。").arg(i);
    entry.ordinal = i + 1;
    entries.append(entry);
  }
  return entries;
}

QString notes(qsizetype count) {
  QString text = QStringLiteral("## 公司亮点\n");
  for (qsizetype i = 0; i < count / 10; ++i) text += QStringLiteral("- 強み%1\n").arg(i);
  text += QStringLiteral("## 逆質問\n- 配属はどう決まりますか？\n");
  return text;
}

// Per streamed token: the pager's title and deepen state for the unchanged hit.
void BM_PagerPerToken(benchmark::State& state) {
  const QList<InterviewEntry> entries = bank(state.range(0));
  const prompter_modules::PagerIndex index(entries);
  const InterviewEntry hit = entries[entries.size() * 2 / 3];
  QString rewrite;
  for (auto _ : state) {
    rewrite += QStringLiteral("語");
    const auto position = index.positionOf(hit, entries);
    benchmark::DoNotOptimize(prompter_modules::pagerTitle(entries.size(), position, hit));
    benchmark::DoNotOptimize(
        prompter_modules::deepenEnabled(true, !rewrite.isEmpty(), false, true));
  }
}

// Per bank change: the index, the menu's sections and the tabs' cheat sheet and questions.
void BM_BankChange(benchmark::State& state) {
  const QList<InterviewEntry> entries = bank(state.range(0));
  const QString companyNotes = notes(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(prompter_modules::PagerIndex(entries));
    const NotchCompanyCheatSheet sheet = NotchCompanyCheatSheet::fromNotes(companyNotes);
    benchmark::DoNotOptimize(
        NotchCompanyCheatSheet::reverseQuestionsFor(entries, sheet.reverseQuestions));
  }
}

BENCHMARK(BM_PagerPerToken)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BankChange)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace orvane
