/*
 * Finds the bank entry that best fits a heard question. match() turns the text into intents and
 * weighted tokens, admits entries that share an intent or enough tokens, and ranks them by BM25
 * scores over questions and answers; if none is admitted, matchByReading() compares by sound. A
 * row's place in the intent table is also its bit in the row masks and its index in the readings,
 * so all tables derived from it must keep its order. Likewise a document number in any index is a
 * position in entries_. The shared tables are built on first use.
 */
#include "interview/bank/interview_match.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/bank_tokens.h"
#include "interview/bank/interview_bank.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

// The two BM25 settings: the first limits how much repeats of a token add, the second sets how
// strongly long texts are marked down.
constexpr double kK1 = 1.5;
constexpr double kB = 0.75;
// Multiplies the whole score, intent bonus included: a company entry with 4 points from its tokens
// and a shared intent gets (4 + 2) * 1.15 = 6.9.
constexpr double kCompanyFactor = 1.15;
constexpr double kIntentBonus = 2.0;
constexpr double kIntentKeyWeight = 2.0;
// Both gate limits must hold when no intent is shared. Two shared tokens out of 5 give 0.4 and
// pass; two out of 6 give 0.33 and fail.
constexpr double kGateCoverage = 0.34;
constexpr qsizetype kGateSharedTokens = 2;
constexpr double kAnswerIndexShare = 0.25;
// Applies twice: to the distinct tokens of the query and to those an entry shares with it.
constexpr qsizetype kReadingMinimumTokens = 4;
constexpr double kReadingCoverage = 0.5;
// Counted in characters of the reading. Shorter readings are left out of the table, as a few
// letters agree with unrelated words too easily.
constexpr int kMinimumIntentReadingLength = 6;
constexpr qsizetype kMaxAlternates = 3;

// The order of the rows is the order in which heard intents are reported, and a row's number is
// its bit in a 32-bit mask, so the table may not grow past 32 rows. Synonyms are found as
// substrings of normalised text, which is why stems such as "打ち込" are enough to cover several
// endings.
QList<InterviewIntent> makeIntents() {
  const auto row = [](const char* key, std::initializer_list<const char*> synonyms) {
    InterviewIntent intent{QString::fromUtf8(key), {}};
    for (const char* synonym : synonyms) intent.synonyms.append(QString::fromUtf8(synonym));
    return intent;
  };
  return {
      row("自己紹介", {"自己紹介", "自己しょうかい", "簡単に紹介"}),
      row("志望動機", {"志望動機",
                       "志望理由",
                       "志望した理由",
                       "志望された理由",
                       "応募した理由",
                       "応募の理由",
                       "当社を選",
                       "弊社を選",
                       "御社を選",
                       "うちを選",
                       "なぜ当社",
                       "なぜ弊社",
                       "どうして当社",
                       "どうして弊社",
                       "応募していただいた背景",
                       "応募いただいた背景",
                       "応募の背景",
                       "応募した背景",
                       "応募していただいた理由",
                       "応募いただいた理由",
                       "応募された理由",
                       "弊社に応募",
                       "当社に応募",
                       "会社に応募していただいた"}),
      row("学生時代",
          {"学生時代", "力を入れ", "打ち込", "頑張ったこと", "がんばったこと", "ガクチカ"}),
      row("入社後",
          {"入社後", "入社してから", "入社したら", "やりたいこと", "やりたい仕事", "挑戦したい"}),
      row("強み", {"強み", "自己pr", "自己ピーアール", "アピール", "長所"}),
      row("短所", {"短所", "弱み", "苦手"}),
      row("逆質問", {"何か質問", "なにか質問", "ご質問", "質問はありますか", "逆質問",
                     "聞きたいこと", "聞いておきたい"}),
      row("大阪", {"大阪"}),
      row("日本で", {"日本で働", "日本で就職", "日本を選"}),
      row("日本に来", {"日本に来", "来日", "日本へ来"}),
      row("戻", {"戻られる", "戻る", "戻り", "帰国", "帰る予定", "国に帰"}),
      row("年後", {"年後", "将来", "キャリア", "最終的に", "ゆくゆく", "最終的には"}),
      row("失敗", {"失敗"}),
      row("大変", {"大変だった", "挫折", "困難", "乗り越え", "苦労"}),
      row("ビザ", {"ビザ", "在留資格"}),
      row("免許", {"免許", "運転"}),
      row("他社", {"他社", "選考状況", "ほかの会社", "他の会社"}),
      row("第一志望", {"第一志望", "第1志望"}),
      row("残業", {"残業", "休日出勤"}),
      row("転勤", {"転勤"}),
      row("年収", {"年収", "給与", "給料"}),
      row("日本語", {"日本語"}),
      row("趣味", {"趣味", "特技"}),
      row("ストレス", {"ストレス"}),
      row("家族", {"家族", "両親", "親御さん", "ご両親"}),
      row("チーム", {"チーム"}),
      row("IT", {"it", "アイティー"}),
      row("なぜ営業", {"なぜ営業", "営業職を希望", "営業を希望", "営業職を志望", "営業を志望",
                       "なんで営業", "どうして営業"}),
      row("コンサル",
          {"コンサルティング業界", "コンサル業界", "なぜコンサル", "コンサルを希望", "コンサル型"}),
  };
}

