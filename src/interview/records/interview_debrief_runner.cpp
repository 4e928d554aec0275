/*
 * Turns a finished interview into a debrief by one blocking AI call and a tolerant reading of the
 * reply. run() builds the request and both prompts, waits for the router, stamps the time and
 * hands the text to parse(). That tries the JSON texts from jsonCandidates() in order, reading
 * each with readPayload(), and keeps the first with something to say; otherwise the whole reply is
 * kept as Markdown. The key names in the system prompt and in readPayload() must stay in step, or
 * good replies end up as Markdown.
 */
#include "interview/records/interview_debrief_runner.h"

#include <QJsonArray>

#include "foundation/json.h"
#include "foundation/regex.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_text.h"
#include "interview/persona/assist_profile_source.h"

namespace orvane {

namespace {

using interview_text::trimmedFully;

// The text from the first "{" through the last "}", when both are there in that order.
std::optional<QString> braced(const QString& text) {
  // Cuts away prose around an object: 'ok {"a":1} end' gives '{"a":1}'. Braces are not paired, so
  // two objects in one text come back as one span with whatever lies between them, which then
  // fails to parse as JSON.
  const qsizetype open = text.indexOf(u'{');
  const qsizetype close = text.lastIndexOf(u'}');
  if (open < 0 || close < 0 || close <= open) return std::nullopt;
  return text.mid(open, close - open + 1);
}

// A reply's content before filtering: blank entries are still in it, and parse() drops them.
struct Payload {
  std::optional<QString> summary;
  QList<DebriefAskedQuestion> askedQuestions;
  QList<MissingBankDraft> missingDrafts;
  QStringList followUpActions;
};

// Null or absent members are left out; a member of the wrong type spoils the whole payload.
std::optional<Payload> readPayload(const QString& candidate) {
  // Text that is not a JSON object ends here, and parse() goes on to its next candidate.
  const auto object = json::parseObject(candidate.toUtf8());
  if (!object) return std::nullopt;
  auto member = [&](const char* key) { return object->value(QLatin1String(key)); };
  // An explicit null counts as absent, so "summary":null is accepted while "summary":5 rejects the
  // candidate.
  auto present = [](const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); };

  Payload payload;
  if (const QJsonValue summary = member("summary"); present(summary)) {
    if (!summary.isString()) return std::nullopt;
    payload.summary = summary.toString();
  }
  if (const QJsonValue asked = member("askedQuestions"); present(asked)) {
    if (!asked.isArray()) return std::nullopt;
    for (const QJsonValue& item : asked.toArray()) {
      const auto question = DebriefAskedQuestion::fromJson(item);
      // fromJson() fails only for an item that is not an object, so one bare string or null in the
      // list rejects the whole candidate.
      if (!question) return std::nullopt;
      payload.askedQuestions.append(*question);
    }
  }
  if (const QJsonValue drafts = member("missingDrafts"); present(drafts)) {
    if (!drafts.isArray()) return std::nullopt;
    for (const QJsonValue& item : drafts.toArray()) {
      const auto draft = MissingBankDraft::fromJson(item);
      if (!draft) return std::nullopt;
      payload.missingDrafts.append(*draft);
    }
  }
  if (const QJsonValue actions = member("followUpActions"); present(actions)) {
    if (!actions.isArray()) return std::nullopt;
    for (const QJsonValue& item : actions.toArray()) {
      // The null rule covers members, not list items: ["a", null] rejects the candidate.
      if (!item.isString()) return std::nullopt;
      payload.followUpActions.append(item.toString());
    }
  }
  // An empty object gets this far with nothing in it; parse() decides that it says nothing.
  return payload;
}

// Ends without a line feed, because userMessage() starts each following section with its own blank
// line.
QString bulletLines(const QStringList& items) {
  QStringList lines;
  for (const QString& item : items) lines.append(QStringLiteral("- ") + item);
  return lines.join(u'\n');
}

}  // namespace

InterviewDebriefRunner::InterviewDebriefRunner(AssistModelRouter& router,
                                               const UserDefaults& defaults,
                                               std::function<QDateTime()> now)
    : router_(router), defaults_(defaults), now_(std::move(now)) {}

