/*
 * Reads debrief records from JSON, writes them back, and renders them as Markdown for the report
 * and the question bank. Reading accepts several key names and status words, while writing uses
 * one spelling of each, which reading accepts again. The report either prints the structured
 * questions, drafts and follow-ups or, when there is fallback Markdown, the body that
 * splitMarkdownSummary leaves after taking out the summary section. saveReport renders that report
 * and writes it under a folder derived from the company name. Dates are shown in local time
 * throughout.
 */
#include "interview/records/interview_debrief.h"

#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <array>

#include "foundation/raw_values.h"
#include "foundation/text.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/interview_text.h"
#include "model/text/ui_text_debrief.h"

namespace orvane {

namespace {

using interview_text::trimmed;
using interview_text::trimmedFully;

// These texts are what toJson writes as the status, so both must stay in the word lists of
// DebriefAskedQuestion::fromJson or saved records would no longer read back by their status.
constexpr auto kStatusRawValues = std::to_array<RawValue<InterviewQuestionStatus>>({
    {InterviewQuestionStatus::matched, u"matched"},
    {InterviewQuestionStatus::missing, u"missing"},
});

// A missing key, a null and a value of another type all give an empty text.
QString stringOf(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isString() ? value.toString() : QString();
}

// The first of `keys` holding a text.
std::optional<QString> firstString(const QJsonObject& object,
                                   std::initializer_list<const char*> keys) {
  // The order of the keys is their priority, and an empty text counts as found: with "title" set
  // to "" and "question" set to "Q", the result is "".
  for (const char* key : keys) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString()) return value.toString();
  }
  return std::nullopt;
}

// A list of texts, or none when it is not an array of texts.
std::optional<QStringList> stringList(const QJsonValue& value) {
  if (!value.isArray()) return std::nullopt;
  QStringList items;
  for (const QJsonValue& item : value.toArray()) {
    // One item of another type rejects the whole list, so ["a", 1] gives none rather than ["a"],
    // and firstStringList goes on to the next key.
    if (!item.isString()) return std::nullopt;
    items.append(item.toString());
  }
  return items;
}

// The first of `keys` holding a list of texts, each trimmed, the empty ones dropped.
QStringList firstStringList(const QJsonObject& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (const auto items = stringList(object.value(QLatin1String(key)))) {
      QStringList kept;
      for (const QString& item : *items) {
        const QString text = trimmedFully(item);
        if (!text.isEmpty()) kept.append(text);
      }
      // Returns even when nothing was kept: an empty "points" array wins over a filled
      // "keyPoints".
      return kept;
    }
  }
  return {};
}

QJsonArray jsonStrings(const QStringList& items) {
  QJsonArray array;
  for (const QString& item : items) array.append(item);
  return array;
}

// The words may stand anywhere in the title, so "总结与建议" and "Interview Summary" both count as
// summary headings.
bool isSummaryTitle(const QString& title) {
  static const std::array<QString, 9> words = {
      QStringLiteral("总评"), QStringLiteral("总结"),    QStringLiteral("总体"),
      QStringLiteral("整体"), QStringLiteral("概述"),    QStringLiteral("概要"),
      QStringLiteral("总括"), QStringLiteral("summary"), QStringLiteral("overview")};
  const QString lower = text::lowercased(title);
  return std::any_of(words.begin(), words.end(),
                     [&](const QString& word) { return lower.contains(word); });
}

// Gives each caution the same bracketed form. "社数" becomes "- （※确认：社数）"; a text that already holds
// the marker only gets the brackets, and one that also starts with a bracket is left as it is, so
// nothing is wrapped twice.
QString cautionLine(const QString& caution) {
  const QString text = trimmedFully(caution);
  if (!containsConfirmationMarker(text)) return QStringLiteral("- （※确认：") + text + u'）';
  if (!text.startsWith(u'（') && !text.startsWith(u'(')) {
    return QStringLiteral("- （") + text + u'）';
  }
  return QStringLiteral("- ") + text;
}

