/*
 * Builds a shortened answer in one pass over the marked sentences, stopping once enough text has
 * been taken.
 */
#include "interview/bank/interview_entry.h"

#include "interview/bank/bank_text.h"

namespace orvane {

QString InterviewEntry::briefAnswer() const {
  QString brief;
  int taken = 0;
  for (const interview_bank::MarkedSentence& sentence : interview_bank::markedSentences(answer)) {
    if (sentence.flagged) continue;
    const QString cleaned = interview_bank::cleanAnswerLine(sentence.text);
    if (cleaned.isEmpty()) continue;
    brief += cleaned;
    // Only sentences that added text count, so skipped or emptied ones use up no place.
    if (++taken == 3) break;
  }
  return brief;
}

}  // namespace orvane