// One bit per UTF-16 unit value modulo 64: a text cannot hold a phrase that has a unit whose
// bit the text lacks, which spares most searches of the intent phrases.
quint64 unitMask(QStringView text) {
  quint64 mask = 0;
  // Different units can share a bit: "a" (97) and "!" (33) both set bit 33. A set bit therefore
  // proves nothing, while a missing one rules the phrase out.
  for (const QChar unit : text) mask |= quint64{1} << (unit.unicode() % 64);
  return mask;
}

// The table with its synonyms (and keys) normalised once, empty ones left out.
struct NormalizedIntent {
  QString key;
  QString normalizedKey;
  QStringList normalizedSynonyms;
  quint64 keyMask = 0;
  QList<quint64> synonymMasks;  // per normalised synonym

  // Whether the (normalised) text holds the key or a synonym; `textMask` is its unitMask.
  bool isNamedIn(const QString& text, quint64 textMask) const {
    const auto holds = [&](const QString& phrase, quint64 mask) {
      // A phrase bit that the text lacks ends the test at once; otherwise the real search decides,
      // so the mask changes the cost but not the result.
      return (mask & ~textMask) == 0 && text.contains(phrase);
    };
    // Every text contains the empty string, so an empty key would make the intent appear to be
    // named everywhere.
    if (!normalizedKey.isEmpty() && holds(normalizedKey, keyMask)) return true;
    for (qsizetype k = 0; k < normalizedSynonyms.size(); ++k) {
      if (holds(normalizedSynonyms[k], synonymMasks[k])) return true;
    }
    return false;
  }
};

// Keeps one row for each intent in the order of intents(), even if synonyms drop out, so that row
// numbers mean the same in both tables.
const QList<NormalizedIntent>& normalizedIntents() {
  static const QList<NormalizedIntent> table = [] {
    QList<NormalizedIntent> rows;
    for (const InterviewIntent& intent : InterviewBank::intents()) {
      NormalizedIntent row{intent.key, interview_text::normalized(intent.key), {}, 0, {}};
      row.keyMask = unitMask(row.normalizedKey);
      for (const QString& synonym : intent.synonyms) {
        const QString normalized = interview_text::normalized(synonym);
        if (normalized.isEmpty()) continue;
        row.normalizedSynonyms.append(normalized);
        // Appended together with the synonym, since isNamedIn() reads both lists with one index.
        row.synonymMasks.append(unitMask(normalized));
      }
      rows.append(row);
    }
    return rows;
  }();
  return table;
}

const QStringList& normalizedFillers() {
  static const QStringList fillers = [] {
    QStringList list;
    for (const QString& phrase : InterviewBank::fillerPhrases()) {
      list.append(interview_text::normalized(phrase));
    }
    return list;
  }();
  return fillers;
}

QString withoutFillers(QString normalizedText) {
  for (const QString& phrase : normalizedFillers()) {
    // Puts a blank in place of the phrase, so that the words on either side do not run together
    // into a new one.
    normalizedText.replace(phrase, QStringLiteral(" "));
  }
  return normalizedText;
}

