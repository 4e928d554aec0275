#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class UserDefaults;

// The kind of interview the user prepares for; the cloud AI words suggested answers in its
// style. Stored and sent by raw value.
enum class AnswerTemplate { general, firstHR, finalExec, casual, briefing, techStar };

inline constexpr const char* kAnswerTemplateKey = "orvane.answerTemplate";

QList<AnswerTemplate> allAnswerTemplates();

// "general", "first_hr", "final_exec", "casual", "briefing", "tech_star".
QString toRaw(AnswerTemplate value);
// Exact, case-sensitive match; nullopt for anything else.
std::optional<AnswerTemplate> answerTemplateFromRaw(const QString& raw);

// The title in the template menu, in the interface language. The Chinese titles stay as first
// written (four of them Japanese); only those of general and firstHR are converted for
// Traditional Chinese.
QString answerTemplateTitle(AnswerTemplate value);
// The one-line guidance under the menu, in the interface language.
QString answerTemplateGuidance(AnswerTemplate value);

// The template stored under "orvane.answerTemplate"; general when missing or unknown.
AnswerTemplate currentAnswerTemplate(const UserDefaults& defaults);

}  // namespace orvane
