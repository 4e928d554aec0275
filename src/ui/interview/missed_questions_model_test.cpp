/*
 * Tests how the list of unprepared questions picks, drafts, previews and saves questions, against
 * a real store and real files. A test records questions first, then builds the model with make(),
 * because the list depends on what is stored by then. generate() only queues the draft calls, and
 * scheduler.runPending() runs them, so a test can look at the state between the two or change it
 * there. The fake draft call logs its requests in calls and fails the questions named in failing.
 * Save tests go on through openPreview() and append(), then read the bank file and the question
 * statuses back.
 */
#include "ui/interview/missed_questions_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include "foundation/files.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_bank.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "platform/desktop/clipboard.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::u8;
using Scope = MissedQuestionsModel::Scope;
using Note = MissedQuestionsModel::Note;

// Fills ja alone; the rest of the option stays at its defaults, which is enough for makeDraft()
// here.
ReplyOption japanese(const char* text) {
  ReplyOption answer;
  answer.ja = u8(text);
  return answer;
}

// A moment in May 2026, in UTC so that the order of dates doesn't depend on the machine's time
// zone. The day must be 1 to 31, as another number gives an invalid QDateTime.
QDateTime day(int d, int hour = 10) {
  return QDateTime(QDate(2026, 5, d), QTime(hour, 0), QTimeZone::utc());
}

// The model is declared last and so destroyed first, while the pool, the clipboard and the lists
// its services refer to still exist. Keep new members that the model uses above it.
class MissedQuestionsModelTest : public test::ReplyAssistStoreTest {
 protected:
  // A reply assistant in A社's interview; its session key is the current interview's.
  void SetUp() override { openFollowing(); }

  // Replaces the model of an earlier make(), so a reference returned before is dangling
  // afterwards. The scope and the initial drafts are moved into the new model.
  MissedQuestionsModel& make(Scope scope, QHash<QUuid, MissingBankDraft> initial = {}) {
    model = std::make_unique<MissedQuestionsModel>(
        std::move(scope), MissedQuestionsModel::Services{.assist = *store,
                                                         .defaults = *defaults,
                                                         .clipboard = clipboard,
                                                         .clock = scheduler,
                                                         .pool = draftPool,
                                                         .readings = readings,
                                                         .draftCall = recordingCall(),
                                                         .initialDrafts = std::move(initial)});
    // Does what the panel's showEvent() does; initial drafts are adopted at this point, not in the
    // constructor.
    model->appear();
    return *model;
  }

  // Answers each question with a Japanese text made from it, or fails the ones listed.
  MissedQuestionDrafts::DraftCall recordingCall() {
    // The lambda holds the fixture and not the model, so it still works when the model is
    // destroyed before the queued call runs.
    return [this](const InterviewRewriteRequest& request)
               -> std::expected<ReplyOption, MissedQuestionDraftFailure> {
      // Logged before the failure check, so calls.size() counts failed calls too.
      calls.append(request);
      if (failing.contains(request.heard)) {
        return std::unexpected(
            MissedQuestionDraftFailure(LegacyAssistResponse::CLIError::unreadable(u8("??"))));
      }
      ReplyOption answer;
      answer.ja = u8("回答：") + request.heard + u8("。具体的にお話しします。");
      answer.zh = u8("回答");
      return answer;
    };
  }

  // Takes the id from the end of the list, which relies on record() appending. The check is EXPECT
  // because ASSERT can't be used in a function that returns a value.
  QUuid add(const char* question, const std::optional<QString>& company, const QString& session,
            const QDateTime& at) {
    EXPECT_TRUE(missed.record(u8(question), company, session, at)) << question;
    return missed.items().last().id;
  }
  // Belongs to the running interview: its session key is the store's own, whatever the day. The
  // company is A社 even when a test has cleared the store's company.
  QUuid current(const char* question, int d = 6) {
    return add(question, u8("A社"), store->missedSessionKey(), day(d));
  }
  // Its session key differs from the store's, which is what makes the question an earlier one; the
  // date plays no part in that.
  QUuid earlier(const char* question, const char* company, int d) {
    return add(question, u8(company), u8("an-earlier-session"), day(d));
  }