// Whether `needle` occurs in the reading starting and ending on word boundaries (in characters).
bool occursOnBoundaries(const QString& reading, const QList<qsizetype>& characterOffsets,
                        const QList<int>& boundaries, const QSet<int>& boundarySet,
                        const QString& needle) {
  // Boundaries count characters while string positions count UTF-16 units; `characterOffsets`
  // translates from one to the other.
  for (int start : boundaries) {
    if (start >= characterOffsets.size()) continue;
    const qsizetype offset = characterOffsets[start];
    if (!QStringView(reading).mid(offset).startsWith(needle)) continue;
    // Translates the end back to a character number. A needle that ends inside a character finds
    // no offset and gets -1, and one that ends in the middle of a word fails the boundary test.
    const qsizetype endIndex = characterOffsets.indexOf(offset + needle.size());
    if (endIndex >= 0 && boundarySet.contains(static_cast<int>(endIndex))) return true;
  }
  return false;
}

// An entry that passed the gate. `index` is its position in entries_, `shared` holds the heard
// intents its question names, and `coverage` is the share of the query's tokens it holds.
struct Candidate {
  double score = 0;
  qsizetype index = 0;
  QSet<QString> shared;
  double coverage = 0;
};

bool isGeneral(const InterviewEntry& entry) {
  return entry.source == interview_bank::kGeneralSource;
}

// The distinct tokens of a query that the index holds, ascending.
std::vector<int> termsOf(const QSet<QString>& tokens, const BM25Index& index) {
  std::vector<int> terms;
  terms.reserve(static_cast<std::size_t>(tokens.size()));
  for (const QString& token : tokens) {
    // A token unknown to the index is dropped here but still counts in the size of the query, so
    // it lowers the coverage of every entry.
    if (const int term = index.termOf(token); term >= 0) terms.push_back(term);
  }
  // sharedTermCount() walks two lists in step and needs both in ascending order.
  std::ranges::sort(terms);
  return terms;
}

// How many of the (ascending) query terms the document holds.
qsizetype sharedTermCount(const std::vector<int>& query,
                          std::span<const BM25Index::Count> document) {
  qsizetype count = 0;
  auto q = query.begin();
  auto d = document.begin();
  // Moves on in whichever list has the smaller number: query 2, 5, 9 against document 1, 5, 9
  // skips 1 and 2 and counts 2 shared terms.
  while (q != query.end() && d != document.end()) {
    if (*q < d->id) {
      ++q;
    } else if (d->id < *q) {
      ++d;
    } else {
      ++count;
      ++q;
      ++d;
    }
  }
  return count;
}

// Per document holding any of the query terms, how many it holds; ascending by document.
// Costs time in the postings of the terms, not in the size of the index.
std::vector<std::pair<qsizetype, qsizetype>> sharedTermCounts(const std::vector<int>& query,
                                                              const BM25Index& index) {
  std::unordered_map<qsizetype, qsizetype> counts;
  for (const int term : query) {
    // In a posting `id` is a document number, whereas in the list sharedTermCount() reads it is a
    // term number. The query terms are distinct, so each adds at most one to a document.
    for (const BM25Index::Count& posting : index.postingsOf(term)) ++counts[posting.id];
  }
  std::vector<std::pair<qsizetype, qsizetype>> sorted(counts.begin(), counts.end());
  // The hash map has no order of its own. Sorting by document makes the callers visit entries as a
  // full scan would, so ties in score fall the same way.
  std::ranges::sort(sorted);
  return sorted;
}

// Keys that are not in the table set no bit. Hearing 自己紹介 (row 0) and 入社後 (row 3) gives 1 + 8 = 9.
quint32 rowsOfKeys(const QStringList& keys) {
  quint32 rows = 0;
  const QList<InterviewIntent>& table = InterviewBank::intents();
  for (qsizetype row = 0; row < table.size(); ++row) {
    if (keys.contains(table[row].key)) rows |= 1u << row;
  }
  return rows;
}

// The reverse of rowsOfKeys(); without any bit set it returns an empty set and skips the loop.
QSet<QString> keysOfRows(quint32 rows) {
  QSet<QString> keys;
  const QList<InterviewIntent>& table = InterviewBank::intents();
  for (qsizetype row = 0; rows != 0 && row < table.size(); ++row) {
    if ((rows & (1u << row)) != 0) keys.insert(table[row].key);
  }
  return keys;
}

