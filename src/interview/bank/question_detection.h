#pragma once

// Whether a text heard from the interviewer is a question to the user. Pure, any thread.

#include <QString>

namespace orvane {

// The quick test: how the text ends (です か, ください, a request, "?").
bool hasQuestionEnding(const QString& text);

// The fuller test, which also looks for question words; `strict` also rejects texts of four
// characters or fewer and requests without a question word.
bool looksLikeQuestion(const QString& text, bool strict);

}  // namespace orvane