// The fixed locale keeps digits and separators the same whatever language the system is set to,
// which matters because the result also goes into file names.
QString dateText(const QDateTime& date, const QString& pattern) {
  return QLocale(QStringLiteral("en_US_POSIX")).toString(date.toLocalTime(), pattern);
}

}  // namespace

QString toRaw(InterviewQuestionStatus status) { return rawValueOf(kStatusRawValues, status); }

// --- reading and writing ------------------------------------------------------------------------

std::optional<DebriefAskedQuestion> DebriefAskedQuestion::fromJson(const QJsonValue& value) {
  // Only a value that is not an object is rejected. Missing fields leave empty texts, so a caller
  // can receive a question whose heard text is empty.
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  DebriefAskedQuestion question;
  // The id is made anew on each read and toJson does not write it, so it cannot be used to
  // recognise a question after saving and loading.
  question.id = QUuid::createUuid();
  question.heard = trimmedFully(stringOf(object, "heard"));

  // Words that stand for "no match" but arrive as text. They are compared in lower case, so "N/A"
  // and "None" are caught too, and would otherwise be shown as the title of a bank question.
  static const QStringList placeholders = {
      QStringLiteral("null"), QStringLiteral("none"),   QStringLiteral("n/a"), QStringLiteral("无"),
      QStringLiteral("なし"), QStringLiteral("未命中"), QStringLiteral("-")};
  const QString title = trimmedFully(stringOf(object, "matchedBankQuestion"));
  if (!title.isEmpty() && !placeholders.contains(text::lowercased(title))) {
    question.matchedBankQuestion = title;
  }

  // Whole words are compared, so "未命中" is not taken for "命中", which it contains.
  static const QStringList matchedWords = {QStringLiteral("matched"), QStringLiteral("hit"),
                                           QStringLiteral("已命中"), QStringLiteral("命中")};
  static const QStringList missingWords = {QStringLiteral("missing"),   QStringLiteral("new"),
                                           QStringLiteral("unmatched"), QStringLiteral("缺失"),
                                           QStringLiteral("未命中"),    QStringLiteral("新题")};
  const QJsonValue status = object.value(QLatin1String("status"));
  const QString word = status.isString() ? text::lowercased(trimmedFully(status.toString())) : "";
  // A known status word wins over the title: "missing" together with a matched title keeps both as
  // given.
  if (matchedWords.contains(word)) {
    question.status = InterviewQuestionStatus::matched;
  } else if (missingWords.contains(word)) {
    question.status = InterviewQuestionStatus::missing;
  } else {
    // With no usable word the title decides: a question that names a bank entry is matched, and
    // one without is missing.
    question.status = question.matchedBankQuestion ? InterviewQuestionStatus::matched
                                                   : InterviewQuestionStatus::missing;
  }
  question.feedback = trimmedFully(stringOf(object, "feedback"));
  return question;
}

QJsonObject DebriefAskedQuestion::toJson() const {
  QJsonObject object{{QStringLiteral("heard"), heard},
                     {QStringLiteral("status"), toRaw(status)},
                     {QStringLiteral("feedback"), feedback}};
  if (matchedBankQuestion)
    object.insert(QStringLiteral("matchedBankQuestion"), *matchedBankQuestion);
  return object;
}

// As with questions, only a value that is not an object is rejected; a draft may come out with an
// empty title or answer.
std::optional<MissingBankDraft> MissingBankDraft::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  MissingBankDraft draft;
  draft.id = QUuid::createUuid();
  draft.title = trimmedFully(firstString(object, {"title", "question"}).value_or(QString()));
  draft.points = firstStringList(object, {"points", "keyPoints"});
  draft.sampleAnswerJA =
      trimmedFully(firstString(object, {"sampleAnswerJA", "answerJA", "ja"}).value_or(QString()));
  if (const auto zh = firstString(object, {"sampleAnswerZH", "answerZH", "zh"})) {
    const QString text = trimmedFully(*zh);
    // An empty translation is stored as none, so toJson leaves the key out instead of writing an
    // empty text.
    if (!text.isEmpty()) draft.sampleAnswerZH = text;
  }
  draft.cautions = firstStringList(object, {"cautions", "notes"});
  // The selection is not written by toJson, so each draft that is read starts out selected.
  draft.isSelected = true;
  return draft;
}

