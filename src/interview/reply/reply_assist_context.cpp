/*
 * Gathers what a live reply or an answer rewrite needs, asks the model through the router and
 * turns the answer into options or an error text. defaultReplyCall() and defaultRewriteCall()
 * return functions that do the work only when called: they load the background, build the prompts,
 * stream partial results to the caller and parse the complete text at the end. A live reply also
 * carries the project's dossier and the reference files; a reference file that can't be read
 * shortens the context instead of failing the call.
 */
#include "interview/reply/reply_assist_context.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "cloud/ai_request.h"
#include "cloud/assist_model_router.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "interview/records/reply_options_reading.h"
#include "model/data_layout.h"
#include "model/japanese_level.h"
#include "model/text/ui_text_reply.h"
#include "platform/documents/document_reader.h"

namespace orvane::reply_context {

namespace {

constexpr const char* kGistLanguageKey = "orvane.gistLanguage";

QString supportRoot(const UserDefaults& defaults) {
  return DataLayout::current(defaults).supportRoot;
}

struct ReferenceItem {
  QString path;
  QDateTime modified;
};

// Walks the folder depth first and appends to `items`, so one vector serves the whole recursion. A
// folder that can't be listed, such as one not yet made, adds nothing and is no error.
void collectReferenceItems(const QString& folder, std::vector<ReferenceItem>& items) {
  const auto entries = files::listDirectory(folder, /*skipHidden=*/true);
  if (!entries) return;
  for (const files::DirEntry& entry : *entries) {
    if (entry.isDirectory) {
      // A folder link could lead outside the knowledge folder or round in a circle.
      if (!QFileInfo(entry.path).isSymLink()) collectReferenceItems(entry.path, items);
      // A folder named like a file still counts as an item; reading it fails later.
    }
    // The suffix is what follows the last dot, compared in lower case: "Notes.PDF" and "a.b.md"
    // both count.
    const QString suffix = QFileInfo(entry.name).suffix().toLower();
    if (suffix != QLatin1String("md") && suffix != QLatin1String("txt") &&
        suffix != QLatin1String("pdf")) {
      continue;
    }
    if (entry.name == QString::fromUtf8(kPlaceholderFileName)) continue;
    items.push_back({entry.path, entry.modified});
  }
}

// No value means the file could not be read; the caller passes over it and keeps its budget for
// the next file.
std::optional<QString> referenceFileText(const QString& path, platform::DocumentReader* documents) {
  if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf")) {
    if (documents == nullptr) return std::nullopt;
    return documents->pdfText(path);
  }
  auto text = files::readText(path);
  if (!text) return std::nullopt;
  return *text;
}

// The argument of value_or() is evaluated in any case, so with a project `sources.defaults` must
// be set even when a meetings folder is given.
QString dossierText(const std::optional<MeetingProject>& project, const Sources& sources) {
  if (!project) return {};
  return projectArchiveText(sources.meetingsFolder.value_or(
                                meetingsDirectoryPath(DataLayout::current(*sources.defaults))),
                            project->name);
}

QString orNone(const QString& text) { return text.isEmpty() ? QStringLiteral("（无）") : text; }

}  // namespace

QString replyContextTemplate() {
  return QStringLiteral(
      "# 工作背景\n[填写你的职位、职责和项目背景]\n\n# 署名\n[填写邮件署名]\n\n# 沟通约定\n"
      "未确认的价格、工期和条件请先核实，再书面回复。");
}

QString loadReplyContext(const QString& supportRoot) {
  return loadContextFile(supportRoot, QString::fromLatin1(kReplyContextFileName),
                         replyContextTemplate());
}

QStringList referenceFilePaths(const QString& supportRoot) {
  std::vector<ReferenceItem> items;
  collectReferenceItems(QDir(supportRoot).filePath(QString::fromLatin1(kKnowledgeFolderName)),
                        items);
  // An unreadable date counts as the distant past; equal dates keep the path order.
  std::stable_sort(items.begin(), items.end(), [](const ReferenceItem& a, const ReferenceItem& b) {
    // Two unreadable dates compare as equal here, since neither is before the other, which keeps
    // the ordering strict as std::stable_sort needs. With the dates none, January and March the
    // result is March, January, none.
    if (!b.modified.isValid()) return a.modified.isValid();
    if (!a.modified.isValid()) return false;
    return a.modified > b.modified;
  });
  QStringList paths;
  for (const ReferenceItem& item : items) paths.append(item.path);
  return paths;
}

