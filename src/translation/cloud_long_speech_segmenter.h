#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <deque>
#include <optional>

#include "foundation/scheduler.h"
#include "model/sentence_split.h"

namespace orvane {

// A text as characters (grapheme clusters): position p is the p-th character. Copies are cheap
// (the text and its boundaries are shared).
class CharacterText {
 public:
  CharacterText() : bounds_{0} {}
  explicit CharacterText(QString text);

  const QString& text() const { return text_; }
  qsizetype count() const { return qsizetype(bounds_.size()) - 1; }
  QStringView at(qsizetype i) const {
    return QStringView(text_).mid(bounds_[i], bounds_[i + 1] - bounds_[i]);
  }
  // Characters [from, to) as one view.
  QStringView slice(qsizetype from, qsizetype to) const {
    return QStringView(text_).mid(bounds_[from], bounds_[to] - bounds_[from]);
  }
  // The first n characters.
  CharacterText prefix(qsizetype n) const;
  // How many leading characters the two texts share.
  qsizetype commonPrefixLength(const CharacterText& other) const;

  bool operator==(const CharacterText& other) const { return text_ == other.text_; }

 private:
  QString text_;
  QList<qsizetype> bounds_;
};

// Watches the growing text of one caption line and, once the stretch after its last sentence
// end has stayed the same long enough and is long enough, commits extra cut positions in it, so
// that a long run of speech without sentence ends is still translated piece by piece. Cuts go
// after a clause mark, at a gap between words, where hiragana meets a following kanji or
// katakana, or at the end of the stable text. One per caption line; main thread only.
struct CloudLongSpeechSegmenter {
  struct Policy {
    int clauseMinimumCharacters = 10;
    int maximumOpenCharacters = 40;
    double maximumWait = 4.0;  // seconds
    int minimumPieceCharacters = 6;
    double stabilityInterval = 0.6;  // seconds

    bool operator==(const Policy&) const = default;
  };

  struct Observation {
    TimePoint at;
    CharacterText characters;
  };

  static constexpr int kMaximumObservations = 64;

  Policy policy;
  QList<qsizetype> cuts;                 // ascending, in the order committed
  CharacterText committedPrefix;         // the characters before the last cut, as they were then
  std::deque<Observation> observations;  // oldest first
  std::optional<qsizetype> openStart;
  std::optional<TimePoint> openSince;

  // The translator's step for one update of the line: trims the text, reconciles, and for an
  // update that is not final observes and advances; then splits the text at its sentence ends
  // and cuts.
  QList<SplitSentence> update(const QString& text, bool isFinal, TimePoint now);

  // Positions just after each sentence end, ascending.
  static QList<qsizetype> sentenceEnds(const CharacterText& chars);

  // Drops the cuts that lie beyond a revision of the text.
  void reconcile(const CharacterText& chars);
  // Records a snapshot of the line.
  void observe(const CharacterText& chars, TimePoint now);
  // Commits every cut the stable text allows now.
  void advance(const CharacterText& chars, TimePoint now);
  // The length of the prefix no snapshot of the last stability interval contradicts.
  qsizetype stableLength(const CharacterText& chars, TimePoint now) const;

  std::optional<qsizetype> findCut(const CharacterText& chars, qsizetype open, qsizetype stable,
                                   TimePoint now) const;
  std::optional<qsizetype> clauseCut(const CharacterText& chars, qsizetype a, qsizetype b,
                                     int minimum) const;
  std::optional<qsizetype> wordGapCut(const CharacterText& chars, qsizetype open,
                                      qsizetype stable) const;
  std::optional<qsizetype> kanaBoundaryCut(const CharacterText& chars, qsizetype open,
                                           qsizetype stable) const;
};

}  // namespace orvane
