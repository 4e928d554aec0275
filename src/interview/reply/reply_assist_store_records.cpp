// Meeting records, their minutes, to-dos and project archive, and the debrief of an interview.

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "foundation/background.h"
#include "foundation/text.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/persona/meeting_project.h"
#include "interview/records/meeting_record.h"
#include "interview/reply/reply_assist_context.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "model/text/ui_text_reply.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

// Takes a captured meeting from its recorded lines to files: the record is written first, a model
// call turns the transcript into minutes, and the minutes then feed two further calls, one for
// to-dos and one for the project's running archive. A debrief of an interview is built separately
// from the same or earlier lines. The model calls run as pool jobs on captured values, and their
// completions publish the results to the store. A completion first checks that the store still
// exists, then uses a cancellation token or the record generation to tell whether its result is
// still wanted. Resetting moves unwritten lines into a queue that the next save works through
// before the current record.
QString u8(const char* text) { return QString::fromUtf8(text); }

// The headings are pasted into the system prompt one per line, so their order here is the order
// the minutes are asked to follow. Each kind has its own set; the bracketed hints are instructions
// to the model and part of the heading text.
QStringList minutesSections(MeetingKind kind) {
  switch (kind) {
    case MeetingKind::client:
      return {u8("## 概要（3 句以内）"),
              u8("## 对方的需求与关注点"),
              u8("## 已经决定的事"),
              u8("## 待办（谁 / 做什么 / 期限，没提到期限就写「未定」）"),
              u8("## 需要会后确认的事（含报价、工期等不能当场承诺的内容）"),
              u8("## 会后跟进邮件草稿（日语，礼貌简洁）")};
    case MeetingKind::seminar:
      return {u8("## 公司概要"),
              u8("## 业务内容（特别是法人营业相关）"),
              u8("## 求める人物像"),
              u8("## 选考流程与日程"),
              u8("## 待遇与工作条件（对照 用户 的条件，标出符合 / 不符合 / 未提及）"),
              u8("## 印象与匹配度"),
              u8("## 可用于志望动机・ES 的点"),
              u8("## 待办（谁 / 做什么 / 期限）")};
    case MeetingKind::interview:
      return {u8("## 面试概要（公司、阶段、面试官）"), u8("## 被问到的问题与 用户 的回答要点"),
              u8("## 对方的反应"), u8("## 做得好的 / 下次要改进的"),
              u8("## 下一步与待办（谁 / 做什么 / 期限）")};
    case MeetingKind::internship:
      return {u8("## 概要"), u8("## 已经决定的事"), u8("## 用户 的待办（做什么 / 期限）"),
              u8("## 需要确认的事")};
  }
  // Reached by a kind that has no case above; the prompt then carries its general rules but no
  // headings.
  return {};
}

bool isOwnTodo(const MinuteTodo& todo) {
  const QString owner = todo.owner.trimmed();
  return owner == u8("我") || owner == u8("本人") || owner == u8("自己");
}

}  // namespace

// Gathers by value what a pool job needs to find its files, so the job never has to read the
// store's members. A folder set in meetingsFolder_ wins over the one derived from the data layout.
ReplyAssistStore::MeetingSources ReplyAssistStore::meetingSources() const {
  const DataLayout layout = DataLayout::current(defaults_);
  return {.supportRoot = layout.supportRoot,
          .meetingsFolder = meetingsFolder_.value_or(meetingsDirectoryPath(layout)),
          .documents = documents_};
}

// --- the record ---