  static QStringList questions(const QList<MissedQuestion>& items) {
    QStringList texts;
    for (const MissedQuestion& item : items) texts.append(item.question);
    return texts;
  }
  // Goes through selectedDrafts(), so it sees the drafts that a preview would take.
  QStringList draftedQuestions() const {
    QStringList texts;
    for (const auto& pair : model->selectedDrafts()) texts.append(pair.second.title);
    return texts;
  }
  // The value after the loop only satisfies the compiler: ADD_FAILURE has already failed the test,
  // even one that expects open.
  MissedQuestion::Status status(const QUuid& id) const {
    for (const MissedQuestion& item : missed.items()) {
      if (item.id == id) return item.status;
    }
    ADD_FAILURE() << "no question " << id.toString().toStdString();
    return MissedQuestion::Status::open;
  }
  QString bankFile(const char* company) const {
    return path(u8("InterviewBank/题库/") + u8(company) + u8(".md"));
  }

  // The expected titles and messages are written in English, so the language must be set before
  // the model makes any text.
  test::UiLanguage english{"en"};
  RecordingClipboard clipboard;
  // The draft calls run only when the test lets the scheduler go.
  BackgroundPool draftPool{scheduler};
  QList<InterviewRewriteRequest> calls;
  QStringList failing;
  std::unique_ptr<MissedQuestionsModel> model;
};

// ACME has questions of 3, 5 and 7 May. The one of the 7th is dismissed and drops out, the one
// recorded as "acme" still matches, and the 5th comes before the 3rd. The session list keeps the
// order of recording, the 8th before the 4th.
TEST_F(MissedQuestionsModelTest, CompanyScopeListsNewestFirstWithDatesSessionScopeInOrder) {
  const QUuid older = earlier("御社を志望した理由は何ですか", "ACME", 3);
  const QUuid newer = earlier("弊社の弱みは何だと思いますか", "acme", 5);
  earlier("他社の選考状況を教えてください", "Other Co", 6);
  const QUuid gone = earlier("入社後にやりたいことは何ですか", "ACME", 7);
  missed.setStatus(MissedQuestion::Status::dismissed, {gone});
  current("最初に聞かれた質問はこちらです", 8);
  current("二番目に聞かれた質問はこちらです", 4);

  MissedQuestionsModel& company = make(Scope::forCompany(u8("ACME")));
  EXPECT_EQ(questions(company.items()),
            QStringList({u8("弊社の弱みは何だと思いますか"), u8("御社を志望した理由は何ですか")}));
  EXPECT_TRUE(company.showsDates());
  // The spelling comes from the scope, not from the newest question, which was recorded as "acme".
  EXPECT_EQ(company.company(), u8("ACME"));
  EXPECT_EQ(company.title(), u8("Unprepared questions"));
  EXPECT_EQ(company.items().first().id, newer);
  EXPECT_EQ(company.items().last().id, older);

  MissedQuestionsModel& session = make(Scope::session());
  EXPECT_EQ(questions(session.items()), QStringList({u8("最初に聞かれた質問はこちらです"),
                                                     u8("二番目に聞かれた質問はこちらです")}))
      << "recording order, not date order";
  EXPECT_FALSE(session.showsDates());
  EXPECT_EQ(session.company(), u8("A社"));
  EXPECT_EQ(session.title(), u8("Questions you weren't ready for"));
}

TEST_F(MissedQuestionsModelTest, AnEmptyListHasNoNoteAndNothingToDo) {
  MissedQuestionsModel& m = make(Scope::session());
  EXPECT_TRUE(m.items().isEmpty());
  EXPECT_EQ(m.note(), std::nullopt);
  EXPECT_FALSE(m.canGenerate());
  EXPECT_FALSE(m.canCopyPrompt());
  EXPECT_FALSE(m.canPreview());
}

