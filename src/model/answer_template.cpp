#include "model/answer_template.h"

#include <array>

#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"

namespace orvane {

namespace {

constexpr auto kRawValues = std::to_array<RawValue<AnswerTemplate>>({
    {AnswerTemplate::general, u"general"},
    {AnswerTemplate::firstHR, u"first_hr"},
    {AnswerTemplate::finalExec, u"final_exec"},
    {AnswerTemplate::casual, u"casual"},
    {AnswerTemplate::briefing, u"briefing"},
    {AnswerTemplate::techStar, u"tech_star"},
});

}  // namespace

QList<AnswerTemplate> allAnswerTemplates() {
  QList<AnswerTemplate> values;
  for (const auto& entry : kRawValues) values.append(entry.value);
  return values;
}

QString toRaw(AnswerTemplate value) { return rawValueOf(kRawValues, value); }

std::optional<AnswerTemplate> answerTemplateFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

AnswerTemplate currentAnswerTemplate(const UserDefaults& defaults) {
  const auto raw = defaults.stringValue(QString::fromLatin1(kAnswerTemplateKey));
  if (!raw) return AnswerTemplate::general;
  return answerTemplateFromRaw(*raw).value_or(AnswerTemplate::general);
}

}  // namespace orvane