// The level goes in twice, as a remark on the applicant and as the level of the sample answers.
// JapaneseLevel::unsure, for example, is described as unsure in the first place and written as N2
// in both. The JSON example has to stay alone on the last line, where the test reads it.
QString InterviewDebriefRunner::systemPrompt(JapaneseLevel level) {
  return QStringLiteral(
             "你是一位严谨的日本就活面试复盘教练。面试刚刚结束，你会拿到三样材料：\n"
             "1) 本场面试的完整字幕（日语原文 + 机器翻译，可能有语音识别错字）；\n"
             "2) 面试过程中实时命中的题库题目标题列表（以及当前已加载的题库目录）；\n"
             "3) 面试公司名、公司资料与求职者背景（") +
         promptLevelLine(level) +
         QStringLiteral(
             "）。\n"
             "\n"
             "请你完成四件事，并严格只输出一个 JSON 对象（不要输出 JSON 以外的解释文字）：\n"
             "1. `summary`：用一到两句中文概括本场面试的气氛、考察重点和整体表现。\n"
             "2. `askedQuestions`：按时间顺序列出面试官实际问到的问题，每题包含 "
             "`heard`（面试官的实际问法，保留关键日语表达，可修正明显的语音识别错字但不要编造）、"
             "`matchedBankQuestion`（对应的题库题目标题，没有则为 null）、"
             "`status`（命中题库为 \"matched\"，题库缺失为 \"missing\"）和 "
             "`feedback`（一到两句简短的中文建议）。\n"
             "3. `missingDrafts`：只针对 status 为 \"missing\" 的问题，写出可以直接放进用户 "
             "Obsidian 题库的草稿，每条包含 `title`（简短清楚的题目标题，例如"
             "「他社との比較で重視する軸」）、`points`（2〜4 条简短的中文答题要点）、"
             "`sampleAnswerJA`（2〜3 句自然礼貌的 ") +
         promptLevel(level) +
         QStringLiteral(
             " 简洁日文参考回答（先说结论，短句好念）；"
             "`sampleAnswerZH`（参考回答的中文意思）和 "
             "`cautions`（求职者必须自行核实的事项，没有则为空列表）。\n"
             "4. `followUpActions`：会后跟进事项，例如需要核实的工作条件、感谢信要点、"
             "下一轮面试的准备。\n"
             "\n"
             "严格规矩：\n"
             "- 只使用求职者背景、公司资料和本场字幕中已经确认的事实，绝不编造经历、数字、资格、"
             "学校或个人信息。\n"
             "- 任何未确认的内容只能写在 `sampleAnswerJA`、`points` 或 `cautions` 里，并标注"
             "「※确认」（例如「（※确认：请核实具体数字）」），绝不能写成事实。\n"
             "- 输出 JSON 结构：\n"
             "{\"summary\":\"...\",\"askedQuestions\":[{\"heard\":\"...\","
             "\"matchedBankQuestion\":null,\"status\":\"missing\",\"feedback\":\"...\"}],"
             "\"missingDrafts\":[{\"title\":\"...\",\"points\":[\"...\"],"
             "\"sampleAnswerJA\":\"...\",\"sampleAnswerZH\":\"...\",\"cautions\":[\"※确认：...\"]}]"
             ","
             "\"followUpActions\":[\"...\"]}");
}

QString InterviewDebriefRunner::userMessage(const InterviewDebriefInput& input) {
  // A company of blanks counts as none and gets the placeholder.
  const QString company = input.company ? trimmedFully(*input.company) : QString();
  QString message = QStringLiteral("# 面试公司\n") +
                    (company.isEmpty() ? QStringLiteral("（未指定公司，仅通用题库）") : company);
  message += QStringLiteral("\n\n# 本场实时命中的题库题目\n") +
             (input.matchedBankQuestions.isEmpty() ? QStringLiteral("（本场未记录到题库命中）")
                                                   : bulletLines(input.matchedBankQuestions));
  // The first 80 titles are kept; mid() returns a shorter list whole.
  message += QStringLiteral("\n\n# 当前题库已有题目标题参考\n") +
             (input.bankQuestionTitles.isEmpty()
                  ? QStringLiteral("（无）")
                  : bulletLines(input.bankQuestionTitles.mid(0, kTitleLimit)));
  // Cut by graphemes, so a character made of several code units is never split. The start of the
  // notes is kept, whereas the transcript below keeps its end.
  message += QStringLiteral("\n\n# 公司资料\n") +
             (input.companyNotes.isEmpty() ? QStringLiteral("（无）")
                                           : text::graphemePrefix(input.companyNotes, kNotesLimit));
  message += QStringLiteral("\n\n# 求职者背景\n") + input.context;
  message += QStringLiteral("\n\n# 本场面试完整字幕\n") +
             text::graphemeSuffix(input.transcript, kTranscriptLimit);
  return message;
}

// The structured form of the same interview. The notes go in uncut here, unlike in userMessage(),
// and the interview memory travels only here, while the company name and the bank titles are only
// in the message.
AIRequest InterviewDebriefRunner::makeRequest(const InterviewDebriefInput& input,
                                              const UserDefaults& defaults) {
  AIRequest request;
  request.task = AIRequest::Task::debrief;
  request.companyNotes = input.companyNotes;
  request.interviewMemory = input.interviewMemory;
  request.transcript = text::graphemeSuffix(input.transcript, kTranscriptLimit);
  // Without a persona the request has no profile, and the context then travels only in the user
  // message.
  if (input.profile) {
    request.profile =
        AIRequest::Profile::make(profileSource(*input.profile), input.context,
                                 /*deepen=*/false, japaneseLevelSetting(defaults), defaults);
  }
  return request;
}

