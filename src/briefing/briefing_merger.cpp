/*
 * Finds company names in transcripts, files imported transcripts under the right record and
 * matches prepared questions to spoken sentences. For an import, the company key and the time
 * window of continuableRecordId decide between extending a record and opening a new one, and
 * mergeImportedTranscripts repeats that decision for every non-blank file against the list it is
 * changing. For a question, its character pairs are looked up in each sentence, and the share
 * found is the score. The caller's record list is the only thing modified; the static tables are
 * built once and then just read.
 */
#include "briefing/briefing_merger.h"

#include <QHash>
#include <algorithm>
#include <array>

#include "briefing/briefing_text.h"
#include "foundation/regex.h"
#include "foundation/text.h"

namespace orvane::BriefingMerger {

namespace {

// The legal form before the name (groups 1, 2) or after it (groups 3, 4).
const Regex& companyNameExpression() {
  static const Regex expression = [] {
    const QString form = u'(' +
                         QStringList{QStringLiteral("株式会社"), QStringLiteral("有限会社"),
                                     QStringLiteral("合同会社")}
                             .join(u'|') +
                         u')';
    // Hiragana is outside the class, so a particle such as は ends the name. ー and ・ are listed
    // separately because their Unicode script is Common, not Katakana.
    const QString name = QStringLiteral("([\\p{Han}\\p{Katakana}ー・A-Za-z0-9]{1,16})");
    return Regex(form + name + u'|' + name + form);
  }();
  return expression;
}

// What a name picks up from the words around it in speech: "トヨタ会社説明会" is トヨタ.
const std::array<QString, 9>& nameSuffixes() {
  static const std::array<QString, 9> suffixes = {
      QStringLiteral("会社説明会"), QStringLiteral("説明会"), QStringLiteral("採用担当"),
      QStringLiteral("人事担当"),   QStringLiteral("採用"),   QStringLiteral("人事"),
      QStringLiteral("担当"),       QStringLiteral("の会社"), QStringLiteral("会社")};
  return suffixes;
}

// Repeats until a pass removes nothing, because one suffix can hide another: "トヨタ採用人事" loses 人事 in
// the first pass and 採用 in the second, leaving トヨタ.
QString strippedOfSuffixes(QString name) {
  for (bool removed = true; removed;) {
    removed = false;
    for (const QString& suffix : nameSuffixes()) {
      // The suffix must be shorter than the name, so a name that is nothing but a suffix, such as
      // 人事, is kept and not emptied.
      if (name.endsWith(suffix) && text::graphemeCount(suffix) < text::graphemeCount(name)) {
        name.chop(suffix.size());
        removed = true;
      }
    }
  }
  return name;
}

// Ascending Unicode scalar order of the NFC texts (UTF-16 order differs above U+FFFF).
bool scalarLess(const QString& a, const QString& b) {
  // For example, U+20000 sorts after U+FF21 here, while its first UTF-16 unit, D840, would put it
  // before.
  const QList<uint> left = text::nfc(a).toUcs4();
  const QList<uint> right = text::nfc(b).toUcs4();
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

// Needs at least one segment. Segments are ordered by start, so the last one need not end last and
// each end is compared.
QDateTime lastEnd(const BriefingRecord& record) {
  QDateTime last = record.segments.first().endedAt;
  for (const BriefingSegment& segment : record.segments) last = std::max(last, segment.endedAt);
  return last;
}

// The ranges are the main kanji block, the katakana block (with ー and ・) and ASCII letters.
// Hiragana, digits and full-width letters do not count.
bool isContent(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x30A0 && c <= 0x30FF) || (c >= U'a' && c <= U'z') ||
         (c >= U'A' && c <= U'Z');
}

// The characters of `text`, each a grapheme cluster.
QStringList characters(const QString& text) {
  const QList<qsizetype> bounds = text::graphemeBoundaries(text);
  QStringList result;
  result.reserve(bounds.size() - 1);
  // Two neighbouring boundaries enclose one character, so the loop stops one short of the last
  // boundary.
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    result.append(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
  }
  return result;
}

// The first scalar decides for the whole cluster; the empty test comes first because there would
// be no scalar to read.
bool isWhitespaceCharacter(const QString& character) {
  return !character.isEmpty() && text::isWhitespace(*text::scalars(character).begin());
}

QString withoutWhitespace(const QString& text) {
  QString compact;
  compact.reserve(text.size());
  for (const char32_t c : text::scalars(text)) {
    if (text::isWhitespace(c)) continue;
    // A scalar above U+FFFF does not fit in one QChar and has to be written back as a surrogate
    // pair.
    if (c > 0xFFFF) {
      compact.append(QChar::highSurrogate(c));
      compact.append(QChar::lowSurrogate(c));
    } else {
      compact.append(QChar(static_cast<char16_t>(c)));
    }
  }
  return compact;
}

}  // namespace

QStringList companyNameCandidates(const QString& text) {
  QHash<QString, int> counts;
  QStringList names;  // in order of first appearance
  for (const RegexMatch& match : companyNameExpression().findAll(text)) {
    // Only one side of the pattern takes part in a match; when group 1 has no start, the form
    // stood after the name, in group 4.
    const bool formFirst = match.capturedStart(1) >= 0;
    const QString form = match.captured(formFirst ? 1 : 4);
    const QString name = strippedOfSuffixes(match.captured(formFirst ? 2 : 3));
    // Checked after stripping, since that can leave a single character, too little for a name.
    if (text::graphemeCount(name) < 2) continue;
    // The spoken order is kept, so 株式会社トヨタ and トヨタ株式会社 are counted as two candidates.
    const QString candidate = formFirst ? form + name : name + form;
    auto it = counts.find(candidate);
    if (it == counts.end()) {
      names.append(candidate);
      counts.insert(candidate, 1);
    } else {
      ++*it;
    }
  }
  // The sort must be stable: names with equal counts keep their order of first appearance, which
  // the hash does not hold.
  std::stable_sort(names.begin(), names.end(), [&counts](const QString& a, const QString& b) {
    return counts.value(a) > counts.value(b);
  });
  return names;
}

QStringList mergedCompanyCandidates(const QList<ImportedTranscript>& transcripts) {
  QHash<QString, qint64> scores;
  QStringList names;
  for (const ImportedTranscript& transcript : transcripts) {
    for (qsizetype k = 0; k < transcript.companyCandidates.size(); ++k) {
      const QString& name = transcript.companyCandidates[k];
      // Has to come before the next line, where operator[] inserts the name with a score of 0.
      if (!scores.contains(name)) names.append(name);
      // A name that is first in one file and third in another scores 5 + 3 = 8 and passes one that
      // is first in a single file, with 5.
      scores[name] += std::max<qint64>(5 - k, 1);
    }
  }
  std::sort(names.begin(), names.end(), [&scores](const QString& a, const QString& b) {
    const qint64 left = scores.value(a);
    const qint64 right = scores.value(b);
    if (left != right) return left > right;
    return scalarLess(a, b);
  });
  return names;
}

std::optional<QUuid> continuableRecordId(const QString& company, const QDateTime& time,
                                         const QList<BriefingRecord>& records) {
  const QString key = normalizedCompanyKey(company);
  if (key.isEmpty()) return std::nullopt;
  constexpr qint64 kWindowMs = kContinuationWindowSeconds * 1000;
  const BriefingRecord* best = nullptr;
  QDateTime bestEnd;
  for (const BriefingRecord& record : records) {
    if (record.segments.isEmpty() || normalizedCompanyKey(record.company) != key) continue;
    const QDateTime end = lastEnd(record);
    const QDateTime start = record.firstSegmentStart();
    // With a last end at 15:00, 15:29 is 1,740,000 ms away and continues the record, while 15:30
    // reaches 1,800,000 and does not. A time inside the record makes both differences negative and
    // passes.
    if (end.msecsTo(time) >= kWindowMs || time.msecsTo(start) >= kWindowMs) continue;
    // The strict comparison lets the earlier record in the list win when two end at the same
    // moment.
    if (best == nullptr || end > bestEnd) {
      best = &record;
      bestEnd = end;
    }
  }
  if (best == nullptr) return std::nullopt;
  return best->id;
}

bool mergeImportedTranscripts(const QList<ImportedTranscript>& transcripts, const QString& company,
                              const QString& position, QList<BriefingRecord>& records) {
  const QString trimmedCompany = briefing_text::trimmed(company);
  if (trimmedCompany.isEmpty()) return false;
  QList<ImportedTranscript> ordered = transcripts;
  // Order matters because each file can extend the reach of a record. Take A ending 13:00, B 13:20
  // to 14:00 and C 14:20 to 15:00: in this order they form one record, but C straight after A
  // would be 80 minutes off and open a second.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.startedAt < b.startedAt; });
  for (const ImportedTranscript& transcript : ordered) {
    if (briefing_text::isBlank(transcript.text)) continue;
    BriefingSegment segment{
        QUuid::createUuid(), transcript.startedAt, transcript.endedAt, transcript.text,
        QString::fromLatin1(BriefingSegment::kImportSourcePrefix) + transcript.fileName};
    // Looked up anew for each file, so a record created or extended earlier in this loop can be
    // the target.
    const auto target = continuableRecordId(trimmedCompany, segment.startedAt, records);
    const auto found = target ? std::find_if(records.begin(), records.end(),
                                             [&](const auto& r) { return r.id == *target; })
                              : records.end();
    if (found != records.end()) {
      BriefingRecord& record = *found;
      const bool alreadyThere =
          std::any_of(record.segments.begin(), record.segments.end(),
                      [&](const BriefingSegment& s) { return s.source == segment.source; });
      // The source, and so the file name, decides alone; the text is not compared. Skipping here
      // makes a repeated import of the same file into this record harmless.
      if (alreadyThere) continue;
      record.segments.append(std::move(segment));
      // The new segment may begin before those already there, so the order by start is restored.
      std::stable_sort(record.segments.begin(), record.segments.end(),
                       [](const auto& a, const auto& b) { return a.startedAt < b.startedAt; });
      // A position already on the record wins over the one given with the import.
      if (record.position.isEmpty()) record.position = position;
      continue;
    }
    BriefingRecord record;
    record.id = QUuid::createUuid();
    record.company = trimmedCompany;
    record.position = position;
    record.segments.append(std::move(segment));
    records.append(std::move(record));
  }
  // Also true when every transcript was blank or already present; the result speaks only about the
  // company.
  return true;
}

QStringList recognitionHotwordList(const QString& company, const QString& position, int limit) {
  QStringList words;
  const QString c = briefing_text::trimmed(company);
  if (!c.isEmpty()) {
    words.append(c);
    // "トヨタ（株）" gives トヨタ（株）, トヨタ and 株式会社トヨタ. For "株式会社トヨタ" the third word repeats the first and
    // is removed below.
    QString name = c;
    name.remove(QStringLiteral("株式会社"));
    name.remove(QStringLiteral("（株）"));
    name = briefing_text::trimmedSpaces(name);
    // A company that consists of the legal form alone leaves nothing here and adds no further
    // words.
    if (!name.isEmpty()) {
      words.append(name);
      words.append(QStringLiteral("株式会社") + name);
    }
  }
  const QString p = briefing_text::trimmed(position);
  if (!p.isEmpty()) words.append(p);
  // Repeats go before the cut, so they do not use up the limit.
  words.removeDuplicates();
  // mid() takes a negative length as "to the end", so a negative limit is raised to 0 and gives an
  // empty list.
  return words.mid(0, std::max(limit, 0));
}

QStringList questionKeyBigrams(const QString& question) {
  static const QString kPunctuation = QStringLiteral("？?。、，,！!");
  static const std::array<QString, 18> kStopList = {
      QStringLiteral("です"),   QStringLiteral("ます"),     QStringLiteral("ですか"),
      QStringLiteral("ますか"), QStringLiteral("でしょう"), QStringLiteral("ください"),
      QStringLiteral("教えて"), QStringLiteral("いただ"),   QStringLiteral("ありま"),
      QStringLiteral("どのよ"), QStringLiteral("どんな"),   QStringLiteral("どう"),
      QStringLiteral("何か"),   QStringLiteral("について"), QStringLiteral("ですが"),
      QStringLiteral("ますが"), QStringLiteral("とか"),     QStringLiteral("ありますか")};
  // Spaces and punctuation are dropped before pairing, so the characters on either side of them
  // become neighbours.
  QStringList compact;
  for (const QString& character : characters(question)) {
    if (isWhitespaceCharacter(character)) continue;
    if (character.size() == 1 && kPunctuation.contains(character[0])) continue;
    compact.append(character);
  }
  QStringList bigrams;
  // "研修は何か月？" gives 研修, 修は, は何 and か月; 何か is on the stop list. Fewer than two characters give no
  // pair.
  for (qsizetype i = 0; i + 1 < compact.size(); ++i) {
    const QString bigram = compact[i] + compact[i + 1];
    if (!text::containsWhere(bigram, isContent)) continue;
    if (std::find(kStopList.begin(), kStopList.end(), bigram) != kStopList.end()) continue;
    // Each pair is listed once, so a repeated word does not weigh more in the score of
    // bestMatchingQuote.
    if (!bigrams.contains(bigram)) bigrams.append(bigram);
  }
  return bigrams;
}

QStringList transcriptSentences(const QString& text) {
  static const QString kSeparators = QStringLiteral("。！？!?\n");
  QStringList sentences;
  const auto keep = [&sentences](const QString& piece) {
    // The length is taken after trimming: "三か月です" has 5 characters and is dropped, "研修は三か月" has 6
    // and is kept.
    const QString sentence = briefing_text::trimmed(piece);
    // Only whether it is longer than 5: a long piece is not counted to its end.
    if (text::graphemeCount(text::graphemePrefix(sentence, 6)) > 5) sentences.append(sentence);
  };
  const QList<qsizetype> bounds = text::graphemeBoundaries(text);
  qsizetype pieceStart = 0;
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const qsizetype start = bounds[i];
    const qsizetype size = bounds[i + 1] - start;
    // A Windows line end is one character; it ends a line all the same.
    const bool separator = (size == 1 && kSeparators.contains(text[start])) ||
                           (size == 2 && text[start] == u'\r' && text[start + 1] == u'\n');
    if (!separator) continue;
    keep(text.mid(pieceStart, start - pieceStart));
    pieceStart = bounds[i + 1];
  }
  // Speech may stop without a closing mark, so the rest after the last separator is tried as a
  // sentence too.
  keep(text.mid(pieceStart));
  return sentences;
}