// Spends the budget file by file. With 40000 to start, a 30000-character file leaves 10000, a
// following one of 15000 is cut to 10000, and a third is replaced by the note that the rest was
// not read. Headings and the blank lines between blocks are not counted, so the result can be
// somewhat longer than the budget.
QString referenceMaterialText(const QString& supportRoot, platform::DocumentReader* documents) {
  QStringList blocks;
  int budget = kReferenceBudget;
  for (const QString& path : referenceFilePaths(supportRoot)) {
    // Tested before reading, so no further file is opened once the budget is spent. The note
    // appears only if another path is left.
    if (budget <= 0) {
      blocks.append(QStringLiteral("（资料过多，其余文件未读取）"));
      break;
    }
    const auto text = referenceFileText(path, documents);
    if (!text) continue;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) continue;
    // Cutting by graphemes does not split a character made of several code units, and the same
    // unit is subtracted below.
    const QString taken = text::graphemePrefix(trimmed, budget);
    budget -= text::graphemeCount(taken);
    blocks.append(QStringLiteral("## ") + QFileInfo(path).fileName() + u'\n' + taken);
  }
  return blocks.join(QStringLiteral("\n\n"));
}

QString liveSystemPrompt(MeetingKind kind, const UserDefaults& defaults) {
  const char* task = "";
  switch (kind) {
    case MeetingKind::client:
      task =
          "用户 在和客户进行 1 对 1 或 1 对多的商谈。"
          "针对对方最新说的话，给出 3 个 用户 可以直接说出口的日语回复，"
          "风格各不相同（例如：直接回答 / 先确认需求 / 推进下一步）。";
      break;
    case MeetingKind::seminar:
      task =
          "用户 在参加企业说明会（求职）。"
          "给出 3 个 用户 可以在提问环节问的日语问题（逆質問）："
          "要和刚才讲的内容相关、不要问已经讲过的，能体现 用户 的志向。";
      break;
    case MeetingKind::interview:
      task =
          "用户 在参加求职面试。"
          "针对面试官最新的问题，给出 3 个日语回答方向（1〜2 句的开头说法即可），"
          "真实、具体，不夸大资历。";
      break;
    case MeetingKind::internship:
      task =
          "用户 在实习单位的会议中。"
          "针对最新的发言，给出 3 个合适的日语回应或确认说法"
          "（例如：确认理解 / 确认期限 / 提出问题）。";
      break;
  }
  const char* opening =
      "你是 用户 的实时会话参谋。"
      "下面会给你 用户 的背景资料、项目档案（之前会议的经过，可能为空）、"
      "用户 投喂的参考资料（可能为空），"
      "以及最近的对话字幕（原文 + 机器翻译，可能有识别错误）。\n";
  // The keys named here must agree with what parseReplyOptions() reads, because the reply goes to
  // that parser as it comes.
  const char* rules =
      "\n项目档案里有之前约定或未解决的事时，适当接上；"
      "参考资料里有相关的观点、案例或说法时优先用上；"
      "没有依据的事实不要编造。\n"
      "只输出 JSON 数组，不要任何其他文字："
      "[{\"ja\":\"日语（1〜2 句，能直接念出来）\",\"zh\":\"中文意思\","
      "\"why\":\"什么时候用这个，一句话\"}]";
  QString prompt = QString::fromUtf8(opening) + QString::fromUtf8(task) + QString::fromUtf8(rules);
  const QString language = defaults.stringValue(QString::fromLatin1(kGistLanguageKey))
                               .value_or(QStringLiteral("简体中文"));
  // The prefix test also accepts a setting with something after these four characters. Any other
  // language, and an unset one, leaves the prompt as built.
  if (language.startsWith(QStringLiteral("繁體中文"))) {
    prompt += QStringLiteral("\nzh 和 why 用繁体中文（台湾用语）写。");
  }
  return prompt;
}

QString replyBackground(MeetingKind kind, const QString& supportRoot) {
  const bool jobKind = kind == MeetingKind::seminar || kind == MeetingKind::interview;
  return jobKind ? loadJobContext(supportRoot) : loadReplyContext(supportRoot);
}