QJsonObject MissingBankDraft::toJson() const {
  QJsonObject object{{QStringLiteral("title"), title},
                     {QStringLiteral("points"), jsonStrings(points)},
                     {QStringLiteral("sampleAnswerJA"), sampleAnswerJA},
                     {QStringLiteral("cautions"), jsonStrings(cautions)}};
  if (sampleAnswerZH) object.insert(QStringLiteral("sampleAnswerZH"), *sampleAnswerZH);
  return object;
}

// Any caution is enough, with or without the marker; otherwise the marker is looked for in the
// title, both answers and the points.
bool MissingBankDraft::needsConfirmation() const {
  if (!cautions.isEmpty()) return true;
  if (containsConfirmationMarker(title) || containsConfirmationMarker(sampleAnswerJA)) return true;
  if (sampleAnswerZH && containsConfirmationMarker(*sampleAnswerZH)) return true;
  return std::any_of(points.begin(), points.end(),
                     [](const QString& point) { return containsConfirmationMarker(point); });
}

// Empty parts leave no line behind. The block has no closing line break, so callers set the
// spacing when they join blocks.
QString MissingBankDraft::markdownBlock() const {
  QStringList lines = {QStringLiteral("### ") + title, QString()};
  if (!points.isEmpty())
    lines.append(QStringLiteral("- 答题要点：") + points.join(QStringLiteral(" / ")));
  if (!sampleAnswerJA.isEmpty()) {
    // Each line is quoted on its own and blank ones are dropped, which keeps the answer in one
    // unbroken quote. A line that is already quoted gets no second mark: "a", a blank line and ">
    // b" become "> a" and "> b".
    for (const QString& raw : interview_text::splitLines(sampleAnswerJA)) {
      const QString line = trimmed(raw);
      if (line.isEmpty()) continue;
      lines.append(line.startsWith(u'>') ? line : QStringLiteral("> ") + line);
    }
  }
  if (sampleAnswerZH && !sampleAnswerZH->isEmpty()) {
    lines.append(QStringLiteral("- 中文参考：") + *sampleAnswerZH);
  }
  for (const QString& caution : cautions) lines.append(cautionLine(caution));
  return lines.join(u'\n');
}

// --- queries ------------------------------------------------------------------------------------

qsizetype InterviewDebrief::matchedCount() const {
  return std::count_if(askedQuestions.begin(), askedQuestions.end(), [](const auto& question) {
    return question.status == InterviewQuestionStatus::matched;
  });
}

qsizetype InterviewDebrief::missingCount() const {
  return std::count_if(askedQuestions.begin(), askedQuestions.end(), [](const auto& question) {
    return question.status == InterviewQuestionStatus::missing;
  });
}

// The selected drafts keep their order and are copies, so changing them does not change the
// debrief.
QList<MissingBankDraft> InterviewDebrief::selectedDrafts() const {
  QList<MissingBankDraft> selected;
  for (const MissingBankDraft& draft : missingDrafts) {
    if (draft.isSelected) selected.append(draft);
  }
  return selected;
}

// --- Markdown sections --------------------------------------------------------------------------

std::optional<QString> markdownHeadingTitle(const QString& line) {
  const QString text = trimmed(line);
  qsizetype hashes = 0;
  while (hashes < text.size() && text[hashes] == u'#') ++hashes;
  // One to six hashes followed by a space make a heading. "#tag", seven hashes or "##" alone are
  // ordinary text.
  if (hashes < 1 || hashes > 6) return std::nullopt;
  const QString rest = text.mid(hashes);
  if (rest.isEmpty() || rest[0] != u' ') return std::nullopt;
  return trimmed(rest);
}