// Highest score first. Equal scores keep the order in which they were considered, which is bank
// order, so the result does not depend on the kind of lookup.
void sortByScore(QList<Candidate>& candidates) {
  std::ranges::stable_sort(
      candidates, [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
}

bool intersects(const QSet<QString>& a, const QSet<QString>& b) {
  for (const QString& key : a) {
    if (b.contains(key)) return true;
  }
  return false;
}

}  // namespace

const QList<InterviewIntent>& InterviewBank::intents() {
  static const QList<InterviewIntent> table = makeIntents();
  return table;
}

const QList<QStringList>& InterviewBank::intentReadings(const platform::ReadingService& readings) {
  // One table per reading service; services live as long as the process.
  static QMutex mutex;
  static std::map<const platform::ReadingService*, std::unique_ptr<const QList<QStringList>>>
      tables;
  // Held during the build too, so a second caller waits for the table instead of building its own.
  // The reference returned outlives the lock because each table has its own heap object and is not
  // replaced once stored.
  QMutexLocker lock(&mutex);
  auto& table = tables[&readings];
  if (!table) {
    auto built = std::make_unique<QList<QStringList>>();
    for (const InterviewIntent& intent : intents()) {
      QStringList rowReadings;
      for (const QString& synonym : intent.synonyms) {
        const QString reading = romajiReading(synonym, readings).reading;
        if (text::graphemeCount(reading) >= kMinimumIntentReadingLength) {
          rowReadings.append(reading);
        }
      }
      // Added even when no reading was long enough, because analyzeQuery() reads this list by
      // intent row.
      built->append(rowReadings);
    }
    table = std::move(built);
  }
  return *table;
}

// The phrases are removed in this order, so a longer one must come before a shorter one it
// contains: with "では" ahead of "それでは", a stray "それ" would stay in the text.
const QStringList& InterviewBank::fillerPhrases() {
  static const QStringList phrases = [] {
    QStringList list;
    for (const char* phrase : {"お願いします", "お願いいたします", "おねがいします", "ください",
                               "下さい", "教えて", "聞かせて", "でしょうか", "ですか", "ますか",
                               "について", "それでは", "では", "まず", "えーと", "えー", "あの"}) {
      list.append(QString::fromUtf8(phrase));
    }
    return list;
  }();
  return phrases;
}

// Collects the intents in table order first, then the tokens, and last the extra weight for the
// intents found. The intents are sought in the whole normalised text and the fillers removed only
// for the tokens: "質問はありますか" is a synonym that ends in the filler "ますか" and would no longer be
// found.
QueryAnalysis InterviewBank::analyzeQuery(const QString& text,
                                          const platform::ReadingService& readings) {
  QueryAnalysis analysis;
  const QString normalized = interview_text::normalized(text);
  const RomajiReading reading = romajiReading(normalized, readings);
  QList<int> boundaries = reading.boundaries.values();
  // The reading holds its boundaries as a set without order; the sorted copy lets the search try
  // starts from left to right.
  std::ranges::sort(boundaries);
  const QList<qsizetype> characterOffsets = text::graphemeBoundaries(reading.reading);
  const QList<QStringList>& rowReadings = intentReadings(readings);

  const QList<NormalizedIntent>& table = normalizedIntents();
  for (qsizetype row = 0; row < table.size(); ++row) {
    bool heard = std::ranges::any_of(table[row].normalizedSynonyms, [&](const QString& synonym) {
      return normalized.contains(synonym);
    });
    // Sound is tried only when no written synonym fits. It finds a phrase that was written down
    // with other characters but reads the same.
    if (!heard && !reading.reading.isEmpty()) {
      heard = std::ranges::any_of(rowReadings[row], [&](const QString& r) {
        return occursOnBoundaries(reading.reading, characterOffsets, boundaries, reading.boundaries,
                                  r);
      });
    }
    if (heard) analysis.intents.append(table[row].key);
  }

  for (const QString& token : bigramTokens(withoutFillers(normalized))) {
    // A token that occurs twice weighs 2.0 but stands once in the set from which coverage is
    // counted.
    analysis.weights[token] += 1.0;
    analysis.tokens.insert(token);
  }
  for (const QString& key : analysis.intents) {
    // Raises only the weights. Hearing "長所" thus also favours entries worded with 強み, and as these
    // tokens do not join `tokens`, coverage still measures what was said.
    for (const QString& token : bigramTokens(key)) analysis.weights[token] += kIntentKeyWeight;
  }
  return analysis;
}

// Looks only for written keys and synonyms in the question, not for their readings, and returns
// just those that were also heard.
QSet<QString> InterviewBank::sharedIntents(const QString& entryQuestion,
                                           const QStringList& heardIntents) {
  QSet<QString> shared;
  if (heardIntents.isEmpty()) return shared;
  const QString question = interview_text::normalized(entryQuestion);
  for (const NormalizedIntent& row : normalizedIntents()) {
    if (!heardIntents.contains(row.key)) continue;
    if ((!row.normalizedKey.isEmpty() && question.contains(row.normalizedKey)) ||
        std::ranges::any_of(row.normalizedSynonyms,
                            [&](const QString& synonym) { return question.contains(synonym); })) {
      shared.insert(row.key);
    }
  }
  return shared;
}

// Stores the relation both ways: a mask of rows for each entry, read by the gate, and a list of
// entries for each row, read by the postings lookup. The questions must be normalised already and
// stand in the order of the entries, since their positions are used as entry numbers.
InterviewBank::IntentIndex InterviewBank::indexIntents(const QStringList& normalizedQuestions) {
  const QList<NormalizedIntent>& table = normalizedIntents();
  static_assert(sizeof(quint32) * 8 >= 29, "one bit per intent row");
  // Shifting a 32-bit value by 32 or more is undefined, so a larger table would need a wider mask
  // here and in rowsOfKeys() and keysOfRows().
  Q_ASSERT(table.size() <= 32);
  IntentIndex index;
  index.rowsOfEntry.reserve(normalizedQuestions.size());
  index.entriesOfRow.resize(table.size());
  for (qsizetype i = 0; i < normalizedQuestions.size(); ++i) {
    // As sharedIntents() reads an entry question, once per bank instead of once per match.
    const QString& question = normalizedQuestions[i];
    const quint64 mask = unitMask(question);
    quint32 rows = 0;
    for (qsizetype row = 0; row < table.size(); ++row) {
      if (table[row].isNamedIn(question, mask)) {
        rows |= 1u << row;
        index.entriesOfRow[row].append(i);
      }
    }
    index.rowsOfEntry.append(rows);
  }
  return index;
}

// Both ways give the same matches and differ only in cost: a scan visits every entry, postings
// only those that share something with the query. Naming a way outright overrides the choice by
// size.
bool InterviewBank::usesPostings(Lookup lookup) const {
  if (lookup == Lookup::automatic) return entries_.size() >= kPostingsFromEntries;
  return lookup == Lookup::postings;
}

std::optional<InterviewMatch> InterviewBank::match(const QString& heardText, Lookup lookup) const {
  const QueryAnalysis query = analyzeQuery(heardText, *readings_);
  // Also keeps the coverage below from dividing by zero.
  if (query.tokens.isEmpty() || entries_.isEmpty()) return std::nullopt;

  const quint32 heardRows = rowsOfKeys(query.intents);
  const std::vector<int> queryTerms = termsOf(query.tokens, questionIndex_);
  const std::vector<BM25Index::WeightedTerm> questionQuery =
      questionIndex_.termsOfQuery(query.weights);
  const std::vector<BM25Index::WeightedTerm> answerQuery = answerIndex_.termsOfQuery(query.weights);
  QList<Candidate> candidates;
  const double querySize = static_cast<double>(query.tokens.size());
  // The gate and the score for one entry. Both lookups end here, so a change to either rule
  // applies to both.
  const auto consider = [&](qsizetype i, qsizetype shared) {
    const double coverage = static_cast<double>(shared) / querySize;
    const quint32 rowsShared = intents_.rowsOfEntry[i] & heardRows;
    // One shared intent is enough to pass, whatever the number of shared tokens.
    if (rowsShared == 0 && !(shared >= kGateSharedTokens && coverage >= kGateCoverage)) return;
    double score = questionIndex_.bm25Score(questionQuery, i, kK1, kB) +
                   kAnswerIndexShare * answerIndex_.bm25Score(answerQuery, i, kK1, kB);
    // Added once, however many intents are shared, and before the company factor, which therefore
    // raises it too.
    if (rowsShared != 0) score += kIntentBonus;
    if (!isGeneral(entries_[i])) score *= kCompanyFactor;
    candidates.append({score, i, keysOfRows(rowsShared), coverage});
  };
  if (usesPostings(lookup)) {
    // Only entries that share a heard intent or at least the gate's tokens can pass it.
    std::vector<std::pair<qsizetype, qsizetype>> shared =
        sharedTermCounts(queryTerms, questionIndex_);
    // Too few tokens to pass by tokens alone. Entries dropped here that share a heard intent come
    // back through the rows below.
    std::erase_if(shared, [](const auto& entry) { return entry.second < kGateSharedTokens; });
    for (qsizetype row = 0; row < intents_.entriesOfRow.size(); ++row) {
      if ((heardRows & (1u << row)) == 0) continue;
      // -1 stands for a count not known yet. An entry that names several heard intents is added
      // several times.
      for (const qsizetype i : intents_.entriesOfRow[row]) shared.emplace_back(i, -1);
    }
    // Brings duplicates together and restores bank order. -1 sorts before any real count, so an
    // entry found both ways is kept with -1 and its tokens are counted again, with the same
    // outcome.
    std::ranges::sort(shared);
    for (std::size_t k = 0; k < shared.size(); ++k) {
      const auto [i, count] = shared[k];
      if (k > 0 && shared[k - 1].first == i) continue;
      // An entry found by its intent alone holds the tokens counted by the scan as well.
      consider(i, count >= 0 ? count : sharedTermCount(queryTerms, questionIndex_.termsOf(i)));
    }
  } else {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
      consider(i, sharedTermCount(queryTerms, questionIndex_.termsOf(i)));
    }
  }
  sortByScore(candidates);

  // The company's own answer to the same topic beats a better-scoring general one.
  if (!candidates.isEmpty() && isGeneral(entries_[candidates.first().index]) &&
      !candidates.first().shared.isEmpty()) {
    // Runs from the best score down, so the first company entry that shares an intent with the
    // leader is also the best of them.
    for (qsizetype k = 1; k < candidates.size(); ++k) {
      if (!isGeneral(entries_[candidates[k].index]) &&
          intersects(candidates[k].shared, candidates.first().shared)) {
        // The general entry moves to second place with the rest behind it; from here on the list
        // is no longer strictly ordered by score.
        candidates.move(k, 0);
        break;
      }
    }
  }

  const QStringList parts = InterviewFollowUp::compoundIntentPair(heardText, query.intents);
  if (parts.size() == 2) {
    // Takes the best company entry for the key, and a general one only if there is none. The
    // pointers refer into `candidates`, which must not change from here to the return.
    const auto pick = [&](const QString& key) -> const Candidate* {
      for (const Candidate& candidate : candidates) {
        if (!isGeneral(entries_[candidate.index]) && candidate.shared.contains(key)) {
          return &candidate;
        }
      }
      for (const Candidate& candidate : candidates) {
        if (candidate.shared.contains(key)) return &candidate;
      }
      return nullptr;
    };
    const Candidate* first = pick(parts[0]);
    const Candidate* secondPick = pick(parts[1]);
    // If neither part has an entry, the question goes on to be answered like a single one.
    if (first || secondPick) {
      // With an entry for only one part, that one leads and `second` stays empty. The same happens
      // if one entry serves both parts, so it is not shown twice.
      const Candidate* primary = first ? first : secondPick;
      const Candidate* second =
          first && secondPick && first->index != secondPick->index ? secondPick : nullptr;
      InterviewMatch result;
      result.entry = entries_[primary->index];
      result.score = primary->score;
      result.coverage = primary->coverage;
      for (const Candidate& candidate : candidates) {
        if (result.alternates.size() == kMaxAlternates) break;
        // Neither of the chosen entries may appear again among the alternates.
        if (candidate.index == primary->index || (second && candidate.index == second->index)) {
          continue;
        }
        result.alternates.append(entries_[candidate.index]);
      }
      result.hasIntent = true;
      if (second) result.second = entries_[second->index];
      result.compoundParts = parts;
      // Holds without a test: the chosen entry shares one of the parts, parts come from
      // compoundIntents(), and anchorIntents() includes all of those.
      result.anchored = true;
      return result;
    }
  }

  // Sound is the last resort, used only when no entry passed the gate. An entry with a weak score
  // that did pass still wins over it.
  if (candidates.isEmpty()) return matchByReading(heardText, lookup);

  const Candidate& best = candidates.first();
  InterviewMatch result;
  result.entry = entries_[best.index];
  result.score = best.score;
  result.coverage = best.coverage;
  for (qsizetype k = 1; k < candidates.size() && k <= kMaxAlternates; ++k) {
    result.alternates.append(entries_[candidates[k].index]);
  }
  // InterviewFollowUp::staysOnTopic() reads this flag: a match without an intent does not end the
  // current topic.
  result.hasIntent = !best.shared.isEmpty();
  result.anchored = intersects(best.shared, InterviewFollowUp::anchorIntents());
  return result;
}