QString liveReplyContext(const QString& captions, const QString& background,
                         const std::optional<MeetingProject>& project, const Sources& sources) {
  const QString references =
      referenceMaterialText(supportRoot(*sources.defaults), sources.documents);
  return QStringLiteral("# 背景资料\n") + background + QStringLiteral("\n\n# 项目档案\n") +
         orNone(dossierText(project, sources)) + QStringLiteral("\n\n# 参考资料\n") +
         orNone(references) + QStringLiteral("\n\n# 最近的对话字幕（越往下越新）\n") + captions;
}

// The returned function holds a copy of `sources`, but the router, the settings and the document
// reader are plain pointers in it and must outlive the function.
ReplyAssistStore::ReplyCall defaultReplyCall(Sources sources) {
  return
      [sources](const QString& text, MeetingKind kind, const std::optional<MeetingProject>& project,
                const std::optional<InterviewRewriteRequest>& request,
                const ReplyPartialSink& partial) -> std::expected<QList<ReplyOption>, QString> {
        // Must come first: the code below dereferences both pointers.
        if (sources.router == nullptr || sources.defaults == nullptr) {
          return std::unexpected(UIText::assistCallUnavailable());
        }
        const UserDefaults& defaults = *sources.defaults;
        const QString background = replyBackground(kind, supportRoot(defaults));
        const QString context = liveReplyContext(text, background, project, sources);
        std::optional<AIRequest> body;
        // Without an interview request the body stays empty, and the own cloud refuses a call
        // without one.
        if (request) body = request->aiRequest(background, /*directions=*/true, defaults);

        AssistModelRouter::TextCallback onText;
        // `streamed` is all the text so far, not the newest piece, so each partial list is parsed
        // from the start again. Without a sink no callback is set and that work is saved.
        if (partial) {
          onText = [partial](const QString& streamed, AssistProvider provider) {
            forwardPartialReplyOptions(streamed, provider, partial);
          };
        }
        auto completion = sources.router->complete(AssistRoute::cloudOnly, onText, std::move(body),
                                                   liveSystemPrompt(kind, defaults), context,
                                                   kReplyTimeout, sources.cancellation);
        if (!completion) return std::unexpected(completion.error().localizedDescription());
        auto options = parseReplyOptions(completion->text);
        if (!options) return std::unexpected(options.error().localizedDescription());
        // The parsed text does not name the provider; it is known only from the completion.
        for (ReplyOption& option : *options) option.provider = completion->provider;
        return *options;
      };
}

ReplyAssistStore::RewriteCall defaultRewriteCall(Sources sources) {
  return [sources](const InterviewRewriteRequest& request,
                   const std::function<void(const ReplyOption&)>& partial)
             -> std::expected<ReplyOption, QString> {
    if (sources.router == nullptr || sources.defaults == nullptr) {
      return std::unexpected(UIText::assistCallUnavailable());
    }
    const UserDefaults& defaults = *sources.defaults;
    const QString background = loadJobContext(supportRoot(defaults));
    const bool deepen = request.kind == InterviewRewriteRequest::Kind::deepen;

    AssistModelRouter::TextCallback onText = [partial](const QString& streamed,
                                                       AssistProvider provider) {
      if (partial) partial(ReplyOption::parseModelOutput(streamed, provider));
    };
    auto completion = sources.router->complete(
        AssistRoute::cloudOnly, onText,
        request.aiRequest(background, /*directions=*/false, defaults),
        request.systemPrompt(japaneseLevelSetting(defaults)), request.userPrompt(background),
        deepen ? kDeepenTimeout : kRewriteTimeout, sources.cancellation);
    if (!completion) return std::unexpected(completion.error().localizedDescription());
    ReplyOption option = ReplyOption::parseModelOutput(completion->text, completion->provider);
    // A reply with no Japanese part, such as one that holds only a "中文：" line, counts as
    // unreadable even though the call itself succeeded.
    if (option.ja.isEmpty()) {
      return std::unexpected(
          LegacyAssistResponse::CLIError::unreadable(completion->text).localizedDescription());
    }
    return option;
  };
}

}  // namespace orvane::reply_context