void ReplyAssistStore::saveMeetingRecord() {
  // Holds the last failure met in this call. If a queued record and the current one both fail, the
  // message kept is the current one's.
  std::optional<QString> failure;
  // Earlier captures' records first, each to the file it was written to before.
  while (!pendingRecords_.isEmpty()) {
    const PendingRecord& pending = pendingRecords_.first();
    // A queued record that was saved before keeps its path, so the newer lines complete that file.
    // One without a path gets a new name in the folder of the project it was queued with, whatever
    // project is chosen now.
    const QString path = pending.path.value_or(newMeetingRecordPath(
        meetingRecordFolder(meetingSources().meetingsFolder, pending.projectName),
        meetingRecordStamp(recordStampDate(pending.lines, pending.fallback))));
    if (auto written = writeMeetingRecord(pending.lines, path, pending.fallback); !written) {
      failure = UIText::fileErrorText(written.error());
      // Stopping at the first failure keeps the queue in order, and the failed record stays at its
      // head for the next save. The current record below is still tried.
      break;
    }
    // Removed only after a successful write, since until then the queue may hold the sole copy of
    // these lines. The reference taken above ends here.
    pendingRecords_.removeFirst();
  }
  if (!recordedLines_.isEmpty()) {
    // The project is taken from the current choice at the first save that finds one, and then
    // stays fixed for this record, so choosing another project mid-meeting does not refile it.
    // While none is chosen, each save looks again.
    if (!meetingProject_) {
      assign(meetingProject_, currentProject_, &ReplyAssistStore::meetingProjectChanged);
    }
    QString path;
    // The first successful save fixes the path and later ones rewrite that same file. Without
    // this, each checkpoint would ask for a new name and leave a separate file behind.
    if (savedRecordUrl_) {
      path = *savedRecordUrl_;
    } else {
      const QString folder = meetingRecordFolder(
          meetingSources().meetingsFolder,
          meetingProject_ ? std::optional(meetingProject_->name) : std::nullopt);
      path = newMeetingRecordPath(
          folder, meetingRecordStamp(recordStampDate(recordedLines_, scheduler_.wallNow())));
    }
    if (auto written = writeMeetingRecord(recordedLines_, path, scheduler_.wallNow()); !written) {
      // Marks memory as newer than disk. heldMeetingRecords then offers the text, and
      // resetMeetingRecord queues the lines even if an earlier checkpoint had already given them a
      // path.
      recordUnsaved_ = true;
      failure = UIText::fileErrorText(written.error());
      assign(minutesPhase_, ReplyPhase::failed(UIText::meetingRecordSaveFailed(*failure)),
             &ReplyAssistStore::minutesPhaseChanged);
    } else {
      recordUnsaved_ = false;
      assign(savedRecordUrl_, std::optional(path), &ReplyAssistStore::savedRecordUrlChanged);
      // This run has a record of its own now: an earlier run's is no longer the last.
      assign(lastSavedRecord_, std::optional<SavedMeetingRecord>(),
             &ReplyAssistStore::lastSavedRecordChanged);
    }
  }
  if (!failure) {
    // The failure is forgotten once nothing is left unwritten. That also re-arms the signal below:
    // the next failure counts as the first of a new run of failures and is announced again.
    if (!recordUnsaved_ && pendingRecords_.isEmpty()) meetingRecordSaveFailure_.reset();
    emit heldMeetingRecordsChanged();
    return;
  }
  // Has to be read before the next line stores the new message, or every failure would look like a
  // repeat and none would be announced.
  const bool firstOfRun = !meetingRecordSaveFailure_.has_value();
  // The stored text is refreshed on each failure, even when the signal stays quiet, so it
  // describes the latest error.
  meetingRecordSaveFailure_ = UIText::meetingRecordSaveFailed(*failure);
  // Each checkpoint retries; saying so every 30 s would bury everything else.
  if (firstOfRun) emit meetingRecordSaveFailed(*meetingRecordSaveFailure_);
  emit heldMeetingRecordsChanged();
}

// Last save before the program ends. Nothing is written unless a capture is running, and no
// minutes are started, unlike finishMeetingRecord.
void ReplyAssistStore::saveForTermination() {
  // Comes before the capture check and the save, so whatever this read brings in is there when the
  // record is written.
  readFollowedSession();
  if (!isCapturing_) return;
  // Cancels the pending timer, as the save below takes the place of the next checkpoint.
  recordCheckpointTask_.cancel();
  // A capturing briefing saves through its own checkpoint. If the briefing is enabled but not
  // capturing, neither branch applies and nothing is written here.
  if (briefing_->isCapturing()) {
    briefing_->saveCheckpoint();
  } else if (!briefing_->isEnabled()) {
    saveMeetingRecord();
  }
}

