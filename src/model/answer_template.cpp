/*
 * Turns each answer template into its stored spelling, its menu title and its guidance line, and
 * reads the chosen template back from the settings. One table gives the raw strings and the order
 * of the list. Titles take two roads: a Chinese interface goes to chineseTitle(), the other
 * languages to a text picked by language. Guidance is picked from one text that covers Chinese as
 * well.
 */
#include "model/answer_template.h"

#include <array>

#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"
#include "model/text/app_language.h"
#include "model/text/ui_text_support.h"

namespace orvane {

namespace {

// The row order is the order allAnswerTemplates() returns. A new template needs a row here as well
// as a case in each switch below; renaming a string makes choices stored under the old one read as
// general.
constexpr auto kRawValues = std::to_array<RawValue<AnswerTemplate>>({
    {AnswerTemplate::general, u"general"},
    {AnswerTemplate::firstHR, u"first_hr"},
    {AnswerTemplate::finalExec, u"final_exec"},
    {AnswerTemplate::casual, u"casual"},
    {AnswerTemplate::briefing, u"briefing"},
    {AnswerTemplate::techStar, u"tech_star"},
});

}  // namespace

// Walks the table rather than a second list, so a template with a raw value cannot be absent here.
QList<AnswerTemplate> allAnswerTemplates() {
  QList<AnswerTemplate> values;
  for (const auto& entry : kRawValues) values.append(entry.value);
  return values;
}

QString toRaw(AnswerTemplate value) { return rawValueOf(kRawValues, value); }

std::optional<AnswerTemplate> answerTemplateFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

namespace {

// Both scripts count as Chinese here; they part only where a title is converted.
bool isChinese(AppLanguage language) {
  return language == AppLanguage::simplifiedChinese || language == AppLanguage::traditionalChinese;
}

// The Chinese menu keeps the titles as first written, some of them in Japanese; only the first
// two are converted for Traditional Chinese.
QString chineseTitle(AnswerTemplate value) {
  switch (value) {
    case AnswerTemplate::general:
      return ui_text::chineseOnly(QStringLiteral("通用（默认）"));
    case AnswerTemplate::firstHR:
      return ui_text::chineseOnly(QStringLiteral("一次面接（人事）"));
    case AnswerTemplate::finalExec:
      // No chineseOnly() from here on, so both scripts show the same title. That holds for the
      // techStar title too, although it has Simplified characters in it.
      return QStringLiteral("二次・最终面接");
    case AnswerTemplate::casual:
      return QStringLiteral("カジュアル面談");
    case AnswerTemplate::briefing:
      return QStringLiteral("会社説明会・座談会");
    case AnswerTemplate::techStar:
      return QStringLiteral("外资・IT 技术面");
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point out
  // a missing case. This line is left for values outside the enum.
  return {};
}

}  // namespace

QString answerTemplateTitle(AnswerTemplate value) {
  const AppLanguage language = currentAppLanguage();
  // Chinese leaves here, so the zh field of the texts below stays empty. Removing this return
  // would mean filling those fields in.
  if (isChinese(language)) return chineseTitle(value);
  using ui_text::pick;
  // The language read above is passed on to pick(), so the Chinese test and the choice of text
  // rest on the same value.
  switch (value) {
    case AnswerTemplate::general:
      return pick(language,
                  {.en = "General (default)", .ko = "일반(기본)", .ja = "汎用（標準）", .zh = {}});
    case AnswerTemplate::firstHR:
      return pick(language, {.en = "First interview (HR)",
                             .ko = "1차 면접(인사)",
                             .ja = "一次面接（人事）",
                             .zh = {}});
    case AnswerTemplate::finalExec:
      return pick(language, {.en = "Second / final interview",
                             .ko = "2차·최종 면접",
                             .ja = "二次・最終面接",
                             .zh = {}});
    case AnswerTemplate::casual:
      return pick(
          language,
          {.en = "Casual interview", .ko = "캐주얼 면담", .ja = "カジュアル面談", .zh = {}});
    case AnswerTemplate::briefing:
      return pick(language, {.en = "Company briefing / Q&A session",
                             .ko = "회사 설명회·좌담회",
                             .ja = "会社説明会・座談会",
                             .zh = {}});
    case AnswerTemplate::techStar:
      return pick(language, {.en = "Foreign / IT tech interview",
                             .ko = "외국계·IT 기술 면접",
                             .ja = "外資・IT 技術面接",
                             .zh = {}});
  }
  return {};
}

QString answerTemplateGuidance(AnswerTemplate value) {
  // The wave dash in the Asian time ranges is U+301C.
  using ui_text::pick;
  // No language is passed here, unlike in the titles, and Chinese is an ordinary field. The zh
  // text is the source for both scripts: a Traditional Chinese interface shows it converted, for
  // every template.
  switch (value) {
    case AnswerTemplate::general:
      return pick({.en = "Any interview at a Japanese company. Conclusion first → one experience → "
                         "tie it to their company; 30–45 seconds.",
                   .ko = "일본 기업 면접 전반. 결론 먼저 → 경험 하나 → 상대 회사와 연결, "
                         "30〜45초.",
                   .ja = "日系企業の面接全般。結論から → 経験を一つ → 相手の会社につなげる。"
                         "30〜45 秒。",
                   .zh = "任何日企面试。结论先行 → 一个经历 → 连到对方公司，30〜45 秒。"});
    case AnswerTemplate::firstHR:
      return pick({.en = "HR interview. Short and crisp, 20–30 seconds, leaving room for their "
                         "follow-up questions.",
                   .ko = "인사 면접. 짧고 명쾌하게, 20〜30초. 상대가 더 물을 여지를 남깁니다.",
                   .ja = "人事面接。簡潔に、20〜30 秒。相手が深掘りできる余地を残します。",
                   .zh = "人事面。简短明快，20〜30 秒，留给对方追问。"});
    case AnswerTemplate::finalExec:
      return pick({.en = "Line managers and executives. How much you want the job and what you "
                         "will contribute; 40–60 seconds, formal business Japanese.",
                   .ko = "현장 책임자·임원. 입사 의지와 입사 후 기여를 말합니다. 40〜60초, "
                         "비즈니스 경어.",
                   .ja = "現場責任者・役員。志望度と入社後の貢献を語ります。40〜60 秒、"
                         "ビジネス敬語。",
                   .zh = "现场负责人、役员。讲志望度和入社后的贡献，40〜60 秒，商务敬语。"});
    case AnswerTemplate::casual:
      return pick({.en = "A relaxed talk. 15–30 seconds, ending with a question back to them.",
                   .ko = "편한 대화. 15〜30초, 마지막에 상대에게 질문 하나.",
                   .ja = "気軽な面談。15〜30 秒、最後に相手へ一つ質問を返します。",
                   .zh = "轻松聊。15〜30 秒，最后反问对方一句。"});
    // The one guidance without a time range. The tests expect no wave dash in it, so adding a
    // range here means changing them.
    case AnswerTemplate::briefing:
      return pick({.en = "Briefings and Q&A sessions. Very short answers; when they ask for "
                         "questions, ask one of your own.",
                   .ko = "설명회·좌담회. 답변은 아주 짧게, 질문이 있느냐고 물으면 역질문 하나.",
                   .ja = "説明会・座談会。回答はごく短く、質問を求められたら逆質問を一つ。",
                   .zh = "说明会、座谈会。回答很短，被问到有没有问题时给一个逆質問。"});
    case AnswerTemplate::techStar:
      return pick({.en = "Foreign companies and engineering roles. STAR structure, numbers only "
                         "when your material has them; 40–60 seconds.",
                   .ko = "외국계·엔지니어 직무. STAR 구조, 자료에 있는 숫자만 사용, 40〜60초.",
                   .ja = "外資・エンジニア職。STAR 構成、資料にある数字だけを使います。"
                         "40〜60 秒。",
                   .zh = "外资、工程师岗。STAR 结构，资料里有数字才用数字，40〜60 秒。"});
  }
  return {};
}

AnswerTemplate currentAnswerTemplate(const UserDefaults& defaults) {
  const auto raw = defaults.stringValue(QString::fromLatin1(kAnswerTemplateKey));
  if (!raw) return AnswerTemplate::general;
  // "final_exec" gives finalExec; "FINAL_EXEC" matches no row and gives general. The setting
  // itself is not touched, so an unknown string is still stored afterwards.
  return answerTemplateFromRaw(*raw).value_or(AnswerTemplate::general);
}

}  // namespace orvane
