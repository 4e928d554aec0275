/*
 * Runs a BriefingWorkflow against a BriefingStore in a temporary folder, a scheduler the test
 * advances by hand and a scripted AI call. A test starts a job, looks at its phase and the request
 * in sent_, may then change the store while the job waits, and finally queues replies and runs the
 * scheduler. After that the phase is either gone or failed, and the store shows what the job left
 * behind. Replies are used up in the order they were queued, so a test with several jobs in flight
 * must queue one for each before it runs the scheduler.
 */
#include "briefing/briefing_workflow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>
#include <deque>

#include "foundation/background.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The talk starts on the day before the clock's time, so a result stamped kNow must have come from
// the injected clock and not from the segment.
const QDateTime kStart(QDate(2025, 3, 5), QTime(5, 0), QTimeZone::utc());
const QDateTime kNow(QDate(2025, 3, 6), QTime(1, 2, 3), QTimeZone::utc());

using Phase = BriefingWorkflow::Phase;

// An edited item gets the same text as suggestion and as edited text; the other statuses leave the
// edited text unset.
CompanyDraftItem item(const char* kind, CompanyDraftItem::Status status, const char* text) {
  CompanyDraftItem result;
  result.id = QUuid::createUuid();
  result.kind = u8(kind);
  result.suggestion = u8(text);
  result.status = status;
  if (status == CompanyDraftItem::Status::edited) result.editedText = u8(text);
  return result;
}

// Requests are answered when the test runs the scheduler, with the replies queued by then.
class WorkflowTest : public test::TempDirTest {
 protected:
  WorkflowTest()
      : defaults_(UserDefaults::inMemory()),
        pool_(scheduler_),
        store_(path(u"Briefings"_qs), scheduler_),
        workflow_(store_,
                  BriefingService(call(), *defaults_, [this] { return scheduler_.wallNow(); }),
                  scheduler_, providers()) {
    scheduler_.setWallNow(kNow);
  }

  BriefingService::Call call() {
    // The task starts at once, so the request is in sent_ before the scheduler runs. The reply is
    // picked only when the pool runs the work, which lets a test queue it after starting the job.
    return [this](AIRequest request, double,
                  CancellationToken) -> QCoro::Task<std::expected<QString, AssistFailure>> {
      sent_.push_back(std::move(request));
      auto work = [this]() -> std::expected<QString, AssistFailure> {
        // Without a queued reply the call succeeds with an empty text; it does not fail.
        if (replies_.empty()) return QString();
        auto reply = std::move(replies_.front());
        replies_.pop_front();
        return reply;
      };
      co_return co_await runInBackground(pool_, work);
    };
  }

  // The persona carries the company name as its glossary, so a test can read from the request
  // which company the job asked for. The bank is read from bank_ at the time of the call.
  BriefingWorkflow::Providers providers() {
    return {.persona =
                [](const QString& company) {
                  return BriefingPersona{.profile = {}, .glossary = company};
                },
            .background = [] { return u8("背景"); },
            .memory = [] { return u8("記憶"); },
            .bank = [this](const QString&) { return bank_; }};
  }

  // Adds a ten-minute segment (600 seconds from kStart) and returns the id of the record that took
  // it. The result is dereferenced unchecked, so the store must accept the segment.
  QUuid addRecord(const QString& company, const QString& text = u8("説明です")) {
    BriefingSegment segment{QUuid::createUuid(), kStart, kStart.addSecs(600), text, u"live"_qs};
    return *store_.appendSegment(segment, company, {}, {}, {});
  }

  // Fills in the minutes directly instead of running a minutes job, so sent_ stays empty for the
  // draft test that follows. The record is a copy, hence the upsert to put it back.
  QUuid addRecordWithMinutes(const QString& company) {
    const auto id = addRecord(company);
    auto record = *store_.record(id);
    record.minutes = BriefingMinutes{};
    record.minutes->summary = u8("要約");
    store_.upsert(record);
    return id;
  }

  // Queues one reply and runs all that is pending. With two jobs waiting, push the first reply
  // onto replies_ and pass the second here.
  void answer(const QString& reply) {
    replies_.push_back(reply);
    scheduler_.runPending();
  }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. The pool and the store are given the scheduler, and the workflow is given both the
  // store and the scheduler, so it comes last and goes first.
  ManualScheduler scheduler_;
  std::unique_ptr<UserDefaults> defaults_;
  BackgroundPool pool_;
  BriefingStore store_;
  std::vector<AIRequest> sent_;
  std::deque<std::expected<QString, AssistFailure>> replies_;
  BriefingWorkflow::BankMaterial bank_{.sources = {{u8("志望動機"), u8("御社を志望")}},
                                       .companyNotes = u8("会社メモ")};
  BriefingWorkflow workflow_;
};

