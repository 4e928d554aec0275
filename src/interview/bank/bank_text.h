#pragma once

// Text helpers of the question bank: to-confirm markers, answer lines, bracketed notes, sentences
// with their to-confirm flags and short sentence labels. Pure functions, any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// True when the text holds "※", "要確認", "要确认", "待核实" or "待確認": a fact to confirm.
bool containsConfirmationMarker(const QString& text);

// The text when it holds anything but white space and line breaks, otherwise none.
std::optional<QString> nonBlank(const QString& text);

namespace interview_bank {

// A sentence of an answer and whether it (or the marker-only note after it) is to be confirmed.
struct MarkedSentence {
  QString text;
  bool flagged = false;

  bool operator==(const MarkedSentence&) const = default;
};

// Trimmed, without leading ">" quote marks and one leading "- ", without "**".
QString cleanAnswerLine(const QString& line);

// The stretches in （…）, (…) or 【…】, brackets included; nested pairs of the same kind count,
// other kinds are plain characters; an unclosed stretch is dropped.
QStringList bracketSegments(const QString& text);

// `text` without the bracketed stretches that hold a to-confirm marker.
QString removingMarkedBrackets(const QString& text);

// The to-confirm notes of one line: its marked bracketed stretches without their brackets, or
// the whole line when a marker stands outside brackets; each cut to 60 characters.
QStringList cautionNotes(const QString& line);

// Sentences end after "。", "！", "？" and at line feeds; pieces are not trimmed.
QStringList splitSentences(const QString& text);

// The non-empty sentences with their flags; a sentence that is only a marker note flags the one
// before it.
QList<MarkedSentence> markedSentences(const QString& text);

// Up to six distinctive words of the sentence joined with " · ", or the sentence cut to 34
// characters when fewer than two stand out.
QString anchorSummary(const QString& sentence);
// The words of `anchorSummary`, or nothing when fewer than two stand out.
std::optional<QString> anchorWords(const QString& sentence);

}  // namespace interview_bank
}  // namespace orvane
