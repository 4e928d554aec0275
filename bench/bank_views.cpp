// The bank views' work per redraw and per keystroke: the bank page's visible entries and quick
// notes for banks of growing size, the custom bank sheet's existing-question count (a read and
// parse of the company's bank file, done on every redraw of the save row) next to a bare read
// and parse of the same file, and the re-check that one company keystroke in the import step
// runs on pastes of growing size. Each should grow with the bank or the paste only.

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "foundation/files.h"
#include "foundation/scheduler.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/interview_bank.h"
#include "platform/reading/reading_service.h"
#include "ui/interview/custom_bank_import_model.h"
#include "ui/interview/interview_bank_page_rules.h"

namespace {

using namespace orvane;

QString u(const char* s) { return QString::fromUtf8(s); }

class NoReadings final : public platform::ReadingService {
 public:
  QList<platform::ReadingWord> words(const QString&) const override { return {}; }
  QString hiragana(const QString&) const override { return {}; }
};

// A company bank of `count` questions, with a quick card and reverse questions.
QString bankText(int count) {
  QString text =
      u("# A社 题库\n\n## 公司速查卡\n\n- **事業**：物流\n- **要確認**：勤務地\n\n"
        "## 面试常见问题 + 参考回答\n\n");
  for (int i = 1; i <= count; ++i) {
    text += QStringLiteral("**Q%1. 質問%1について教えてください。**\n").arg(i) +
            u("> はい、具体的な経験をもとにお話しします。\n\n答题要点：经历 / 成果\n\n");
  }
  text += u("## 逆質問\n\n1. 配属はどう決まりますか。\n");
  return text;
}

// A paste of about `lines` lines.
QString pasteOfLines(int lines) { return bankText(lines / 4); }

void pageEntriesAndNotes(benchmark::State& state) {
  static const NoReadings readings;
  const int count = static_cast<int>(state.range(0));
  const auto parsed = interview_bank::parseMarkdown(bankText(count), u("A社"));
  QList<InterviewEntry> entries;
  for (qsizetype i = 0; i < parsed.entries.size(); ++i) {
    InterviewEntry entry = parsed.entries[i];
    entry.id = i;
    entries.append(entry);
  }
  const InterviewBank bank(entries, u("## 公司亮点\n- 物流\n## 逆質問\n- 配属は？\n"), readings);
  const std::optional<QString> company = u("A社");
  for (auto _ : state) {
    benchmark::DoNotOptimize(bank_page::visibleEntries(bank.entries(), company));
    benchmark::DoNotOptimize(bank_page::quickNotes(bank.companyNotes(), bank.entries()));
  }
  state.SetComplexityN(count);
}
BENCHMARK(pageEntriesAndNotes)->Arg(20)->Arg(200)->Arg(2000)->Complexity();

struct BankFolder {
  explicit BankFolder(int count) {
    (void)files::makeDirectories(dir.path() + u("/题库"));
    (void)files::writeAtomic(dir.path() + u("/题库/A社.md"), bankText(count).toUtf8());
  }
  QTemporaryDir dir;
};

void existingCountPerRedraw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BankFolder folder(count);
  ManualScheduler clock;
  CustomBankImportModel model(u("A社"), folder.dir.path(), clock);
  model.setPasted(bankText(2));
  model.check();
  for (auto _ : state) benchmark::DoNotOptimize(model.existingCount());
  state.SetComplexityN(count);
}
BENCHMARK(existingCountPerRedraw)->Arg(20)->Arg(200)->Arg(2000)->Complexity();

void readAndParseOnce(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BankFolder folder(count);
  const QString file = folder.dir.path() + u("/题库/A社.md");
  for (auto _ : state) {
    const auto text = files::readText(file);
    benchmark::DoNotOptimize(interview_bank::parseMarkdown(*text, u("A社")).entries.size());
  }
  state.SetComplexityN(count);
}
BENCHMARK(readAndParseOnce)->Arg(20)->Arg(200)->Arg(2000)->Complexity();

void recheckAfterCompanyKeystroke(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  ManualScheduler clock;
  CustomBankImportModel model(u("A社"), dir.path(), clock);
  model.setStep(CustomBankImportModel::Step::importing);
  model.setPasted(pasteOfLines(lines));
  model.check();
  bool flip = false;
  for (auto _ : state) {
    // What the sheet does for one keystroke while a result shows.
    flip = !flip;
    model.setCompany(flip ? u("A社x") : u("A社"));
    model.check();
  }
  state.SetComplexityN(lines);
}
BENCHMARK(recheckAfterCompanyKeystroke)->Arg(200)->Arg(2000)->Arg(20000)->Complexity();

}  // namespace
