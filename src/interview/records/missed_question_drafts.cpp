/*
 * Turns questions without a bank answer into draft bank entries. generate builds a request for
 * each question and hands it to a DraftCall, normally the one draftCall binds to requestDraft;
 * makeDraft then shapes the reply into a title, points and sample answers. document lays drafts
 * out as a bank document, and preview compares them with the company's bank file, which it reads
 * but does not write. outsideChatPrompt stands apart from that path and just builds text.
 */
#include "interview/records/missed_question_drafts.h"

#include <QFileInfo>

#include "cloud/ai_request.h"
#include "foundation/files.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_text.h"
#include "interview/bank/strip_furigana.h"
#include "interview/persona/meeting_project.h"
#include "model/answer_template.h"
#include "model/company_bank_file.h"

namespace orvane::MissedQuestionDrafts {

namespace {

using interview_text::trimmedFully;

// The sentences of an answer, each without surrounding spaces, empty ones dropped.
QStringList answerSentences(const QString& text) {
  // makeDraft and document both split through here, so a draft's points and its entry's answer
  // rows follow the same sentence borders.
  QStringList sentences;
  for (const QString& sentence : interview_bank::splitSentences(text)) {
    const QString trimmed = interview_text::trimmed(sentence);
    if (!trimmed.isEmpty()) sentences.append(trimmed);
  }
  return sentences;
}

QString companyOrPlaceholder(const std::optional<QString>& company) {
  // Only an absent name gets the placeholder; an empty one is used as it is.
  return company ? *company : QStringLiteral("［目标公司］");
}

}  // namespace

std::expected<ReplyOption, MissedQuestionDraftFailure> requestDraft(
    const InterviewRewriteRequest& request, AssistModelRouter& router, const UserDefaults& defaults,
    const QString& supportRoot, const CancellationToken& cancellation) {
  // Read again on each request, so an edit to the job context made during a run reaches the
  // questions still to come.
  const QString background = loadJobContext(supportRoot);
  const JapaneseLevel level = japaneseLevelSetting(defaults);
  const AIRequest body = request.aiRequest(background, /*directions=*/false, defaults);
  // 45 seconds for deepen, 30 otherwise. generate sends answer requests, so with its limit of five
  // questions the time-outs add up to 5 × 30 = 150 seconds.
  const double timeout = request.kind == InterviewRewriteRequest::Kind::deepen
                             ? kDeepenTimeoutSeconds
                             : kAnswerTimeoutSeconds;
  // The callback does nothing, because the reply is parsed once, from the completed text.
  auto completion = router.complete(
      AssistRoute::cloudOnly, [](const QString&, AssistProvider) {}, body,
      request.systemPrompt(level), request.userPrompt(background), timeout, cancellation);
  if (!completion) return std::unexpected(MissedQuestionDraftFailure(completion.error()));
  ReplyOption answer = ReplyOption::parseModelOutput(completion->text, completion->provider);
  // A call can succeed and still give no Japanese to say aloud. That counts as a failure and
  // carries the raw reply, so a returned option has a non-empty ja.
  if (answer.ja.isEmpty()) {
    return std::unexpected(
        MissedQuestionDraftFailure(LegacyAssistResponse::CLIError::unreadable(completion->text)));
  }
  return answer;
}

DraftCall draftCall(AssistModelRouter& router, const UserDefaults& defaults, QString supportRoot,
                    CancellationToken cancellation) {
  // The router and defaults are held by reference and must outlive every copy of the returned
  // function; the path and the token are its own.
  return [&router, &defaults, supportRoot = std::move(supportRoot),
          cancellation = std::move(cancellation)](const InterviewRewriteRequest& request) {
    return requestDraft(request, router, defaults, supportRoot, cancellation);
  };
}

Generated generate(const QList<MissedQuestion>& questions, const std::optional<QString>& company,
                   const QString& companyNotes, const AssistProfile& persona,
                   const UserDefaults& defaults, const DraftCall& call) {
  // Read once before the loop, so the drafts of one run share a template even if the setting
  // changes meanwhile.
  const AnswerTemplate answerTemplate = currentAnswerTemplate(defaults);
  Generated generated;
  // Questions past the limit are left out silently: of seven, five are asked and the last two give
  // neither a draft nor a failure line.
  for (const MissedQuestion& question : questions.mid(0, kQuestionsPerRun)) {
    InterviewRewriteRequest request;
    request.kind = InterviewRewriteRequest::Kind::answer;
    request.heard = question.question;
    request.companyNotes = companyNotes;
    request.company = company;
    request.profile = persona;
    request.answerTemplate = answerTemplate;
    const auto answer = call(request);
    if (answer) {
      // The question's id is paired with the draft because the draft gets a fresh id of its own,
      // which does not lead back to the question.
      generated.drafts.append({question.id, makeDraft(question.question, *answer)});
    } else {
      // Cut by graphemes, so a character made of several code units is not split in the quote.
      generated.failures.append(QStringLiteral("「") +
                                text::graphemePrefix(question.question, kFailureQuestionLength) +
                                QStringLiteral("」") + answer.error().localizedDescription());
    }
  }
  return generated;
}

MissingBankDraft makeDraft(const QString& question, const ReplyOption& answer) {
  // Readings are stripped before the split, so they show up neither in the points nor in the
  // sample answer.
  const QString japanese = trimmedFully(stripFurigana(answer.ja));
  QStringList candidates;
  for (const QString& sentence : answerSentences(japanese)) {
    // The limit counts summaries found, not sentences read: if the second of five sentences yields
    // none, the points come from the first, third and fourth.
    if (candidates.size() == kPointLimit) break;
    const QString point = interview_bank::anchorSummary(sentence);
    if (!point.isEmpty()) candidates.append(point);
  }
  QStringList points;
  // Runs after the limit, so a summary that trims to nothing shortens the list and no later
  // sentence takes its place.
  for (const QString& candidate : candidates) {
    if (const QString point = trimmedFully(candidate); !point.isEmpty()) points.append(point);
  }
  // An empty translation is stored as none, so a draft never holds an empty Chinese answer.
  const QString chinese = trimmedFully(answer.zh);
  return MissingBankDraft{
      .id = QUuid::createUuid(),
      .title = trimmedFully(question),
      .points = points,
      .sampleAnswerJA = japanese,
      .sampleAnswerZH = chinese.isEmpty() ? std::nullopt : std::optional<QString>(chinese),
      .cautions = {},
      .isSelected = true,
  };
}

CustomBankDocument document(const QString& company, const QList<MissingBankDraft>& drafts) {
  CustomBankDocument result;
  result.company = company;
  // isSelected is not looked at: each draft passed in becomes an entry, so the caller has to
  // filter first. The Chinese answer and the cautions are not carried over.
  for (const MissingBankDraft& draft : drafts) {
    result.entries.append(CustomBankDocument::Entry{
        .question = draft.title,
        .answer = answerSentences(draft.sampleAnswerJA),
        .points = draft.points.join(QStringLiteral(" / ")),
        .extra = {QStringLiteral("（※确认：AI 生成的草稿，经历和数字核对后删掉这一行）")},
    });
  }
  return result;
}

Preview preview(const QString& company, const QList<MissingBankDraft>& drafts,
                const QString& bankFolder) {
  Preview result;
  result.company = company;
  // The name becomes a path only through its file-name form, so it cannot leave the folder.
  result.targetPath = CompanyBankFile::fileFor(bankFolder, company);
  // Without a target path this stays empty, and each draft is listed as added.
  QSet<QString> existingKeys;
  if (result.targetPath) {
    if (const auto existing = files::readText(*result.targetPath)) {
      for (const auto& entry : CustomBankImport::check(*existing, company).document.entries) {
        // Both sides go through questionKey, so titles are matched by key and not by their raw
        // text.
        existingKeys.insert(CustomBankImport::questionKey(entry.question));
      }
    }
    // Asked separately from the read above: a file that exists but cannot be read still sets this,
    // while its questions stay unknown and the drafts are listed as added.
    result.fileExists = QFileInfo(*result.targetPath).isFile();
  }
  result.markdown = document(company, drafts).markdown();
  for (const MissingBankDraft& draft : drafts) {
    if (existingKeys.contains(CustomBankImport::questionKey(draft.title))) {
      result.replaced.append(draft.title);
    } else {
      result.added.append(draft.title);
    }
  }
  return result;
}

QString outsideChatPrompt(const std::optional<QString>& company, const QStringList& questions) {
  QStringList numbered;
  for (qsizetype i = 0; i < questions.size(); ++i) {
    // Numbers start at 1 for the reader, and the questions go in word for word.
    numbered.append(QString::number(i + 1) + QStringLiteral(". ") + questions[i]);
  }
  // The company appears twice, in the opening sentence and in the heading of the requested output,
  // so both take the same placeholder when it is absent. The points are asked for with the " / "
  // separator that document uses.
  return QStringLiteral("我在「") + companyOrPlaceholder(company) +
         QStringLiteral(
             "」的面试里被问到了下面这些题，题库里没有准备。请根据你已经知道的我的简历和经历"
             "（不知道的先问我，不要编造经历、数字、资格），给每题写一个面试时能直接说出口的日语"
             "参考回答（です・ます体，30〜45 秒）。没有依据的地方写【要確認：…】。\n\n") +
         numbered.join(u'\n') + QStringLiteral("\n\n只输出下面这个格式，不要别的文字：\n\n# ") +
         companyOrPlaceholder(company) +
         QStringLiteral(
             " 题库\n\n## 面试常见问题 + 参考回答\n\n**Q1. （题目，用面试官的原话）**\n> "
             "参考回答（日语）\n\n答题要点：要点1 / 要点2 / 要点3");
}

}  // namespace orvane::MissedQuestionDrafts
