// A streamed Japanese answer with furigana: each update re-parses the whole text, cuts the units
// and arranges the rows, as the ruby answer view does on every token. The width cache is kept
// across updates, so only new units are measured. Compare the time per update with a 16 ms frame.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>

#include "ui/design/ruby_answer_view.h"

namespace {

using orvane::RubyAnswerContent;
using orvane::RubyAnswerLayout;
using orvane::TextWidthCache;

QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "bench_ruby_answer";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

// About one reading every eight characters, "／" between phrases, a company and numbers.
QString answer(int characters) {
  static const QString pieces[] = {QStringLiteral("御社(おんしゃ)の"),
                                   QStringLiteral("Orvane社で"),
                                   QStringLiteral("3年間の経験(けいけん)を"),
                                   QStringLiteral("活(い)かして、"),
                                   QStringLiteral("製品(せいひん)を取り扱う(とりあつかう)"),
                                   QStringLiteral("仕事です。／")};
  QString out;
  for (int i = 0; orvane::RubyText::characters(out).size() < characters; ++i) {
    out += pieces[i % std::size(pieces)];
  }
  return out;
}

void streamAnswer(benchmark::State& state) {
  application();
  const QString full = answer(int(state.range(0)));
  const int updates = int(state.range(1));
  const QStringList chars = orvane::RubyText::characters(full);
  QList<QString> prefixes;
  for (int u = 1; u <= updates; ++u) {
    prefixes.append(chars.first(chars.size() * u / updates).join(QString()));
  }
  for (auto _ : state) {
    TextWidthCache widths;
    for (const QString& prefix : prefixes) {
      RubyAnswerContent content{.text = prefix,
                                .streaming = true,
                                .fontSize = 20,
                                .company = QStringLiteral("Orvane"),
                                .color = Qt::white};
      benchmark::DoNotOptimize(RubyAnswerLayout::build(content, 420, widths));
    }
  }
  state.counters["us_per_update"] = benchmark::Counter(
      double(state.iterations()) * updates,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

}  // namespace

BENCHMARK(streamAnswer)
    ->Args({600, 100})
    ->Args({2000, 300})
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"chars", "updates"});
