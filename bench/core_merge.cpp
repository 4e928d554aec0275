// One recogniser update merged into a caption line whose committed transcript is long: the cost
// per update must grow no faster than the committed text. Committed texts of about 1k, 10k and
// 100k characters, English and Japanese, one sentence per line as the merge leaves them.

#include "core/transcript_text_processor.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

using orvane::TranscriptTextProcessor;
using P = TranscriptTextProcessor;

enum Language { kEnglish = 0, kJapanese = 1 };

const char* languageId(Language language) { return language == kEnglish ? "en-US" : "ja-JP"; }

// Sentences that differ from line to line, as a real transcript's do.
QString sentence(Language language, int i) {
  static const QStringList englishSubjects = {u"The team"_qs, u"Our client"_qs, u"The system"_qs,
                                              u"Everyone"_qs, u"The manager"_qs};
  static const QStringList englishVerbs = {u"reviewed"_qs, u"shipped"_qs, u"discussed"_qs,
                                           u"measured"_qs, u"planned"_qs};
  static const QStringList englishObjects = {u"the quarterly results"_qs, u"a new release"_qs,
                                             u"the hiring plan"_qs, u"latency in production"_qs,
                                             u"the migration schedule"_qs};
  static const QStringList japaneseSubjects = {u"チームは"_qs, u"お客様は"_qs, u"システムは"_qs,
                                               u"皆さんは"_qs, u"部長は"_qs};
  static const QStringList japaneseObjects = {u"四半期の結果を"_qs, u"新しいリリースを"_qs,
                                              u"採用計画を"_qs, u"本番環境の遅延を"_qs,
                                              u"移行の予定を"_qs};
  static const QStringList japaneseVerbs = {u"確認しました。"_qs, u"出荷しました。"_qs,
                                            u"話し合いました。"_qs, u"測定しました。"_qs,
                                            u"計画しました。"_qs};
  if (language == kEnglish) {
    return englishSubjects[i % 5] + u' ' + englishVerbs[(i / 5) % 5] + u' ' +
           englishObjects[(i / 25) % 5] + u" on day "_qs + QString::number(i) + u'.';
  }
  return japaneseSubjects[i % 5] + QString::number(i) + u"日目に"_qs +
         japaneseObjects[(i / 5) % 5] + japaneseVerbs[(i / 25) % 5];
}

QString committedText(Language language, int characters) {
  QStringList lines;
  qsizetype size = 0;
  for (int i = 0; size < characters; ++i) {
    lines.append(sentence(language, i));
    size += lines.last().size() + 1;
  }
  return lines.join(u'\n');
}

// The live session store's merge of one recogniser text into a caption line.
struct Line {
  QString languageId;
  QString committed;
  QString partial;
  bool pendingParagraphBreak = false;

  QString reconcile(const QString& t) {
    if (const auto replay = P::incomingTailAfterRecentCommittedReplay(t, committed, languageId)) {
      committed = replay->committedText;
      return replay->tailText;
    }
    if (P::committedTranscriptAlreadyMatches(t, committed)) return QString();
    if (const auto revised = P::committedTextByReplacingRevision(t, committed, languageId, true)) {
      committed = *revised;
      return QString();
    }
    return P::incomingTailAfterCommittedText(t, committed, true).value_or(t);
  }

  void commitPartial() {
    const QString organized = P::organizeTranscript(partial, languageId);
    if (organized.isEmpty()) return;
    if (committed.isEmpty()) {
      committed = organized;
    } else if (const auto revised =
                   P::committedTextByReplacingRevision(organized, committed, languageId, false)) {
      committed = *revised;
    } else if (P::shouldAppendCommittedPartial(organized, committed, pendingParagraphBreak)) {
      committed += (pendingParagraphBreak ? u"\n\n"_qs : u"\n"_qs) + organized;
    }
    partial.clear();
    pendingParagraphBreak = false;
  }

  void receive(const QString& text, bool isFinal) {
    const QString t = text.trimmed();
    const QString remainder = reconcile(t);
    if (remainder.isEmpty()) return;
    if (partial.isEmpty()) {
      partial = remainder;
    } else if (P::isRevisionOfCurrentPartial(partial, remainder)) {
      partial = P::preferredPartialText(partial, remainder);
    } else if (!isFinal && P::isVolatileFragmentSuperseded(partial, remainder)) {
      partial = remainder;
    } else {
      commitPartial();
      partial = reconcile(remainder);
    }
  }
};

