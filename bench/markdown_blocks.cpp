// The debrief's Markdown: block parsing plus the inline parse of every block, on 2 KB, 20 KB and
// 200 KB reports. Reported as time per document and throughput.

#include <benchmark/benchmark.h>

#include <QString>
#include <variant>

#include "ui/design/markdown_blocks.h"

namespace {

QString report(qsizetype bytes) {
  static const QString section = QStringLiteral(
      "## 評価 Section\n"
      "Overall a **strong** answer with one *hesitant* moment, see [notes](https://example.com).\n"
      "- Clear structure: `conclusion first`\n"
      "    - 数字と単位 (3年, 40%)\n"
      "1. Practise the ~~salary~~ question\n"
      "12) 回答结构清晰，数据具体。\n"
      "---\n\n");
  QString out;
  while (out.toUtf8().size() < bytes) out += section;
  return out;
}

void parseReport(benchmark::State& state) {
  const QString document = report(state.range(0));
  const qsizetype bytes = document.toUtf8().size();
  for (auto _ : state) {
    const QList<orvane::MarkdownBlock> blocks = orvane::parseMarkdownBlocks(document);
    for (const orvane::MarkdownBlock& block : blocks) {
      std::visit(
          [](const auto& b) { benchmark::DoNotOptimize(orvane::parseInlineMarkdown(b.text)); },
          block.value);
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

}  // namespace

BENCHMARK(parseReport)->Arg(2 << 10)->Arg(20 << 10)->Arg(200 << 10)->Unit(benchmark::kMicrosecond);
