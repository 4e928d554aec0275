#pragma once

// The small text rules of briefings: the company key, company names read out of a transcript,
// whether new transcript continues a record, the merge of imported transcripts, hint words for
// recognition and the local matching of a prepared question against what was said.
//
// Pure functions of their arguments; they read no settings, files or clock. Any thread.
// Characters are grapheme clusters throughout.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

#include "briefing/briefing_record.h"
#include "briefing/imported_transcript.h"
#include "model/company_key.h"

namespace orvane::BriefingMerger {

// The one identity of a company: equal and non-empty keys are the same company.
using orvane::normalizedCompanyKey;

// New transcript continues a record when it begins strictly within this span around it.
inline constexpr qint64 kContinuationWindowSeconds = 1800;

// Company names with their legal form ("株式会社トヨタ", "ソニー株式会社") found in a transcript,
// most often named first, earlier first among equals. Empty when there are none.
QStringList companyNameCandidates(const QString& text);

// One ranking over several files: each file's first five candidates weigh 5, 4, 3, 2, 1 and every
// later one 1; equal scores in ascending text order.
QStringList mergedCompanyCandidates(const QList<ImportedTranscript>& transcripts);

// The record that transcript of `company` beginning at `time` continues: same key, with segments,
// `time` strictly within 30 minutes before its first start to 30 minutes after its last end; the
// latest last end wins, the earlier record among equals. None for a blank company.
std::optional<QUuid> continuableRecordId(const QString& company, const QDateTime& time,
                                         const QList<BriefingRecord>& records);

// Adds each non-blank transcript, earliest first, as an "import:<file name>" segment to the
// record it continues (never the same file twice into one record) or to a new record. False only
// when `company` is blank; then `records` is untouched.
bool mergeImportedTranscripts(const QList<ImportedTranscript>& transcripts, const QString& company,
                              const QString& position, QList<BriefingRecord>& records);

// Hint words for recognition during a briefing: the company, its name without "株式会社"/"（株）"
// and "株式会社" before that name, then the position; no repeats, at most `limit`.
QStringList recognitionHotwordList(const QString& company, const QString& position, int limit);

// The content bigrams of a question, in order of first occurrence: pairs of characters with a
// kanji, katakana or Latin letter, not on the stop list.
QStringList questionKeyBigrams(const QString& question);

// The sentences of a transcript long enough to quote (more than 5 characters), trimmed.
QStringList transcriptSentences(const QString& text);

// The transcript sentence covering most of the question's bigrams, at least `threshold` of them
// (and some), cut to 80 characters; the earlier one among equals. None for a question of fewer
// than two bigrams.
std::optional<QString> bestMatchingQuote(const QString& question, const QString& transcript,
                                         double threshold);

}  // namespace orvane::BriefingMerger
