#pragma once

// Texts the missed-questions panel has beyond the bank texts (ui_text_bank.h): its row and
// preview buttons and the date of a question.

#include <QDateTime>
#include <QString>

namespace orvane::UIText {

QString missedQuestionSkip();
QString missedQuestionsCancel();
QString missedQuestionsSave();
// The day a question was asked, in the abbreviated form of the interface language, no time.
QString missedQuestionDate(const QDateTime& askedAt);

}  // namespace orvane::UIText