// Cuts the text at its headings, picks one section as the summary and joins the rest again. "Hi",
// "# 总结", "Good", "# Q1", "x" on separate lines give the summary "Good" and the body "Hi", a blank
// line, "# Q1", "x".
MarkdownSummarySplit InterviewDebrief::splitMarkdownSummary(const QString& markdown) {
  struct Section {
    std::optional<QString> heading;  // the raw line; none for the preamble
    QString title;
    QStringList lines;
    QString text() const { return trimmedFully(lines.join(u'\n')); }
  };
  // The first section is the text before any heading. It exists even when empty, so last() is
  // valid from the first line on and more than one section means a heading was found.
  QList<Section> sections{Section{}};
  bool inFence = false;
  for (const QString& line : markdown.split(u'\n')) {
    // Inside a code fence a line such as "# comment" is not a heading. The fence line itself is
    // kept as text, and a fence that is never closed keeps the rest of the text in its section.
    if (trimmed(line).startsWith(QStringLiteral("```"))) inFence = !inFence;
    if (!inFence) {
      if (const auto title = markdownHeadingTitle(line)) {
        sections.append(Section{line, *title, {}});
        continue;
      }
    }
    sections.last().lines.append(line);
  }

  MarkdownSummarySplit split;
  split.hasSections = sections.size() > 1;
  qsizetype summaryIndex = -1;
  // Starts at 1 because the preamble has no title. The first match wins, and later summary
  // headings stay in the body.
  for (qsizetype i = 1; i < sections.size(); ++i) {
    if (isSummaryTitle(sections[i].title)) {
      summaryIndex = i;
      break;
    }
  }
  // A summary heading is used even when its section is empty; the preamble then stays in the body.
  // Without such a heading a preamble that is not empty serves as the summary, and with neither
  // the index stays -1 and the body keeps every section.
  if (summaryIndex >= 0) {
    split.summary = sections[summaryIndex].text();
  } else if (const QString preamble = sections[0].text(); !preamble.isEmpty()) {
    split.summary = preamble;
    summaryIndex = 0;
  }

  QStringList pieces;
  for (qsizetype i = 0; i < sections.size(); ++i) {
    if (i == summaryIndex) continue;
    const QString body = sections[i].text();
    if (!sections[i].heading) {
      if (!body.isEmpty()) pieces.append(body);
    } else {
      // A heading with no text under it still appears, as the line was written.
      pieces.append(body.isEmpty() ? *sections[i].heading : *sections[i].heading + u'\n' + body);
    }
  }
  split.body = pieces.join(QStringLiteral("\n\n"));
  return split;
}

// --- report -------------------------------------------------------------------------------------

