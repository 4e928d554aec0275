#include "model/answer_template.h"

#include <array>

#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_support.h"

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

QString answerTemplateTitle(AnswerTemplate value) {
  switch (value) {
    case AnswerTemplate::general:
      return ui_text::chineseOnly(QStringLiteral("通用（默认）"));
    case AnswerTemplate::firstHR:
      return ui_text::chineseOnly(QStringLiteral("一次面接（人事）"));
    case AnswerTemplate::finalExec:
      return QStringLiteral("二次・最终面接");
    case AnswerTemplate::casual:
      return QStringLiteral("カジュアル面談");
    case AnswerTemplate::briefing:
      return QStringLiteral("会社説明会・座談会");
    case AnswerTemplate::techStar:
      return QStringLiteral("外资・IT 技术面");
  }
  return {};
}

QString answerTemplateGuidance(AnswerTemplate value) {
  // The wave dash in the time ranges is U+301C.
  switch (value) {
    case AnswerTemplate::general:
      return ui_text::chineseOnly(
          QStringLiteral("任何日企面试。结论先行 → 一个经历 → 连到对方公司，30〜45 秒。"));
    case AnswerTemplate::firstHR:
      return ui_text::chineseOnly(QStringLiteral("人事面。简短明快，20〜30 秒，留给对方追问。"));
    case AnswerTemplate::finalExec:
      return ui_text::chineseOnly(
          QStringLiteral("现场负责人、役员。讲志望度和入社后的贡献，40〜60 秒，商务敬语。"));
    case AnswerTemplate::casual:
      return ui_text::chineseOnly(QStringLiteral("轻松聊。15〜30 秒，最后反问对方一句。"));
    case AnswerTemplate::briefing:
      return ui_text::chineseOnly(
          QStringLiteral("说明会、座谈会。回答很短，被问到有没有问题时给一个逆質問。"));
    case AnswerTemplate::techStar:
      return ui_text::chineseOnly(
          QStringLiteral("外资、工程师岗。STAR 结构，资料里有数字才用数字，40〜60 秒。"));
  }
  return {};
}

AnswerTemplate currentAnswerTemplate(const UserDefaults& defaults) {
  const auto raw = defaults.stringValue(QString::fromLatin1(kAnswerTemplateKey));
  if (!raw) return AnswerTemplate::general;
  return answerTemplateFromRaw(*raw).value_or(AnswerTemplate::general);
}

}  // namespace orvane
