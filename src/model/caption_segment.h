#pragma once

#include <QList>
#include <QString>
#include <optional>

// One source sentence of a caption line beside the translation of exactly that sentence, so that
// the prompter can show source and translation sentence by sentence.
namespace orvane {

// A source sentence and its translation as the translation step recorded them for a line.
struct SentencePair {
  QString source;
  QString translation;

  bool operator==(const SentencePair&) const = default;
};

struct CaptionSegment {
  QString source;
  QString translation;  // empty when no translation belongs to `source`

  bool operator==(const CaptionSegment&) const = default;

  // Segments located through the recorded sentence pairs; nothing when a later sentence is
  // missing from `source` or no pair carries a translation.
  static std::optional<QList<CaptionSegment>> fromSentencePairs(const QString& source,
                                                                const QList<SentencePair>& pairs);

  // Segments from splitting source and translation into sentences and pairing them in order;
  // nothing when the counts cannot be matched.
  static std::optional<QList<CaptionSegment>> aligned(const QString& source,
                                                      const QString& translation, bool isFinal);
};

// What goes between two texts when they are joined: a space after Latin-like text, nothing
// after CJK, kana, Hangul or full-width text (from U+2E80 on) or after a blank text.
QString captionJoiner(const QString& text);

}  // namespace orvane
