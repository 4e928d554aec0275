/*
 * Decides whether a microphone utterance repeats the other party. isEcho normalises the text,
 * rejects short ones, then tests each nearby utterance by the other speaker, first for containment
 * and then for bigram similarity, and stops at the first match.
 */
#include "core/echo_filter.h"

#include "core/text_metrics.h"
#include "foundation/text.h"

namespace orvane {

QString EchoFilter::normalized(const QString& text) {
  QString kept;
  for (const char32_t c : text::scalars(text::lowercased(text))) {
    if (text_metrics::isLetterOrDigit(c)) kept.append(QChar::fromUcs4(c));
  }
  return kept;
}

double EchoFilter::similarity(const QString& a, const QString& b) {
  const QString x = normalized(a);
  const QString y = normalized(b);
  if (x.isEmpty() || y.isEmpty()) return 0;
  if (x == y) return 1;
  const qsizetype lengthX = text_metrics::characterCount(x);
  const qsizetype lengthY = text_metrics::characterCount(y);
  // A single character has no bigrams; two of them would make the divisor below zero.
  if (lengthX == 1 || lengthY == 1) return 0;
  const qsizetype shared = text_metrics::sharedCharacterBigrams(x, y);
  // "abc" and "abd" share one bigram of two each: 2 * 1 / (2 + 2) = 0.5.
  return 2.0 * double(shared) / double((lengthX - 1) + (lengthY - 1));
}

bool EchoFilter::isEcho(const Utterance& utterance, const QList<Utterance>& others, double window,
                        double threshold) {
  const QString mine = normalized(utterance.text);
  if (!text_metrics::hasAtLeastCharacters(mine, minimumCharacters)) return false;
  const double windowMs = window * 1000.0;
  for (const Utterance& candidate : others) {
    if (candidate.speaker != Speaker::other) continue;
    // The differences are signed, so overlapping utterances give negative gaps and pass both
    // tests.
    const bool close = double(candidate.end.msecsTo(utterance.start)) <= windowMs &&
                       double(utterance.end.msecsTo(candidate.start)) <= windowMs;
    if (!close) continue;
    const QString theirs = normalized(candidate.text);
    // An empty text scores 0, which a threshold of 0 would accept as an echo.
    if (theirs.isEmpty()) continue;
    if (theirs.contains(mine)) return true;
    if (similarity(utterance.text, candidate.text) >= threshold) return true;
  }
  return false;
}

}  // namespace orvane
