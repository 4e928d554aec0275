/*
 * Builds the wording for a bank match in three sizes, taking phrases from UIText and numbers from
 * the entry. hitSummary wraps the result of sourceLabel and adds the second source, the confidence
 * and a low-confidence warning, while shortLabel picks one base word by its own order of cases. In
 * both match functions a follow-up is tested first and replaces everything else, so no confidence
 * is shown for it.
 */
#include "interview/bank/bank_hit_labels.h"

#include <QStringList>

#include "foundation/text.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/interview_text.h"
#include "model/text/ui_text.h"

namespace orvane {

namespace {

constexpr int kPreviousQuestionCharacters = 20;
constexpr int kShortSourceCharacters = 6;

bool isGeneral(const InterviewEntry& entry) {
  return entry.source == interview_bank::kGeneralSource;
}

bool isReverseQuestions(const InterviewEntry& entry) {
  // Compared with the exact question text that the Reader in bank_markdown.cpp gives to an entry
  // from a 逆質問 section. If the two literals differ, such an entry is labelled by its number or its
  // bare bank name.
  return entry.question == QString::fromUtf8("何か質問はありますか（逆質問）");
}

QString ordinalLabel(const InterviewEntry& entry) {
  return QStringLiteral("Q") + QString::number(entry.ordinal);
}

}  // namespace

QString sourceLabel(const InterviewEntry& entry) {
  if (isGeneral(entry)) return UIText::generalBankName();
  QString label = UIText::companyBankName(entry.source);
  if (isReverseQuestions(entry)) {
    label += u' ' + UIText::reverseQuestionsName();
  } else if (entry.ordinal >= 1) {
    label += u' ' + ordinalLabel(entry);
  }
  return label;
}

QString hitSummary(const InterviewMatch& match) {
  if (match.followUp) {
    return UIText::followUpContinues(interview_text::cutWithEllipsis(
        match.followUp->previousQuestion, kPreviousQuestionCharacters));
  }
  QStringList parts;
  QString source = UIText::fromLabel(sourceLabel(match.entry));
  // Only source and ordinal tell the two entries apart. General entries 4 and 5 therefore still
  // add the general bank's short name, though both come from one bank.
  if (match.second && (match.second->source != match.entry.source ||
                       match.second->ordinal != match.entry.ordinal)) {
    const InterviewEntry& second = *match.second;
    source += QStringLiteral(" ＋ ");
    if (isGeneral(second)) {
      source += UIText::generalBankShortName();
    } else if (second.ordinal >= 1) {
      source += ordinalLabel(second);
    } else {
      source += second.source;
    }
  }
  if (match.compoundParts.size() == 2) {
    parts.append(UIText::twoPartQuestion(match.compoundParts[0], match.compoundParts[1]));
  }
  parts.append(source);
  const int confidence = match.confidence();
  parts.append(UIText::confidenceLabel(confidence));
  if (confidence == 0) parts.append(UIText::mayNotBeSameQuestion());
  return parts.join(QStringLiteral(" · "));
}

QString shortLabel(const InterviewMatch& match) {
  if (match.followUp) return UIText::followUpName();
  QString base;
  if (match.compoundParts.size() == 2) {
    base = UIText::twoPartName();
  } else if (isGeneral(match.entry)) {
    base = UIText::generalBankShortName();
  } else if (isReverseQuestions(match.entry)) {
    base = UIText::reverseQuestionsName();
  } else if (match.entry.ordinal >= 1) {
    base = ordinalLabel(match.entry);
  } else {
    base =
        text::graphemeCount(match.entry.source) >= kShortSourceCharacters + 1
            ? text::graphemePrefix(match.entry.source, kShortSourceCharacters) + QStringLiteral("…")
            : match.entry.source;
  }
  const int confidence = match.confidence();
  return base + u'·' + UIText::confidenceLevelName(confidence) +
         (confidence == 0 ? QStringLiteral("?") : QString());
}

}  // namespace orvane
