#include "interview/bank/interview_match.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <map>
#include <memory>

#include "foundation/text.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/bank_tokens.h"
#include "interview/bank/interview_bank.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

constexpr double kK1 = 1.5;
constexpr double kB = 0.75;
constexpr double kCompanyFactor = 1.15;
constexpr double kIntentBonus = 2.0;
constexpr double kIntentKeyWeight = 2.0;
constexpr double kGateCoverage = 0.34;
constexpr qsizetype kGateSharedTokens = 2;
constexpr double kAnswerIndexShare = 0.25;
constexpr qsizetype kReadingMinimumTokens = 4;
constexpr double kReadingCoverage = 0.5;
constexpr int kMinimumIntentReadingLength = 6;
constexpr qsizetype kMaxAlternates = 3;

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

// The table with its synonyms (and keys) normalised once, empty ones left out.
struct NormalizedIntent {
  QString key;
  QString normalizedKey;
  QStringList normalizedSynonyms;
};

const QList<NormalizedIntent>& normalizedIntents() {
  static const QList<NormalizedIntent> table = [] {
    QList<NormalizedIntent> rows;
    for (const InterviewIntent& intent : InterviewBank::intents()) {
      NormalizedIntent row{intent.key, interview_text::normalized(intent.key), {}};
      for (const QString& synonym : intent.synonyms) {
        const QString normalized = interview_text::normalized(synonym);
        if (!normalized.isEmpty()) row.normalizedSynonyms.append(normalized);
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
    normalizedText.replace(phrase, QStringLiteral(" "));
  }
  return normalizedText;
}

// Whether `needle` occurs in the reading starting and ending on word boundaries (in characters).
bool occursOnBoundaries(const QString& reading, const QList<qsizetype>& characterOffsets,
                        const QList<int>& boundaries, const QSet<int>& boundarySet,
                        const QString& needle) {
  for (int start : boundaries) {
    if (start >= characterOffsets.size()) continue;
    const qsizetype offset = characterOffsets[start];
    if (!QStringView(reading).mid(offset).startsWith(needle)) continue;
    const qsizetype endIndex = characterOffsets.indexOf(offset + needle.size());
    if (endIndex >= 0 && boundarySet.contains(static_cast<int>(endIndex))) return true;
  }
  return false;
}

struct Candidate {
  double score = 0;
  qsizetype index = 0;
  QSet<QString> shared;
  double coverage = 0;
};

bool isGeneral(const InterviewEntry& entry) {
  return entry.source == interview_bank::kGeneralSource;
}

qsizetype sharedTokenCount(const QSet<QString>& query, const QSet<QString>& document) {
  const QSet<QString>& smaller = query.size() <= document.size() ? query : document;
  const QSet<QString>& larger = query.size() <= document.size() ? document : query;
  qsizetype count = 0;
  for (const QString& token : smaller) count += larger.contains(token) ? 1 : 0;
  return count;
}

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
      built->append(rowReadings);
    }
    table = std::move(built);
  }
  return *table;
}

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

QueryAnalysis InterviewBank::analyzeQuery(const QString& text,
                                          const platform::ReadingService& readings) {
  QueryAnalysis analysis;
  const QString normalized = interview_text::normalized(text);
  const RomajiReading reading = romajiReading(normalized, readings);
  QList<int> boundaries = reading.boundaries.values();
  std::ranges::sort(boundaries);
  const QList<qsizetype> characterOffsets = text::graphemeBoundaries(reading.reading);
  const QList<QStringList>& rowReadings = intentReadings(readings);

  const QList<NormalizedIntent>& table = normalizedIntents();
  for (qsizetype row = 0; row < table.size(); ++row) {
    bool heard = std::ranges::any_of(table[row].normalizedSynonyms, [&](const QString& synonym) {
      return normalized.contains(synonym);
    });
    if (!heard && !reading.reading.isEmpty()) {
      heard = std::ranges::any_of(rowReadings[row], [&](const QString& r) {
        return occursOnBoundaries(reading.reading, characterOffsets, boundaries, reading.boundaries,
                                  r);
      });
    }
    if (heard) analysis.intents.append(table[row].key);
  }

  for (const QString& token : bigramTokens(withoutFillers(normalized))) {
    analysis.weights[token] += 1.0;
    analysis.tokens.insert(token);
  }
  for (const QString& key : analysis.intents) {
    for (const QString& token : bigramTokens(key)) analysis.weights[token] += kIntentKeyWeight;
  }
  return analysis;
}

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

