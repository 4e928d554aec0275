#pragma once

#include "core/transcript_unit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Result of a recogniser text that replays the last committed sentences.
struct RecentCommittedReplay {
  // The committed transcript with the replayed sentences brought up to date.
  QString committedText;
  // The trimmed rest of the incoming text after the replayed sentences; may be empty.
  QString tailText;

  friend bool operator==(const RecentCommittedReplay&, const RecentCommittedReplay&) = default;
};

// The transcript text functions: pure, stateless, callable from any thread.
//
// A transcript holds one sentence (or recogniser line) per line; paragraphs are separated by an
// empty line. Lengths, counts and cuts are in characters (grapheme clusters). Texts are compared
// in their whitespace-collapsed form (normalizedForComparison).
class TranscriptTextProcessor {
 public:
  TranscriptTextProcessor() = delete;

  // --- lines and paragraphs ---

  // Runs of white space become one space; trimmed.
  static QString normalizedForComparison(const QString& text);
  // The trimmed, non-empty paragraphs; two or more consecutive line breaks separate them.
  static QStringList paragraphParts(const QString& text);
  // The paragraph on one line, then broken after sentence-final punctuation that is followed by
  // white space (and after Korean sentence endings when languageId is exactly "ko-KR").
  static QString organizeParagraph(const QString& text, const QString& languageId);
  // Every paragraph organised; paragraphs joined by an empty line.
  static QString organizeTranscript(const QString& text, const QString& languageId);
  // One unit per non-blank line.
  static QList<TranscriptUnit> transcriptUnits(const QString& text);
  // The units joined back, each after its separator ("\n" when that is empty).
  static QString transcriptText(const QList<TranscriptUnit>& units);
  // At most about maxCharacters of the end of text, starting at a line start where one lies near
  // the cut, after the marker line. Unchanged when short enough or maxCharacters <= 0.
  static QString displayTail(const QString& text, int maxCharacters,
                             const QString& overflowMarker = QStringLiteral("..."));

  // --- merging recogniser texts into the committed transcript ---

  // candidate is a non-empty prefix of text that ends at a word boundary.
  static bool isWholeTextPrefix(const QString& candidate, const QString& text);
  // candidate is a non-empty proper prefix of text that cuts a word.
  static bool isPrefixEndingInsideToken(const QString& candidate, const QString& text);
  static bool isLikelyRecentTranscriptRevision(const QString& candidate, const QString& reference,
                                               bool allowsExactRepeat);
  static bool committedTranscriptAlreadyMatches(const QString& text, const QString& committed);
  static std::optional<QString> committedTextByReplacingRevision(const QString& incoming,
                                                                 const QString& committedText,
                                                                 const QString& languageId,
                                                                 bool allowsBackfill);
  // "" when the incoming text brings nothing new; nullopt when it does not continue the
  // committed transcript.
  static std::optional<QString> incomingTailAfterCommittedText(const QString& incoming,
                                                               const QString& committedText,
                                                               bool allowsCommittedReplay);
  static std::optional<RecentCommittedReplay> incomingTailAfterRecentCommittedReplay(
      const QString& incoming, const QString& committedText, const QString& languageId);
  static bool shouldAppendCommittedPartial(const QString& partial, const QString& committed,
                                           bool pendingParagraphBreak);
  static bool isRevisionOfCurrentPartial(const QString& current, const QString& incoming);
  static QString preferredPartialText(const QString& current, const QString& incoming);
  static bool isVolatileFragmentSuperseded(const QString& current, const QString& incoming);
};

}  // namespace orvane