// Lists the records whose newest text is not on disk, built afresh on each call: queued ones in
// order, then the current one if its last write failed. Current lines that simply have not reached
// their first save are not listed.
QList<ReplyAssistStore::HeldMeetingRecord> ReplyAssistStore::heldMeetingRecords() const {
  QList<HeldMeetingRecord> held;
  // A record that has no file yet is named as its first file would be, before any number.
  const auto name = [](const std::optional<QString>& path, const QList<RecordedLine>& lines,
                       const QDateTime& fallback) {
    if (path) return QFileInfo(*path).fileName();
    return meetingRecordStamp(recordStampDate(lines, fallback)) + QLatin1Char(' ') +
           QString::fromUtf8(kRecordNameMarker) + QStringLiteral(".md");
  };
  for (const PendingRecord& pending : pendingRecords_) {
    held.append({.id = pending.id,
                 .fileName = name(pending.path, pending.lines, pending.fallback),
                 .text = meetingRecordText(pending.lines, pending.fallback)});
  }
  if (recordUnsaved_ && !recordedLines_.isEmpty()) {
    // Read once so that the file name and the text are built from the same fallback time.
    const QDateTime now = scheduler_.wallNow();
    held.append({.id = recordId_,
                 .fileName = name(savedRecordUrl_, recordedLines_, now),
                 .text = meetingRecordText(recordedLines_, now)});
  }
  return held;
}

// A chain of single timers: each run arms the next, and the chain ends at the first run that finds
// the capture stopped. Starting a new capture therefore needs a new call.
void ReplyAssistStore::scheduleRecordCheckpoint() {
  recordCheckpointTask_ = scheduler_.after(kRecordCheckpointInterval, [this] {
    if (!isCapturing_) return;
    // Written whole under the path of the first save; the stop completes the same file. A
    // briefing keeps its own record.
    if (!recordedLines_.isEmpty() && !briefing_->isEnabled()) saveMeetingRecord();
    // Armed again whether or not anything was saved, so a meeting with no lines yet, or a failed
    // write, gets another try at the next interval.
    scheduleRecordCheckpoint();
  });
}

// Ends a record: save, then minutes. With no recorded lines it does nothing, so an empty meeting
// yields neither a file nor a model call.
void ReplyAssistStore::finishMeetingRecord() {
  if (recordedLines_.isEmpty()) return;
  // Must precede startMinutes, because saving is what sets meetingProject_ and savedRecordUrl_. If
  // a first write fails, the path stays empty and the minutes are still made but kept in the store
  // without a file.
  saveMeetingRecord();
  startMinutes(recordedTranscript(recordedLines_), activeMeetingKind(), meetingProject_,
               savedRecordUrl_);
}

// Clears everything that belongs to one record so the next can begin. Order matters: running work
// is disowned first, unwritten lines are queued second, and only then are the fields emptied,
// since the queued entry is built from them.
void ReplyAssistStore::resetMeetingRecord() {
  if (minutesTask_) minutesTask_->cancel();
  // To-do and archive completions compare this number with the one they started with, so results
  // for the old record no longer reach the fields of the new one. The minutes use their token
  // instead.
  ++recordGeneration_;
  // A record whose last write failed, or that was never written, is newer in memory than on
  // disk: it stays a record of its own, written before the next.
  if (!recordedLines_.isEmpty() && (recordUnsaved_ || !savedRecordUrl_)) {
    // The entry takes the current id, so a record already listed as held keeps its identity once
    // queued. The fallback time is frozen here; a retry an hour later still uses this moment.
    pendingRecords_.append(
        {.id = recordId_,
         .path = savedRecordUrl_,
         .lines = recordedLines_,
         .fallback = scheduler_.wallNow(),
         .projectName = meetingProject_ ? std::optional(meetingProject_->name) : std::nullopt});
  }
  // Raised after the queueing above, so the next record cannot share an id with the queued one.
  ++recordId_;
  recordUnsaved_ = false;
  assign(recordedLines_, QList<RecordedLine>(), &ReplyAssistStore::recordedLinesChanged);
  // Goes with recordedLines_ and has to be emptied together with it, or ids from the old record
  // would still be found.
  recordIndexById_.clear();
  assign(savedRecordUrl_, std::optional<QString>(), &ReplyAssistStore::savedRecordUrlChanged);
  assign(minutes_, QString(), &ReplyAssistStore::minutesChanged);
  assign(minutesPhase_, ReplyPhase::idle(), &ReplyAssistStore::minutesPhaseChanged);
  assign(todos_, QList<MinuteTodo>(), &ReplyAssistStore::todosChanged);
  assign(todoPhase_, ReplyPhase::idle(), &ReplyAssistStore::todoPhaseChanged);
  assign(dossierPhase_, ReplyPhase::idle(), &ReplyAssistStore::dossierPhaseChanged);
  assign(meetingProject_, std::optional<MeetingProject>(),
         &ReplyAssistStore::meetingProjectChanged);
  resetDebrief();
  emit heldMeetingRecordsChanged();
}

// --- minutes ---

