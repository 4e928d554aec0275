// Protected-term search and the translation check with the largest list (100 terms) on caption
// texts of 500, 2,000 and 10,000 characters, English mixed with Japanese, with some terms in it.

#include "translation/protected_terms.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <random>

namespace {

// Ten stems make 100 distinct terms: the first ten are bare, the rest carry their index, so i = 10
// gives "Acme10" and i = 27 "Vandelay27". Each bare stem is therefore a prefix of nine longer
// terms.
QStringList hundredTerms() {
  QStringList terms;
  static const QStringList stems = {
      u"Acme"_qs,  u"Globex"_qs,   u"Initech"_qs,  u"東京"_qs,     u"Umbrella"_qs,
      u"Hooli"_qs, u"大阪商事"_qs, u"Vandelay"_qs, u"New York"_qs, u"Stark Industries"_qs};
  for (int i = 0; i < 100; ++i) {
    terms.append(stems[i % stems.size()] + (i < 10 ? QString() : QString::number(i)));
  }
  return terms;
}

QString text(int characters, const QStringList& terms) {
  static const QStringList filler = {u"we met the team yesterday and "_qs,
                                     u"今日は会議で予算について話しました。"_qs,
                                     u"the release is planned for spring, "_qs, u"お客様は"_qs,
                                     u"said that the numbers look good. "_qs};
  // The fixed seed gives the same text in every run, which keeps timings comparable.
  std::mt19937 random(3);
  QString out;
  while (out.size() < characters) {
    out += filler[int(random() % unsigned(filler.size()))];
    // About one filler piece in four is followed by a term. The index assumes a list of at least
    // 100 terms.
    if (random() % 4 == 0) out += terms[int(random() % 100)] + u' ';
  }
  // The loop may overshoot, so the text is cut to the exact length, possibly in the middle of a
  // term.
  return out.left(characters);
}

void BM_ProtectedTermRanges(benchmark::State& state) {
  const QStringList terms = hundredTerms();
  const QString source = text(int(state.range(0)), terms);
  for (auto _ : state) benchmark::DoNotOptimize(orvane::protectedTermRanges(source, terms));
  // Counted once after the timed loop, so that the time can be read against the number of ranges
  // found.
  state.counters["ranges"] = double(orvane::protectedTermRanges(source, terms).size());
}

void BM_ProtectedTermsPreserved(benchmark::State& state) {
  const QStringList terms = hundredTerms();
  const QString source = text(int(state.range(0)), terms);
  const QString translation = source;  // every term kept: the check runs to the end
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvane::protectedTermsPreserved(source, translation, terms));
  }
}

BENCHMARK(BM_ProtectedTermRanges)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtectedTermsPreserved)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
