#pragma once

// Follow-up questions and two-part questions: the short text rules with which the live assistant
// tells "具体的には？" from a new question and finds the two topics of "志望動機と強みを…". Pure
// functions of their arguments and of word lists built once; any thread.

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "interview/bank/interview_entry.h"

namespace orvane {

struct InterviewMatch;

class InterviewFollowUp {
 public:
  enum class Kind {
    concrete,      // asks for detail or an example of the previous answer
    continuation,  // goes on from the previous answer's content
  };

  // "concrete" / "continuation".
  static QString toRaw(Kind kind);
  static std::optional<Kind> fromRaw(QStringView raw);

  // The kind of follow-up the heard text is, none for a question of its own.
  static std::optional<Kind> detect(const QString& heardText);

  // Whether a new bank match still allows reading the text as a follow-up of the question whose
  // entry was shown.
  static bool staysOnTopic(const std::optional<InterviewMatch>& newMatch,
                           const std::optional<InterviewEntry>& previousEntry);

  // The two intent keys of a two-part question in the order asked, or an empty list.
  // `heardIntents` are intent keys in intent-table order.
  static QStringList compoundIntentPair(const QString& heardText, const QStringList& heardIntents);

  // The answer to a two-part question cut into two paragraphs at the first later sentence that
  // names the second part; unchanged when that cannot be done.
  static QString splitCompoundAnswer(const QString& answer, const QStringList& compoundParts);

  // The intents that can form a two-part question (12 keys).
  static const QSet<QString>& compoundIntents();
  // The intents on which a match counts as anchored (the compound ones and six more).
  static const QSet<QString>& anchorIntents();
};

// What a follow-up question refers to; the live assistant fills it.
struct InterviewFollowUpContext {
  InterviewFollowUp::Kind kind = InterviewFollowUp::Kind::concrete;
  QString previousQuestion;
  QString previousAnswer;

  bool operator==(const InterviewFollowUpContext&) const = default;
};

}  // namespace orvane