QString ReplyAssistStore::minutesSystemPrompt(MeetingKind kind) {
  return u8("你是 用户 的会议记录员。这是一场「") + toRaw(kind) +
         u8("」。根据会议逐字记录（日语原文 + 机器翻译，可能有识别错误）写一份中文会议纪要，用 "
            "Markdown，按以下结构：\n") +
         minutesSections(kind).join(QLatin1Char('\n')) +
         u8("\n只写记录里出现过的内容，听不清或不确定的标注「（待确认）」，不要编造。项目档案只用来"
            "理解之前的经过，不要把旧内容写成本次发生的事。") +
         u8("\n邮件署名和 用户 的名字只用背景资料「署名」里的写法，不要自己把名字转写成汉字或片假"
            "名。");
}

// Lays out the user message in four titled parts. An empty archive or reference text is replaced
// by an explicit "none" mark, so no heading stands over a blank.
QString ReplyAssistStore::minutesMessage(const QString& background, const QString& archive,
                                         const QString& reference, const QString& transcript) {
  const QString none = u8("（无）");
  // An overlong transcript loses its beginning, not its end, so the closing part with decisions
  // and next steps survives. Cutting by grapheme avoids splitting a visible character.
  return u8("# 背景资料\n") + background + u8("\n\n# 项目档案（之前的会议）\n") +
         (archive.isEmpty() ? none : archive) + u8("\n\n# 参考资料\n") +
         (reference.isEmpty() ? none : reference) + u8("\n\n# 本次会议逐字记录\n") +
         text::graphemeSuffix(transcript, kMinutesTranscriptLimit);
}

// Runs inside a pool job, which is why everything arrives as a parameter. It loads the background,
// reference and archive texts there, then makes the call and passes its error on unchanged.
std::expected<QString, QString> ReplyAssistStore::requestMinutes(
    const MeetingCall& call, const QString& transcript, MeetingKind kind,
    const std::optional<QString>& projectName, const MeetingSources& sources) {
  // Seminars and interviews are judged against the job-hunting context; client meetings and
  // internships use the general reply context.
  const QString background = kind == MeetingKind::seminar || kind == MeetingKind::interview
                                 ? loadJobContext(sources.supportRoot)
                                 : reply_context::loadReplyContext(sources.supportRoot);
  const QString reference =
      reply_context::referenceMaterialText(sources.supportRoot, sources.documents);
  // A meeting without a project sends an empty archive, which minutesMessage shows as "none".
  const QString archive =
      projectName ? projectArchiveText(sources.meetingsFolder, *projectName) : QString();
  return call(minutesSystemPrompt(kind), minutesMessage(background, archive, reference, transcript),
              kMinutesTimeout);
}

// Requests the minutes and, on success, sets off the to-dos and the archive update. A second call
// cancels the first, so the older answer is dropped when it arrives.
void ReplyAssistStore::startMinutes(const QString& transcript, MeetingKind kind,
                                    const std::optional<MeetingProject>& project,
                                    const std::optional<QString>& recordPath) {
  if (minutesTask_) minutesTask_->cancel();
  assign(minutesPhase_, ReplyPhase::thinking(), &ReplyAssistStore::minutesPhaseChanged);
  const CancellationToken token;
  minutesTask_ = token;
  // Shared by the job, which fills it, and the completion, which reads it. It starts as an error
  // with empty text until the job stores its outcome.
  auto result = std::make_shared<std::expected<QString, QString>>(std::unexpected(QString()));
  const MeetingCall call = meetingCall_;
  // Settings and folders are read before dispatch, so a change made while the call runs does not
  // affect this request.
  const MeetingSources sources = meetingSources();
  const std::optional<QString> projectName = project ? std::optional(project->name) : std::nullopt;
  std::weak_ptr<bool> alive = alive_;
  aiPool_.dispatch(
      [call, transcript, kind, projectName, sources, result] {
        *result = requestMinutes(call, transcript, kind, projectName, sources);
      },
      [this, alive, token, result, project, recordPath] {
        // The existence check comes first, before any member is touched. The token then rules out
        // an answer for a run that was reset or replaced.
        if (alive.expired() || token.isCancelled()) return;
        if (!*result) {
          assign(minutesPhase_, ReplyPhase::failed(result->error()),
                 &ReplyAssistStore::minutesPhaseChanged);
          return;
        }
        const QString minutes = **result;
        assign(minutes_, minutes, &ReplyAssistStore::minutesChanged);
        assign(minutesPhase_, ReplyPhase::ready(), &ReplyAssistStore::minutesPhaseChanged);
        if (recordPath) {
          // The minutes stay in the store when their file cannot be written.
          (void)files::writeAtomic(meetingMinutesPath(*recordPath), minutes.toUtf8());
        }
        // Set here because startTodos does not announce its own start.
        assign(todoPhase_, ReplyPhase::thinking(), &ReplyAssistStore::todoPhaseChanged);
        startTodos(minutes);
        // Both follow-ups start from the same minutes and do not wait for each other; a failed
        // to-do extraction leaves the archive update untouched. Without a project there is no
        // archive to update.
        if (project) updateProjectArchive(project->name, project->kind, minutes);
      });
}

