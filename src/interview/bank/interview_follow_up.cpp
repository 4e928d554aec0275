/*
 * Classifies heard text as a follow-up and handles questions that ask two things at once, by
 * substring search in fixed word lists. Heard text first passes through squeezed(), so spacing
 * changes neither a match nor a length. compoundIntentPair() returns its two keys in the order
 * splitCompoundAnswer() expects, and both take their search words from the intent table through
 * searchTerms(). Between calls nothing is kept but the word lists, each built on first use.
 */
#include "interview/bank/interview_follow_up.h"

#include <algorithm>
#include <array>

#include "foundation/raw_values.h"
#include "foundation/text.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/interview_bank.h"
#include "interview/bank/interview_match.h"
#include "interview/bank/interview_text.h"
#include "interview/bank/strip_furigana.h"

namespace orvane {

namespace {

constexpr auto kKindRawValues = std::to_array<RawValue<InterviewFollowUp::Kind>>({
    {InterviewFollowUp::Kind::concrete, u"concrete"},
    {InterviewFollowUp::Kind::continuation, u"continuation"},
});

// Both limits count user-visible characters of the squeezed text, and a length equal to the limit
// still passes.
constexpr int kMaxFollowUpCharacters = 40;
constexpr int kMaxConnectorGap = 12;

QStringList utf8List(std::initializer_list<const char*> words) {
  QStringList list;
  for (const char* word : words) list.append(QString::fromUtf8(word));
  return list;
}

const QStringList& topicChanges() {
  static const QStringList words =
      utf8List({"次の質問", "次に", "続いて", "話は変わ", "ところで", "最後に", "それでは",
                "では次", "別の質問", "質問を変え"});
  return words;
}

const QStringList& concreteWords() {
  static const QStringList words =
      utf8List({"具体的", "具体例", "詳しく", "くわしく", "詳細", "もう少し", "もうちょっと",
                "もう少々", "例えば", "たとえば", "エピソード"});
  return words;
}

// Order matters, since the first entry that fits is cut off: "えーと" stands before "えー", which would
// otherwise leave a "と" behind and hide the prefix after it.
const QStringList& fillerPrefixes() {
  static const QStringList words =
      utf8List({"なるほど", "ありがとうございます", "えーと", "えっと", "えー", "あの", "じゃあ",
                "では", "はい", "、", "。", "ー"});
  return words;
}

const QStringList& continuationWords() {
  static const QStringList words =
      utf8List({"その時",     "そのとき", "その際",     "その経験",     "その中で",   "その後",
                "そのあと",   "それで",   "それから",   "それによって", "そこから",   "そこで",
                "その結果",   "結果は",   "なぜそう",   "どうしてそう", "なんでそう", "そう思",
                "そう考え",   "そう感じ", "他には",     "ほかには",     "他に何か",   "何を学",
                "学んだこと", "学びは",   "周りの反応", "どう乗り越え"});
  return words;
}

// Tested only at the start of the stripped text, unlike continuationWords(), which count anywhere
// in it.
const QStringList& continuationPrefixes() {
  static const QStringList words = utf8List({"それは", "それって", "そちら", "そこは", "その"});
  return words;
}

const QStringList& connectors() {
  static const QStringList words = utf8List({"と", "や", "、", ",", "・", "及び", "および",
                                             "そして", "また", "それから", "それと", "かつ"});
  return words;
}

// NFKC, lower case, every white-space character removed.
QString squeezed(const QString& text) {
  QString result;
  for (char32_t c : text::scalars(interview_text::normalized(text))) {
    if (!interview_text::isWhite(c)) result += QString::fromUcs4(&c, 1);
  }
  return result;
}

bool containsAny(const QString& text, const QStringList& words) {
  return std::ranges::any_of(words, [&](const QString& word) { return text.contains(word); });
}

// The intent's name and synonyms, normalised, empty ones left out; none for an unknown intent.
std::optional<QStringList> searchTerms(const QString& intent) {
  for (const InterviewIntent& row : InterviewBank::intents()) {
    if (row.key != intent) continue;
    QStringList terms;
    for (const QString& term : QStringList{row.key} + row.synonyms) {
      const QString normalized = interview_text::normalized(term);
      // An empty term would be found at every position without moving forward, and the search loop
      // in compoundIntentPair() would not end.
      if (!normalized.isEmpty()) terms.append(normalized);
    }
    return terms;
  }
  return std::nullopt;
}

struct Occurrences {
  QString intent;
  QList<std::pair<qsizetype, qsizetype>> ranges;  // [start, end) in UTF-16 units
  // Needs at least one range, as the minimum of an empty list is undefined; compoundIntentPair()
  // sorts only candidates that have one.
  qsizetype earliest() const {
    return std::ranges::min(ranges, {}, &std::pair<qsizetype, qsizetype>::first).first;
  }
};

}  // namespace

QString InterviewFollowUp::toRaw(Kind kind) { return rawValueOf(kKindRawValues, kind); }

std::optional<InterviewFollowUp::Kind> InterviewFollowUp::fromRaw(QStringView raw) {
  return valueOfRaw(kKindRawValues, raw);
}

// The first rule that fits decides, so the order of the checks is part of the result: a text with
// both "次に" and "具体的" gives none, and one with both "詳しく" and "その時" gives concrete.
std::optional<InterviewFollowUp::Kind> InterviewFollowUp::detect(const QString& heardText) {
  const QString text = squeezed(heardText);
  if (text.isEmpty() || text::graphemeCount(text) > kMaxFollowUpCharacters) return std::nullopt;
  if (containsAny(text, topicChanges())) return std::nullopt;
  if (containsAny(text, concreteWords())) return Kind::concrete;

  QString stripped = text;
  // Starts again from the top of the list after each cut, so fillers in a row all go:
  // "なるほど、それはなぜですか" loses "なるほど", then "、", and then begins with "それは". Each round shortens the
  // text, so the loop ends.
  for (bool removed = true; removed;) {
    removed = false;
    for (const QString& filler : fillerPrefixes()) {
      if (stripped.startsWith(filler)) {
        stripped.remove(0, filler.size());
        removed = true;
        break;
      }
    }
  }
  if (containsAny(text, continuationWords())) return Kind::continuation;
  if (std::ranges::any_of(continuationPrefixes(),
                          [&](const QString& prefix) { return stripped.startsWith(prefix); })) {
    return Kind::continuation;
  }
  return std::nullopt;
}

bool InterviewFollowUp::staysOnTopic(const std::optional<InterviewMatch>& newMatch,
                                     const std::optional<InterviewEntry>& previousEntry) {
  if (!newMatch) return true;
  // Entries compare by all their fields, so a copy that differs in one of them counts as another
  // entry.
  if (previousEntry && newMatch->entry == *previousEntry) return true;
  return !newMatch->hasIntent;
}

// In "志望動機と強みを教えてください" the first topic covers [0, 4) and the second starts at 5, so the gap is
// "と", a connector, and the pair is found. With "の" in its place the result is empty.
QStringList InterviewFollowUp::compoundIntentPair(const QString& heardText,
                                                  const QStringList& heardIntents) {
  const QString text = squeezed(heardText);
  QList<Occurrences> candidates;
  for (const QString& intent : heardIntents) {
    if (!compoundIntents().contains(intent)) continue;
    const auto terms = searchTerms(intent);
    if (!terms) continue;
    Occurrences found{intent, {}};
    for (const QString& term : *terms) {
      for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(term, from);
        if (at < 0) break;
        // A key that is also its own synonym adds the same range twice, which changes neither the
        // earliest start nor the chosen end.
        found.ranges.append({at, at + term.size()});
        from = at + term.size();
      }
    }
    // An intent heard only by its sound has no place in the written text and drops out here.
    if (!found.ranges.isEmpty()) candidates.append(found);
  }
  // Turns table order into the order asked, by the first place where each intent is named.
  std::ranges::stable_sort(candidates, {}, &Occurrences::earliest);