struct Update {
  QString partial;   // the current partial before the update
  QString incoming;  // the recogniser text
};

// A growing partial: the common case, several times a second.
Update growingPartial(Language language) {
  if (language == kEnglish) return {u"Let's look at the"_qs, u"Let's look at the results"_qs};
  return {u"次の議題は"_qs, u"次の議題は採用計画です"_qs};
}

// A new segment: the partial is committed (appended) and the new text becomes the partial.
Update newSegment(Language language) {
  if (language == kEnglish) return {u"Let's look at the results."_qs, u"Revenue grew"_qs};
  return {u"次の議題は採用計画です。"_qs, u"売上は伸びました"_qs};
}

// The recogniser replays the last two committed sentences, revising a word of the last, and
// goes on: the committed text is brought up to date and rebuilt.
Update replay(Language language, const QString& committed) {
  const QStringList lines = committed.split(u'\n');
  QString last = lines.last();
  if (language == kEnglish) {
    last.replace(u" on day "_qs, u" on the day "_qs);
  } else {
    last.replace(u"日目に"_qs, u"日目には"_qs);
  }
  const QString replayed = lines[lines.size() - 2] + u' ' + last;
  return {QString(), replayed + (language == kEnglish ? u" And then"_qs : u" そして"_qs)};
}

// A revision of the last committed line.
Update revision(Language language, const QString& committed) {
  QString last = committed.section(u'\n', -1);
  if (language == kEnglish) {
    last.replace(u" on day "_qs, u" on the day "_qs);
  } else {
    last.replace(u"日目に"_qs, u"日目には"_qs);
  }
  return {QString(), last};
}

enum Kind { kGrowing = 0, kNewSegment = 1, kReplay = 2, kRevision = 3 };

void BM_MergeStep(benchmark::State& state) {
  const auto kind = Kind(state.range(0));
  const auto language = Language(state.range(1));
  const int characters = int(state.range(2));
  const QString committed = committedText(language, characters);
  Update update;
  switch (kind) {
    case kGrowing:
      update = growingPartial(language);
      break;
    case kNewSegment:
      update = newSegment(language);
      break;
    case kReplay:
      update = replay(language, committed);
      break;
    case kRevision:
      update = revision(language, committed);
      break;
  }
  Line line{QString::fromLatin1(languageId(language)), committed, update.partial};
  // The update must do what it stands for, or the figures measure something else.
  {
    Line probe = line;
    probe.receive(update.incoming, false);
    const bool committedChanged = probe.committed != committed;
    const bool expected = kind == kGrowing ? !committedChanged : committedChanged;
    if (!expected) {
      state.SkipWithError("the update did not take its intended path");
      return;
    }
  }
  for (auto _ : state) {
    Line copy = line;  // shares the committed text until the merge changes it
    copy.receive(update.incoming, false);
    benchmark::DoNotOptimize(copy.committed);
    benchmark::DoNotOptimize(copy.partial);
  }
  state.SetComplexityN(characters);
  state.counters["ns_per_char"] =
      benchmark::Counter(double(characters), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void MergeArguments(benchmark::internal::Benchmark* b) {
  for (int kind : {kGrowing, kNewSegment, kReplay, kRevision}) {
    for (int language : {kEnglish, kJapanese}) {
      for (int characters : {1'000, 10'000, 100'000}) b->Args({kind, language, characters});
    }
  }
  b->ArgNames({"kind", "lang", "chars"});
}

BENCHMARK(BM_MergeStep)->Apply(MergeArguments);

// The caption display form of a long line, applied on every presentation.
void BM_DisplayTail(benchmark::State& state) {
  const auto language = Language(state.range(0));
  const QString text = committedText(language, int(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(P::displayTail(text, 4000));
}

BENCHMARK(BM_DisplayTail)
    ->ArgsProduct({{kEnglish, kJapanese}, {10'000, 100'000}})
    ->ArgNames({"lang", "chars"});

}  // namespace
