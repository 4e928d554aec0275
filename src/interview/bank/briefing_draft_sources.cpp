/*
 * Asks the bank one fixed question per kind and cleans what the matched entry offers. A kind is
 * appended even without a match, so the result keeps its length and order.
 */
#include "interview/bank/briefing_draft_sources.h"

#include "interview/bank/bank_text.h"

namespace orvane {

QList<BriefingDraftSource> draftSources(const InterviewBank& bank) {
  static const std::pair<const char*, const char*> kRows[] = {
      {"志望動機", "志望動機を教えてください"},
      {"自己PR", "自己PRをお願いします"},
      {"逆質問", "最後に何か質問はありますか"},
  };
  QList<BriefingDraftSource> sources;
  for (const auto& [kind, question] : kRows) {
    BriefingDraftSource source{.kind = QString::fromUtf8(kind), .text = {}};
    if (const auto match = bank.match(QString::fromUtf8(question))) {
      QString text = confirmedAnswer(match->entry);
      // Points stand in only for an empty confirmed answer; if each starts with ⚠, the text stays
      // empty.
      if (text.isEmpty()) {
        QStringList points;
        for (const auto& point : match->entry.points) {
          if (!point.startsWith(QStringLiteral("⚠"))) points.append(point);
        }
        text = points.join(u'\n');
      }
      source.text = interview_bank::cleanAnswerLine(text);
    }
    sources.append(source);
  }
  return sources;
}

}  // namespace orvane