// Each case seeds the store, builds a model and compares the note with the two buttons. Drafting
// needs a ticked question of the current session and a company; copying needs just a ticked
// question.
TEST_F(MissedQuestionsModelTest, NotesAndButtonsFollowTheSelectionAndTheCompany) {
  struct Case {
    const char* name;
    std::function<void()> seed;
    std::function<Scope()> scope;
    bool untickAll;
    Note note;
    bool canGenerate;
    bool canCopy;
  };
  const QList<Case> cases = {
      {"all unticked counts as current",
       [&] {
         // With nothing ticked there is no earlier question to warn about, so the note stays the
         // usual one while both buttons are off.
         current("最初に聞かれた質問はこちらです");
         current("二番目に聞かれた質問はこちらです");
       },
       [] { return Scope::session(); }, true, Note::aiDrafts, false, false},
      {"only earlier interviews",
       [&] {
         earlier("御社を志望した理由は何ですか", "A社", 3);
         earlier("弊社の弱みは何だと思いますか", "A社", 4);
       },
       [] { return Scope::forCompany(u8("A社")); }, false, Note::earlierInterview, false, true},
      {"one current among earlier ones",
       [&] {
         // One current question is enough to allow drafting, although the earlier one is ticked as
         // well.
         earlier("御社を志望した理由は何ですか", "A社", 3);
         current("二番目に聞かれた質問はこちらです");
       },
       [] { return Scope::forCompany(u8("A社")); }, false, Note::aiDrafts, true, true},
      {"session without a company",
       [&] {
         // The question itself is recorded under A社, yet the note asks for a company: the session
         // scope goes by the store's company, not by the question's.
         store->setInterviewCompany(std::nullopt);
         current("最初に聞かれた質問はこちらです");
       },
       [] { return Scope::session(); }, false, Note::chooseCompany, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so what the case before left is removed or dismissed and the
    // company is set again. Without this, old questions would show up in the next list and could
    // change its note.
    missed.removeCompany(u8("A社"));
    for (const MissedQuestion& item : missed.items()) {
      missed.setStatus(MissedQuestion::Status::dismissed, {item.id});
    }
    store->setInterviewCompany(u8("A社"));
    scheduler.runPending();
    c.seed();
    MissedQuestionsModel& m = make(c.scope());
    if (c.untickAll) {
      for (const MissedQuestion& item : m.items()) m.setSelected(item.id, false);
    }
    EXPECT_EQ(m.note(), c.note);
    EXPECT_EQ(m.canGenerate(), c.canGenerate);
    EXPECT_EQ(m.canCopyPrompt(), c.canCopy);
  }
}

// The three questions are of 3, 4 and 5 May. The one of the 5th is unticked, so the prompt holds
// the 4th and then the 3rd, in the order of the list. Copying makes no draft call.
TEST_F(MissedQuestionsModelTest, EarlierQuestionsCopyAPromptWithEveryTickedQuestion) {
  earlier("御社を志望した理由は何ですか", "ACME", 3);
  earlier("弊社の弱みは何だと思いますか", "ACME", 4);
  const QUuid unticked = earlier("入社後にやりたいことは何ですか", "ACME", 5);
  MissedQuestionsModel& m = make(Scope::forCompany(u8("ACME")));
  m.setSelected(unticked, false);
  m.copyPrompt();
  ASSERT_EQ(clipboard.texts.size(), 1);
  EXPECT_EQ(clipboard.texts.first(), MissedQuestionDrafts::outsideChatPrompt(
                                         u8("ACME"), {u8("弊社の弱みは何だと思いますか"),
                                                      u8("御社を志望した理由は何ですか")}));
  EXPECT_EQ(m.message(), u8("Copied. Merge the AI's result with Import on the bank page."));
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MissedQuestionsModelTest,
       WithoutACompanyDraftsCannotBePreviewedAndThePromptHasAPlaceholder) {
  store->setInterviewCompany(std::nullopt);
  scheduler.runPending();
  const QUuid id = current("最初に聞かれた質問はこちらです");
  // The draft is handed in ready-made, because generate() isn't available without a company. It
  // also leaves the missing company as the one reason why the preview is refused.
  MissingBankDraft draft =
      MissedQuestionDrafts::makeDraft(u8("最初に聞かれた質問はこちらです"), japanese("はい。"));
  MissedQuestionsModel& m = make(Scope::session(), {{id, draft}});
  EXPECT_EQ(m.selectedDrafts().size(), 1);
  EXPECT_EQ(m.note(), Note::chooseCompany);
  EXPECT_FALSE(m.canGenerate());
  EXPECT_FALSE(m.canPreview());
  // Called past the disabled button: the model has to refuse by itself and not rely on the panel.
  m.openPreview();
  EXPECT_EQ(m.preview(), std::nullopt);
  m.copyPrompt();
  ASSERT_EQ(clipboard.texts.size(), 1);
  EXPECT_TRUE(clipboard.texts.first().contains(u8("［目标公司］")));
}

// One run drafts at most five questions and takes those without a draft, so six need two runs. A
// third press finds no target and must leave everything as it is.
TEST_F(MissedQuestionsModelTest, SixCurrentQuestionsAreDraftedFiveThenOne) {
  const char* texts[] = {"一問目の質問はこちらです", "二問目の質問はこちらです",
                         "三問目の質問はこちらです", "四問目の質問はこちらです",
                         "五問目の質問はこちらです", "六問目の質問はこちらです"};
  for (const char* text : texts) current(text);
  MissedQuestionsModel& m = make(Scope::session());
  int changes = 0;
  QObject::connect(&m, &MissedQuestionsModel::changed, [&] { ++changes; });
  m.generate();
  EXPECT_TRUE(m.isGenerating());
  EXPECT_FALSE(m.canGenerate()) << "no second run while one is going";
  EXPECT_TRUE(calls.isEmpty()) << "the call runs on the pool";
  // Counted after generate(), so the signals sent at the start of the run don't blur the check
  // that its end sends exactly one.
  const int changesBefore = changes;
  scheduler.runPending();
  EXPECT_FALSE(m.isGenerating());
  EXPECT_EQ(changes, changesBefore + 1) << "all drafts and failures in one step";
  ASSERT_EQ(calls.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[i].heard, u8(texts[i]));
    EXPECT_EQ(calls[i].kind, InterviewRewriteRequest::Kind::answer);
    EXPECT_EQ(calls[i].company, u8("A社"));
    // For the interview's own company the notes come from the store; for another company they come
    // from that company's bank file.
    EXPECT_EQ(calls[i].companyNotes, store->companyNotesForAnswers());
    EXPECT_EQ(calls[i].profile, store->profiles().library().selectedProfile());
  }
  EXPECT_EQ(draftedQuestions().size(), 5);
  EXPECT_TRUE(m.canGenerate()) << "the sixth has no draft yet";
  m.generate();
  scheduler.runPending();
  ASSERT_EQ(calls.size(), 6);
  EXPECT_EQ(calls.last().heard, u8(texts[5]));
  EXPECT_EQ(draftedQuestions().size(), 6);

  // Every current question has its draft: a press changes nothing, not even the message.
  m.copyPrompt();
  // copyPrompt() has just set a message, so there is something that an empty run could wrongly
  // clear.
  const auto message = m.message();
  m.generate();
  EXPECT_FALSE(m.isGenerating());
  scheduler.runPending();
  EXPECT_EQ(calls.size(), 6);
  EXPECT_EQ(m.message(), message);
}

