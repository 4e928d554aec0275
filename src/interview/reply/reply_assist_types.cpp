/*
 * Converts assist modes to raw strings, back again and to interface labels, and reads a minute
 * to-do from JSON. Parsing tries each mode of allAssistModes() against toRaw(), so a new mode must
 * join that list as well as both switches, or its raw string will not be recognised.
 */
#include "interview/reply/reply_assist_types.h"

#include "model/text/ui_text_reply.h"

namespace orvane {

QList<AssistMode> allAssistModes() {
  return {AssistMode::reply, AssistMode::interview, AssistMode::meeting};
}

QString toRaw(AssistMode mode) {
  switch (mode) {
    case AssistMode::reply:
      return QStringLiteral("reply");
    case AssistMode::interview:
      return QStringLiteral("interview");
    case AssistMode::meeting:
      return QStringLiteral("meeting");
  }
  // Reached only by a value outside the enumerators, as the switch covers all three.
  return QStringLiteral("interview");
}

std::optional<AssistMode> assistModeFromRaw(QStringView raw) {
  for (AssistMode mode : allAssistModes()) {
    // The match is exact and case-sensitive: "Reply" gives no mode.
    if (raw == toRaw(mode)) return mode;
  }
  return std::nullopt;
}

QString assistModeLabel(AssistMode mode) {
  switch (mode) {
    case AssistMode::reply:
      return UIText::replyModeLabel();
    case AssistMode::interview:
      return UIText::interviewModeLabel();
    case AssistMode::meeting:
      return UIText::meetingModeLabel();
  }
  return UIText::interviewModeLabel();
}

std::optional<MinuteTodo> MinuteTodo::fromJson(const QJsonObject& object) {
  const QJsonValue title = object.value(QStringLiteral("title"));
  const QJsonValue owner = object.value(QStringLiteral("owner"));
  const QJsonValue due = object.value(QStringLiteral("due"));
  // A missing key gives an undefined value, which is not a string either, so it is rejected like
  // null or a number. Empty strings pass.
  if (!title.isString() || !owner.isString() || !due.isString()) return std::nullopt;
  MinuteTodo todo;
  todo.title = title.toString();
  todo.owner = owner.toString();
  todo.due = due.toString();
  return todo;
}

}  // namespace orvane