// --- to-dos ---

QString ReplyAssistStore::todoPrompt() {
  return u8(
      "从会议纪要里提取待办事项。只输出 JSON 数组，不要其他文字：\n"
      "[{\"title\":\"一句话写清楚要做的事，动词开头\",\"owner\":\"用户 或 对方 或 未定\","
      "\"due\":\"YYYY-MM-DD 或原文里的说法，没有就写 未定\"}]\n"
      "只提取纪要里明确出现的待办，不要补充。title 不要写客户的电话、邮箱、地址等个人信息。");
}

// Accepts a reply with text around the array, but is strict about the array itself: one entry that
// is not an object, or that MinuteTodo rejects, makes the whole reply unreadable. An empty array
// is a valid result with no to-dos.
std::expected<QList<MinuteTodo>, LegacyAssistResponse::CLIError> ReplyAssistStore::parseTodos(
    const QString& reply) {
  const auto unreadable = std::unexpected(LegacyAssistResponse::CLIError::unreadable(reply));
  // Spans the first opening to the last closing bracket. For "OK: [{}] done", open is 4 and close
  // is 7, so mid takes 4 characters, "[{}]". A stray bracket in the surrounding text widens the
  // span and normally makes the parse fail.
  const qsizetype open = reply.indexOf(QLatin1Char('['));
  const qsizetype close = reply.lastIndexOf(QLatin1Char(']'));
  if (open < 0 || close < 0 || open >= close) return unreadable;
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(reply.mid(open, close - open + 1).toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return unreadable;
  QList<MinuteTodo> todos;
  for (const QJsonValue& value : document.array()) {
    if (!value.isObject()) return unreadable;
    std::optional<MinuteTodo> todo = MinuteTodo::fromJson(value.toObject());
    if (!todo) return unreadable;
    todos.append(*todo);
  }
  return todos;
}

// Runs inside a pool job. A failed call and an unreadable reply both come back as plain text,
// ready to show in the to-do phase.
std::expected<QList<MinuteTodo>, QString> ReplyAssistStore::extractTodos(const MeetingCall& call,
                                                                         const QString& minutes) {
  const auto reply = call(todoPrompt(), minutes, kTodoTimeout);
  if (!reply) return std::unexpected(reply.error());
  auto todos = parseTodos(*reply);
  if (!todos) return std::unexpected(todos.error().localizedDescription());
  return *todos;
}

void ReplyAssistStore::startTodos(const QString& minutes) {
  auto result =
      std::make_shared<std::expected<QList<MinuteTodo>, QString>>(std::unexpected(QString()));
  const MeetingCall call = meetingCall_;
  // Ties the result to the record being current now; resetMeetingRecord raises the counter, and
  // the completion then drops the list.
  const int generation = recordGeneration_;
  std::weak_ptr<bool> alive = alive_;
  aiPool_.dispatch([call, minutes, result] { *result = extractTodos(call, minutes); },
                   [this, alive, generation, result] {
                     if (alive.expired() || generation != recordGeneration_) return;
                     if (!*result) {
                       assign(todoPhase_, ReplyPhase::failed(result->error()),
                              &ReplyAssistStore::todoPhaseChanged);
                       return;
                     }
                     QList<MinuteTodo> todos = **result;
                     for (MinuteTodo& todo : todos) todo.isSelected = isOwnTodo(todo);
                     assign(todos_, todos, &ReplyAssistStore::todosChanged);
                     assign(todoPhase_, ReplyPhase::ready(), &ReplyAssistStore::todoPhaseChanged);
                   });
}

// --- the project archive ---

QString ReplyAssistStore::archivePrompt() {
  return QStringList{u8("你在维护一个项目档案（Markdown）。根据旧档案和本次会议纪要，输出更新后的"
                        "完整档案，只输出档案本身。结构："),
                     u8("# 项目名"),
                     u8("类型：…"),
                     u8("## 概况（一直有效的背景：对方是谁、相关人物、需求或条件）"),
                     u8("## 会议历程（每次会议一行：日期 — 要点，按时间顺序，保留旧的记录）"),
                     u8("## 未解决与待跟进（已解决的移除）"),
                     u8("## 下次会议建议（要准备什么、要确认什么、可以怎么推进）"),
                     u8("只使用旧档案和纪要里的事实，不要编造；不确定的标注「（待确认）」。")}
      .join(QLatin1Char('\n'));
}

// Puts project, old archive and new minutes into one message. The meeting date is given in local
// time in the locale's short format, and an empty archive is described as a first meeting.
QString ReplyAssistStore::archiveMessage(const QString& projectName, MeetingKind kind,
                                         const QDateTime& meetingDate, const QString& oldArchive,
                                         const QString& minutes, const QLocale& locale) {
  const QString date = locale.toString(meetingDate.toLocalTime(),
                                       locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                           locale.timeFormat(QLocale::ShortFormat));
  return u8("# 项目\n") + projectName + u8("（") + toRaw(kind) + u8("）\n\n# 旧档案\n") +
         (oldArchive.isEmpty() ? u8("（第一次会议，还没有档案）") : oldArchive) +
         u8("\n\n# 本次会议（") + date + u8("）纪要\n") + minutes;
}

// Reads the old archive, asks for a new one and writes it, all within a pool job. Every error
// returns before the write, so a failed step leaves the stored archive as it was.
std::expected<void, QString> ReplyAssistStore::requestProjectArchive(
    const MeetingCall& call, const QString& projectName, MeetingKind kind,
    const QDateTime& meetingDate, const QString& minutes, const QString& meetingsFolder) {
  const std::optional<QString> path = projectArchivePath(meetingsFolder, projectName);
  QString oldArchive;
  if (path) {
    auto read = files::readText(*path);
    if (read) {
      // A missing file is the normal first-meeting case and leaves oldArchive empty.
      oldArchive = *read;
    } else if (read.error().kind != files::FileError::Kind::missing) {
      // An archive that is there but unreadable is kept rather than rebuilt from nothing.
      return std::unexpected(UIText::fileErrorText(read.error()));
    }
  }
  const auto reply =
      call(archivePrompt(), archiveMessage(projectName, kind, meetingDate, oldArchive, minutes),
           kArchiveTimeout);
  if (!reply) return std::unexpected(reply.error());
  // A reply of nothing but whitespace counts as an error; writing it would replace the project's
  // history with a blank.
  if (reply->trimmed().isEmpty()) {
    return std::unexpected(
        LegacyAssistResponse::CLIError::unreadable(*reply).localizedDescription());
  }
  auto written = writeProjectArchive(*reply, projectName, meetingsFolder);
  if (!written) return std::unexpected(UIText::fileErrorText(written.error()));
  return {};
}

void ReplyAssistStore::updateProjectArchive(const QString& projectName, MeetingKind kind,
                                            const QString& minutes) {
  assign(dossierPhase_, ReplyPhase::thinking(), &ReplyAssistStore::dossierPhaseChanged);
  // The date comes from the recorded lines and is taken before dispatch, because a reset during
  // the call would empty them.
  const QDateTime meetingDate = recordStampDate(recordedLines_, scheduler_.wallNow());
  auto result = std::make_shared<std::expected<void, QString>>(std::unexpected(QString()));
  const MeetingCall call = meetingCall_;
  const QString meetingsFolder = meetingSources().meetingsFolder;
  const int generation = recordGeneration_;
  std::weak_ptr<bool> alive = alive_;
  aiPool_.dispatch(
      [call, projectName, kind, meetingDate, minutes, meetingsFolder, result] {
        *result =
            requestProjectArchive(call, projectName, kind, meetingDate, minutes, meetingsFolder);
      },
      [this, alive, generation, result] {
        if (alive.expired()) return;
        // Decides only whether the phase is shown. The archive belongs to the project rather than
        // the record, so an update that finishes after a reset is still kept on disk.
        const bool current = generation == recordGeneration_;
        if (!*result) {
          if (current) {
            assign(dossierPhase_,
                   ReplyPhase::failed(UIText::projectArchiveUpdateFailed(result->error())),
                   &ReplyAssistStore::dossierPhaseChanged);
          }
          return;
        }
        if (current) {
          assign(dossierPhase_, ReplyPhase::ready(), &ReplyAssistStore::dossierPhaseChanged);
        }
        // Runs for an outdated generation too, because the archive file has changed either way.
        reloadData();
      });
}

// --- the debrief ---

QList<RecordedLine> ReplyAssistStore::debriefSourceLines() const {
  return interviewSessionLines_.isEmpty() ? recordedLines_ : interviewSessionLines_;
}

// The last saved record is a fallback for when this run has no lines of either kind. A single new
// line is enough to turn the debrief back to the present run.
bool ReplyAssistStore::debriefReadsSavedRecord() const {
  return debriefSourceLines().isEmpty() && lastSavedRecord_ && lastSavedRecord_->lineCount > 0;
}

qsizetype ReplyAssistStore::debriefLineCount() const {
  return debriefReadsSavedRecord() ? lastSavedRecord_->lineCount : debriefSourceLines().size();
}

// Follows the same choice as the transcript, so an earlier record is reported under its own
// company and not the one selected now.
std::optional<QString> ReplyAssistStore::debriefCompany() const {
  return debriefReadsSavedRecord() ? lastSavedRecord_->company : interviewCompany_;
}

// Assembles all input before dispatch, then saves the report under baseFolder in the completion.
// With neither lines nor a saved record it fails at once, leaving a running debrief and an earlier
// result alone.
void ReplyAssistStore::generateDebrief(const QString& baseFolder) {
  const QList<RecordedLine> lines = debriefSourceLines();
  const bool fromRecord = debriefReadsSavedRecord();
  if (lines.isEmpty() && !fromRecord) {
    assign(debriefPhase_, ReplyPhase::failed(UIText::debriefHasNoLines()),
           &ReplyAssistStore::debriefPhaseChanged);
    return;
  }
  if (debriefTask_) debriefTask_->cancel();
  assign(debriefPhase_, ReplyPhase::thinking(), &ReplyAssistStore::debriefPhaseChanged);
  assign(debriefSaveError_, std::optional<QString>(), &ReplyAssistStore::debriefSaveErrorChanged);
  const std::optional<QString> company = debriefCompany();
  // An earlier run's record of another company than the one chosen now is reviewed against
  // its own company's bank and persona, and without this run's matches and memory.
  const bool ownBank = !fromRecord || company == interviewCompany_;
  QStringList titles;
  if (ownBank) {
    for (const InterviewEntry& entry : interviewBank_.entries()) titles.append(entry.question);
  }
  const AssistProfileLibrary& library = profiles_.library();
  std::optional<AssistProfile> profile;
  // For a record of another company the order is: profile bound to that company, default profile,
  // selected profile. In all other cases the selected profile is used directly.
  if (!ownBank) {
    if (company) profile = library.boundProfile(*company);
    if (!profile) profile = library.defaultProfile();
  }
  if (!profile) profile = library.selectedProfile();
  InterviewDebriefInput input{
      .transcript = fromRecord ? lastSavedRecord_->transcript : recordedTranscript(lines),
      .matchedBankQuestions = fromRecord ? QStringList() : interviewMatchedTitles_,
      .company = company,
      .context = loadJobContext(meetingSources().supportRoot),
      .companyNotes = ownBank ? interviewBank_.companyNotes() : QString(),
      .bankQuestionTitles = titles,
      .interviewMemory = fromRecord ? QString() : memoryTracker_.memory,
      .profile = profile,
  };
  // Set only when another company's bank is needed; its presence tells the job to load that bank.
  // The titles list is empty in that case, so the two banks never mix.
  const std::optional<QString> bankFolder =
      ownBank ? std::nullopt : std::optional(InterviewBank::folderUrl(defaults_));
  // The job gets a bare pointer, so the service must outlive any debrief still running.
  const platform::ReadingService* readings = &readings_;
  const CancellationToken token;
  debriefTask_ = token;
  auto result =
      std::make_shared<std::expected<InterviewDebrief, QString>>(std::unexpected(QString()));
  const DebriefCall call = debriefCall_;
  std::weak_ptr<bool> alive = alive_;
  // The job's lambda is mutable because it completes its own copy of the input with the loaded
  // bank before making the call.
  aiPool_.dispatch(
      [call, input, bankFolder, readings, result]() mutable {
        if (bankFolder) {
          const InterviewBank bank = InterviewBank::load(input.company, *bankFolder, *readings);
          input.companyNotes = bank.companyNotes();
          for (const InterviewEntry& entry : bank.entries()) {
            input.bankQuestionTitles.append(entry.question);
          }
        }
        *result = call(input);
      },
      [this, alive, token, result, baseFolder] {
        if (alive.expired() || token.isCancelled()) return;
        if (!*result) {
          // A failure changes just the phase; a debrief from an earlier run stays available.
          assign(debriefPhase_, ReplyPhase::failed(result->error()),
                 &ReplyAssistStore::debriefPhaseChanged);
          return;
        }
        const InterviewDebrief debrief = **result;
        // Published before the report is saved, so a failed write costs the file but not the
        // debrief. The phase still ends as ready, with the write error kept in its own field.
        assign(interviewDebrief_, std::optional(debrief),
               &ReplyAssistStore::interviewDebriefChanged);
        if (auto saved = debrief.saveReport(baseFolder)) {
          assign(savedDebriefUrl_, std::optional(*saved),
                 &ReplyAssistStore::savedDebriefUrlChanged);
          assign(debriefSaveError_, std::optional<QString>(),
                 &ReplyAssistStore::debriefSaveErrorChanged);
        } else {
          assign(
              debriefSaveError_,
              std::optional(UIText::debriefReportSaveFailed(UIText::fileErrorText(saved.error()))),
              &ReplyAssistStore::debriefSaveErrorChanged);
        }
        assign(debriefPhase_, ReplyPhase::ready(), &ReplyAssistStore::debriefPhaseChanged);
      });
}

// Drops the running request and returns the phase to what the store still holds: ready if an
// earlier debrief exists, otherwise idle. A phase that is not thinking, such as a shown failure,
// is left as it is.
void ReplyAssistStore::cancelDebrief() {
  if (debriefTask_) debriefTask_->cancel();
  debriefTask_.reset();
  if (!debriefPhase_.isThinking()) return;
  assign(debriefPhase_, interviewDebrief_ ? ReplyPhase::ready() : ReplyPhase::idle(),
         &ReplyAssistStore::debriefPhaseChanged);
}

// Edits a copy and hands it to assign with the change signal, rather than altering the stored
// debrief silently. An unknown id, or no debrief, changes nothing.
void ReplyAssistStore::setDraftSelected(const QUuid& id, bool selected) {
  if (!interviewDebrief_) return;
  InterviewDebrief debrief = *interviewDebrief_;
  for (MissingBankDraft& draft : debrief.missingDrafts) {
    if (draft.id != id) continue;
    draft.isSelected = selected;
    assign(interviewDebrief_, std::optional(debrief), &ReplyAssistStore::interviewDebriefChanged);
    return;
  }
}

void ReplyAssistStore::setAllDraftsSelected(bool selected) {
  if (!interviewDebrief_) return;
  InterviewDebrief debrief = *interviewDebrief_;
  for (MissingBankDraft& draft : debrief.missingDrafts) draft.isSelected = selected;
  assign(interviewDebrief_, std::optional(debrief), &ReplyAssistStore::interviewDebriefChanged);
}

// Clears all debrief state of the session, also as part of resetMeetingRecord. It leaves
// lastSavedRecord_ alone, so a debrief of the earlier record remains possible afterwards.
void ReplyAssistStore::resetDebrief() {
  if (debriefTask_) debriefTask_->cancel();
  debriefTask_.reset();
  assign(interviewSessionLines_, QList<RecordedLine>(),
         &ReplyAssistStore::interviewSessionLinesChanged);
  // Emptied along with the session lines it refers to.
  interviewSessionLineIndexById_.clear();
  assign(interviewMatchedTitles_, QStringList(), &ReplyAssistStore::interviewMatchedTitlesChanged);
  // A fresh random key for each session keeps anything filed under the old key apart from the next
  // one.
  missedSessionKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  emit missedSessionKeyChanged();
  assign(debriefPhase_, ReplyPhase::idle(), &ReplyAssistStore::debriefPhaseChanged);
  assign(interviewDebrief_, std::optional<InterviewDebrief>(),
         &ReplyAssistStore::interviewDebriefChanged);
  assign(savedDebriefUrl_, std::optional<QString>(), &ReplyAssistStore::savedDebriefUrlChanged);
  assign(debriefSaveError_, std::optional<QString>(), &ReplyAssistStore::debriefSaveErrorChanged);
}

}  // namespace orvane