// One of two questions fails: the other still gets its draft, and the failure line names the
// failed one by its first 20 characters, which here end at "お考え".
TEST_F(MissedQuestionsModelTest, AFailingCallCostsOnlyItsQuestion) {
  current("最初に聞かれた質問はこちらです");
  const char* longQuestion =
      "御社の海外展開について、どのようにお考えですか？具体的に教えてください";
  current(longQuestion);
  failing.append(u8(longQuestion));
  MissedQuestionsModel& m = make(Scope::session());
  m.generate();
  scheduler.runPending();
  EXPECT_EQ(draftedQuestions(), QStringList{u8("最初に聞かれた質問はこちらです")});
  const QString description =
      MissedQuestionDraftFailure(LegacyAssistResponse::CLIError::unreadable(u8("??")))
          .localizedDescription();
  EXPECT_EQ(m.failures(),
            QStringList{u8("「御社の海外展開について、どのようにお考え」") + description});
  // The failed one is a target again.
  failing.clear();
  EXPECT_TRUE(m.canGenerate());
  m.generate();
  // Checked before runPending(), so it is generate() itself that clears the old failures, not the
  // end of the run.
  EXPECT_TRUE(m.failures().isEmpty()) << "a run starts without the old failures";
  scheduler.runPending();
  EXPECT_EQ(draftedQuestions().size(), 2);
}

TEST_F(MissedQuestionsModelTest, AnotherCompanysNotesComeFromItsBank) {
  // The notes must reach the request from the card section of this file, since the interview's
  // company is A社 and its notes don't mention 大阪.
  writeFile(
      u8("InterviewBank/题库/ACME.md"),
      QByteArray("# ACME 题库\n\n## 公司速查卡\n\n- 本社は大阪\n\n## 面试常见问题 + 参考回答\n\n"
                 "**Q1. 志望動機を教えてください**\n> 理念です。\n"));
  // Current session but another company, a mix that neither current() nor earlier() gives. The
  // session key makes the question draftable, and the company decides which bank is used.
  add("弊社の弱みは何だと思いますか", u8("ACME"), store->missedSessionKey(), day(6));
  MissedQuestionsModel& m = make(Scope::forCompany(u8("ACME")));
  m.generate();
  scheduler.runPending();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls.first().company, u8("ACME"));
  EXPECT_TRUE(calls.first().companyNotes.contains(u8("本社は大阪")))
      << calls.first().companyNotes.toStdString();
}