QStringList InterviewDebriefRunner::jsonCandidates(const QString& trimmedReply) {
  // Static, so the pattern is compiled once. The lazy group stops at the nearest closing fence,
  // which keeps two blocks apart, and a line break must follow the opening fence or its json tag.
  static const Regex fence(QStringLiteral("```(?:json)?\\s*\\n([\\s\\S]*?)```"),
                           Regex::Flag::caseInsensitive);
  QStringList candidates;
  for (const RegexMatch& match : fence.findAll(trimmedReply)) {
    if (const auto candidate = braced(trimmedFully(match.captured(1)))) {
      candidates.append(*candidate);
    }
  }
  // Comes last because braces in the surrounding prose would widen this span. A reply with a
  // single fenced object yields the same text twice, and the check spares a second try.
  if (const auto whole = braced(trimmedReply); whole && !candidates.contains(*whole)) {
    candidates.append(*whole);
  }
  return candidates;
}

std::expected<InterviewDebrief, LegacyAssistResponse::CLIError> InterviewDebriefRunner::parse(
    const QString& reply, const std::optional<QString>& company,
    std::optional<AssistProvider> provider, const QDateTime& generatedAt) {
  const QString trimmed = trimmedFully(reply);
  // The error carries the reply as it came, not the trimmed text.
  if (trimmed.isEmpty()) return std::unexpected(LegacyAssistResponse::CLIError::unreadable(reply));

  InterviewDebrief debrief;
  debrief.company = company;
  debrief.generatedAt = generatedAt;
  debrief.provider = provider;

  for (const QString& candidate : jsonCandidates(trimmed)) {
    const auto payload = readPayload(candidate);
    // A candidate that cannot be read is skipped, not reported, since a later one may still be
    // good.
    if (!payload) continue;
    const QString summary = trimmedFully(payload->summary.value_or(QString()));
    QList<DebriefAskedQuestion> asked;
    for (const DebriefAskedQuestion& question : payload->askedQuestions) {
      // An entry without its key text, the question heard or the draft's title, is dropped alone;
      // the rest of the candidate stays.
      if (!question.heard.isEmpty()) asked.append(question);
    }
    QList<MissingBankDraft> drafts;
    for (const MissingBankDraft& draft : payload->missingDrafts) {
      if (!draft.title.isEmpty()) drafts.append(draft);
    }
    QStringList actions;
    for (const QString& action : payload->followUpActions) {
      const QString text = trimmedFully(action);
      if (!text.isEmpty()) actions.append(text);
    }
    // Valid JSON that says nothing, such as {} or an object with other keys, must not win, or the
    // reply's text would be lost behind an empty debrief.
    if (summary.isEmpty() && asked.isEmpty() && drafts.isEmpty() && actions.isEmpty()) continue;
    // The debrief is filled only after a candidate is accepted, so a rejected one leaves no trace
    // in it.
    debrief.summary = summary;
    debrief.askedQuestions = asked;
    debrief.missingDrafts = drafts;
    debrief.followUpActions = actions;
    return debrief;
  }

  // The summary is copied out but also stays in the kept Markdown. The three lists remain empty,
  // as the header promises.
  debrief.summary = InterviewDebrief::splitMarkdownSummary(trimmed).summary;
  debrief.fallbackMarkdown = trimmed;
  return debrief;
}

std::expected<InterviewDebrief, InterviewDebriefFailure> InterviewDebriefRunner::run(
    const InterviewDebriefInput& input, const CancellationToken& cancellation) const {
  const JapaneseLevel level = japaneseLevelSetting(defaults_);
  const AIRequest request = makeRequest(input, defaults_);
  // The callback for partial text does nothing, because the JSON can be read only once the reply
  // is complete.
  auto completion = router_.complete(
      AssistRoute::cloudOnly, [](const QString&, AssistProvider) {}, request, systemPrompt(level),
      userMessage(input), kTimeoutSeconds, cancellation);
  if (!completion) return std::unexpected(InterviewDebriefFailure(completion.error()));
  // Taken after the call returns, so it marks the reply's arrival and not the start of a wait of
  // up to 150 s. Without a clock the time stays null.
  const QDateTime generatedAt = now_ ? now_() : QDateTime();
  auto debrief = parse(completion->text, input.company, completion->provider, generatedAt);
  if (!debrief) return std::unexpected(InterviewDebriefFailure(debrief.error()));
  return *debrief;
}

}  // namespace orvane