QString InterviewDebrief::reportDateText(const QDateTime& date) {
  return dateText(date, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Uses "HH-mm" because Windows does not allow a colon in file names.
QString InterviewDebrief::reportFileStamp(const QDateTime& date) {
  return dateText(date, QStringLiteral("yyyy-MM-dd HH-mm"));
}

// Makes the name a single path component: "A/B" becomes "A／B" with a full-width slash, so it
// cannot open a second folder level. "." and ".." would point at the base folder or its parent, so
// they go to the unsorted folder, as a missing or empty name does.
QString InterviewDebrief::companyFolderName(const std::optional<QString>& company) {
  if (!company) return QString::fromUtf8(kUnsortedFolderName);
  QString name = trimmedFully(*company);
  name.replace(u'/', u'／').replace(u':', u'：').replace(u'\\', u'＼');
  if (name.isEmpty() || name == u"." || name == u"..") {
    return QString::fromUtf8(kUnsortedFolderName);
  }
  return name;
}

// Blocks are separated by one blank line, and the result is empty when no draft qualifies.
QString InterviewDebrief::draftsMarkdown(bool selectedOnly) const {
  QStringList blocks;
  for (const MissingBankDraft& draft : missingDrafts) {
    if (!selectedOnly || draft.isSelected) blocks.append(draft.markdownBlock());
  }
  return blocks.join(QStringLiteral("\n\n"));
}

QString InterviewDebrief::reportMarkdown() const {
  QStringList parts;
  const QString companyName = company ? trimmedFully(*company) : QString();
  parts.append(QStringLiteral("# 面试复盘 — ") +
               (companyName.isEmpty() ? QStringLiteral("通用") : companyName) + u'（' +
               reportDateText(generatedAt) + u'）');
  // A structured report always has this section, with a placeholder if need be. With fallback
  // Markdown and no summary it is left out, since the text below has to speak for itself.
  if (!fallbackMarkdown || !summary.isEmpty()) {
    parts.append(QStringLiteral("## 本场总结\n") +
                 (summary.isEmpty() ? QStringLiteral("（无总结）") : summary));
  }
  if (provider == AssistProvider::deepSeek) {
    parts.append(QStringLiteral("> 注：本次复盘由 ") + UIText::ownKeyProviderLabel() +
                 QStringLiteral(" 生成（使用自备密钥）。"));
  }

  // Returns early, so a fallback report has no question, draft or follow-up sections. Only the
  // split's body is used here; the summary section above comes from the summary field.
  if (fallbackMarkdown) {
    const QString body = splitMarkdownSummary(*fallbackMarkdown).body;
    if (!body.isEmpty()) parts.append(QStringLiteral("## 复盘正文（Markdown 回退）\n") + body);
    return parts.join(QStringLiteral("\n\n")) + u'\n';
  }

  // An empty list still gets its heading and a sentence, so a reader can tell that no question was
  // recognised.
  if (askedQuestions.isEmpty()) {
    parts.append(QStringLiteral("## 逐题复盘\n（字幕中未识别出明确的面试提问）"));
  } else {
    // Three questions of which two are matched give "（共 3 题 · 命中 2 · 缺失 1）".
    QStringList lines = {QStringLiteral("## 逐题复盘（共 ") +
                         QString::number(askedQuestions.size()) + QStringLiteral(" 题 · 命中 ") +
                         QString::number(matchedCount()) + QStringLiteral(" · 缺失 ") +
                         QString::number(missingCount()) + u'）'};
    for (qsizetype i = 0; i < askedQuestions.size(); ++i) {
      const DebriefAskedQuestion& question = askedQuestions[i];
      const QString label = question.status == InterviewQuestionStatus::matched
                                ? QStringLiteral("已命中")
                                : QStringLiteral("题库缺失");
      lines.append(QStringLiteral("### ") + QString::number(i + 1) + QStringLiteral(". [") + label +
                   QStringLiteral("] ") + question.heard);
      if (question.matchedBankQuestion) {
        lines.append(QStringLiteral("- 命中题库：") + *question.matchedBankQuestion);
      }
      if (!question.feedback.isEmpty()) {
        lines.append(QStringLiteral("- 复盘建议：") + question.feedback);
      }
    }
    parts.append(lines.join(u'\n'));
  }

  if (missingDrafts.isEmpty()) {
    parts.append(QStringLiteral(
        "## 题库缺失新题草稿（Obsidian 格式）\n（本场提问均已覆盖或暂无需要补录的新题）"));
  } else {
    // Passes false because the report lists every draft; the selection does not narrow it.
    parts.append(QStringLiteral("## 题库缺失新题草稿（Obsidian 格式）\n\n") +
                 draftsMarkdown(false));
  }

  // Unlike the two sections before it, this one is left out entirely when empty. "- [ ] " is the
  // Markdown form of an open task.
  if (!followUpActions.isEmpty()) {
    QStringList lines = {QStringLiteral("## 会后跟进事项")};
    for (const QString& action : followUpActions) lines.append(QStringLiteral("- [ ] ") + action);
    parts.append(lines.join(u'\n'));
  }
  return parts.join(QStringLiteral("\n\n")) + u'\n';
}

// Returns the path written, or the file error unchanged. The folder has to be made before the file
// can be written into it.
std::expected<QString, files::FileError> InterviewDebrief::saveReport(
    const QString& baseFolder) const {
  const QString folder = baseFolder + u'/' + companyFolderName(company);
  if (auto made = files::makeDirectories(folder); !made) return std::unexpected(made.error());
  // The name comes from the time the debrief was generated, not the time of saving, so saving the
  // same debrief again leads to the same path.
  const QString path =
      folder + u'/' + reportFileStamp(generatedAt) + QStringLiteral(" 面试复盘.md");
  if (auto written = files::writeAtomic(path, reportMarkdown().toUtf8()); !written) {
    return std::unexpected(written.error());
  }
  return path;
}

}  // namespace orvane