  for (qsizetype k = 0; k + 1 < candidates.size(); ++k) {
    const Occurrences& a = candidates[k];
    const Occurrences& b = candidates[k + 1];
    if (a.intent == b.intent) continue;
    const qsizetype start = b.earliest();
    std::optional<qsizetype> end;
    for (const auto& [rangeStart, rangeEnd] : a.ranges) {
      // Takes the mention of the first topic that ends nearest before the second one starts;
      // mentions that overlap or follow that start do not count.
      if (rangeEnd <= start && (!end || rangeEnd > *end)) end = rangeEnd;
    }
    if (!end) continue;
    const QString gap = text.mid(*end, start - *end);
    // A gap such as "を教えてください。それから" has 13 characters and is refused although it holds a
    // connector.
    if (text::graphemeCount(gap) > kMaxConnectorGap) continue;
    if (containsAny(gap, connectors())) return {a.intent, b.intent};
  }
  return {};
}

QString InterviewFollowUp::splitCompoundAnswer(const QString& answer,
                                               const QStringList& compoundParts) {
  // An answer that already has a line break keeps its own paragraphs.
  if (compoundParts.size() != 2 || answer.contains(u'\n')) return answer;
  const auto terms = searchTerms(compoundParts[1]);
  if (!terms) return answer;
  const QStringList sentences = interview_bank::splitSentences(answer);
  if (sentences.size() < 2) return answer;
  // Starts at the second sentence, so the first paragraph always has one, even when the opening
  // sentence names the second part.
  for (qsizetype i = 1; i < sentences.size(); ++i) {
    // Only this copy for comparing is stripped and normalised; the result is joined from the
    // sentences as they were.
    const QString plain = interview_text::normalized(stripFurigana(sentences[i]));
    if (!containsAny(plain, *terms)) continue;
    return interview_text::trimmed(sentences.mid(0, i).join(QString())) + u'\n' +
           interview_text::trimmed(sentences.mid(i).join(QString()));
  }
  return answer;
}

// Each key must equal one in InterviewBank::intents() exactly, because heard intents are compared
// with it as plain strings.
const QSet<QString>& InterviewFollowUp::compoundIntents() {
  static const QSet<QString> keys = [] {
    const QStringList list = utf8List({"志望動機", "学生時代", "強み", "短所", "年後", "入社後",
                                       "失敗", "大変", "趣味", "ストレス", "他社", "第一志望"});
    return QSet<QString>(list.cbegin(), list.cend());
  }();
  return keys;
}

const QSet<QString>& InterviewFollowUp::anchorIntents() {
  static const QSet<QString> keys = [] {
    // Built on the compound set, so a key added there is anchored as well; match() relies on this
    // when it marks every two-part result as anchored.
    QSet<QString> set = compoundIntents();
    for (const QString& key :
         utf8List({"自己紹介", "逆質問", "日本で", "日本に来", "なぜ営業", "コンサル"})) {
      set.insert(key);
    }
    return set;
  }();
  return keys;
}

}  // namespace orvane