std::optional<QString> bestMatchingQuote(const QString& question, const QString& transcript,
                                         double threshold) {
  const QStringList keys = questionKeyBigrams(question);
  // With a single pair, one chance hit would already be a full score.
  if (keys.size() < 2) return std::nullopt;
  const QStringList sentences = transcriptSentences(transcript);
  std::optional<QString> best;
  double bestScore = 0;
  for (const QString& sentence : sentences) {
    // The pairs were formed without whitespace, so a space inside the sentence would otherwise
    // hide a match.
    const QString compact = withoutWhitespace(sentence);
    qsizetype hits = 0;
    for (const QString& key : keys) {
      if (compact.contains(key)) ++hits;
    }
    // For the four pairs of "研修は何か月？", the sentence "研修は三か月です" contains 研修, 修は and か月, which makes
    // 3 / 4 = 0.75.
    const double score = static_cast<double>(hits) / static_cast<double>(keys.size());
    // The second test matters for a threshold of 0 or less, which would otherwise let a sentence
    // without a single hit through.
    if (score < threshold || score <= 0) continue;
    if (!best || score > bestScore) {
      best = sentence;
      bestScore = score;
    }
  }
  if (!best) return std::nullopt;
  // The quote is the sentence as spoken, inner spaces included; the compacted copy serves only for
  // matching.
  return text::graphemePrefix(*best, 80);
}

}  // namespace orvane::BriefingMerger
