#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUuid>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "model/sentence_split.h"
#include "translation/cloud_draft_policy.h"
#include "translation/cloud_long_speech_segmenter.h"
#include "translation/cloud_translation_backend.h"
#include "translation/cloud_translation_job.h"

namespace orvane {

class Scheduler;

// Translates the growing text of live caption lines through the cloud sentence by sentence.
// Every closed sentence is requested once (a flight, shared by every line that waits for it)
// and its translation is kept in a sentence cache; the streamed text of a flight is shown on
// the waiting lines as it arrives. With the max tier the open tail of a line is translated
// early as a draft, which the line's final sentence takes over.
//
// Main thread only. Flights and drafts are not tied to the calls that started them: only
// cancelLine, cancelAllTranslations, resetTranslator (and, for a draft, a final update or the
// eviction of its line state) withdraw them. Destroying the translator withdraws everything.
class CloudSentenceTranslator {
 public:
  // Receives the translation known so far of a line and the source text it belongs to.
  using ApplyCallback = std::function<void(const QString& translation, const QString& source)>;
  using Outcome = std::expected<QString, CloudTranslationFailure>;

  struct SentencePair {
    QString source;
    QString translation;

    bool operator==(const SentencePair&) const = default;
  };

  struct Stats {
    qint64 sentenceRequests = 0;  // flights started
    qint64 draftRequests = 0;
    qint64 cacheHits = 0;  // closed sentences found in the cache by translateLine
    qint64 reusedDrafts = 0;
    qint64 draftCharacters = 0;  // characters of the tails drafted in this session
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cachedTokens = 0;

    bool operator==(const Stats&) const = default;
  };

  static constexpr int kMaximumLineStates = 8;
  static constexpr int kCacheCapacity = 400;

  // `scheduler` gives the time and the main-thread hand-off; it must outlive the translator.
  explicit CloudSentenceTranslator(Scheduler& scheduler);
  ~CloudSentenceTranslator();
  CloudSentenceTranslator(const CloudSentenceTranslator&) = delete;
  CloudSentenceTranslator& operator=(const CloudSentenceTranslator&) = delete;

  CloudDraftPolicy& policy();
  // Given to the segmenters of line states made from now on.
  CloudLongSpeechSegmenter::Policy& segmentPolicy();
  const Stats& stats() const;

  // At the start of a live session: withdraws everything and forgets the cache, the lines
  // and the counters.
  void resetTranslator();
  // Withdraws every flight and draft; the cache, the lines and the counters stay.
  void cancelAllTranslations();
  // Withdraws the line's draft and every flight it waits for, also when other lines wait too.
  void cancelLine(const QUuid& line);

  // The pieces of the line's text, feeding its segmenter; requests nothing.
  QList<SplitSentence> sentencesForLine(const QUuid& line, const QString& text, bool isFinal);

  // A non-final update starts the flights (and the draft) it needs and gives at once what is
  // known: the cached translations of the leading sentences, then the streamed text of the
  // first sentence in flight or the tail's draft. Later text arrives through `apply`.
  // A final update waits for every sentence and gives the whole translation; it fails with the
  // first failure of its sentences in order, or with skipped when a sentence has no
  // translation (as after resetTranslator). Name the apply lambda before co_awaiting this
  // (GCC 12 destroys lambda temporaries of a co_await expression twice).
  QCoro::Task<Outcome> translateLine(const QUuid& line, const QString& text, bool isFinal,
                                     const CloudTranslationJob& job,
                                     std::shared_ptr<CloudTranslationBackend> backend,
                                     ApplyCallback apply);

  // The line's sentences with their translations as far as they are known; none for a line
  // without state or job.
  std::optional<QList<SentencePair>> sentencePairs(const QUuid& line) const;

  // tier|source|target|sentence
  static QString sentenceKey(const CloudTranslationJob& job, const QString& sentence);
  // The text without white space and without trailing sentence ends, closing marks and
  // "、", "，", ",": a draft and a final sentence match when these are equal.
  static QString draftReuseForm(const QString& text);
  // The translations of a line's sentences joined as the target language writes them: without
  // separator for Chinese, Japanese and Korean, else with single spaces.
  static QString joinedTranslations(const QStringList& texts, const QString& target);

  // For inspection.
  std::optional<QString> cachedTranslation(const QString& key) const;
  int cacheCount() const;
  int flightCount() const;
  int lineStateCount() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace orvane
