// The custom bank check on AI-style pastes of growing size (a fenced bank with chatter around it,
// mixed question numbering, inline answers, loose points labels and to-confirm markers), the
// canonical writer on the checked document, and the bank reader on the written text. Each should
// grow in step with the paste.

#include <benchmark/benchmark.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include "interview/bank/bank_markdown.h"
#include "interview/bank/custom_bank_import.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// About `lines` lines of an AI answer.
QString paste(int lines) {
  QStringList out{u("好的，下面是为你整理的题库："),
                  u("```markdown"),
                  u("# 株式会社ミライ 题库"),
                  u("## 企業情報"),
                  u("- 事業：総合商社 [要确认: 売上]"),
                  u("- 社員数：約5,000名"),
                  u("## 想定質問")};
  const QString numbering[] = {u("**Q%1. "), u("Q%1："), u("### %1. "), u("問%1）")};
  for (int n = 1; out.size() < lines - 6; ++n) {
    const QString head = numbering[n % 4].arg(n);
    const QString question = u("これまでで一番苦労した経験%1を教えてください").arg(n);
    if (n % 3 == 0) {
      out << head + question + u(" A: 研究の締め切りに追われた経験です。");
    } else {
      out << head + question + (head.startsWith(u("**")) ? u("**") : QString());
      out << u("> 研究室で装置の立ち上げを担当しました。締め切り前は毎日検証を重ねました。");
      out << u("A：チームで分担を見直し、期限内に結果を出しました［待確認］。");
    }
    out << u("答題要点: 状況→行動→結果") << u("- 補足：数字で示す") << QString();
  }
  out << u("## 逆質问") << u("1. 配属はどのように決まりますか") << u("・研修の内容") << u("```")
      << u("希望对你有帮助！");
  return out.join(u'\n');
}

const QString& pasteOf(int lines) {
  static QHash<int, QString> cache;
  auto it = cache.find(lines);
  if (it == cache.end()) it = cache.insert(lines, paste(lines));
  return *it;
}

void BM_Check(benchmark::State& state) {
  const QString& text = pasteOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvane::CustomBankImport::check(text, std::nullopt));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Check)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_Markdown(benchmark::State& state) {
  const orvane::CustomBankDocument document =
      orvane::CustomBankImport::check(pasteOf(static_cast<int>(state.range(0))), std::nullopt)
          .document;
  for (auto _ : state) benchmark::DoNotOptimize(document.markdown());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Markdown)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ParseWritten(benchmark::State& state) {
  const orvane::CustomBankDocument document =
      orvane::CustomBankImport::check(pasteOf(static_cast<int>(state.range(0))), std::nullopt)
          .document;
  const QString text = document.markdown();
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvane::interview_bank::parseMarkdown(text, document.company));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseWritten)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