// The JSON sits in a Markdown code fence, so each test that uses it also needs the reader to look
// past the fence.
const QString kMinutesReply = u8("```json\n{\"summary\": \"新しい要約\"}\n```");

// One record has one minutes job at a time, whatever the tier: a deep request during a standard
// run is dropped, not queued. Once the first has failed, the same call starts a new job.
TEST_F(WorkflowTest, DeepIsIgnoredWhileStandardRunsAndStartsAfterItFails) {
  // The expected failure message is Chinese, so the interface language is pinned for this test.
  test::UiLanguage language("zh_CN");
  const auto id = addRecord(u8("ACME"));
  QSignalSpy phases(&workflow_, &BriefingWorkflow::phasesChanged);
  workflow_.generateMinutes(id, BriefingTier::standard);
  EXPECT_EQ(workflow_.minutesPhase(id), Phase::working());
  // The key is "minutes:" and the record id without braces in upper case; QUuid writes lower case,
  // hence the conversion.
  EXPECT_TRUE(
      workflow_.phases().contains(u"minutes:"_qs + id.toString(QUuid::WithoutBraces).toUpper()));
  workflow_.generateMinutes(id, BriefingTier::deep);
  // Still one request: the deep call above sent nothing.
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].task, AIRequest::Task::briefingMinutes);

  answer(u"not json"_qs);
  EXPECT_EQ(workflow_.minutesPhase(id), Phase::failed(u8("云端返回的纪要格式无法识别。")));
  workflow_.generateMinutes(id, BriefingTier::deep);
  EXPECT_EQ(workflow_.minutesPhase(id), Phase::working());
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1].task, AIRequest::Task::briefingDeep);
  EXPECT_EQ(sent_[1].glossary, u8("ACME"));
  EXPECT_EQ(sent_[1].profile->background, u8("背景"));
  answer(kMinutesReply);
  EXPECT_FALSE(workflow_.minutesPhase(id));
  const auto record = *store_.record(id);
  EXPECT_EQ(record.minutes->summary, u8("新しい要約"));
  EXPECT_EQ(record.minutesTier, BriefingTier::deep);
  EXPECT_EQ(record.minutesGeneratedAt, kNow);
  // Four changes: working, failed, working again, then removed. The ignored deep call adds none.
  EXPECT_EQ(phases.count(), 4);
}

// An unknown id leaves no phase at all, while a known record without a transcript ends in a
// failure the user can read. Neither sends a request.
TEST_F(WorkflowTest, AnEmptyTranscriptOrAnUnknownRecord) {
  test::UiLanguage language("zh_CN");
  workflow_.generateMinutes(QUuid::createUuid(), BriefingTier::standard);
  EXPECT_TRUE(workflow_.phases().isEmpty());
  BriefingRecord bare;
  bare.id = QUuid::createUuid();
  bare.company = u8("ACME");
  store_.upsert(bare);
  workflow_.generateMinutes(bare.id, BriefingTier::standard);
  scheduler_.runPending();
  EXPECT_EQ(workflow_.minutesPhase(bare.id), Phase::failed(u8("这场说明会还没有转写内容。")));
  EXPECT_TRUE(sent_.empty());
}

// The job reads a copy of the record at its start but must store only its minutes into the record
// as it is at the end; writing the whole copy back would undo the rename.
TEST_F(WorkflowTest, ARenameDuringTheJobIsKept) {
  const auto id = addRecord(u8("ACME"));
  workflow_.generateMinutes(id, BriefingTier::standard);
  store_.rename(id, u8("Beta"));
  answer(kMinutesReply);
  const auto record = *store_.record(id);
  EXPECT_EQ(record.company, u8("Beta"));
  EXPECT_EQ(record.minutes->summary, u8("新しい要約"));
  EXPECT_EQ(record.minutes->company, u8("ACME")) << "filled from the copy the job started with";
  // A second store over the same folder reads the record from disk, so this also shows that the
  // rename and the minutes were saved.
  EXPECT_EQ(BriefingStore(path(u"Briefings"_qs), scheduler_).record(id), record);
}

