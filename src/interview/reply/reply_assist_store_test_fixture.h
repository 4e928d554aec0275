#pragma once

// A reply assistant on the ManualScheduler with a data folder of its own: the example general
// bank plus "题库/A社.md", the real persona store and in-memory settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "foundation/background.h"

#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "support/fake_reading_service.h"
#include "support/fake_reply_session.h"
#include "support/gated_reading_service.h"
#include "support/temp_dir.h"

namespace orvane::test {

inline QString u8(const char* text) { return QString::fromUtf8(text); }

class ReplyAssistStoreTest : public TempDirTest {
 protected:
  static constexpr const char* kCompanyBank =
      "# A社 题库\n\n## 公司速查卡\n\n- 本社は東京\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n> A社の技術で人の役に立ちたいからです。\n\n"
      "**Q2. あなたの強みは何ですか**\n> 粘り強さです。\n\n";

  ReplyAssistStoreTest() {
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), path());
    writeFile(u8("InterviewBank/题库/A社.md"), QByteArray(kCompanyBank));
  }

  void seedCompany(const QString& company) {
    defaults->set(QString::fromLatin1(ReplyAssistStore::kInterviewCompanyKey), company);
  }

  ReplyAssistStore& open() {
    store.reset();
    store = std::make_unique<ReplyAssistStore>(
        ReplyAssistStore::Dependencies{.scheduler = scheduler,
                                       .defaults = *defaults,
                                       .profiles = profiles,
                                       .readings = bankReadings,
                                       .briefing = briefing,
                                       .missedQuestions = &missed,
                                       .aiPool = meetingPool != nullptr ? meetingPool : aiPool,
                                       .loadPool = loadPool,
                                       .meetingsFolder = meetingsFolder});
    // The AI calls run on `pool`, that is on the scheduler: each records itself and answers
    // what the test scripted.
    store->setReplyCall([this](const QString& text, MeetingKind kind,
                               const std::optional<MeetingProject>& project,
                               const std::optional<InterviewRewriteRequest>& request,
                               const ReplyPartialSink& partial) {
      cloudCalls.append({text, kind, project, request, partial});
      return replyScript(cloudCalls.last());
    });
    store->setRewriteCall([this](const InterviewRewriteRequest& request,
                                 const std::function<void(const ReplyOption&)>& partial) {
      bankCalls.append({request.kind, request.heard, request.entry.value_or(InterviewEntry{}),
                        request, partial});
      return rewriteScript(bankCalls.last());
    });
    store->setMeetingCall([this](const QString& system, const QString& user, double timeout) {
      meetingRequests.append({system, user, timeout});
      return meetingReply(meetingRequests.last());
    });
    return *store;
  }

  // A store in A社's interview that follows a running session.
  ReplyAssistStore& openFollowing() {
    seedCompany(u8("A社"));
    open();
    store->followSession(&session);
    session.setRunning(true);
    scheduler.runPending();
    return *store;
  }

  static CaptionLine line(const QString& text, bool isFinal = true,
                          Speaker speaker = Speaker::other, QUuid id = QUuid::createUuid()) {
    CaptionLine caption;
    caption.id = id;
    caption.sourceText = text;
    caption.isFinal = isFinal;
    caption.speaker = speaker;
    return caption;
  }

  // Appends (or, with the same id, replaces) a line and lets the store re-read.
  void say(const CaptionLine& caption) {
    QList<CaptionLine> lines = session.lines();
    auto found = std::find_if(lines.begin(), lines.end(),
                              [&](const CaptionLine& l) { return l.id == caption.id; });
    if (found != lines.end()) {
      *found = caption;
    } else {
      lines.append(caption);
    }
    session.setLines(lines);
    scheduler.runPending();
  }

  struct CloudCall {
    QString text;
    MeetingKind kind;
    std::optional<MeetingProject> project;
    std::optional<InterviewRewriteRequest> request;
    ReplyPartialSink partial;
  };
  struct BankCall {
    InterviewRewriteRequest::Kind kind;
    QString heard;
    InterviewEntry entry;
    InterviewRewriteRequest request;
    std::function<void(const ReplyOption&)> partial;
  };

  void advance(double seconds) { scheduler.advance(secondsToDuration(seconds)); }

  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  AssistProfileStore profiles{path(u8("assist-profiles.json")), scheduler};
  FakeReadingService readings;
  // What the store reads with: `readings` behind a gate that counts (and may hold) the builds.
  GatedReadingService bankReadings{readings};
  MissedQuestionStore missed{path(u8("interview-missed.json")), scheduler};
  BackgroundPool pool{scheduler};
  // Where the AI calls run; a test may hand them a pool of their own to hold them back.
  BackgroundPool* aiPool = &pool;
  // Where the data and the bank load; a test may hand them threads of their own.
  BackgroundPool* loadPool = &pool;
  BriefingCapture* briefing = nullptr;
  std::optional<QString> meetingsFolder = path(u8("meetings"));
  FakeReplySession session;
  QList<CloudCall> cloudCalls;
  QList<BankCall> bankCalls;
  // Unless a test says otherwise the AI is unreachable: the card keeps the bank answer.
  std::function<std::expected<QList<ReplyOption>, QString>(const CloudCall&)> replyScript =
      [](const CloudCall&) -> std::expected<QList<ReplyOption>, QString> {
    return std::unexpected(u8("offline"));
  };
  std::function<std::expected<ReplyOption, QString>(const BankCall&)> rewriteScript =
      [](const BankCall&) -> std::expected<ReplyOption, QString> {
    return std::unexpected(u8("offline"));
  };
  // The meeting jobs' completions: every request, answered by `meetingReply`.
  struct MeetingRequest {
    QString system;
    QString user;
    double timeout = 0;
  };
  QList<MeetingRequest> meetingRequests;
  std::function<std::expected<QString, QString>(const MeetingRequest&)> meetingReply =
      [](const MeetingRequest&) -> std::expected<QString, QString> {
    return std::unexpected(QStringLiteral("no reply scripted"));
  };
  // The AI calls run here instead of on `pool` when set.
  BackgroundPool* meetingPool = nullptr;
  std::unique_ptr<ReplyAssistStore> store;
};

}  // namespace orvane::test