TEST_F(MissedQuestionsModelTest, APanelGoneBeforeTheRunEndsDropsItsResult) {
  current("最初に聞かれた質問はこちらです");
  make(Scope::session()).generate();
  // Destroyed between queueing and running. The finished call must notice that its model is gone
  // and leave the stored question alone.
  model.reset();
  scheduler.runPending();
  EXPECT_EQ(calls.size(), 1) << "the call itself still ran";
  EXPECT_EQ(missed.items().first().status, MissedQuestion::Status::open);
}

TEST_F(MissedQuestionsModelTest, SkipDismissesTheQuestionAndDropsItsDraft) {
  const QUuid first = current("最初に聞かれた質問はこちらです");
  current("二番目に聞かれた質問はこちらです");
  MissedQuestionsModel& m = make(Scope::session());
  m.generate();
  scheduler.runPending();
  ASSERT_TRUE(m.draft(first));
  // Skipping changes the stored status and forgets the draft in one step; the other question and
  // its place in the list stay.
  m.skip(first);
  EXPECT_EQ(status(first), MissedQuestion::Status::dismissed);
  EXPECT_FALSE(m.draft(first));
  EXPECT_EQ(questions(m.items()), QStringList{u8("二番目に聞かれた質問はこちらです")});
  // Kept on disk.
  const auto stored = MissedQuestion::decodeList(*files::readAll(missed.filePath()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->first().status, MissedQuestion::Status::dismissed);
}

TEST_F(MissedQuestionsModelTest, InitialDraftsAreAdoptedOnTheFirstAppearanceOnly) {
  const QUuid id = current("最初に聞かれた質問はこちらです");
  const MissingBankDraft draft =
      MissedQuestionDrafts::makeDraft(u8("最初に聞かれた質問はこちらです"), japanese("はい。"));
  MissedQuestionsModel& m = make(Scope::session(), {{id, draft}});
  EXPECT_EQ(m.draft(id), draft);
  m.skip(id);
  // make() has already called appear() once, so this is a panel shown for the second time. The
  // initial drafts still hold the skipped question's draft, and adopting them again would bring it
  // back.
  m.appear();
  EXPECT_FALSE(m.draft(id)) << "not adopted again";
}

// A社's bank already has an entry for 志望動機 and one about strengths. So one draft replaces an entry,
// the other is added, and the untouched entry must still be there after the merge.
TEST_F(MissedQuestionsModelTest, ThePreviewMarksKnownQuestionsAndSaveMergesAndReloads) {
  current("志望動機を教えてください");
  current("御社の海外展開についてどうお考えですか");
  MissedQuestionsModel& m = make(Scope::session());
  m.generate();
  scheduler.runPending();
  ASSERT_TRUE(m.canPreview());
  m.openPreview();
  ASSERT_TRUE(m.preview());
  EXPECT_EQ(m.preview()->added, QStringList{u8("御社の海外展開についてどうお考えですか")});
  EXPECT_EQ(m.preview()->replaced, QStringList{u8("志望動機を教えてください")});
  EXPECT_TRUE(m.preview()->fileExists);
  EXPECT_EQ(m.preview()->targetPath, bankFile("A社"));

  // The store must be idle here, or the check after append() would pass without any reload.
  ASSERT_FALSE(store->isLoadingInterviewBank());
  m.append();
  EXPECT_EQ(m.preview(), std::nullopt);
  EXPECT_EQ(m.message(), u8("Saved to A社.md"));
  EXPECT_TRUE(m.failures().isEmpty());
  for (const MissedQuestion& item : missed.items()) {
    EXPECT_EQ(item.status, MissedQuestion::Status::added);
  }
  EXPECT_TRUE(m.items().isEmpty());
  EXPECT_TRUE(store->isLoadingInterviewBank()) << "the interview company's bank is read again";
  const QString written = *files::readText(bankFile("A社"));
  EXPECT_TRUE(written.contains(u8("御社の海外展開についてどうお考えですか")));
  EXPECT_TRUE(written.contains(u8("あなたの強みは何ですか"))) << "the merge keeps the old entries";
  // QDir also counts a missing folder as empty, so this proves that the folder exists and holds a
  // backup.
  EXPECT_FALSE(QDir(path(u8("InterviewBank/题库/备份"))).isEmpty()) << "backed up first";
}

// ACME has no bank file: the preview reports that, and saving creates it. The store stays idle
// because the interview's bank, A社's, hasn't changed.
TEST_F(MissedQuestionsModelTest, SavingForAnotherCompanyDoesNotReloadTheInterviewBank) {
  add("弊社の弱みは何だと思いますか", u8("ACME"), store->missedSessionKey(), day(6));
  MissedQuestionsModel& m = make(Scope::forCompany(u8("ACME")));
  m.generate();
  scheduler.runPending();
  m.openPreview();
  ASSERT_TRUE(m.preview());
  EXPECT_FALSE(m.preview()->fileExists);
  EXPECT_EQ(m.preview()->added, QStringList{u8("弊社の弱みは何だと思いますか")});
  m.append();
  EXPECT_EQ(m.message(), u8("Saved to ACME.md"));
  EXPECT_FALSE(store->isLoadingInterviewBank());
  EXPECT_TRUE(QFile::exists(bankFile("ACME")));
}

TEST_F(MissedQuestionsModelTest, AFailedSaveKeepsStatusesAndDrafts) {
  const QUuid id =
      add("弊社の弱みは何だと思いますか", u8("ACME"), store->missedSessionKey(), day(6));
  // A file where the "题库" folder belongs.
  ASSERT_TRUE(QDir(path(u8("InterviewBank/题库"))).removeRecursively());
  writeFile(u8("InterviewBank/题库"), QByteArray("not a folder"));
  MissedQuestionsModel& m = make(Scope::forCompany(u8("ACME")));
  m.generate();
  scheduler.runPending();
  m.openPreview();
  ASSERT_TRUE(m.preview());
  m.append();
  // A failure closes the preview as a success does, but the question stays open and keeps its
  // draft, so the user can try again without drafting anew.
  EXPECT_EQ(m.preview(), std::nullopt) << "the sheet closes";
  ASSERT_EQ(m.failures().size(), 1);
  EXPECT_TRUE(m.failures().first().startsWith(u8("Not saved: ")))
      << m.failures().first().toStdString();
  EXPECT_EQ(status(id), MissedQuestion::Status::open);
  EXPECT_TRUE(m.draft(id));
  EXPECT_EQ(m.message(), std::nullopt);
}

TEST_F(MissedQuestionsModelTest, ARunEndingWhileThePreviewIsOpenChangesNothingSaveWrites) {
  const QUuid shown = current("最初に聞かれた質問はこちらです");
  MissedQuestionsModel& m = make(Scope::session());
  m.generate();
  scheduler.runPending();
  // A second question arrives and is drafted while the preview of the first is open.
  const QUuid late = current("御社の海外展開についてどうお考えですか");
  // Only queued here: the preview opens before the call runs and so holds the first draft alone.
  // The late draft arrives while the preview is open.
  m.generate();
  m.openPreview();
  ASSERT_TRUE(m.preview());
  EXPECT_EQ(m.preview()->added, QStringList{u8("最初に聞かれた質問はこちらです")});
  scheduler.runPending();
  ASSERT_TRUE(m.draft(late)) << "the run did finish";
  EXPECT_EQ(m.selectedDrafts().size(), 2);

  // Saves what the preview showed, not what is drafted by now. Two drafts are selected at this
  // point, but one is written and marked as added.
  m.append();
  const QString written = *files::readText(bankFile("A社"));
  EXPECT_TRUE(written.contains(u8("最初に聞かれた質問はこちらです")));
  EXPECT_FALSE(written.contains(u8("御社の海外展開"))) << "never previewed, never written";
  EXPECT_EQ(status(shown), MissedQuestion::Status::added);
  EXPECT_EQ(status(late), MissedQuestion::Status::open);
  EXPECT_TRUE(m.draft(late)) << "the unseen draft stays for the next preview";
  EXPECT_FALSE(m.draft(shown));
}

TEST_F(MissedQuestionsModelTest, CancelWritesNothing) {
  const QUuid id = current("御社の海外展開についてどうお考えですか");
  MissedQuestionsModel& m = make(Scope::session());
  m.generate();
  scheduler.runPending();
  const QByteArray before = *files::readAll(bankFile("A社"));
  m.openPreview();
  m.cancelPreview();
  EXPECT_EQ(m.preview(), std::nullopt);
  // Without an open preview append() has nothing to save, so the file must stay the same byte for
  // byte.
  m.append();
  EXPECT_EQ(*files::readAll(bankFile("A社")), before);
  EXPECT_EQ(status(id), MissedQuestion::Status::open);
}

}  // namespace
}  // namespace orvane