std::optional<InterviewMatch> InterviewBank::match(const QString& heardText) const {
  const QueryAnalysis query = analyzeQuery(heardText, *readings_);
  if (query.tokens.isEmpty() || entries_.isEmpty()) return std::nullopt;

  QList<Candidate> candidates;
  const double querySize = static_cast<double>(query.tokens.size());
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const qsizetype shared = sharedTokenCount(query.tokens, questionIndex_.tokenSets()[i]);
    const double coverage = static_cast<double>(shared) / querySize;
    QSet<QString> intentsShared = sharedIntents(entries_[i].question, query.intents);
    if (intentsShared.isEmpty() && !(shared >= kGateSharedTokens && coverage >= kGateCoverage)) {
      continue;
    }
    double score = questionIndex_.bm25Score(query.weights, i, kK1, kB) +
                   kAnswerIndexShare * answerIndex_.bm25Score(query.weights, i, kK1, kB);
    if (!intentsShared.isEmpty()) score += kIntentBonus;
    if (!isGeneral(entries_[i])) score *= kCompanyFactor;
    candidates.append({score, i, std::move(intentsShared), coverage});
  }
  sortByScore(candidates);

  // The company's own answer to the same topic beats a better-scoring general one.
  if (!candidates.isEmpty() && isGeneral(entries_[candidates.first().index]) &&
      !candidates.first().shared.isEmpty()) {
    for (qsizetype k = 1; k < candidates.size(); ++k) {
      if (!isGeneral(entries_[candidates[k].index]) &&
          intersects(candidates[k].shared, candidates.first().shared)) {
        candidates.move(k, 0);
        break;
      }
    }
  }

  const QStringList parts = InterviewFollowUp::compoundIntentPair(heardText, query.intents);
  if (parts.size() == 2) {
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
    if (first || secondPick) {
      const Candidate* primary = first ? first : secondPick;
      const Candidate* second =
          first && secondPick && first->index != secondPick->index ? secondPick : nullptr;
      InterviewMatch result;
      result.entry = entries_[primary->index];
      result.score = primary->score;
      result.coverage = primary->coverage;
      for (const Candidate& candidate : candidates) {
        if (result.alternates.size() == kMaxAlternates) break;
        if (candidate.index == primary->index || (second && candidate.index == second->index)) {
          continue;
        }
        result.alternates.append(entries_[candidate.index]);
      }
      result.hasIntent = true;
      if (second) result.second = entries_[second->index];
      result.compoundParts = parts;
      result.anchored = true;
      return result;
    }
  }

  if (candidates.isEmpty()) return matchByReading(heardText);

  const Candidate& best = candidates.first();
  InterviewMatch result;
  result.entry = entries_[best.index];
  result.score = best.score;
  result.coverage = best.coverage;
  for (qsizetype k = 1; k < candidates.size() && k <= kMaxAlternates; ++k) {
    result.alternates.append(entries_[candidates[k].index]);
  }
  result.hasIntent = !best.shared.isEmpty();
  result.anchored = intersects(best.shared, InterviewFollowUp::anchorIntents());
  return result;
}

std::optional<InterviewMatch> InterviewBank::matchByReading(const QString& heardText) const {
  const QStringList tokens =
      readingTokens(withoutFillers(interview_text::normalized(heardText)), *readings_);
  const QSet<QString> tokenSet(tokens.cbegin(), tokens.cend());
  if (tokenSet.size() < kReadingMinimumTokens) return std::nullopt;
  QHash<QString, double> weights;
  for (const QString& token : tokens) weights[token] += 1.0;

  QList<Candidate> candidates;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const qsizetype shared = sharedTokenCount(tokenSet, readingIndex_.tokenSets()[i]);
    if (shared < kReadingMinimumTokens ||
        static_cast<double>(shared) / static_cast<double>(tokenSet.size()) < kReadingCoverage) {
      continue;
    }
    double score = readingIndex_.bm25Score(weights, i, kK1, kB);
    if (!isGeneral(entries_[i])) score *= kCompanyFactor;
    candidates.append({score, i, {}, kReadingCoverage});
  }
  if (candidates.isEmpty()) return std::nullopt;
  sortByScore(candidates);

  InterviewMatch result;
  result.entry = entries_[candidates.first().index];
  result.score = candidates.first().score;
  for (qsizetype k = 1; k < candidates.size() && k <= kMaxAlternates; ++k) {
    result.alternates.append(entries_[candidates[k].index]);
  }
  result.byReading = true;
  result.coverage = kReadingCoverage;
  return result;
}

int InterviewMatch::confidence() const {
  if (followUp) return 2;
  int level = 0;
  if ((anchored && score >= 6) || (coverage >= 0.5 && score >= 9)) {
    level = 2;
  } else if ((anchored && score >= 4) || (score >= 4.5 && coverage >= 0.3)) {
    level = 1;
  }
  return byReading ? std::min(level, 1) : level;
}

QString confirmedAnswer(const InterviewEntry& entry) {
  QString answer;
  for (const interview_bank::MarkedSentence& sentence :
       interview_bank::markedSentences(entry.answer)) {
    if (!sentence.flagged) answer += sentence.text;
  }
  return answer;
}

}  // namespace orvane