// Covers two ways a record can vanish under a running job: deleted through the store, or its file
// moved away and the store told to forget it. A late reply must not bring either back.
TEST_F(WorkflowTest, ARecordDeletedOrForgottenDuringTheJobStaysGone) {
  const auto deleted = addRecord(u8("ACME"));
  const auto forgotten = addRecord(u8("Beta"));
  workflow_.generateMinutes(deleted, BriefingTier::standard);
  workflow_.generateMinutes(forgotten, BriefingTier::standard);
  store_.deleteRecord(deleted);
  // With the file moved out of its place, a file found there at the end could only have been
  // written by the late job.
  QFile::rename(store_.recordUrl(forgotten), path(u"moved.json"_qs));
  store_.forgetRecords({forgotten});
  // Both jobs get a valid reply, so nothing but the missing record can keep the minutes from being
  // stored.
  replies_.push_back(kMinutesReply);
  answer(kMinutesReply);
  EXPECT_TRUE(workflow_.phases().isEmpty());
  EXPECT_FALSE(store_.record(deleted));
  EXPECT_FALSE(store_.record(forgotten));
  EXPECT_FALSE(QFile::exists(store_.recordUrl(deleted)));
  EXPECT_FALSE(QFile::exists(store_.recordUrl(forgotten)));
  EXPECT_TRUE(store_.companies().isEmpty());
}

TEST_F(WorkflowTest, AFailedRecordWriteFailsTheJob) {
  test::UiLanguage language("zh_CN");
  const auto id = addRecord(u8("ACME"));
  workflow_.generateMinutes(id, BriefingTier::standard);
  // A folder where the record's file belongs: the write cannot replace it.
  ASSERT_TRUE(QFile::remove(store_.recordUrl(id)));
  ASSERT_TRUE(QDir().mkpath(store_.recordUrl(id)));
  answer(kMinutesReply);
  const auto phase = workflow_.minutesPhase(id);
  // Asserted, not just expected, because the phase is dereferenced below.
  ASSERT_TRUE(phase);
  EXPECT_EQ(phase->state, Phase::State::failed);
  EXPECT_TRUE(phase->message.startsWith(u8("说明会记录保存失败：")))
      << phase->message.toStdString();
  // The phase shows the store's own error text, not a message of its own.
  EXPECT_EQ(phase->message, store_.saveError());
}

// A failure is about the talk the job read: a segment that continues the record makes it go,
// while a rename, a save of the same talk or another record's segment leave it.
TEST_F(WorkflowTest, AMinutesFailureGoesOnceItsRecordGainsASegment) {
  test::UiLanguage language("zh_CN");
  const auto id = addRecord(u8("ACME"));
  const auto other = addRecord(u8("Beta"));
  workflow_.generateMinutes(id, BriefingTier::standard);
  workflow_.generateMinutes(other, BriefingTier::standard);
  replies_.push_back(u"not json"_qs);
  answer(u"not json"_qs);
  const Phase failed = Phase::failed(u8("云端返回的纪要格式无法识别。"));
  ASSERT_EQ(workflow_.minutesPhase(id), failed);
  ASSERT_EQ(workflow_.minutesPhase(other), failed);

  // The rename there and back and the save of an unchanged record all touch the record but not its
  // segments, so the failure has to outlive them.
  store_.rename(id, u8("ACME 株式会社"));
  store_.rename(id, u8("ACME"));
  store_.upsert(*store_.record(id));
  // Starts 300 seconds after the first segment ends (600 to 900) and has the same company, so the
  // store continues the record "other" instead of opening a new one, as the next check confirms.
  const BriefingSegment later{QUuid::createUuid(), kStart.addSecs(900), kStart.addSecs(1200),
                              u8("続きの説明です"), u"live"_qs};
  ASSERT_EQ(store_.appendSegment(later, u8("Beta"), {}, {}, {}), other);
  EXPECT_EQ(workflow_.minutesPhase(id), failed) << "its own talk did not change";
  EXPECT_FALSE(workflow_.minutesPhase(other)) << "the failure was about the shorter talk";

  // A later job on the longer talk fails on its own and stays until the talk changes again.
  workflow_.generateMinutes(other, BriefingTier::standard);
  answer(u"not json"_qs);
  EXPECT_EQ(workflow_.minutesPhase(other), failed);
  store_.deleteRecord(id);
  EXPECT_FALSE(workflow_.minutesPhase(id)) << "its record is gone";
  EXPECT_EQ(workflow_.minutesPhase(other), failed);
}