// Matches on tokens of the reading instead of the written text, with a stricter gate and without
// intents or the answer index.
std::optional<InterviewMatch> InterviewBank::matchByReading(const QString& heardText,
                                                            Lookup lookup) const {
  const QStringList tokens =
      readingTokens(withoutFillers(interview_text::normalized(heardText)), *readings_);
  // The list keeps repeats for the weights, while the set counts distinct tokens for the gate.
  const QSet<QString> tokenSet(tokens.cbegin(), tokens.cend());
  // With fewer tokens no entry could share the required number, and past this point the division
  // below has a divisor of at least 4.
  if (tokenSet.size() < kReadingMinimumTokens) return std::nullopt;
  QHash<QString, double> weights;
  for (const QString& token : tokens) weights[token] += 1.0;
  const std::vector<BM25Index::WeightedTerm> query = readingIndex_.termsOfQuery(weights);
  const std::vector<int> queryTerms = termsOf(tokenSet, readingIndex_);

  QList<Candidate> candidates;
  const auto consider = [&](qsizetype i, qsizetype shared) {
    // Both conditions must hold: of 10 distinct tokens 5 must be shared, but of 6 it takes 4,
    // because the minimum is above the half.
    if (shared < kReadingMinimumTokens ||
        static_cast<double>(shared) / static_cast<double>(tokenSet.size()) < kReadingCoverage) {
      return;
    }
    double score = readingIndex_.bm25Score(query, i, kK1, kB);
    if (!isGeneral(entries_[i])) score *= kCompanyFactor;
    // Records the required coverage, not the measured one, as the result does below; the order
    // depends on the score alone.
    candidates.append({score, i, {}, kReadingCoverage});
  };
  if (usesPostings(lookup)) {
    // The postings suffice here, as an entry missing from them shares no token and no intent could
    // admit it.
    for (const auto& [i, shared] : sharedTermCounts(queryTerms, readingIndex_)) consider(i, shared);
  } else {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
      consider(i, sharedTermCount(queryTerms, readingIndex_.termsOf(i)));
    }
  }
  if (candidates.isEmpty()) return std::nullopt;
  sortByScore(candidates);

  InterviewMatch result;
  result.entry = entries_[candidates.first().index];
  result.score = candidates.first().score;
  for (qsizetype k = 1; k < candidates.size() && k <= kMaxAlternates; ++k) {
    result.alternates.append(entries_[candidates[k].index]);
  }
  // Lets confidence() hold the level down, since words that sound alike may mean something else.
  result.byReading = true;
  result.coverage = kReadingCoverage;
  return result;
}

// Rates a match as 0, 1 or 2. An anchored match needs a score of 6 for the top level and 4 for the
// middle one. Without an anchor, coverage must support the score: 9 points at 0.5 give 2, the same
// 9 at 0.4 give 1, and at 0.2 give 0.
int InterviewMatch::confidence() const {
  // Comes before all else, so a follow-up rates highest even with a low score or when found by
  // reading.
  if (followUp) return 2;
  int level = 0;
  if ((anchored && score >= 6) || (coverage >= 0.5 && score >= 9)) {
    level = 2;
  } else if ((anchored && score >= 4) || (score >= 4.5 && coverage >= 0.3)) {
    level = 1;
  }
  // Caps a match by reading at the middle level, whatever its score.
  return byReading ? std::min(level, 1) : level;
}

// Joins all unflagged sentences as they stand, without the cleaning and the limit of
// briefAnswer(). If every sentence is flagged, the result is empty.
QString confirmedAnswer(const InterviewEntry& entry) {
  QString answer;
  for (const interview_bank::MarkedSentence& sentence :
       interview_bank::markedSentences(entry.answer)) {
    if (!sentence.flagged) answer += sentence.text;
  }
  return answer;
}

}  // namespace orvane