// Adopted and edited items keep their old suggestion even when the reply has the same kind; a
// pending item of that kind is replaced, and a new kind goes to the end. Here 志望動機 and 自己PR stay,
// 逆質問 is renewed and 其他 is added.
TEST_F(WorkflowTest, TheDraftMergeKeepsDecidedItems) {
  addRecordWithMinutes(u8("ACME"));
  store_.saveDraft(
      CompanyInterviewDraft{.company = u8("ACME"),
                            .items = {item("志望動機", CompanyDraftItem::Status::adopted, "旧志望"),
                                      item("自己PR", CompanyDraftItem::Status::edited, "旧PR"),
                                      item("逆質問", CompanyDraftItem::Status::pending, "旧逆")},
                            .updatedAt = {}});
  const auto company = store_.companies().at(0);
  workflow_.generateDraft(company);
  EXPECT_EQ(workflow_.draftPhase(company.key), Phase::working());
  answer(u8(
      "{\"items\": [{\"kind\": \"志望動機\", \"suggestion\": \"新志望\"}, {\"kind\": \"逆質問\", "
      "\"suggestion\": \"新逆\"}, {\"kind\": \"其他\", \"suggestion\": \"新他\"}]}"));
  EXPECT_FALSE(workflow_.draftPhase(company.key));
  const auto draft = *store_.loadDraft(u8("ACME"));
  // Flattening each item to "kind=suggestion" checks content and order in one comparison.
  QStringList texts;
  for (const auto& i : draft.items) texts.append(i.kind + u'=' + i.suggestion);
  EXPECT_EQ(texts, (QStringList{u8("志望動機=旧志望"), u8("自己PR=旧PR"), u8("逆質問=新逆"),
                                u8("其他=新他")}));
  EXPECT_EQ(draft.updatedAt, kNow);
  const AIRequest& request = sent_.at(0);
  // No effort was set in this test, so this is what the default sends.
  EXPECT_EQ(request.effort, u"mid"_qs);
  EXPECT_FALSE(request.companyNotes) << "quick sends no notes even when the bank has some";
  EXPECT_EQ(request.drafts->at(0).text, u8("御社を志望"));
}

TEST_F(WorkflowTest, NoDraftFileOrADamagedOne) {
  addRecordWithMinutes(u8("ACME"));
  const auto company = store_.companies().at(0);
  const QString reply = u8("{\"items\": [{\"kind\": \"志望動機\", \"suggestion\": \"新志望\"}]}");
  workflow_.generateDraft(company);
  answer(reply);
  ASSERT_EQ(store_.loadDraft(u8("ACME"))->items.size(), 1);

  // Overwrites the file behind the store's back with JSON that breaks off inside the array, so the
  // next job finds a draft it cannot parse.
  QFile damaged(store_.draftUrl(u8("ACME")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("{\"company\": \"ACME\", \"items\": [");
  damaged.close();
  workflow_.generateDraft(company);
  answer(reply);
  const auto draft = *store_.loadDraft(u8("ACME"));
  ASSERT_EQ(draft.items.size(), 1);
  // The draft starts afresh from the reply alone: one pending item, with nothing carried over from
  // the damaged file.
  EXPECT_EQ(draft.items[0].status, CompanyDraftItem::Status::pending);
  const auto aside = QDir(QFileInfo(store_.draftUrl(u8("ACME"))).absolutePath())
                         .entryList({u"*.unreadable-*"_qs}, QDir::Files);
  EXPECT_EQ(aside.size(), 1) << "the damaged file is kept aside, not overwritten";
}

// A job keeps the effort it started with: the switch to quick while it runs changes neither its
// request nor the notes sent with it.
TEST_F(WorkflowTest, TheEffortIsTakenAtTheStart) {
  addRecordWithMinutes(u8("ACME"));
  const auto company = store_.companies().at(0);
  QSignalSpy effort(&workflow_, &BriefingWorkflow::rewriteEffortChanged);
  workflow_.setRewriteEffort(RewriteEffort::deep);
  workflow_.setRewriteEffort(RewriteEffort::deep);
  // Setting the value it already has emits nothing, so two calls give one signal.
  EXPECT_EQ(effort.count(), 1);
  workflow_.generateDraft(company);
  workflow_.setRewriteEffort(RewriteEffort::quick);
  workflow_.generateDraft(company);  // the same key runs: ignored
  answer(u8("{\"items\": [{\"kind\": \"志望動機\", \"suggestion\": \"新\"}]}"));
  // A single request shows that the second call was dropped. Its effort and company notes are
  // those of deep, set before the job began.
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].effort, u"max"_qs);
  EXPECT_EQ(sent_[0].companyNotes, u8("会社メモ"));
  EXPECT_EQ(sent_[0].interviewMemory, u8("記憶"));
  EXPECT_TRUE(workflow_.phases().isEmpty());
}

// A draft is built on the company's minutes; with only a transcript the call returns without a
// phase or a request.
TEST_F(WorkflowTest, ACompanyWithoutMinutesStartsNothing) {
  addRecord(u8("ACME"));
  workflow_.generateDraft(store_.companies().at(0));
  EXPECT_TRUE(workflow_.phases().isEmpty());
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace orvane
